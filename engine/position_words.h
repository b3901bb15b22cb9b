// SPDX-License-Identifier: MIT
// Positions in words, for a screen reader: the move that leads from one position to the
// next, the whole board row by row, and what one step of the search did. Rows and
// columns are counted from 1, as people count them.
#pragma once

#include "board.h"

#include <string>

// What a position with no move before it is called.
inline constexpr const char* kWordsStartPosition = "the starting position";

// "the wide block moves left", "the 1 by 1 block in row 4, column 2 moves up": which
// block (the two blocks of which there is one by their shape alone, the others by the
// cell of their upper-left corner before the move) and which way. Empty when `to` is not
// `from` with one block moved one cell.
std::string MoveInWords(const Board& from, const Board& to);

// The board in five rows, each cell from left to right by the block it belongs to, a
// block's cells of one row named once: "Row 1: tall block top, 2 by 2 block top, tall
// block top. Row 2: ..." ending with a full stop.
std::string BoardInWords(const Board& board);

// One step of the search: the move that led to the position taken up (from its
// predecessor; the starting position has none) and how many new positions it gave:
// "the wide block moves left, 2 new positions".
std::string ExpansionInWords(const BoardNode& node);
