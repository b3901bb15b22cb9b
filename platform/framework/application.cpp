// SPDX-License-Identifier: MIT
// The application object and the program's entry into the message loop.
#include "application.h"

#include "dispatch.h"
#include "display_choice.h"
#include "frame_widget.h"
#include "key_event_relay.h"
#include "window.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp(const char*) { g_app = this; }

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

const MessageMap& CWinApp::GetMessageMap() const
{
    static const MessageMap map{&CCmdTarget::GetMessageMap(), {on::Command(ID_APP_EXIT, &CWinApp::OnAppExit)}};
    return map;
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendCloseRequest();
}

namespace {

// The name, version and desktop entry the desktop knows the program by: the X11 WM_CLASS
// and the Wayland app_id then lead the shell to the program's menu entry. The icon is the
// main window's own (FrameWidget), not the application's: every menu and message box
// would otherwise carry, and convert, a copy of all its sizes.
void TellTheDesktopWhoWeAre()
{
    QCoreApplication::setApplicationName(QStringLiteral(PUZZLE_PROGRAM_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(PUZZLE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(PUZZLE_APP_ID));
}

} // namespace

namespace {

// Qt's own work can run out of memory too (a repaint, a flush to the display, a key
// translated): its failure is caught where Qt delivers the event, told as a handler's
// is, and the program goes on. Keys from the window system reach a listening screen
// reader here, before any event filter.
class Toolkit : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        RunHandler(nullptr, [&] { handled = m_keys.Hold(receiver, event) || QApplication::notify(receiver, event); });
        return handled;
    }

private:
    KeyEventRelay m_keys;
};

} // namespace

int CWinApp::Run()
{
    const DisplayChoice display = ChooseDisplay();
    if (!display.problem.empty()) {
        std::fprintf(stderr, "%s\n", display.problem.c_str());
        return 1;
    }
    // The program takes no arguments of its own; the platform choice goes to Qt this way.
    char name[] = PUZZLE_PROGRAM_NAME;
    char platformOption[] = "-platform";
    std::string platforms = display.platforms;
    std::vector<char*> argv{name};
    if (!platforms.empty())
        argv.insert(argv.end(), {platformOption, platforms.data()});
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;
    // Past a file-size limit a write should fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::optional<QuietStartup> quiet(std::in_place, display.where);
    Toolkit toolkit(argc, argv.data());
    quiet.reset();
    TellTheDesktopWhoWeAre();
    // The loop ends with the main window, not with the last window of any kind.
    QApplication::setQuitOnLastWindowClosed(false);
    InitInstance();
    if (m_pMainWnd == nullptr || m_pMainWnd->Widget() == nullptr)
        return 0;
    QObject::connect(m_pMainWnd->Widget(), &QObject::destroyed, &toolkit, &QCoreApplication::quit);
    return QApplication::exec();
}
