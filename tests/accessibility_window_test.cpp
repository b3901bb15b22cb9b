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
#include <QKeySequence>

#include <algorithm>

namespace {

struct ToldEvent {
    QAccessible::Event type;
    QAccessible::Role role;
    std::string name;
    bool announced; // spoken by itself: the name is what is spoken
};
std::vector<ToldEvent>* g_told = nullptr;

void RecordEvent(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    if (g_told == nullptr || iface == nullptr)
        return;
    const std::optional<std::string> announced = AnnouncedText(event);
    g_told->push_back({event->type(), iface->role(), announced.value_or(iface->text(QAccessible::Name).toStdString()),
                       announced.has_value()});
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
            if (e.announced)
                out.push_back(e.name);
        return out;
    }

    std::string Name() { return Picture()->text(QAccessible::Name).toStdString(); }
    // Runs what was queued before now: a call queued now runs after it.
    void ProcessQueuedEvents()
    {
        ASSERT_TRUE(RunUntilPostedEventsAreDelivered());
    }
    // What Space reads out: the boards shown.
    std::string Whole()
    {
        told.clear();
        QTest::keyClick(Client(), Qt::Key_Space);
        const std::vector<std::string> spoken = Announcements();
        return spoken.size() == 1 ? spoken.front() : "(" + std::to_string(spoken.size()) + " announcements)";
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
    EXPECT_EQ(Name(), "Solution of 116 steps, replay stopped");
    PressRight();
    PressRight();
    EXPECT_EQ(Name(), "Solution of 116 steps, replay stopped");
    EXPECT_EQ(StatusTexts()[kPlaceStepNumber], "Solution Step Number 1");

    // A repaint erases the picture and the texts, and so the objects.
    Client()->resize(Client()->size() + QSize(1, 1));
    ASSERT_TRUE(WaitFor([&] { return StatusTexts()[kPlaceStatus] == "Choose Show Solution for Results"; }, 2000));
    EXPECT_EQ(StatusTexts()[kPlaceCounter], "");
    EXPECT_EQ(StatusTexts()[kPlaceStepNumber], "");
    EXPECT_EQ(picture->text(QAccessible::Name).toStdString(), kPictureBlank);
}

// The words of a board of the solution as a screen reader hears them: the move that made
// it, worked out here from the path.
std::string MadeBy(const CBoardSearch& search, std::int32_t step)
{
    return step == 0 ? "the starting position" : MoveInWords(search.PathBoard(step - 1), search.PathBoard(step));
}

// A step through the solution by hand is spoken with its number as the window shows it
// and the move between the board shown before and this one, forward and back; where the
// keys jump further, the move that made the board.
TEST_F(AccessibilityTest, StepsByHandAreSpokenWithTheirMoves)
{
    FinishSearch();
    told.clear();
    PressRight(); // board 0: no move leads to it
    PressRight();
    PressRight();
    PressLeft();
    std::vector<std::string> spoken = Announcements();
    ASSERT_EQ(spoken.size(), 4u);
    EXPECT_EQ(spoken[0], "Step 0 of 116: the starting position.");
    EXPECT_EQ(spoken[1], "Step 1 of 116: " + MadeBy(Search(), 1) + ".");
    EXPECT_EQ(spoken[2], "Step 2 of 116: " + MadeBy(Search(), 2) + ".");
    EXPECT_EQ(spoken[3], "Step 1 of 116: " + MoveInWords(Search().PathBoard(2), Search().PathBoard(1)) + ".");

    // Home, End, Page Up and Page Down: the cursor moved as that many buttons would move
    // it (Page Down wraps after the last board as Step does), one board drawn.
    struct Case {
        Qt::Key key;
        std::int32_t step;
    };
    const Case cases[] = {{Qt::Key_End, 116}, {Qt::Key_PageUp, 106}, {Qt::Key_PageDown, 116}, {Qt::Key_PageDown, 9},
                          {Qt::Key_PageUp, 0}, {Qt::Key_PageUp, 0},    {Qt::Key_Home, 0},       {Qt::Key_PageDown, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        told.clear();
        QTest::keyClick(Client(), c.key);
        EXPECT_EQ(Access::ShownStep(*frame), c.step);
        EXPECT_EQ(TextsAt(kStepNumberX, kStepNumberY).back().text, StepNumberText(c.step));
        EXPECT_EQ(Name(), "Solution of 116 steps, replay stopped") << "no step number, spoken anew each step";
        EXPECT_EQ(Announcements(), std::vector<std::string>{"Step " + std::to_string(c.step) + " of 116: " +
                                                            MadeBy(Search(), c.step) + "."});
    }
}

// In search mode a step by hand says what the search did: the count as shown, the move
// that made the position taken up, and the new positions it gave. The keys that move
// through a solution do nothing there.
TEST_F(AccessibilityTest, SearchStepsByHandAreSpoken)
{
    PressRight();
    PressRight();
    const BoardNode& second = *Search().Node(1);
    EXPECT_EQ(Announcements(), (std::vector<std::string>{"Num = 1: the starting position, 4 new positions.",
                                                         "Num = 2: " + MoveInWords(Search().Node(0)->cells, second.cells) +
                                                             ", 4 new positions."}));
    told.clear();
    const QImage before = Pixels();
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(Client(), key);
    EXPECT_EQ(Access::Expanded(*frame), 2);
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(Announcements().empty());
}

// A button or a key that starts or stops a run writes nothing on the window; a screen
// reader is told all the same, and where the run stopped.
TEST_F(AccessibilityTest, StartAndStopByHandAreSpoken)
{
    PressLeft();
    ASSERT_TRUE(WaitFor([this] { return Access::Expanded(*frame) > 20; }, 5000));
    QTest::keyClick(Client(), Qt::Key_Right);
    EXPECT_EQ(Announcements(), (std::vector<std::string>{"Search running.", "Search paused at " +
                                                                                std::to_string(Access::Expanded(*frame)) +
                                                                                " positions."}));
    FinishSearch();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_End}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        MenuAction("File", "Show Solution")->trigger();
        ASSERT_TRUE(WaitFor([this] { return Access::ShownStep(*frame) >= 2; }, 5000));
        told.clear();
        const std::int32_t cursor = Access::ShownStep(*frame);
        QTest::keyClick(Client(), key);
        EXPECT_EQ(Access::ShownStep(*frame), cursor) << "stopped, not moved";
        const std::int32_t shown = cursor - 1; // the cursor names the board to come
        EXPECT_EQ(Announcements(), std::vector<std::string>{"Replay paused at step " + std::to_string(shown) +
                                                            " of 116: " + MadeBy(Search(), shown) + "."});
    }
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
}

// Only news is spoken: a stop of something running, with where it stopped, not the stop
// text that every opening of the menu writes; not what a repaint writes again.
TEST_F(AccessibilityTest, TextsWrittenAgainAreNoNews)
{
    const auto repainted = [this] {
        const std::size_t written = TextsAt(kStatusX, kStatusY).size();
        Client()->resize(Client()->size() + QSize(1, 1));
        return WaitFor([&] { return TextsAt(kStatusX, kStatusY).size() > written; }, 2000);
    };
    ASSERT_TRUE(repainted());
    OpenMenu("File")->hide();
    OpenMenu("File")->hide();
    EXPECT_TRUE(Announcements().empty());
    EXPECT_TRUE(Wrote(kTextSearchStopped, kStatusX, kStatusY)) << "the text is written all the same";

    FinishSearch();
    MenuAction("File", "Show Solution")->trigger();
    ASSERT_TRUE(WaitFor([this] { return Access::ShownStep(*frame) >= 2; }, 5000));
    told.clear();
    QMenu* file = OpenMenu("File"); // stops the replay
    const std::int32_t shown = Access::ShownStep(*frame) - 1;
    file->hide();
    OpenMenu("File")->hide();
    EXPECT_EQ(Announcements(), std::vector<std::string>{"Solution Display Stopped at step " + std::to_string(shown) +
                                                        " of 116: " + MadeBy(Search(), shown) + "."});
    told.clear();
    ASSERT_TRUE(repainted());
    EXPECT_TRUE(Wrote(kTextChooseShowSolution, kStatusX, kStatusY));
    EXPECT_TRUE(Announcements().empty());
}

// A replay is spoken about once a second (every fifth board at 200 ms a board) and
// where it ends, whatever the ticks' timing: they are delivered here one by one.
TEST_F(AccessibilityTest, ReplayIsSpokenSparinglyAndWhereItEnds)
{
    FinishSearch();
    MenuAction("File", "Show Solution")->trigger();
    told.clear(); // the ticks below come one after another, before the timer's could

    for (int tick = 0; tick <= 117; ++tick)
        DeliverTimerTick(frame, ID_TIMER_REPLAY);
    std::vector<std::string> expected;
    for (int step = 5; step <= 116; step += 5)
        expected.push_back("Step " + std::to_string(step) + ".");
    expected.push_back("Replay ended at step 116 of 116: " + MadeBy(Search(), 116) +
                       ". Choose Show Solution for Results");
    EXPECT_EQ(Announcements(), expected);
}

TEST_F(AccessibilityTest, FileFailuresAreAnnouncedWithTheirReasonInTheOrderWritten)
{
    ScopedWorkingDirectory directory;
    MenuAction("File", "Open")->trigger();
    EXPECT_EQ(Announcements(),
              std::vector<std::string>{"solfile.puz wasn't opened for read. Solution File could not be retrieved"});
}

// The picture's name says in a few words what it shows and what runs, without a
// description; Space reads the boards shown, square by square, as read off the window.
TEST_F(AccessibilityTest, NameIsShortAndSpaceReadsTheBoardsShown)
{
    const auto words = [](const std::string& text) { return std::count(text.begin(), text.end(), ' ') + 1; };
    EXPECT_EQ(Name(), kPictureBlank);
    EXPECT_EQ(Whole(), "No boards shown.");
    PressRight();
    PressRight();
    EXPECT_EQ(Name(), "Search stopped");
    EXPECT_EQ(Whole(), "Position taken up: " + BoardInWords(Search().Node(1)->cells));
    PressLeft();
    ASSERT_TRUE(WaitFor([this] { return Access::Expanded(*frame) > 5; }, 5000));
    EXPECT_EQ(Name(), "Search running");
    PressLeft();
    FinishSearch();
    for (int i = 0; i < 3; ++i)
        PressRight();
    EXPECT_EQ(Name(), "Solution of 116 steps, replay stopped");
    EXPECT_LE(words(Name()) + 1, 12) << "with the role, as read when it takes the focus";
    EXPECT_EQ(Whole(), "Step 2 of 116: " + BoardInWords(Search().PathBoard(2)));
    EXPECT_EQ(Access::ShownStep(*frame), 2) << "Space reads, and moves nothing";
    EXPECT_EQ(Picture()->text(QAccessible::Description).toStdString(), "");
    MenuAction("File", "Show Solution")->trigger();
    EXPECT_EQ(Name(), "Solution of 116 steps, replay running");
    MenuAction("File", "Stop")->trigger();
    Client()->resize(Client()->size() + QSize(1, 1)); // a repaint erases the boards
    ASSERT_TRUE(WaitFor([&] { return Name() == kPictureBlank; }, 2000));
    EXPECT_EQ(Whole(), "No boards shown.");
}

// A board the replay's cursor passes over (Right after a pause shows the board after the
// one to come) is named with its move before the board shown; Left then goes back one.
TEST_F(AccessibilityTest, NoBoardIsPassedOverUnspoken)
{
    FinishSearch();
    MenuAction("File", "Show Solution")->trigger();
    ASSERT_TRUE(WaitFor([this] { return Access::ShownStep(*frame) >= 3; }, 5000));
    told.clear();
    PressRight(); // pauses
    const std::int32_t shown = Access::ShownStep(*frame) - 1;
    PressRight();
    PressLeft();
    const auto move = [this](std::int32_t from, std::int32_t to) {
        return MoveInWords(Search().PathBoard(from), Search().PathBoard(to));
    };
    const std::string of = " of 116: ";
    EXPECT_EQ(Announcements(),
              (std::vector<std::string>{
                  "Replay paused at step " + std::to_string(shown) + of + MadeBy(Search(), shown) + ".",
                  "Step " + std::to_string(shown + 1) + " passed over: " + move(shown, shown + 1) + ". Step " +
                      std::to_string(shown + 2) + of + move(shown + 1, shown + 2) + ".",
                  "Step " + std::to_string(shown + 1) + of + move(shown + 2, shown + 1) + "."}));
}

// Reset is spoken, and the picture named anew: the boards on the window are of a search
// that is gone.
TEST_F(AccessibilityTest, ResetIsSpokenAndRenamesThePicture)
{
    PressRight();
    PressRight();
    told.clear();
    ChooseFromMenu("File", "Reset");
    EXPECT_EQ(Announcements(), std::vector<std::string>{"Search reset, no positions taken up."});
    EXPECT_EQ(Name(), "Search not started, earlier boards shown");
    PressRight();
    EXPECT_EQ(Name(), "Search stopped");
}

// A file of no board, or of boards of bytes this program cannot draw, is told for what
// the window shows: no count of -1, no starting position that is not there.
TEST_F(AccessibilityTest, BoardsOfAFileAreToldForWhatTheWindowShows)
{
    ScopedWorkingDirectory directory;
    struct Case {
        const char* what;
        std::string bytes;
        std::string spoken;
    };
    const Case cases[] = {
        {"an empty file", "", "Step 0: no board to show."},
        {"117 boards of bytes of no block", std::string(117 * kCells, '\xff'),
         "Step 0 of 116: not a position of this puzzle."},
        {"the starting position twice", std::string(kStartLayout.begin(), kStartLayout.end()) +
                                            std::string(kStartLayout.begin(), kStartLayout.end()),
         "Step 0 of 1: the starting position."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile("solfile.puz", c.bytes);
        ChooseFromMenu("File", "Reset"); // a solution loaded is kept: Open loads no other
        ChooseFromMenu("File", "Open");
        told.clear();
        PressRight();
        EXPECT_EQ(Announcements(), std::vector<std::string>{c.spoken});
        for (const std::string& spoken : Announcements())
            EXPECT_EQ(spoken.find("-1"), std::string::npos);
    }
}

// A screen reader's help for the picture (Orca 43's tutorial mode; Orca 48 reads it with
// the name) names every key that works there.
TEST_F(AccessibilityTest, PictureHelpNamesItsKeys)
{
    const std::string help = Picture()->text(QAccessible::Help).toStdString();
    for (const char* key : {"Left", "Right", "Home", "End", "Page Up", "Page Down", "Space", "Escape"})
        EXPECT_NE(help.find(key), std::string::npos) << key << " not in: " << help;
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
    ProcessQueuedEvents();
    QTest::keyClick(file, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }, 2000));
    // One Escape leaves the menu bar too: the keys are the picture's again.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == Client(); }, 2000));
    EXPECT_EQ(window->menuBar()->activeAction(), nullptr);

    ChooseFromMenu("File", "Reset");
    EXPECT_FALSE(save->isEnabled());
}

// The arrows walk from pop-up to pop-up and the menu keeps the keyboard: the picture
// takes the focus back only when Escape leaves the menu. (Qt names each pop-up and its
// first item on the bus as it opens; the accessibility test hears them.)
TEST_F(AccessibilityTest, ArrowsWalkThePopupsAndOnlyEscapeGivesThePictureTheKeys)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    int pictureFocused = 0;
    QObject::connect(qApp, &QApplication::focusChanged, window,
                     [&](QWidget*, QWidget* now) { pictureFocused += now == Client() ? 1 : 0; });
    QTest::keyClick(window, Qt::Key_F10);
    QMenu* file = MenuAction("File")->menu();
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
    QMenu* shown = file;
    for (const char* next : {"Options", "About", "Options", "File"}) {
        SCOPED_TRACE(next);
        QMenu* popup = MenuAction(next)->menu();
        const bool back = std::string(next) == "Options" && shown == MenuAction("About")->menu();
        QTest::keyClick(shown, back || std::string(next) == "File" ? Qt::Key_Left : Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000));
        ProcessQueuedEvents(); // whatever the closing of the last pop-up queued has run
        EXPECT_TRUE(popup->isVisible());
        ASSERT_NE(popup->activeAction(), nullptr);
        EXPECT_EQ(popup->activeAction(), popup->actions().front()) << "its first item, to be read";
        EXPECT_EQ(pictureFocused, 0);
        shown = popup;
    }
    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == Client(); }, 2000));
    EXPECT_EQ(window->menuBar()->activeAction(), nullptr);
    QTest::keyClick(Client(), Qt::Key_Right);
    EXPECT_EQ(Access::Expanded(*frame), 1) << "the keys are the picture's again";
}

// Disabled items are reached with the arrows and told as unavailable, as on the platform
// the program comes from; choosing one does nothing. (What Qt's menus send a screen
// reader as they go is watched on the real bus, by the accessibility test.)
TEST_F(AccessibilityTest, DisabledMenuItemsAreReachedAndToldUnavailable)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_F10);
    QMenu* file = MenuAction("File")->menu();
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
    told.clear();
    for (int i = 0; i < 4; ++i) // Start, Stop, Step, Show Solution
        QTest::keyClick(file, Qt::Key_Down);
    ASSERT_NE(file->activeAction(), nullptr);
    EXPECT_EQ(file->activeAction()->text(), "Show Solution");
    EXPECT_FALSE(file->activeAction()->isEnabled());
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    QAccessibleInterface* item = menu->child(3);
    EXPECT_EQ(item->text(QAccessible::Name).toStdString(), "Show Solution");
    EXPECT_TRUE(item->state().disabled);

    QTest::keyClick(file, Qt::Key_Return);
    EXPECT_FALSE(Wrote(kTextShowingSolution, kStatusX, kStatusY));
    ExpectNoMoreTicks(kSearchTickMs); // nothing started

    // The Options menu, every item disabled, is walked and read too.
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
    QTest::keyClick(file, Qt::Key_Right);
    QMenu* options = MenuAction("Options")->menu();
    ASSERT_TRUE(QTest::qWaitFor([options] { return options->isVisible(); }, 2000));
    ASSERT_NE(options->activeAction(), nullptr); // opened from the keyboard: its first item
    EXPECT_EQ(options->activeAction()->text(), "Show Current Board");
    QTest::keyClick(options, Qt::Key_Down);
    EXPECT_EQ(options->activeAction()->text(), "Show Previous Baord");
    QTest::keyClick(options, Qt::Key_Escape);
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

    // A key held down repeats no step, as a button held down does not, however the
    // repeats come: flagged (as Qt flags them where it can), as presses alone (as an X
    // server asked for it sends them, and as a screen reader's bridge passes them on,
    // without their time), or as an X server otherwise sends them, a release and a press
    // stamped at once.
    const auto send = [this](QEvent::Type type, quint64 time, bool flagged = false) {
        QKeyEvent key(type, Qt::Key_Right, Qt::NoModifier, QString(), flagged);
        key.setTimestamp(time);
        QApplication::sendEvent(Client(), &key);
    };
    struct Hold {
        const char* how;
        std::vector<std::pair<QEvent::Type, quint64>> repeats;
        bool flagged;
    };
    const Hold holds[] = {
        {"flagged", {{QEvent::KeyRelease, 0}, {QEvent::KeyPress, 0}, {QEvent::KeyRelease, 0}, {QEvent::KeyPress, 0}}, true},
        {"presses alone", {{QEvent::KeyPress, 0}, {QEvent::KeyPress, 0}}, false},
        {"a release and a press at once, or a millisecond apart",
         {{QEvent::KeyRelease, 5040}, {QEvent::KeyPress, 5040}, {QEvent::KeyRelease, 5080}, {QEvent::KeyPress, 5081}},
         false},
    };
    std::int32_t step = Access::ShownStep(*frame);
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.how);
        send(QEvent::KeyPress, hold.repeats.back().second == 0 ? 0 : 5000);
        for (const auto& [type, time] : hold.repeats)
            send(type, time, hold.flagged);
        send(QEvent::KeyRelease, hold.repeats.back().second == 0 ? 0 : 5100);
        EXPECT_EQ(Access::ShownStep(*frame), ++step);
    }
    send(QEvent::KeyPress, 5300); // pressed again
    send(QEvent::KeyRelease, 5400);
    EXPECT_EQ(Access::ShownStep(*frame), ++step);

    // A key let go while the picture did not have the keyboard is not held.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    send(QEvent::KeyPress, 0);
    window->menuBar()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Client()->hasFocus(); }, 2000));
    Client()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Client()->hasFocus(); }, 2000));
    send(QEvent::KeyPress, 0);
    send(QEvent::KeyRelease, 0);
    EXPECT_EQ(Access::ShownStep(*frame), step + 2);
}

} // namespace
