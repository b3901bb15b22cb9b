// SPDX-License-Identifier: MIT
// What a warmed-up search tick allocates, in the real window, offscreen: ours (the new
// positions' nodes alone, which a test holds to) and Qt's on the way (measured only: it
// is the library's, and may change with any release of it).
#include "failing_allocator.h"
#include "resource.h"
#include "solver_app.h"
#include "solver_frame.h"
#include "test_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void AllocationsOfASearchTick(benchmark::State& state)
{
    constexpr int kWarmUp = 3000;
    constexpr int kTicks = 2000;
    for (auto _ : state) {
        CSolverApp app;
        auto* frame = new CSolverFrame;
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        for (int i = 0; i < kWarmUp; ++i)
            DeliverTimerTick(frame, ID_TIMER_SEARCH);
        const long all = failing_allocator::Allocations();
        const long byQt = failing_allocator::AllocationsByQt();
        for (int i = 0; i < kTicks; ++i)
            DeliverTimerTick(frame, ID_TIMER_SEARCH);
        const long qtOnes = failing_allocator::AllocationsByQt() - byQt;
        const long ours = failing_allocator::Allocations() - all - qtOnes;
        state.counters["ours_per_tick"] = static_cast<double>(ours) / kTicks;
        state.counters["qt_per_tick"] = static_cast<double>(qtOnes) / kTicks;
        frame->SendCloseRequest();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(AllocationsOfASearchTick)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
