// SPDX-License-Identifier: MIT
// Positions in words: the block a move moved is found by trying every block of the first
// position in every direction, so the words name the move itself, not a guess from the
// cells that changed. Board row i is picture column i, board column j picture row j.
#include "position_words.h"

#include <array>

namespace {

struct Shape {
    char anchor;      // the code of its upper-left cell
    int rows, columns; // on the board
    const char* name;  // on the picture
    bool unique;       // one block of this shape in the tray: named without its place
    int count;         // blocks of this shape in the tray
};

constexpr std::array<Shape, 4> kShapes = {{
    {kSmall, 1, 1, "1 by 1 block", false, 4},
    {kTallTop, 2, 1, "wide block", false, 4},
    {kBigTopLeft, 2, 2, "2 by 2 block", true, 1},
    {kWideLeft, 1, 2, "tall block", true, 1},
}};

// A step on the board, and its name on the picture.
struct Direction {
    int rows, columns;
    const char* name;
};

constexpr std::array<Direction, 4> kDirections = {{{-1, 0, "left"}, {1, 0, "right"}, {0, -1, "up"}, {0, 1, "down"}}};

char& At(Board& board, int row, int column) { return board[static_cast<std::size_t>(CellIndex(row, column))]; }
char At(const Board& board, int row, int column) { return board[static_cast<std::size_t>(CellIndex(row, column))]; }

// The codes of a block's cells: its upper-left one first, then the rest of the top row,
// then the rows below.
char CodeWithin(const Shape& shape, int i, int j)
{
    if (shape.anchor == kTallTop)
        return i == 0 ? kTallTop : kTallBottom;
    if (shape.anchor == kWideLeft)
        return j == 0 ? kWideLeft : kWideRight;
    if (shape.anchor == kBigTopLeft)
        return i == 0 && j == 0 ? kBigTopLeft : kBigOther;
    return kSmall;
}

// `board` with the block of `shape` whose upper-left cell is (row, column) moved one
// cell `way`; false where it would leave the tray or cover another block.
bool Moved(const Board& board, const Shape& shape, int row, int column, const Direction& way, Board& result)
{
    result = board;
    for (int i = 0; i < shape.rows; ++i)
        for (int j = 0; j < shape.columns; ++j)
            At(result, row + i, column + j) = kEmpty;
    for (int i = 0; i < shape.rows; ++i) {
        for (int j = 0; j < shape.columns; ++j) {
            const int r = row + i + way.rows, c = column + j + way.columns;
            if (r < 0 || r >= kRows || c < 0 || c >= kColumns || At(result, r, c) != kEmpty)
                return false;
            At(result, r, c) = At(board, row + i, column + j);
        }
    }
    return true;
}

// "in row 4, column 2": the picture's square of the board's cell (row, column).
std::string SquareInWords(int row, int column)
{
    std::string words = "in row ";
    words += std::to_string(column + 1);
    words += ", column ";
    words += std::to_string(row + 1);
    return words;
}

} // namespace

std::string MoveInWords(const Board& from, const Board& to)
{
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            for (const Shape& shape : kShapes) {
                if (At(from, row, column) != shape.anchor)
                    continue;
                for (const Direction& way : kDirections) {
                    Board result;
                    if (!Moved(from, shape, row, column, way, result) || result != to)
                        continue;
                    std::string words = "the ";
                    words += shape.name;
                    if (!shape.unique) {
                        words += ' ';
                        words += SquareInWords(row, column);
                    }
                    words += " moves ";
                    words += way.name;
                    return words;
                }
            }
        }
    }
    return {};
}

namespace {

// What one square of the picture is called, and how many squares of its row the name
// covers.
struct SquareName {
    const char* words;
    int width;
};

// The square in picture row `row`, column `column` (board cell (column, row)). A block's
// squares of one row are named at the first of them, which covers the rest; any other
// square met on the way (half a block alone, from a file this program did not write) is
// unknown.
SquareName NameOf(const Board& board, int row, int column)
{
    const auto cell = [&](int r, int c) {
        return r >= 0 && r < kPictureRows && c >= 0 && c < kPictureColumns ? At(board, c, r) : '\0';
    };
    switch (cell(row, column)) {
    case kSmall: return {"1 by 1 block", 1};
    case kTallTop:
        if (cell(row, column + 1) == kTallBottom)
            return {"wide block", 2};
        break;
    case kWideLeft:
        if (cell(row + 1, column) == kWideRight)
            return {"tall block top", 1};
        break;
    case kWideRight:
        if (cell(row - 1, column) == kWideLeft)
            return {"tall block bottom", 1};
        break;
    case kBigTopLeft:
        if (cell(row, column + 1) == kBigOther)
            return {"2 by 2 block top", 2};
        break;
    case kBigOther:
        if (cell(row - 1, column) == kBigTopLeft && cell(row, column + 1) == kBigOther)
            return {"2 by 2 block bottom", 2};
        break;
    case kEmpty: return {"empty", 1};
    default: break;
    }
    return {"unknown square", 1};
}

} // namespace

std::string BoardInWords(const Board& board)
{
    std::string words;
    words.reserve(400);
    for (int row = 0; row < kPictureRows; ++row) {
        words += row == 0 ? "Row " : " Row ";
        words += static_cast<char>('1' + row);
        words += ':';
        const char* separator = " ";
        for (int column = 0; column < kPictureColumns;) {
            const SquareName name = NameOf(board, row, column);
            words += separator;
            words += name.words;
            separator = ", ";
            column += name.width;
        }
        words += '.';
    }
    return words;
}

bool IsPuzzlePosition(const Board& board)
{
    std::array<bool, kCells> covered{};
    std::array<int, kShapes.size()> blocks{};
    int empty = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const char code = At(board, row, column);
            if (code == kEmpty) {
                ++empty;
                covered[static_cast<std::size_t>(CellIndex(row, column))] = true;
            }
            for (std::size_t s = 0; s < kShapes.size(); ++s) {
                const Shape& shape = kShapes[s];
                if (code != shape.anchor)
                    continue;
                for (int i = 0; i < shape.rows; ++i) {
                    for (int j = 0; j < shape.columns; ++j) {
                        const int r = row + i, c = column + j;
                        if (r >= kRows || c >= kColumns || At(board, r, c) != CodeWithin(shape, i, j))
                            return false;
                        bool& cell = covered[static_cast<std::size_t>(CellIndex(r, c))];
                        if (cell)
                            return false;
                        cell = true;
                    }
                }
                ++blocks[s];
            }
        }
    }
    for (bool cell : covered)
        if (!cell)
            return false;
    for (std::size_t s = 0; s < kShapes.size(); ++s)
        if (blocks[s] != kShapes[s].count)
            return false;
    return empty == 2;
}
