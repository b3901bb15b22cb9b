// SPDX-License-Identifier: MIT
#include "block_checker.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// A block shape recognised at its top-left cell, whose code is `code`; `cells` lists, row by row,
// the code each cell of its height-by-width rectangle must hold, so only the first height*width
// entries are read.
struct Shape {
    char code;
    int height;
    int width;
    std::array<char, 4> cells; // row-major codes of the block's cells
};

// Each shape's top-left code appears only here, at index 0 of its own cells, which is what lets
// the parse start a block wherever it meets one of these codes.
constexpr std::array<Shape, 4> kShapes = {{
    {'1', 1, 1, {'1'}},
    {'2', 2, 1, {'2', '3'}},
    {'4', 2, 2, {'4', '5', '5', '5'}},
    {'6', 1, 2, {'6', '7'}},
}};

} // namespace

std::optional<std::multiset<Block>> ParseBlocks(const Board& board)
{
    // Cells already claimed by a block; a cell claimed twice, or a non-empty cell never claimed,
    // makes the Board malformed.
    std::array<bool, kCells> covered{};
    std::multiset<Block> blocks;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Scanning row by row reaches a block's top-left cell before any other of its cells.
            // For kStart, cell (0,1) holds '4', so the 2x2 shape must find '4','5' in row 0 and
            // '5','5' in row 1 at columns 1 and 2, and {'4',0,1} is recorded.
            const char code = board[static_cast<std::size_t>(r * kColumns + c)];
            for (const Shape& shape : kShapes) {
                if (code != shape.code)
                    continue;
                // A block that would run past the bottom or right edge fails the whole parse
                // rather than being skipped.
                if (r + shape.height > kRows || c + shape.width > kColumns)
                    return std::nullopt;
                for (int dr = 0; dr < shape.height; ++dr) {
                    for (int dc = 0; dc < shape.width; ++dc) {
                        const int at = (r + dr) * kColumns + (c + dc);
                        if (board[static_cast<std::size_t>(at)] != shape.cells[static_cast<std::size_t>(dr * shape.width + dc)] ||
                            covered[static_cast<std::size_t>(at)])
                            return std::nullopt;
                        covered[static_cast<std::size_t>(at)] = true;
                    }
                }
                blocks.insert({code, r, c});
            }
        }
    }
    // Only '0' may stay unclaimed: a continuation code with no matching top-left cell fails here.
    for (int at = 0; at < kCells; ++at)
        if (!covered[static_cast<std::size_t>(at)] && board[static_cast<std::size_t>(at)] != '0')
            return std::nullopt;
    return blocks;
}

bool IsOneLegalMove(const Board& from, const Board& to)
{
    // Both Boards must parse; a malformed one is never part of a legal move.
    const auto before = ParseBlocks(from);
    const auto after = ParseBlocks(to);
    if (!before || !after)
        return false;
    std::vector<Block> gone;
    std::vector<Block> came;
    // Multiset differences keep counts, so blocks present in both cancel. From row 4 "0101" to
    // "0110", gone is {'1',4,3} and came is {'1',4,2}.
    std::set_difference(before->begin(), before->end(), after->begin(), after->end(), std::back_inserter(gone));
    std::set_difference(after->begin(), after->end(), before->begin(), before->end(), std::back_inserter(came));
    // Exactly one block may change and it must keep its shape; identical Boards give empty
    // differences and fail.
    if (gone.size() != 1 || came.size() != 1 || gone[0].shape != came[0].shape)
        return false;
    // Manhattan distance 1 means one cell in one direction; the cells it lands on need no check
    // because the new Board already parsed without overlap.
    const int distance = std::abs(gone[0].row - came[0].row) + std::abs(gone[0].column - came[0].column);
    return distance == 1;
}

int CountEmpty(const Board& board)
{
    int empty = 0;
    for (char code : board)
        empty += code == '0' ? 1 : 0;
    return empty;
}

namespace {

// Unknown codes fall back to the first shape; the blocks this file passes in come from ParseBlocks
// and carry only listed codes.
const Shape& ShapeOf(char code)
{
    for (const Shape& shape : kShapes)
        if (shape.code == code)
            return shape;
    return kShapes[0];
}

// Draws onto an all-'0' Board with no bounds check, so every block must lie inside it; where
// blocks overlap, the later one in set order wins.
Board Render(const std::multiset<Block>& blocks)
{
    Board board;
    board.fill('0');
    for (const Block& block : blocks) {
        const Shape& shape = ShapeOf(block.shape);
        for (int dr = 0; dr < shape.height; ++dr)
            for (int dc = 0; dc < shape.width; ++dc)
                board[static_cast<std::size_t>((block.row + dr) * kColumns + block.column + dc)] =
                    shape.cells[static_cast<std::size_t>(dr * shape.width + dc)];
    }
    return board;
}

} // namespace

std::set<Board> NeighboursByBlocks(const Board& board)
{
    std::set<Board> out;
    const auto blocks = ParseBlocks(board);
    if (!blocks)
        return out;
    // Row and column offsets for up, down, left and right.
    const int directions[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (auto it = blocks->begin(); it != blocks->end(); ++it) {
        const Shape& shape = ShapeOf(it->shape);
        for (const auto& d : directions) {
            const Block moved{it->shape, it->row + d[0], it->column + d[1]};
            // A block pushed past an edge is skipped before anything is rendered.
            if (moved.row < 0 || moved.column < 0 || moved.row + shape.height > kRows ||
                moved.column + shape.width > kColumns)
                continue;
            std::multiset<Block> others = *blocks;
            // Erasing through the iterator from find removes a single copy, not every equal block.
            others.erase(others.find(*it));
            // The block's own old cells are '0' in rest, so a move may overlap where it stood. In
            // kStart the '1' at (4,0) may go right onto the empty (4,1), but not up onto the '3'
            // at (3,0).
            const Board rest = Render(others);
            bool free = true;
            for (int dr = 0; dr < shape.height; ++dr)
                for (int dc = 0; dc < shape.width; ++dc)
                    free = free && rest[static_cast<std::size_t>((moved.row + dr) * kColumns + moved.column + dc)] == '0';
            if (!free)
                continue;
            others.insert(moved);
            // The set drops Boards that two different moves produce.
            out.insert(Render(others));
        }
    }
    return out;
}
