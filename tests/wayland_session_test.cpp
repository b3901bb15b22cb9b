// SPDX-License-Identifier: MIT
// The program's own start-up and message loop on a real Wayland compositor (run under
// tools/with-weston): the window maps natively, the search runs on its 1 ms timer to the
// goal, the replay shows boards, and File > Exit ends the loop with status 0. The window
// is driven through Qt's test events from inside the loop.
#include "menu_keys.h"
#include "resource.h"
#include "solver_app.h"
#include "status_texts.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Seen {
    std::string platform;
    std::string appId, version; // what the compositor is told
    bool mapped = false;
    bool solved = false;
    int replayedBoards = 0;
    bool exitChosen = false;
    std::vector<std::string> texts;
};
Seen seen;

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs) {
        QEventLoop slice; // a short slice, so the 1 ms timer runs at full pace meanwhile
        QTimer::singleShot(5, &slice, &QEventLoop::quit);
        slice.exec();
    }
    return condition();
}

bool Wrote(const std::string& text)
{
    return std::find(seen.texts.begin(), seen.texts.end(), text) != seen.texts.end();
}

// Picks a File item as a user does: a click on the bar, then the keys in the pop-up.
bool ChooseFromFile(QMainWindow* window, const QString& caption)
{
    QMenuBar* bar = window->menuBar();
    QAction* file = bar->actions().front();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    QMenu* menu = file->menu();
    return WaitFor([menu] { return menu->isVisible(); }, 5000) && ChooseByKeys(menu, caption);
}

void Drive()
{
    CWnd* frame = AfxGetApp()->m_pMainWnd;
    QMainWindow* window = FrameWindowOf(frame);
    SetTextHook(frame, [](int, int, std::string_view text) { seen.texts.emplace_back(text); });
    seen.platform = QGuiApplication::platformName().toStdString();
    seen.appId = QGuiApplication::desktopFileName().toStdString();
    seen.version = QCoreApplication::applicationVersion().toStdString();
    seen.mapped = WaitFor([window] { return window->windowHandle()->isExposed(); }, 10000);

    if (ChooseFromFile(window, QStringLiteral("Start")))
        seen.solved = WaitFor([] { return Wrote(kTextSolved); }, 90000);
    if (seen.solved && ChooseFromFile(window, QStringLiteral("Show Solution"))) {
        const auto boardsShown = [] {
            return std::count_if(seen.texts.begin(), seen.texts.end(),
                                 [](const std::string& text) { return text.rfind("Solution Step Number ", 0) == 0; });
        };
        WaitFor([&] { return boardsShown() >= 5; }, 10000); // one every 200 ms
        seen.replayedBoards = static_cast<int>(boardsShown());
    }
    seen.exitChosen = ChooseFromFile(window, QStringLiteral("E&xit"));
    if (!seen.exitChosen)
        window->close(); // end the loop all the same
}

TEST(WaylandSessionTest, SearchReplayAndExitOnTheCompositor)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) << "run this under tools/with-weston";
    CSolverApp app;
    qAddPreRoutine([] { QTimer::singleShot(0, Drive); });
    const int status = app.Run();

    EXPECT_EQ(seen.platform, "wayland");
    EXPECT_EQ(seen.appId, PUZZLE_APP_ID); // the app_id names the desktop entry
    EXPECT_EQ(seen.version, PUZZLE_VERSION);
    EXPECT_TRUE(seen.mapped) << "the window was never exposed";
    EXPECT_TRUE(seen.solved) << "the search did not reach the goal";
    EXPECT_TRUE(Wrote("Num = 24004"));
    EXPECT_TRUE(Wrote("Number of steps = 116"));
    EXPECT_GE(seen.replayedBoards, 5);
    EXPECT_TRUE(seen.exitChosen);
    EXPECT_EQ(status, 0);
}

} // namespace
