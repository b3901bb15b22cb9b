// SPDX-License-Identifier: MIT
// Positions in words, for a screen reader: the move that leads from one position to the
// next. Rows and columns are counted from 1, as people count them.
#pragma once

#include "board.h"

#include <string>

// "the wide block moves left", "the 1 by 1 block in row 4, column 2 moves up": which
// block (the two blocks of which there is one by their shape alone, the others by the
// cell of their upper-left corner before the move) and which way. Empty when `to` is not
// `from` with one block moved one cell.
std::string MoveInWords(const Board& from, const Board& to);
