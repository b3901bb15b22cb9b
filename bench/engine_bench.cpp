// SPDX-License-Identifier: MIT
// Engine speed and memory: the whole search, one step with its drawings as a window's
// tick makes them, the heap the engine holds once the search has stored every position
// it needs, and a position told in words.
#include "board_search.h"
#include "position_words.h"
#include "window_geometry.h"

#include "raster_dc.h"
#include "recording_dc.h"
#include "square_memo.h"
#include "status_texts.h"
#include "text_lines.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <malloc.h>

#include <memory>

namespace {

void WholeSearchDiscardingDrawings(benchmark::State& state)
{
    for (auto _ : state) {
        auto search = std::make_unique<CBoardSearch>();
        CRecordingDC discard(false);
        std::int32_t last = 0;
        while (search->IsDone() == 0)
            last = search->Step(&discard);
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(WholeSearchDiscardingDrawings)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every step of the whole search drawn into a window-sized image as the window's timer
// tick draws it: a surface per step on the picture's record of its texts, its memory of
// the squares it shows and its one painter, the step's boards and then its count.
// Reports the mean step.
void StepAsTheWindowDrawsIt(benchmark::State& state)
{
    QImage image(604, 410, QImage::Format_RGB32);
    std::int64_t steps = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        TextLines lines;
        SquareMemo squares;
        QPainter painter(&image);
        painter.setPen(Qt::black);
        auto search = std::make_unique<CBoardSearch>();
        while (search->IsDone() == 0) {
            CRasterDC dc(image, &lines, &squares, &painter);
            const std::int32_t head = search->Step(&dc);
            CString count;
            count.Format(kFormatExpanded, head);
            dc.TextOut(kCounterX, kCounterY, count);
            ++steps;
        }
    }
    state.SetItemsProcessed(steps);
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(StepAsTheWindowDrawsIt)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Heap in use with the whole search stored, above what was in use before the engine.
void EngineHeapAfterWholeSearch(benchmark::State& state)
{
    double megabytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        auto search = std::make_unique<CBoardSearch>();
        CRecordingDC discard(false);
        while (search->IsDone() == 0)
            search->Step(&discard);
        const std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
        megabytes = static_cast<double>(after - before) / (1024.0 * 1024.0);
    }
    state.counters["heap_MB"] = megabytes;
}
BENCHMARK(EngineHeapAfterWholeSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

// A position of the solution as a screen reader is told it: the board in words (the
// picture's description) and the move that made it (a step's announcement), for every
// board of the path in turn. Reports the mean position.
void DescribePosition(benchmark::State& state)
{
    auto search = std::make_unique<CBoardSearch>();
    CRecordingDC discard(false);
    while (search->IsDone() == 0)
        search->Step(&discard);
    const std::int32_t steps = search->GetPathSteps();
    std::int64_t described = 0;
    for (auto _ : state) {
        for (std::int32_t k = 1; k <= steps; ++k) {
            std::string words = BoardInWords(search->PathBoard(k));
            words += MoveInWords(search->PathBoard(k - 1), search->PathBoard(k));
            benchmark::DoNotOptimize(words);
        }
        described += steps;
    }
    state.counters["us_per_position"] =
        benchmark::Counter(static_cast<double>(described), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(DescribePosition)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

// Texts need fonts, so a toolkit without a screen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication toolkit(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
