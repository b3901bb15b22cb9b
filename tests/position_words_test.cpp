// SPDX-License-Identifier: MIT
// Positions in words, as the window draws them (on their side: board row i is picture
// column i): every move of the solution named by its block and its way, checked against
// the cells that changed; a few moves by hand; every board of the solution read back from
// its words; which boards are positions of the puzzle.
#include "engine_test_access.h"
#include "position_words.h"
#include "recording_dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Cell {
    int row, column;
};

// What the cells say of a move, worked out apart from the words: the cells emptied and
// filled, the way (filled minus emptied), and the upper-left cell of the moved block
// before the move (the emptied cells and the filled ones taken one step back).
struct CellsChanged {
    std::vector<Cell> emptied, filled;
    int rows = 0, columns = 0;
    Cell corner{kRows, kColumns};
    char code = kEmpty;
};

CellsChanged Compare(const Board& from, const Board& to)
{
    CellsChanged changed;
    int rowSum = 0, columnSum = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const char before = from[static_cast<std::size_t>(CellIndex(r, c))];
            const char after = to[static_cast<std::size_t>(CellIndex(r, c))];
            if (before != kEmpty && after == kEmpty) {
                changed.emptied.push_back({r, c});
                rowSum -= r, columnSum -= c;
            } else if (before == kEmpty && after != kEmpty) {
                changed.filled.push_back({r, c});
                rowSum += r, columnSum += c;
                changed.code = after;
            }
        }
    }
    changed.rows = rowSum > 0 ? 1 : rowSum < 0 ? -1 : 0;
    changed.columns = columnSum > 0 ? 1 : columnSum < 0 ? -1 : 0;
    std::vector<Cell> block = changed.emptied;
    for (const Cell& f : changed.filled)
        block.push_back({f.row - changed.rows, f.column - changed.columns});
    for (const Cell& b : block) {
        changed.corner.row = std::min(changed.corner.row, b.row);
        changed.corner.column = std::min(changed.corner.column, b.column);
    }
    return changed;
}

// Names as the picture shows the blocks: the board's tall blocks lie on their side.
std::string ShapeName(char code)
{
    switch (code) {
    case kSmall: return "1 by 1 block";
    case kTallTop:
    case kTallBottom: return "wide block";
    case kBigTopLeft:
    case kBigOther: return "2 by 2 block";
    default: return "tall block";
    }
}

TEST(PositionWordsTest, EveryMoveOfTheSolutionIsNamedByItsBlockAndItsWay)
{
    auto search = MakeEngine();
    RunSearchToEnd(*search);
    ASSERT_EQ(search->GetPathSteps(), 116);
    for (std::int32_t k = 0; k < 116; ++k) {
        SCOPED_TRACE("move " + std::to_string(k + 1));
        const Board& from = search->PathBoard(k);
        const Board& to = search->PathBoard(k + 1);
        const CellsChanged changed = Compare(from, to);
        // One block moved one cell: as many cells emptied as filled, one or two of each.
        ASSERT_EQ(changed.emptied.size(), changed.filled.size());
        ASSERT_TRUE(changed.emptied.size() == 1 || changed.emptied.size() == 2);
        ASSERT_EQ(std::abs(changed.rows) + std::abs(changed.columns), 1);
        // A board row is a picture column: down the board is right on the screen.
        const char* way = changed.rows < 0 ? "left" : changed.rows > 0 ? "right" : changed.columns < 0 ? "up" : "down";
        const std::string shape = ShapeName(changed.code);
        const bool unique = shape == "2 by 2 block" || shape == "tall block";
        const std::string place = unique ? "" : " in row " + std::to_string(changed.corner.column + 1) + ", column " +
                                                   std::to_string(changed.corner.row + 1);
        EXPECT_EQ(MoveInWords(from, to), "the " + shape + place + " moves " + way);
    }
}

TEST(PositionWordsTest, BoardsByHand)
{
    const Board start = MakeBoard("2452", "3553", "2672", "3113", "1001");
    struct Case {
        const char* name;
        Board to;
        std::string words;
    };
    const Case cases[] = {
        {"a 1 by 1 block along the board's row", MakeBoard("2452", "3553", "2672", "3113", "0101"),
         "the 1 by 1 block in row 1, column 5 moves down"},
        {"a 1 by 1 block down the board", MakeBoard("2452", "3553", "2672", "3013", "1101"),
         "the 1 by 1 block in row 2, column 4 moves right"},
        {"two blocks at once", MakeBoard("2452", "3553", "2672", "3013", "0111"), ""},
        {"no move at all", start, ""},
        {"a block two cells", MakeBoard("2452", "3553", "2672", "3113", "0011"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveInWords(start, c.to), c.words) << c.name;

    EXPECT_EQ(MoveInWords(MakeBoard("2002", "3453", "2552", "3673", "1111"), MakeBoard("2452", "3553", "2002", "3673", "1111")),
              "the 2 by 2 block moves left");
}

// The board a reader rebuilds from the words alone: each name fills the squares it
// covers, row by row of the picture; picture row r, column c is board cell (c, r).
Board ReadBack(const std::string& words)
{
    Board board{};
    board.fill('?');
    std::istringstream rows(words);
    std::string row;
    int r = 0;
    while (std::getline(rows, row, '.')) {
        const std::string prefix = (r == 0 ? "Row " : " Row ") + std::to_string(r + 1) + ": ";
        if (row.rfind(prefix, 0) != 0 || r >= kColumns)
            return {};
        std::istringstream names(row.substr(prefix.size()));
        std::string name;
        int c = 0;
        auto fill = [&](std::initializer_list<char> codes) {
            for (char code : codes)
                if (c < kRows)
                    board[static_cast<std::size_t>(CellIndex(c++, r))] = code;
        };
        while (std::getline(names >> std::ws, name, ',')) {
            if (name == "1 by 1 block") fill({kSmall});
            else if (name == "wide block") fill({kTallTop, kTallBottom});
            else if (name == "tall block top") fill({kWideLeft});
            else if (name == "tall block bottom") fill({kWideRight});
            else if (name == "2 by 2 block top") fill({kBigTopLeft, kBigOther});
            else if (name == "2 by 2 block bottom") fill({kBigOther, kBigOther});
            else if (name == "empty") fill({kEmpty});
            else return {};
        }
        if (c != kRows)
            return {};
        ++r;
    }
    return r == kColumns ? board : Board{};
}

TEST(PositionWordsTest, EveryBoardOfTheSolutionReadsBackFromItsWords)
{
    auto search = MakeEngine();
    RunSearchToEnd(*search);
    for (std::int32_t k = 0; k <= search->GetPathSteps(); ++k) {
        SCOPED_TRACE("board " + std::to_string(k));
        const std::string words = BoardInWords(search->PathBoard(k));
        EXPECT_EQ(ReadBack(words), search->PathBoard(k)) << words;
    }
    // As the window draws it: the 2 by 2 block at the top left, the goal at the right.
    EXPECT_EQ(BoardInWords(search->PathBoard(0)),
              "Row 1: wide block, wide block, 1 by 1 block. "
              "Row 2: 2 by 2 block top, tall block top, 1 by 1 block, empty. "
              "Row 3: 2 by 2 block bottom, tall block bottom, 1 by 1 block, empty. "
              "Row 4: wide block, wide block, 1 by 1 block.");
}

// A file may hold any bytes: every square still has a name, and the words four rows.
TEST(PositionWordsTest, BoardOfUnknownCodesIsToldSquareBySquare)
{
    const std::string words = BoardInWords(MakeBoard("9999", "7575", "0000", "0000", "0006"));
    EXPECT_EQ(words, "Row 1: unknown square, unknown square, empty, empty, empty. "
                     "Row 2: unknown square, unknown square, empty, empty, empty. "
                     "Row 3: unknown square, unknown square, empty, empty, empty. "
                     "Row 4: unknown square, unknown square, empty, empty, unknown square.");
}

// A position of the puzzle: whole blocks, the puzzle's own, and two empty cells.
TEST(PositionWordsTest, OnlyWholeBoardsOfThePuzzlesBlocksArePositions)
{
    auto search = MakeEngine();
    RunSearchToEnd(*search);
    for (std::int32_t k = 0; k <= search->GetPathSteps(); ++k)
        EXPECT_TRUE(IsPuzzlePosition(search->PathBoard(k))) << "board " << k;
    struct Case {
        const char* name;
        Board board;
    };
    const Case cases[] = {
        {"every cell empty", MakeBoard("0000", "0000", "0000", "0000", "0000")},
        {"a 1 by 1 block short", MakeBoard("2452", "3553", "2672", "3113", "1000")},
        {"a 1 by 1 block too many", MakeBoard("2452", "3553", "2672", "3113", "1101")},
        {"a tall block cut in half", MakeBoard("2452", "3553", "2672", "3113", "1003")},
        {"the 2 by 2 block's corner missing", MakeBoard("2452", "3503", "2672", "3113", "1051")},
        {"the wide block turned round", MakeBoard("2452", "3553", "2762", "3113", "1001")},
        {"a byte of no block", MakeBoard("2452", "3553", "2672", "3113", "1?01")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(IsPuzzlePosition(c.board)) << c.name;
}

} // namespace
