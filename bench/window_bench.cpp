// SPDX-License-Identifier: MIT
// The whole search driven by the real 1 ms timer, from Start to "Puzzle Solved!",
// in the real window: wall time, ticks per second and the slowest ticks' handler time.
#include "handler_timing.h"
#include "solver_app.h"
#include "solver_frame.h"
#include "test_support.h"
#include "resource.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// CPU time used by the whole process across all its threads, as seconds in a double: for example,
// 2 s and 500000000 ns give 2.5.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The main window as the program opens it.
CSolverFrame* OpenMainWindow(CSolverApp& app)
{
    auto* frame = new CSolverFrame;
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return frame;
}

// Asks the frame to close, then runs the pending events and the deferred deletions, so the window
// is gone before the next iteration builds its own CSolverApp.
void CloseMainWindow(CSolverFrame* frame)
{
    frame->SendCloseRequest();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SearchByTimerInTheWindow(benchmark::State& state)
{
    for (auto _ : state) {
        CSolverApp app;
        CSolverFrame* frame = OpenMainWindow(app);

        bool solved = false;
        // A prefix test (rfind at position 0): solved turns true at the first drawn text that
        // starts with "Puzzle Solved!" and stays true.
        SetTextHook(frame, [&solved](int, int, std::string_view text) {
            solved = solved || text.rfind("Puzzle Solved!", 0) == 0;
        });
        std::vector<std::int64_t> tickNs;
        // Reserved ahead of time so the vector seldom reallocates while the search runs.
        tickNs.reserve(30000);
        SetHandlerTimingHook([&tickNs](MessageKind kind, std::int64_t ns) {
            // Only timer messages count as ticks; every other dispatched message is ignored here.
            if (kind == MessageKind::Timer)
                tickNs.push_back(ns);
        });

        QElapsedTimer clock;
        clock.start();
        const double cpuAtStart = ProcessCpuSeconds();
        // Starts the search, then waits on events until the solved text appears or 120 s pass; on
        // a timeout the solved counter reports 0.
        frame->OnCommand(ID_FILE_START);
        while (!solved && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const double cpuSeconds = ProcessCpuSeconds() - cpuAtStart;
        // With UseManualTime, the iteration's time is this wall-clock figure rather than the
        // framework's own.
        state.SetIterationTime(seconds);
        // Cleared before sorting, so messages dispatched while the window closes add no ticks.
        SetHandlerTimingHook({});

        std::sort(tickNs.begin(), tickNs.end());
        // Takes the nearest rank below, index floor(p*(n-1)), and converts ns to µs: with 201
        // ticks, p = 0.99 picks index 198. With no ticks the result is 0.
        const auto percentile = [&tickNs](double p) {
            return tickNs.empty() ? 0.0 : static_cast<double>(tickNs[static_cast<std::size_t>(p * static_cast<double>(tickNs.size() - 1))]) / 1000.0;
        };
        state.counters["solved"] = solved ? 1 : 0;
        state.counters["seconds"] = seconds;
        state.counters["cpu_seconds"] = cpuSeconds; // the process's own, every thread
        state.counters["ticks"] = static_cast<double>(tickNs.size());
        // Divided by the whole wall time, so the time spent waiting between ticks lowers the rate.
        state.counters["ticks_per_s"] = static_cast<double>(tickNs.size()) / seconds;
        state.counters["tick_p50_us"] = percentile(0.50);
        state.counters["tick_p99_us"] = percentile(0.99);
        CloseMainWindow(frame);
    }
}
BENCHMARK(SearchByTimerInTheWindow)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// A mouse press posted while the search runs: how long until its handler has run.
void PressDuringTheSearch(benchmark::State& state)
{
    for (auto _ : state) {
        CSolverApp app;
        CSolverFrame* frame = OpenMainWindow(app);
        frame->OnCommand(ID_FILE_START);
        QElapsedTimer clock;
        clock.start();
        // Lets the timer run the search for two seconds, so the press meets a busy queue.
        while (clock.elapsed() < 2000) // well into the search
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

        std::int64_t handledAtNs = -1;
        // Records only the first left-button press handled, on the same clock as postedAtNs.
        SetHandlerTimingHook([&](MessageKind kind, std::int64_t) {
            if (kind == MessageKind::LButtonDown && handledAtNs < 0)
                handledAtNs = clock.nsecsElapsed();
        });
        QWidget* client = ClientWidgetOf(frame);
        const QPointF at(300, 200);
        const std::int64_t postedAtNs = clock.nsecsElapsed();
        // Posted, not sent, so the press waits in the event queue behind the timer's events, as
        // real input would.
        QCoreApplication::postEvent(client, new QMouseEvent(QEvent::MouseButtonPress, at, client->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        while (handledAtNs < 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        SetHandlerTimingHook({});
        const double latencyUs = static_cast<double>(handledAtNs - postedAtNs) / 1000.0;
        // The iteration's manual time is the latency in seconds: for example, 1500 µs gives
        // 0.0015.
        state.SetIterationTime(latencyUs / 1e6);
        state.counters["press_to_handled_us"] = latencyUs;
        CloseMainWindow(frame);
    }
}
BENCHMARK(PressDuringTheSearch)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

} // namespace
