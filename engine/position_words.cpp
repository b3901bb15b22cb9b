// SPDX-License-Identifier: MIT
// Positions in words: the block a move moved is found by trying every block of the first
// position in every direction, so the words name the move itself, not a guess from the
// cells that changed.
#include "position_words.h"

#include <array>

namespace {

struct Shape {
    char anchor;      // the code of its upper-left cell
    int rows, columns;
    const char* name;
    bool unique;      // one block of this shape in the tray: named without its place
};

constexpr std::array<Shape, 4> kShapes = {{
    {kSmall, 1, 1, "1 by 1 block", false},
    {kTallTop, 2, 1, "tall block", false},
    {kBigTopLeft, 2, 2, "2 by 2 block", true},
    {kWideLeft, 1, 2, "wide block", true},
}};

struct Direction {
    int rows, columns;
    const char* name;
};

constexpr std::array<Direction, 4> kDirections = {{{-1, 0, "up"}, {1, 0, "down"}, {0, -1, "left"}, {0, 1, "right"}}};

char& At(Board& board, int row, int column) { return board[static_cast<std::size_t>(CellIndex(row, column))]; }
char At(const Board& board, int row, int column) { return board[static_cast<std::size_t>(CellIndex(row, column))]; }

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
                    std::string words = std::string("the ") + shape.name;
                    if (!shape.unique)
                        words += " in row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
                    return words + " moves " + way.name;
                }
            }
        }
    }
    return {};
}

namespace {

// What one cell is called, and how many cells of its row the name covers.
struct CellName {
    const char* words;
    int width;
};

// A block's cells of one row are named at the first of them, which covers the rest; any
// other cell met on the way (a right half alone, from a file this program did not write)
// is unknown.
CellName NameOf(const Board& board, int row, int column)
{
    switch (At(board, row, column)) {
    case kSmall: return {"1 by 1 block", 1};
    case kTallTop: return {"tall block top", 1};
    case kTallBottom: return {"tall block bottom", 1};
    case kWideLeft: return {"wide block", 2};
    case kBigTopLeft: return {"2 by 2 block top", 2};
    case kBigOther:
        if (row > 0 && At(board, row - 1, column) == kBigTopLeft)
            return {"2 by 2 block bottom", 2};
        return {"unknown cell", 1};
    case kEmpty: return {"empty", 1};
    default: return {"unknown cell", 1};
    }
}

} // namespace

std::string BoardInWords(const Board& board)
{
    std::string words;
    words.reserve(400);
    for (int row = 0; row < kRows; ++row) {
        words += row == 0 ? "Row " : " Row ";
        words += static_cast<char>('1' + row);
        words += ':';
        const char* separator = " ";
        for (int column = 0; column < kColumns;) {
            const CellName name = NameOf(board, row, column);
            words += separator;
            words += name.words;
            separator = ", ";
            column += name.width;
        }
        words += '.';
    }
    return words;
}

std::string ExpansionInWords(const BoardNode& node)
{
    int created = 0;
    for (const BoardNode* child : node.children)
        created += child != nullptr ? 1 : 0;
    std::string words = node.parent != nullptr ? MoveInWords(node.parent->cells, node.cells) : kWordsStartPosition;
    words += ", " + std::to_string(created) + (created == 1 ? " new position" : " new positions");
    return words;
}
