// SPDX-License-Identifier: MIT
// Positions in words, for a screen reader, as the window draws them: on their side, the
// tray four squares high and five wide, a board's rows becoming the picture's columns.
// So a block the board calls tall lies on the screen and is called wide, a move down the
// board is a move right, and rows and columns are the picture's, counted from 1 at its
// top left, as people count them. The move that leads from one position to the next, the
// whole board row by row, and whether a board is a position of this puzzle at all.
#pragma once

#include "board.h"

#include <string>

// The rows and columns of the picture of a board.
inline constexpr int kPictureRows = kColumns;
inline constexpr int kPictureColumns = kRows;

// What a position with no move before it is called.
inline constexpr const char* kWordsStartPosition = "the starting position";

// "the tall block moves left", "the 1 by 1 block in row 4, column 2 moves up": which
// block (the two blocks of which there is one by their shape alone, the others by the
// square of their upper-left corner before the move) and which way. Empty when `to` is
// not `from` with one block moved one cell.
std::string MoveInWords(const Board& from, const Board& to);

// The board in four rows, each square from left to right by the block it belongs to, a
// block's squares of one row named once: "Row 1: wide block, 1 by 1 block, ..." ending
// with a full stop. A square of no block this program knows is an "unknown square".
std::string BoardInWords(const Board& board);

// True when every cell belongs to a whole block or is empty, and the board holds the
// blocks of this puzzle, no more and no fewer: a position the puzzle can reach.
bool IsPuzzlePosition(const Board& board);
