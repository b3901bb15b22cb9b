// SPDX-License-Identifier: MIT
// The main window driven through real events: states, texts, menu, mouse, paint.
#include "solver_window_fixture.h"

#include "block_checker.h"
#include "board_colours.h"
#include "raster_dc.h"

namespace {

// The four states as the window shows them. Whether the search is done picks search or solution,
// and whether ticks keep arriving picks running or idle; Now derives exactly this pair.
enum class State { SearchIdle, SearchRunning, SolutionIdle, SolutionRunning };
// Name(Event) indexes its array by the enumerator's value, so an event added here must go in at
// the same position in that array.
enum class Event { Start, ShowSolution, Stop, Step, Left, Right, MenuNotification, Tick, Reset, LeftKey, RightKey };

// Gives readable names for SCOPED_TRACE and failure messages. The switch covers all four states,
// so "?" comes back only for a value outside the enum.
const char* Name(State s)
{
    switch (s) {
    case State::SearchIdle: return "search idle";
    case State::SearchRunning: return "search running";
    case State::SolutionIdle: return "solution idle";
    case State::SolutionRunning: return "solution running";
    }
    return "?";
}

const char* Name(Event e)
{
    // Holds one name per Event in declaration order: Event::Left is index 4, giving "left button".
    // A value outside the enum would read past the array.
    const char* names[] = {"Start", "Show Solution", "Stop", "Step", "left button", "right button",
                           "menu notification", "tick", "Reset", "Left key", "Right key"};
    return names[static_cast<int>(e)];
}

// Each row says that this event, in this state, leads to that state and writes at most one status
// text.
struct Transition {
    State from;
    Event event;
    const char* statusText; // written at (400, 300) by the event; null: none
    State to;
};

// Adds three steps to the window fixture: drive the window into a state, fire one real input, and
// read the state back from what the window does.
class StateTableTest : public SolverWindowTest {
protected:
    // Expects a freshly reset window. Solution states first finish the search. Running states then
    // issue Start, which runs the search timer before the search is done and the replay after it,
    // as the table's Start rows require.
    void Enter(State state)
    {
        if (state == State::SolutionIdle || state == State::SolutionRunning)
            FinishSearch();
        if (state == State::SearchRunning || state == State::SolutionRunning)
            frame->OnCommand(ID_FILE_START);
    }
    // Commands go through OnCommand, buttons through the fixture's press helpers, and keys through
    // QTest on the client widget. The menu notification and the tick go to Dispatch as raw
    // messages.
    void Fire(Event event)
    {
        switch (event) {
        case Event::Start: frame->OnCommand(ID_FILE_START); break;
        case Event::ShowSolution: frame->OnCommand(ID_FILE_SHOWSOLUTION); break;
        case Event::Stop: frame->OnCommand(ID_FILE_STOP); break;
        case Event::Step: frame->OnCommand(ID_FILE_STEP); break;
        case Event::Left: PressLeft(); break;
        case Event::Right: PressRight(); break;
        // Sends a MenuSelect with empty arguments, as using the menu does; the table expects it to
        // write the stop text of the current mode.
        case Event::MenuNotification: frame->Dispatch(MessageKind::MenuSelect, {}); break;
        case Event::Tick: {
            MessageArgs tick;
            // The tick carries the id of the timer that should be running: the replay timer once
            // the search is done, else the search timer. A tick in either running state therefore
            // advances that mode.
            tick.id = Search().IsDone() ? ID_TIMER_REPLAY : ID_TIMER_SEARCH;
            frame->Dispatch(MessageKind::Timer, tick);
            break;
        }
        case Event::Reset: frame->OnCommand(ID_FILE_RESET); break;
        case Event::LeftKey: QTest::keyClick(Client(), Qt::Key_Left); break;
        case Event::RightKey: QTest::keyClick(Client(), Qt::Key_Right); break;
        }
    }
    // Seen on the window: which mode it is in, and whether ticks come.
    State Now()
    {
        // Running is judged by whether ticks actually arrive, not by any flag of the frame. The
        // mode comes from whether the search is done.
        const bool running = TicksCome();
        if (Search().IsDone())
            return running ? State::SolutionRunning : State::SolutionIdle;
        return running ? State::SearchRunning : State::SearchIdle;
    }
};

// Checks, for every listed pair of state and event, the state reached and the exact status text.
// Pairs that are not listed are not checked.
TEST_F(StateTableTest, EveryTransitionLeadsWhereItShouldWithItsText)
{
    // Example rows: SearchIdle with Left starts the search and writes no status, while Start
    // writes kTextSolving. Reset from either solution state goes back to SearchIdle, because the
    // search starts over.
    const Transition table[] = {
        {State::SearchIdle, Event::Start, kTextSolving, State::SearchRunning},
        {State::SearchIdle, Event::Left, nullptr, State::SearchRunning},
        {State::SearchIdle, Event::Step, nullptr, State::SearchIdle},
        {State::SearchIdle, Event::Right, nullptr, State::SearchIdle},
        {State::SearchIdle, Event::Stop, kTextSearchStopped, State::SearchIdle},
        {State::SearchIdle, Event::MenuNotification, kTextSearchStopped, State::SearchIdle},
        {State::SearchIdle, Event::Reset, nullptr, State::SearchIdle},
        {State::SearchRunning, Event::Tick, nullptr, State::SearchRunning},
        {State::SearchRunning, Event::Left, nullptr, State::SearchIdle},
        {State::SearchRunning, Event::Right, nullptr, State::SearchIdle},
        {State::SearchRunning, Event::MenuNotification, kTextSearchStopped, State::SearchIdle},
        {State::SearchRunning, Event::Start, nullptr, State::SearchRunning},
        {State::SearchRunning, Event::Reset, nullptr, State::SearchIdle},
        {State::SolutionIdle, Event::Start, kTextShowingSolution, State::SolutionRunning},
        {State::SolutionIdle, Event::ShowSolution, kTextShowingSolution, State::SolutionRunning},
        {State::SolutionIdle, Event::Step, nullptr, State::SolutionIdle},
        {State::SolutionIdle, Event::Right, nullptr, State::SolutionIdle},
        {State::SolutionIdle, Event::Left, nullptr, State::SolutionIdle},
        {State::SolutionIdle, Event::Stop, kTextDisplayStopped, State::SolutionIdle},
        {State::SolutionIdle, Event::MenuNotification, kTextDisplayStopped, State::SolutionIdle},
        {State::SolutionIdle, Event::Reset, nullptr, State::SearchIdle},
        {State::SolutionRunning, Event::Tick, nullptr, State::SolutionRunning},
        {State::SolutionRunning, Event::Left, nullptr, State::SolutionIdle},
        {State::SolutionRunning, Event::Right, nullptr, State::SolutionIdle},
        {State::SolutionRunning, Event::MenuNotification, kTextDisplayStopped, State::SolutionIdle},
        {State::SolutionRunning, Event::Reset, nullptr, State::SearchIdle},
    };
    // The Left and Right keys are the left and right buttons: every row of a button holds
    // for its key as well.
    std::vector<Transition> rows(std::begin(table), std::end(table));
    // Walks `table`, not `rows`, so push_back never invalidates the range being walked. The 26
    // rows include 8 button rows, so 34 rows are checked.
    for (const Transition& t : table)
        if (t.event == Event::Left || t.event == Event::Right)
            rows.push_back({t.from, t.event == Event::Left ? Event::LeftKey : Event::RightKey, t.statusText, t.to});
    for (const Transition& t : rows) {
        SCOPED_TRACE(std::string(Name(t.from)) + " + " + Name(t.event));
        // Each row starts from a reset window, so nothing from the previous row carries over;
        // Enter then reaches the row's starting state.
        frame->OnCommand(ID_FILE_RESET);
        Enter(t.from);
        // Cleared after Enter, so only what the fired event writes is judged, not the texts of
        // finishing the search or of Start.
        texts.clear();
        Fire(t.event);
        // Now lets real ticks run, and in a running state they write counters or step numbers. The
        // snapshot keeps those out of the event's own texts.
        const auto written = texts;
        const State now = Now(); // ticks that come write more
        texts = written;
        EXPECT_EQ(now, t.to) << "now " << Name(now);
        const auto status = TextsAt(kStatusX, kStatusY);
        // A null status text means the event must leave the status line alone. `status.front()` is
        // streamed only when the expectation fails, which is when status is not empty.
        if (t.statusText == nullptr) {
            EXPECT_TRUE(status.empty()) << status.front();
        } else {
            // Exactly one status text is allowed, so the same text written twice, or a second
            // status text, fails the row.
            ASSERT_EQ(status.size(), 1u);
            EXPECT_EQ(status[0].text, t.statusText);
        }
        // Buttons that stop a timer, and Reset, write nothing at all.
        const bool button = t.event == Event::Left || t.event == Event::Right || t.event == Event::LeftKey ||
                            t.event == Event::RightKey;
        const bool left = t.event == Event::Left || t.event == Event::LeftKey;
        // These rows must write nothing at all: Reset from any state, any button or key stopping a
        // running mode, and Left starting the search from SearchIdle. Left from SolutionIdle is
        // not silent, because it shows board 0 and its step number.
        const bool silent = t.event == Event::Reset ||
                            (button && (t.from == State::SearchRunning || t.from == State::SolutionRunning)) ||
                            (left && t.from == State::SearchIdle);
        if (silent) {
            EXPECT_TRUE(texts.empty()) << texts.front();
        }
    }
}

TEST_F(SolverWindowTest, StartsShowingOnlyThePaintText)
{
    // At start-up exactly one text has been written, the continue text at the status position
    // (400, 300).
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], (WrittenText{400, 300, kTextContinueSolving}));
    // Samples every third pixel in both directions and skips rows 300 to 320, where the status
    // text lies.
    const QImage pixels = Pixels();
    // Nothing but white outside the text's line.
    for (int y = 0; y < pixels.height(); y += 3)
        for (int x = 0; x < pixels.width(); x += 3)
            if (y < 300 || y > 320) {
                // ASSERT stops at the first pixel that is not white, so one coordinate is reported
                // instead of thousands.
                ASSERT_EQ(pixels.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
}

TEST_F(SolverWindowTest, WindowHasTitleSizeAndMenu)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Puzzle Solver"));
    // frameGeometry includes the window frame, so 620 by 450 is the outer size, not the client
    // area.
    EXPECT_EQ(window->frameGeometry().size(), QSize(620, 450));
    QStringList popups;
    for (QAction* popup : window->menuBar()->actions())
        popups << popup->text();
    EXPECT_EQ(popups, (QStringList{"File", "Options", "About"}));
    QStringList file;
    for (QAction* item : MenuAction("File")->menu()->actions())
        file << item->text();
    // Compares the exact action texts, so the ampersand of E&xit is part of what is expected.
    EXPECT_EQ(file, (QStringList{"Start", "Stop", "Step", "Show Solution", "Save", "Open", "Reset", "E&xit"}));
    QStringList options;
    // Separators have no text, so each is listed as "-": Options is six items followed by one
    // separator.
    for (QAction* item : MenuAction("Options")->menu()->actions())
        options << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(options, (QStringList{"Show Current Board", "Show Previous Baord", "Show Possable Boards",
                                    "Show Board Numbering", "Set Solving Speed", "Set Solution Speed", "-"}));
    QStringList about;
    for (QAction* item : MenuAction("About")->menu()->actions())
        about << item->text();
    EXPECT_EQ(about, (QStringList{"Tarnbok", "Puzzle", "Method", "Author"}));
}

// The separator that ends the Options pop-up is drawn, not collapsed away.
TEST_F(SolverWindowTest, OptionsPopupShowsItsTrailingSeparator)
{
    QMenu* options = OpenMenu("Options");
    QAction* last = options->actions().back();
    ASSERT_TRUE(last->isSeparator());
    // A separator that the style collapsed would have zero height here.
    EXPECT_GT(options->actionGeometry(last).height(), 0);
    // Hidden again so the open pop-up takes no input meant for later tests.
    options->hide();
}

// F10 and a lone Alt open File from the keyboard; opening it is a use of the menu, so a
// running search halts with its stop text. Escape closes it again.
// One Escape closes the menu opened from the keyboard and gives the keys back to the
// picture: the Right arrow then steps, instead of moving along the menu bar unseen.
TEST_F(SolverWindowTest, OneEscapeLeavesTheMenuForThePicture)
{
    // With the search finished, the right arrow steps the replay, which shows as ShownStep rising
    // by exactly one.
    FinishSearch();
    QMenu* file = MenuAction("File")->menu();
    // Both ways run on the same window. `before` is read on each pass, so the Alt pass expects one
    // step past what the F10 pass left.
    for (bool f10 : {true, false}) {
        SCOPED_TRACE(f10 ? "F10" : "Alt");
        const std::int32_t before = Access::ShownStep(*frame);
        if (f10) {
            QTest::keyClick(window, Qt::Key_F10);
        } else {
            QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(window, Qt::Key_Alt);
        }
        // Opening from the keyboard goes through the event loop, so the test waits for the pop-up
        // rather than checking at once.
        ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
        QTest::keyClick(file, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }, 2000));
        // (Offscreen no window is active, so the test hands the key to the picture itself.)
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->menuBar()->activeAction() == nullptr; }, 2000))
            << "the menu bar still holds an item, and would take the arrows";
        // If the menu bar still held the arrow, ShownStep would stay at before and the next check
        // would fail.
        QTest::keyClick(Client(), Qt::Key_Right);
        EXPECT_EQ(Access::ShownStep(*frame), before + 1);
        EXPECT_FALSE(file->isVisible());
    }
}

TEST_F(SolverWindowTest, KeyboardOpensTheFileMenuAndHaltsTheSearch)
{
    QMenu* file = MenuAction("File")->menu();
    // F10 is one click; a lone Alt is a press and a release with no other key between them.
    const auto press = [this](bool f10) {
        if (f10) {
            QTest::keyClick(window, Qt::Key_F10);
        } else {
            QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(window, Qt::Key_Alt);
        }
    };
    for (bool f10 : {true, false}) {
        SCOPED_TRACE(f10 ? "F10" : "Alt");
        // On the second pass the search is idle, halted by the first pass's menu use, and Left
        // from SearchIdle starts it again.
        PressLeft(); // starts the search timer
        // Waits for the first counter, so the search is known to be ticking before the menu halts
        // it.
        ASSERT_TRUE(WaitFor([this] { return !TextsAt(kCounterX, kCounterY).empty(); }, 5000));
        // Cleared so Wrote sees only what opening the menu writes.
        texts.clear();
        press(f10);
        ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
        EXPECT_TRUE(Wrote(kTextSearchStopped, kStatusX, kStatusY));
        // The halt must last: no counter comes at the search tick rate while the pop-up stays
        // open.
        ExpectNoMoreTicks(kSearchTickMs);
        QTest::keyClick(file, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }, 2000));
    }
    // Alt with another key is a shortcut, not the menu.
    QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(window, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(window, Qt::Key_Alt);
    // Lets any posted menu opening take place before visibility is checked, so a pop-up that opens
    // late is still caught.
    ASSERT_TRUE(RunUntilPostedEventsAreDelivered());
    EXPECT_FALSE(file->isVisible());
}

// Item states as the opened pop-ups show them.
TEST_F(SolverWindowTest, MenuItemStatesFollowTheEngine)
{
    const auto enabled = [this](const QString& popup, const QString& item) { return MenuAction(popup, item)->isEnabled(); };
    QMenu* file = OpenMenu("File");
    EXPECT_FALSE(enabled("File", "Show Solution"));
    EXPECT_FALSE(enabled("File", "Save"));
    // Each enabled state is read after OpenMenu, since the test checks the states as the opened
    // pop-ups show them.
    EXPECT_TRUE(enabled("File", "Reset")); // grayed in the resource, enabled once opened
    EXPECT_TRUE(enabled("File", "Start"));
    EXPECT_TRUE(enabled("File", "E&xit"));
    file->hide();

    QMenu* options = OpenMenu("Options");
    for (QAction* item : options->actions()) {
        if (item->isSeparator())
            continue;
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
        // The separator is last, so indexOf gives the four Show items indices 0 to 3: they must be
        // checked, and the two speed items unchecked.
        const bool shouldCheck = options->actions().indexOf(item) < 4;
        EXPECT_EQ(item->isChecked(), shouldCheck) << item->text().toStdString();
    }
    options->hide();
    QMenu* about = OpenMenu("About");
    for (QAction* item : about->actions())
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    about->hide();

    // A finished search enables Show Solution and Save; the Reset below makes both disabled again.
    FinishSearch();
    file = OpenMenu("File");
    EXPECT_TRUE(enabled("File", "Show Solution"));
    EXPECT_TRUE(enabled("File", "Save"));
    file->hide();

    frame->OnCommand(ID_FILE_RESET);
    file = OpenMenu("File");
    EXPECT_FALSE(enabled("File", "Show Solution"));
    EXPECT_FALSE(enabled("File", "Save"));
    file->hide();
}

TEST_F(SolverWindowTest, OpeningTheMenuHaltsTheSearchAndStartResumesIt)
{
    // Choosing from the menu first opens it, which is itself a menu use. So status holds the
    // start-up text, then the stop text, then kTextSolving, and status[1] is the stop text.
    ChooseFromMenu("File", "Start");
    // The menu use wrote the stop text first, then Start wrote over it.
    const auto status = TextsAt(kStatusX, kStatusY);
    ASSERT_GE(status.size(), 3u);
    EXPECT_EQ(status[1].text, kTextSearchStopped);
    EXPECT_EQ(status.back().text, kTextSolving);
    // Twenty expansions show the timer is really running before the menu halts it.
    ASSERT_TRUE(WaitFor([this] { return Access::Expanded(*frame) >= 20; }, 5000));

    QMenu* file = OpenMenu("File");
    // Read with the menu open, after the halt; the resumed search must then pass this count by
    // more than 20.
    const std::int32_t halted = Access::Expanded(*frame);
    ExpectNoMoreTicks(kSearchTickMs); // none while the menu is open
    ChooseItem(file, "Start");
    ASSERT_TRUE(WaitFor([&] { return Access::Expanded(*frame) > halted + 20; }, 5000));
}

// Opening the menu halts the search. Step then expands exactly one more node, and no ticks follow,
// so Step does not restart the timer.
TEST_F(SolverWindowTest, StepFromTheMenuStepsOnceFromAHaltedSearch)
{
    frame->OnCommand(ID_FILE_START);
    ASSERT_TRUE(WaitFor([this] { return Access::Expanded(*frame) >= 5; }, 5000));
    QMenu* file = OpenMenu("File");
    const std::int32_t halted = Access::Expanded(*frame);
    ChooseItem(file, "Step");
    EXPECT_EQ(Access::Expanded(*frame), halted + 1);
    ExpectNoMoreTicks(kSearchTickMs);
}

TEST_F(SolverWindowTest, MouseButtonsStartStopAndStep)
{
    // From a fresh window, one right press expands one node and writes its counter "Num = 1".
    PressRight(); // one search step
    EXPECT_EQ(Access::Expanded(*frame), 1);
    EXPECT_TRUE(Wrote("Num = 1", kCounterX, kCounterY));
    PressLeft(); // starts the search, silently
    ASSERT_TRUE(WaitFor([this] { return Access::Expanded(*frame) >= 30; }, 5000));
    texts.clear();
    PressLeft(); // stops it, silently
    EXPECT_TRUE(texts.empty());
    // Read after the silent stop; the next left press must raise it, so the left button toggles
    // the search.
    const std::int32_t halted = Access::Expanded(*frame);
    ExpectNoMoreTicks(kSearchTickMs);

    PressLeft();
    ASSERT_TRUE(WaitFor([&] { return Access::Expanded(*frame) > halted; }, 5000));
    PressRight(); // the right button stops a running search too
    ExpectNoMoreTicks(kSearchTickMs);
}

// The double-click event must not count as a second press: only the first press steps, so Expanded
// stays at 1.
TEST_F(SolverWindowTest, DoubleClickDoesNothing)
{
    // A fast second press arrives as a double click: press, release, double click, release.
    QTest::mousePress(Client(), Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseRelease(Client(), Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseDClick(Client(), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(Access::Expanded(*frame), 1); // only the first press stepped
}

TEST_F(SolverWindowTest, SearchFinishedByStepsReportsLikeTheTimer)
{
    // The search is left one step from its end, so the single right press below finishes it.
    AdvanceSearchToLastStep();
    texts.clear();
    PressRight();
    EXPECT_EQ(Search().IsDone(), 1);
    EXPECT_EQ(Access::SolutionSteps(*frame), 116);
    // The finishing step writes the same three texts as a search the timer finished: the last
    // counter, the solved status, and the step count at (200, 300).
    EXPECT_EQ(texts, (std::vector<WrittenText>{{200, 2, "Num = 24004"},
                                                {400, 300, kTextSolved},
                                                {200, 300, "Number of steps = 116"}}));
}

TEST_F(SolverWindowTest, SolutionCursorByHand)
{
    FinishSearch();
    // -1 means no board of the solution has been shown yet since the search finished.
    EXPECT_EQ(Access::ShownStep(*frame), -1);
    PressLeft(); // before any board: board 0
    EXPECT_EQ(Access::ShownStep(*frame), 0);
    PressLeft(); // not below 0
    EXPECT_EQ(Access::ShownStep(*frame), 0);
    EXPECT_EQ(TextsAt(kStepNumberX, kStepNumberY).back().text, StepNumberText(0));
    PressRight();
    PressRight();
    EXPECT_EQ(Access::ShownStep(*frame), 2);
    // Step after the last board shows board 0, then board 1.
    Access::SetShownStep(*frame, 116);
    frame->OnCommand(ID_FILE_STEP);
    EXPECT_EQ(Access::ShownStep(*frame), 0);
    frame->OnCommand(ID_FILE_STEP);
    EXPECT_EQ(Access::ShownStep(*frame), 1);
    EXPECT_EQ(TextsAt(kStepNumberX, kStepNumberY).back().text, StepNumberText(1));
}

TEST_F(SolverWindowTest, StepNumberGoingDownLeavesNoStaleDigits)
{
    FinishSearch();
    // From 11, two left presses reach 9, a number one digit shorter than 10 and 11.
    Access::SetShownStep(*frame, 11);
    PressLeft(); // 10
    PressLeft(); // 9
    // The line of the step number looks as if "Solution Step Number 9" alone had been
    // written on a white window: no digit of 10 is left beside the 9.
    const QRect line(kStepNumberX - 5, kStepNumberY, 200, 20);
    // The reference is the same text drawn by the same kind of raster DC on white, so only pixels
    // left over from a longer number can make the line differ.
    QImage alone(Pixels().size(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        CRasterDC dc(alone);
        dc.TextOut(kStepNumberX, kStepNumberY, "Solution Step Number 9");
    }
    // Both sides are converted to RGB32, so the compare is pixel for pixel whatever format the
    // window image has.
    EXPECT_EQ(Pixels().copy(line).convertToFormat(QImage::Format_RGB32), alone.copy(line));
}

TEST_F(SolverWindowTest, PathBoardLandsOnTheClientArea)
{
    FinishSearch();
    PressLeft(); // board 0, the start layout, at (10, 250) with 30-pixel cells
    const QImage pixels = Pixels();
    // The centre of the cell at row r, column c is (10 + 30c + 15, 250 + 30r + 15); for example
    // row 1, column 0 is at (25, 295).
    const QRgb expectedRows[4][5] = {
        {qRgb(0, 150, 0), qRgb(0, 100, 0), qRgb(0, 150, 0), qRgb(0, 100, 0), qRgb(255, 255, 0)},
        {qRgb(150, 0, 0), qRgb(100, 0, 0), qRgb(100, 100, 100), qRgb(255, 255, 0), qRgb(0, 0, 0)},
        {qRgb(100, 0, 0), qRgb(100, 0, 0), qRgb(50, 50, 50), qRgb(255, 255, 0), qRgb(0, 0, 0)},
        {qRgb(0, 150, 0), qRgb(0, 100, 0), qRgb(0, 150, 0), qRgb(0, 100, 0), qRgb(255, 255, 0)},
    };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(pixels.pixel(10 + column * 30 + 15, 250 + row * 30 + 15), expectedRows[row][column])
                << row << "," << column;
    // The board spans 150 by 120 pixels for 5 by 4 cells. Its corners (10, 250) and (159, 369) are
    // black, and (160, 300), just right of it, is white.
    EXPECT_EQ(pixels.pixel(10, 250), qRgb(0, 0, 0));
    EXPECT_EQ(pixels.pixel(159, 369), qRgb(0, 0, 0));
    EXPECT_EQ(pixels.pixel(160, 300), qRgb(255, 255, 255));
}

TEST_F(SolverWindowTest, SearchStepDrawsItsBoardsOnTheClientArea)
{
    PressRight();
    PressRight(); // node 1 with its predecessor, the root, and four children
    const QImage pixels = Pixels();
    EXPECT_EQ(pixels.pixel(115, 10), qRgb(0, 150, 0));   // predecessor's first square
    EXPECT_EQ(pixels.pixel(40, 70), qRgb(0, 150, 0));    // node's first square
    EXPECT_EQ(pixels.pixel(198 + 5, 205), qRgb(0, 150, 0)); // child in slot 3
    // Node 1 has no child in slot 0: the root's child drawn there a step before stays.
    EXPECT_EQ(pixels.pixel(3 + 5, 205), qRgb(0, 150, 0));
}

TEST_F(SolverWindowTest, RepaintShowsTheModesText)
{
    // Resizing makes the window repaint; processEvents delivers the resize and UpdateWindow paints
    // at once. The last text must then be the search mode's text.
    window->resize(700, 500);
    QCoreApplication::processEvents();
    frame->UpdateWindow();
    EXPECT_EQ(texts.back(), (WrittenText{400, 300, kTextContinueSolving}));

    // After finishing and one right press, a board and a step number are on the window. The
    // repaint at the new size writes only the solution mode's text, one text in all.
    FinishSearch();
    PressRight();
    texts.clear();
    window->resize(640, 480);
    QCoreApplication::processEvents();
    frame->UpdateWindow();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.back(), (WrittenText{400, 300, kTextChooseShowSolution}));
    // Boards and counters are gone: the path board's place is white again.
    EXPECT_EQ(Pixels().pixel(25, 265), qRgb(255, 255, 255));
}

TEST_F(SolverWindowTest, ResetDuringASearchStartsAgainFromTheStart)
{
    frame->OnCommand(ID_FILE_START);
    ASSERT_TRUE(WaitFor([this] { return Access::Expanded(*frame) >= 50; }, 5000));
    texts.clear();
    // Reset is silent, puts the search back at node 0 and stops its ticks. Starting again writes
    // "Num = 1" first, so the count begins anew.
    frame->OnCommand(ID_FILE_RESET);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(Search().Last(), 0);
    ExpectNoMoreTicks(kSearchTickMs);
    frame->OnCommand(ID_FILE_START);
    ASSERT_TRUE(WaitFor([this] { return !TextsAt(kCounterX, kCounterY).empty(); }, 5000));
    EXPECT_EQ(TextsAt(kCounterX, kCounterY).front().text, "Num = 1");
}

TEST_F(SolverWindowTest, ResetDuringAReplayReturnsToSearching)
{
    FinishSearch();
    frame->OnCommand(ID_FILE_SHOWSOLUTION);
    ASSERT_TRUE(WaitFor([this] { return Access::ShownStep(*frame) >= 1; }, 5000));
    texts.clear();
    // Reset during a replay writes nothing, clears the finished search and leaves no board shown
    // (ShownStep -1).
    frame->OnCommand(ID_FILE_RESET);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(Search().IsDone(), 0);
    EXPECT_EQ(Access::ShownStep(*frame), -1);
    ExpectNoMoreTicks(kReplayTickMs); // no replay tick came
    // Checked again after the wait, so a replay tick that came late would be seen.
    EXPECT_TRUE(texts.empty());
}

TEST_F(SolverWindowTest, ExitClosesTheWindowAndFreesTheFrame)
{
    ChooseFromMenu("File", "E&xit");
    // window turns null once the widget is deleted. Exit must delete it and also clear the
    // application's main window pointer.
    ASSERT_TRUE(WaitFor([this] { return window.isNull(); }, 2000));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(SolverWindowTest, CloseBoxClosesTheWindowAndFreesTheFrame)
{
    frame->OnCommand(ID_FILE_START); // a running timer ends with the window
    window->close();
    // The window is closed while the search timer runs, and it must still be deleted and released
    // the same way as with Exit.
    ASSERT_TRUE(WaitFor([this] { return window.isNull(); }, 2000));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

} // namespace
