// SPDX-License-Identifier: MIT
// The window as a screen reader meets it, in this process: the accessible tree of the
// client area, the events it sends, the keyboard focus, and the menu's states kept current.
#include "solver_window_fixture.h"

#include "accessibility_watch.h"
#include "engine_test_access.h"
#include "position_words.h"
#include "raster_dc.h"
#include "scoped_working_directory.h"

#include <QAccessible>
#include <QApplication>

#include <algorithm>

namespace {

struct ToldEvent {
    QAccessible::Event type;
    QAccessible::Role role;
    std::string name;
};
std::vector<ToldEvent>* g_told = nullptr;

void RecordEvent(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    if (g_told != nullptr && iface != nullptr)
        g_told->push_back({event->type(), iface->role(), iface->text(QAccessible::Name).toStdString()});
}

class AccessibilityTest : public SolverWindowTest {
protected:
    void SetUp() override
    {
        g_told = &told;
        WatchAccessibility(RecordEvent); // as a screen reader on the bus would
        SolverWindowTest::SetUp();
        told.clear(); // what the opening window told
    }
    void TearDown() override
    {
        SolverWindowTest::TearDown();
        WatchAccessibility(nullptr);
        g_told = nullptr;
    }

    QAccessibleInterface* Picture() { return QAccessible::queryAccessibleInterface(Client()); }
    QAccessibleInterface* StatusBar()
    {
        QAccessibleInterface* picture = Picture();
        for (int i = 0; i < picture->childCount(); ++i)
            if (picture->child(i)->role() == QAccessible::StatusBar)
                return picture->child(i);
        return nullptr;
    }
    // The name and the text of each object under the status bar, by the place it names.
    std::map<std::string, std::string> StatusTexts()
    {
        std::map<std::string, std::string> out;
        QAccessibleInterface* bar = StatusBar();
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* text = bar->child(i);
            const std::string name = text->text(QAccessible::Name).toStdString();
            EXPECT_EQ(text->textInterface()->text(0, text->textInterface()->characterCount()).toStdString(), name);
            EXPECT_EQ(text->parent(), bar);
            out[text->text(QAccessible::Description).toStdString()] = name;
        }
        return out;
    }
    std::vector<std::string> Announcements() const
    {
        std::vector<std::string> out;
        for (const ToldEvent& e : told)
            if (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification)
                out.push_back(e.name);
        return out;
    }

    std::vector<ToldEvent> told;
};

TEST_F(AccessibilityTest, TreeHoldsThePictureAndTheTextsAsShown)
{
    QAccessibleInterface* picture = Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name).toStdString(), kPictureBlank);
    ASSERT_NE(StatusBar(), nullptr);
    EXPECT_EQ(StatusBar()->parent(), picture);
    EXPECT_EQ(StatusTexts(), (std::map<std::string, std::string>{{kPlaceStatus, "Continue Solving Puzzle..."},
                                                                 {kPlaceResult, ""},
                                                                 {kPlaceFileLine, ""},
                                                                 {kPlaceCounter, ""},
                                                                 {kPlaceStepNumber, ""}}));
    // Every place has a size, empty or not: a screen reader that looks first while a place
    // is empty still finds it as a component, and reads it later when it holds a text.
    for (int i = 0; i < StatusBar()->childCount(); ++i)
        EXPECT_FALSE(StatusBar()->child(i)->rect().isEmpty()) << StatusBar()->child(i)->text(QAccessible::Description).toStdString();

    FinishSearch();
    EXPECT_EQ(StatusTexts(), (std::map<std::string, std::string>{{kPlaceStatus, "Puzzle Solved!"},
                                                                 {kPlaceResult, "Number of steps = 116"},
                                                                 {kPlaceFileLine, ""},
                                                                 {kPlaceCounter, "Num = 24004"},
                                                                 {kPlaceStepNumber, ""}}));
    EXPECT_EQ(picture->text(QAccessible::Name).toStdString(),
              "Search, 24004 positions taken up: the last one large, its predecessor above it, the new positions it "
              "gave below");
    PressRight();
    PressRight();
    EXPECT_EQ(picture->text(QAccessible::Name).toStdString(), "Solution position 1 of 116");
    EXPECT_EQ(StatusTexts()[kPlaceStepNumber], "Solution Step Number 1");

    // A repaint erases the picture and the texts, and so the objects.
    Client()->resize(Client()->size() + QSize(1, 1));
    ASSERT_TRUE(WaitFor([&] { return StatusTexts()[kPlaceStatus] == "Choose Show Solution for Results"; }, 2000));
    EXPECT_EQ(StatusTexts()[kPlaceCounter], "");
    EXPECT_EQ(StatusTexts()[kPlaceStepNumber], "");
    EXPECT_EQ(picture->text(QAccessible::Name).toStdString(), kPictureBlank);
}

// A step through the solution by hand is spoken with its number as the window shows it
// and the move that led to the board shown, forward and back.
TEST_F(AccessibilityTest, StepsByHandAreSpokenWithTheirMoves)
{
    FinishSearch();
    told.clear();
    PressRight(); // board 0: no move leads to it
    PressRight();
    PressRight();
    PressLeft();
    const std::vector<std::string> spoken = Announcements();
    ASSERT_EQ(spoken.size(), 4u);
    EXPECT_EQ(spoken[0], "Step 0 of 116: the starting position");
    EXPECT_EQ(spoken[1], "Step 1 of 116: " + MoveInWords(Search().PathBoard(0), Search().PathBoard(1)));
    EXPECT_EQ(spoken[2], "Step 2 of 116: " + MoveInWords(Search().PathBoard(1), Search().PathBoard(2)));
    EXPECT_EQ(spoken[3], "Step 1 of 116: " + MoveInWords(Search().PathBoard(2), Search().PathBoard(1)));
    for (const std::string& words : spoken)
        EXPECT_NE(words.find(": the "), std::string::npos) << words; // a move, or the start, is named
}

// A button or an arrow key that starts or stops a run writes nothing on the window; a
// screen reader is told all the same, and where the run stopped.
TEST_F(AccessibilityTest, StartAndStopByHandAreSpoken)
{
    PressLeft();
    ASSERT_TRUE(WaitFor([this] { return Access::Expanded(*frame) > 20; }, 5000));
    QTest::keyClick(Client(), Qt::Key_Right);
    EXPECT_EQ(Announcements(), (std::vector<std::string>{
                                   "Search running", "Search paused at " + std::to_string(Access::Expanded(*frame)) +
                                                         " positions"}));
    told.clear();
    FinishSearch();
    MenuAction("File", "Show Solution")->trigger();
    ASSERT_TRUE(WaitFor([this] { return TextsAt(kStepNumberX, kStepNumberY).size() >= 2; }, 5000));
    told.clear();
    PressLeft();
    const std::string shown = TextsAt(kStepNumberX, kStepNumberY).back().text;
    EXPECT_EQ(Announcements(), std::vector<std::string>{"Replay paused at step " +
                                                        shown.substr(std::string("Solution Step Number ").size(),
                                                                     shown.find_last_not_of(' ') + 1 -
                                                                         std::string("Solution Step Number ").size())});
}

// A whole run of ticks sends no event until the run ends, and then its result once.
TEST_F(AccessibilityTest, ResultIsAnnouncedOnceAndTicksAreQuiet)
{
    CRecordingDC discard(false);
    while (Search().Head() < 23000)
        Search().Step(&discard);
    MenuAction("File", "Start")->trigger();
    EXPECT_EQ(Announcements(), std::vector<std::string>{"Solving..."});
    told.clear();
    ASSERT_TRUE(WaitFor([this] { return Search().IsDone() == 1; }, 60000));
    // About a thousand ticks: the last one, which ends the search, tells what changed.
    EXPECT_EQ(Announcements(), std::vector<std::string>{"Puzzle Solved! Number of steps = 116"});
    EXPECT_LE(told.size(), 12u);
    const auto named = [&](QAccessible::Role role) {
        return std::count_if(told.begin(), told.end(), [&](const ToldEvent& e) {
            return e.type == QAccessible::NameChanged && e.role == role;
        });
    };
    EXPECT_EQ(named(QAccessible::Graphic), 1);
    EXPECT_EQ(named(QAccessible::StaticText), 3) << "counter, status and result, once each";

    // The same text written again is no news: opening the menu twice announces once.
    told.clear();
    frame->Dispatch(MessageKind::MenuSelect, {});
    FrameWindowOf(frame)->update();
    QMenu* file = OpenMenu("File");
    file->hide();
    file = OpenMenu("File");
    file->hide();
    EXPECT_EQ(Announcements(), std::vector<std::string>{"Solution Display Stopped"});
}

TEST_F(AccessibilityTest, FileFailuresAreAnnouncedWithTheirReason)
{
    ScopedWorkingDirectory directory;
    MenuAction("File", "Open")->trigger();
    EXPECT_EQ(Announcements(),
              std::vector<std::string>{"Solution File could not be retrieved solfile.puz wasn't opened for read."});
}

// The picture takes the keyboard focus when the window opens, and has it back once the
// menu closes; the menu's states are current without opening it.
TEST_F(AccessibilityTest, FocusIsOnThePictureAndMenuStatesAreCurrent)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), Client());
    EXPECT_TRUE(Picture()->state().focused);
    QAction* save = MenuAction("File", "Save");
    QAction* showSolution = MenuAction("File", "Show Solution");
    const QAction* reset = MenuAction("File", "Reset");
    EXPECT_FALSE(save->isEnabled()); // as the pop-up would show it
    EXPECT_TRUE(reset->isEnabled());
    AdvanceSearchToLastStep();
    QTest::keyClick(Client(), Qt::Key_Right); // the step that ends the search
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(showSolution->isEnabled());

    QTest::keyClick(window, Qt::Key_F10);
    QMenu* file = MenuAction("File")->menu();
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
    QTest::keyClick(file, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }, 2000));
    QTest::keyClick(window->menuBar(), Qt::Key_Escape); // leaves the menu bar too
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == Client(); }, 2000));

    ChooseFromMenu("File", "Reset");
    EXPECT_FALSE(save->isEnabled());
}

// Right three times and Left once: the cursor, the step number and the board on the screen
// are those of position 1, as with the buttons.
TEST_F(AccessibilityTest, ArrowKeysStepThroughTheSolution)
{
    FinishSearch();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(Client(), key);
    EXPECT_EQ(Access::ShownStep(*frame), 1);
    EXPECT_EQ(TextsAt(kStepNumberX, kStepNumberY).back().text, StepNumberText(1));
    EXPECT_EQ(StatusTexts()[kPlaceStepNumber], "Solution Step Number 1");

    const QImage shown = Pixels();
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        CRasterDC dc(expected);
        Search().DrawBoard(kPathX, kPathY, kPathCell, Search().PathBoard(1), &dc);
    }
    for (int y = kPathY; y < kPathY + 4 * kPathCell; ++y)
        for (int x = kPathX; x < kPathX + 5 * kPathCell; ++x)
            ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << x << "," << y;

    // A key held down repeats no step, as a button held down does not: whether the repeat
    // is flagged, or comes as an X server sends it, a release and a press of one time.
    QTest::keyClick(Client(), Qt::Key_Right, Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(Client(), &repeat);
    EXPECT_EQ(Access::ShownStep(*frame), 2);
    const auto send = [this](QEvent::Type type, quint64 time) {
        QKeyEvent key(type, Qt::Key_Right, Qt::NoModifier);
        key.setTimestamp(time);
        QApplication::sendEvent(Client(), &key);
    };
    send(QEvent::KeyPress, 5000); // held down for 100 ms: two repeats, unflagged
    for (quint64 time : {5040u, 5080u}) {
        send(QEvent::KeyRelease, time);
        send(QEvent::KeyPress, time);
    }
    send(QEvent::KeyRelease, 5100);
    EXPECT_EQ(Access::ShownStep(*frame), 3);
    send(QEvent::KeyPress, 5300); // pressed again
    send(QEvent::KeyRelease, 5400);
    EXPECT_EQ(Access::ShownStep(*frame), 4);
}

} // namespace
