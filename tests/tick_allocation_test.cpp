// SPDX-License-Identifier: MIT
// What a search tick of ours allocates once the search runs: operator new counted over
// ticks delivered through the window's own dispatch, as its timer delivers them. Qt's
// own allocations on the way are its business: the benchmark measures them.
#include "failing_allocator.h"
#include "solver_window_fixture.h"

namespace {

class TickAllocationTest : public SolverWindowTest {};

TEST_F(TickAllocationTest, AWarmedUpSearchTickAllocatesNothingOfOursButItsNodes)
{
    SetTextHook(frame, {}); // the fixture's record of texts allocates: the program does not
    // Warmed up: the counter's pieces laid out, the squares remembered, and each digit's
    // glyph rendered at each fraction of a pixel where it comes to stand in a count of
    // four digits.
    constexpr int kWarmUp = 3000;
    for (int i = 0; i < kWarmUp; ++i)
        DeliverTimerTick(frame, ID_TIMER_SEARCH);
    constexpr int kTicks = 2000;
    const long nodesBefore = Search().Last();
    const long before = failing_allocator::Allocations() - failing_allocator::AllocationsByQt();
    for (int i = 0; i < kTicks; ++i)
        DeliverTimerTick(frame, ID_TIMER_SEARCH);
    const long ours = failing_allocator::Allocations() - failing_allocator::AllocationsByQt() - before;
    ASSERT_EQ(Access::Expanded(*frame), kWarmUp + kTicks);
    // The one allocation of ours a tick makes is its work: each new position is a node
    // of its own, allocated one at a time by the engine's store.
    const long nodes = Search().Last() - nodesBefore;
    EXPECT_GT(nodes, kTicks / 2);
    EXPECT_EQ(ours, nodes) << "besides the nodes: " << ours - nodes << " over " << kTicks << " ticks";
}

} // namespace
