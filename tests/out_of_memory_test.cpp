// SPDX-License-Identifier: MIT
// Memory that runs out during the search and during Save: the handler in progress ends,
// the user is told once, the program goes on, and works again once memory is back.
#include "failing_allocator.h"
#include "scoped_working_directory.h"
#include "solver_window_fixture.h"

#include <QMessageBox>

namespace {

class OutOfMemoryTest : public SolverWindowTest {
protected:
    ScopedWorkingDirectory directory;
};

TEST_F(OutOfMemoryTest, SearchThatRunsOutIsReportedOnceAndStartsAgainLater)
{
    frame->OnCommand(ID_FILE_START);
    ASSERT_TRUE(WaitFor([this] { return Access::Expanded(*frame) > 300; }, 10000));
    const int failuresBefore = ReportedFailureCount();
    {
        // The search's next new position finds no memory.
        failing_allocator::Scope noNode(sizeof(BoardNode), "CBoardSearch10ExpandNode");
        ASSERT_TRUE(WaitFor([&] { return ReportedFailureCount() > failuresBefore; }, 10000));
    }
    // The tick that failed stopped its timer: no further tick comes, so no failure every
    // millisecond and no position taken up after it.
    const std::int32_t at = Search().Head();
    ExpectNoMoreTicks(kSearchTickMs);
    EXPECT_EQ(Search().Head(), at);
    EXPECT_EQ(ReportedFailureCount(), failuresBefore + 1) << "the failure is told once";
    EXPECT_NE(LastReportedFailure().find("ran out of memory"), std::string::npos) << LastReportedFailure();
    EXPECT_EQ(VisibleFailureBoxes(), 1);

    // Memory is back: the window answers the menu, and a new search reaches the goal.
    ChooseFromMenu("File", "Reset");
    EXPECT_EQ(Search().Head(), 0);
    FinishSearch();
    EXPECT_EQ(Search().GetPathSteps(), 116);
    EXPECT_EQ(Search().Head(), 24004);
}

TEST_F(OutOfMemoryTest, SaveThatRunsOutKeepsTheOldFileAndWorksLater)
{
    FinishSearch();
    QAction* save = MenuAction("File", "Save");
    save->trigger(); // Qt's own bookkeeping for a triggered item is made once, here
    const std::string old(60, '1');
    WriteWholeFile("solfile.puz", old);
    const int failuresBefore = ReportedFailureCount();
    {
        // Nothing at all can be allocated, not even the report: it goes to standard error.
        failing_allocator::Scope nothing;
        save->trigger();
    }
    EXPECT_EQ(ReportedFailureCount(), failuresBefore + 1);
    EXPECT_EQ(ReadWholeFile("solfile.puz"), old);
    EXPECT_EQ(directory.Entries(), std::vector<std::string>{"solfile.puz"});

    save->trigger();
    EXPECT_EQ(ReadWholeFile("solfile.puz").size(), 2340u);
    EXPECT_EQ(texts.back().text, kTextFileSaved);
}

// Every text the window writes is laid out before the first handler runs: written with
// no memory left at all, it still shows, as it shows when memory is plenty. (Texts are
// not recorded here: the record itself would need memory.)
TEST_F(OutOfMemoryTest, TextsShowWithNoMemoryLeft)
{
    SetTextHook(frame, nullptr);
    // Stop, then Open with no file here: its failure texts; each the first time it is
    // written, with no memory at all; then the same again with memory.
    for (UINT command : {ID_FILE_STOP, ID_FILE_OPEN}) {
        SCOPED_TRACE(command);
        const QImage before = Pixels();
        {
            failing_allocator::Scope nothing;
            DeliverCommand(frame, command);
        }
        const QImage written = Pixels();
        EXPECT_NE(written, before) << "nothing was written";
        DeliverCommand(frame, command);
        EXPECT_EQ(Pixels(), written);
    }
}

} // namespace
