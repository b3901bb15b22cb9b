// SPDX-License-Identifier: MIT
#include "engine_test_access.h"

#include "recording_dc.h"

#include <cstring>

// The start layout; row 4 holds its two empty cells.
const Board kStart = MakeBoard("2452", "3553", "2672", "3113", "1001");

std::int32_t RunSearchToEnd(CBoardSearch& search)
{
    CRecordingDC discard(false);
    std::int32_t last = -1;
    // Returns -1 when the search is already done, since no Step runs.
    while (search.IsDone() == 0)
        last = search.Step(&discard);
    return last;
}

std::string PathBytes(const CBoardSearch& search)
{
    std::string bytes;
    // Steps 0 to GetPathSteps inclusive: a 116-step path gives 117 Boards, the 2340 bytes the file
    // tests expect.
    for (std::int32_t k = 0; k <= search.GetPathSteps(); ++k)
        bytes.append(search.PathBoard(k).data(), kCells);
    return bytes;
}

const std::string& SolvedPathBytes()
{
    // Built on the first call and shared by every later caller, so the full search runs at most
    // once per test program.
    static const std::string bytes = [] {
        auto search = MakeEngine();
        RunSearchToEnd(*search);
        return PathBytes(*search);
    }();
    return bytes;
}

Board MakeBoard(const char* row0, const char* row1, const char* row2, const char* row3, const char* row4)
{
    Board board{};
    const char* rows[] = {row0, row1, row2, row3, row4};
    for (int r = 0; r < kRows; ++r)
        std::memcpy(board.data() + r * kColumns, rows[r], kColumns);
    return board;
}

Board FillerBoard(std::int32_t n)
{
    Board board;
    board.fill('0');
    // Cell 0 keeps '7'; n's base-8 digits fill from the last cell backwards, so n = 10 writes '2'
    // in the last cell and '1' before it.
    board[0] = '7';
    for (int element = kCells - 1; element > 0 && n > 0; --element, n /= 8)
        board[static_cast<std::size_t>(element)] = static_cast<char>('0' + n % 8);
    return board;
}
