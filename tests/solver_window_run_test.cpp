// SPDX-License-Identifier: MIT
// Whole runs on the real timers: the search at 1 ms a tick, the replay at 200 ms.
#include "solver_window_fixture.h"

#include "block_checker.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

TEST_F(SolverWindowTest, WholeSearchOnTheTimerEndsSolved)
{
    frame->OnCommand(ID_FILE_START);
    ASSERT_TRUE(WaitFor([this] { return Wrote("Number of steps = 116", kResultX, kResultY); }, 120000));
    EXPECT_EQ(Access::Expanded(*frame), 24004);
    const auto status = TextsAt(kStatusX, kStatusY);
    EXPECT_EQ(status.back().text, kTextSolved);
    const auto counters = TextsAt(kCounterX, kCounterY);
    // One counter per tick: nodes 0 to 24004 are expanded, and the goal's own step
    // leaves the head on it, so 24004 is written twice.
    ASSERT_EQ(counters.size(), 24005u);
    EXPECT_EQ(counters.front().text, "Num = 1");
    EXPECT_EQ(counters[24003].text, "Num = 24004");
    EXPECT_EQ(counters.back().text, "Num = 24004");
    // The result is the last thing written: the ticks left of the last wake-up came due
    // under a timer that has stopped, and none of them, nor a later one, steps the
    // search again or shows a board of the solution nobody asked for.
    ExpectNoMoreTicks(kSearchTickMs);
    EXPECT_EQ(texts.back(), (WrittenText{kResultX, kResultY, "Number of steps = 116"}));
    EXPECT_TRUE(TextsAt(kStepNumberX, kStepNumberY).empty()) << TextsAt(kStepNumberX, kStepNumberY).front();
}

TEST_F(SolverWindowTest, WholeReplayShowsEveryBoardThenThePaintText)
{
    AdvanceSearchToLastStep();
    PressRight(); // the search ends by a step
    std::vector<Board> shown;
    std::vector<std::string> numbers;
    SetTextHook(frame, [&](int x, int y, std::string_view text) {
        texts.push_back({x, y, std::string(text)});
        if (x == kStepNumberX && y == kStepNumberY) {
            numbers.emplace_back(text);
            shown.push_back(Search().PathBoard(Access::ShownStep(*frame)));
        }
    });
    ChooseFromMenu("File", "Show Solution");
    EXPECT_EQ(TextsAt(kStatusX, kStatusY).back().text, kTextShowingSolution);
    const auto ended = [this] { return TextsAt(kStatusX, kStatusY).back().text == kTextChooseShowSolution; };
    ASSERT_TRUE(WaitFor(ended, 60000));
    // The replay has ended for good: no later tick draws a board or a step number.
    ExpectNoMoreTicks(kReplayTickMs);
    ASSERT_EQ(numbers.size(), 117u);
    for (int step = 0; step <= 116; ++step)
        EXPECT_EQ(numbers[static_cast<std::size_t>(step)], StepNumberText(step, kFormatStepNumberReplay));
    for (std::size_t k = 0; k + 1 < shown.size(); ++k)
        EXPECT_TRUE(IsOneLegalMove(shown[k], shown[k + 1])) << "board " << k;
    EXPECT_EQ(Access::ShownStep(*frame), 0);
    // The goal board stays on the window.
    EXPECT_EQ(Pixels().pixel(10 + 3 * 30 + 15, 250 + 1 * 30 + 15), qRgb(150, 0, 0));

    // A second replay starts again from board 0.
    numbers.clear();
    frame->OnCommand(ID_FILE_SHOWSOLUTION);
    ASSERT_TRUE(WaitFor([&] { return numbers.size() >= 2; }, 5000));
    EXPECT_EQ(numbers[0], StepNumberText(0, kFormatStepNumberReplay));
    PressRight(); // stops where it is
    ExpectNoMoreTicks(kReplayTickMs);
}

} // namespace

namespace {

// The search keeps to one step a millisecond: at no moment has it written more counts
// than milliseconds have passed since Start, and the ticks of one wake-up (a frame's
// worth, 16) besides.
TEST_F(SolverWindowTest, SearchTakesNoMoreThanOneStepAMillisecond)
{
    constexpr qint64 kOneWake = 16;
    QElapsedTimer clock;
    clock.start();
    frame->OnCommand(ID_FILE_START);
    qint64 worstLead = -kOneWake;
    const auto enoughSeen = [&] {
        const qint64 elapsed = clock.elapsed(); // read first: the count can only be later
        const auto steps = static_cast<qint64>(TextsAt(kCounterX, kCounterY).size());
        worstLead = std::max(worstLead, steps - elapsed);
        return steps >= 2000;
    };
    ASSERT_TRUE(WaitFor(enoughSeen, 60000));
    EXPECT_LE(worstLead, kOneWake) << "steps ahead of the milliseconds since Start";
}

// However a running search or replay is stopped, its ticks stop with it: after the stop
// nothing more is written and no pixel changes.
TEST_F(SolverWindowTest, EveryWayOfStoppingEndsTheTicks)
{
    struct Way {
        const char* name;
        std::function<void()> stop;
    };
    const Way ways[] = {
        {"Stop", [this] { frame->OnCommand(ID_FILE_STOP); }},
        {"the menu", [this] { ChooseFromMenu("File", "Stop"); }},
        {"left button", [this] { PressLeft(); }},
        {"right button", [this] { PressRight(); }},
        {"Left key", [this] { QTest::keyClick(Client(), Qt::Key_Left); }},
        {"Right key", [this] { QTest::keyClick(Client(), Qt::Key_Right); }},
        {"Escape key", [this] { QTest::keyClick(Client(), Qt::Key_Escape); }},
    };
    for (const bool replay : {false, true}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(replay ? "replay, " : "search, ") + way.name);
            frame->OnCommand(ID_FILE_RESET);
            if (replay)
                FinishSearch();
            const int tickX = replay ? kStepNumberX : kCounterX, tickY = replay ? kStepNumberY : kCounterY;
            const std::size_t ticksBefore = TextsAt(tickX, tickY).size();
            frame->OnCommand(ID_FILE_START);
            ASSERT_TRUE(WaitFor([&] { return TextsAt(tickX, tickY).size() > ticksBefore; }, 5000)) << "no tick came";
            way.stop();
            ExpectNoMoreTicks(replay ? kReplayTickMs : kSearchTickMs);
        }
    }
}

} // namespace

namespace {

// Records how many texts had been written each time the client area was painted: a
// picture reaching the window.
class PaintRecorder : public QObject {
public:
    PaintRecorder(QWidget* client, const std::vector<WrittenText>& texts) : m_client(client), m_texts(texts)
    {
        client->installEventFilter(this);
    }
    ~PaintRecorder() override { m_client->removeEventFilter(this); }
    const std::vector<std::size_t>& TextsAtPaints() const { return m_textsAtPaints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_client && event->type() == QEvent::Paint)
            m_textsAtPaints.push_back(m_texts.size());
        return false;
    }

private:
    QWidget* m_client;
    const std::vector<WrittenText>& m_texts;
    std::vector<std::size_t> m_textsAtPaints;
};

// The running search reaches the window once a frame, every frame: a picture after each
// group of ticks a wake-up delivers (16 of the 1 ms timer), never two groups drawn and
// one shown. Late wake-ups on a busy machine bring a group of 32 now and then; the
// median stays one group.
TEST_F(SolverWindowTest, RunningSearchIsShownOnceAFrameEveryFrame)
{
    PaintRecorder paints(Client(), texts);
    QElapsedTimer clock;
    clock.start();
    frame->OnCommand(ID_FILE_START);
    ASSERT_TRUE(WaitFor([this] { return TextsAt(kCounterX, kCounterY).size() >= 1600; }, 60000));
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    frame->OnCommand(ID_FILE_STOP);

    std::vector<std::size_t> stepsBetween;
    const auto& at = paints.TextsAtPaints();
    for (std::size_t k = 1; k < at.size(); ++k)
        if (at[k] > at[k - 1]) // the texts of a group: its counters (a stop writes one more)
            stepsBetween.push_back(at[k] - at[k - 1]);
    ASSERT_GE(stepsBetween.size(), 20u);
    std::sort(stepsBetween.begin(), stepsBetween.end());
    const std::size_t median = stepsBetween[stepsBetween.size() / 2];
    EXPECT_LE(median, 16u) << at.size() << " pictures in " << seconds << " s";
    RecordProperty("pictures_per_second", static_cast<int>(static_cast<double>(at.size()) / seconds));
}

// Every board of the replay reaches the window, also after the program was held up for
// longer than a replay tick (stopped and continued, or starved of processor time): the
// ticks missed meanwhile are not delivered at once, one drawn over the other unseen.
TEST_F(SolverWindowTest, ReplayAfterAStallShowsEveryBoard)
{
    FinishSearch();
    PaintRecorder paints(Client(), texts);
    bool stalled = false;
    std::vector<std::size_t> stepTextIndex; // where in `texts` each step number was written
    SetTextHook(frame, [&](int x, int y, std::string_view text) {
        texts.push_back({x, y, std::string(text)});
        if (x != kStepNumberX || y != kStepNumberY)
            return;
        stepTextIndex.push_back(texts.size());
        if (stepTextIndex.size() == 3 && !stalled) {
            stalled = true; // the program held up for more than two replay ticks
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    frame->OnCommand(ID_FILE_SHOWSOLUTION);
    ASSERT_TRUE(WaitFor([&] { return stepTextIndex.size() >= 7; }, 10000));
    frame->OnCommand(ID_FILE_STOP);
    // Between two step numbers the window was painted: each board was shown.
    const auto& at = paints.TextsAtPaints();
    for (std::size_t k = 0; k + 1 < 7; ++k) {
        const bool shown = std::any_of(at.begin(), at.end(), [&](std::size_t n) {
            return n >= stepTextIndex[k] && n < stepTextIndex[k + 1];
        });
        EXPECT_TRUE(shown) << "board " << k << " was drawn over before it was shown";
    }
}

} // namespace
