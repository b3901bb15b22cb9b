// SPDX-License-Identifier: MIT
// What the window shows, read off the window itself: each board at its place, square by
// square from the colour its middle shows, and the numbers its texts show. The words a
// screen reader hears are made from this, so they cannot tell of a board the window
// does not show.
#pragma once

#include "board.h"
#include "window.h"

#include <optional>

// A board's squares, by the cell codes whose colours they show.
struct ShownBoard {
    bool drawn = false; // its outline shows
    Board cells{};      // '?' where a square shows a colour of neither
};

// The places of the boards on the window, and the squares' size at each.
struct BoardPlace {
    int x, y, cell;

    // The rectangle the board covers.
    CRect Area() const { return {x, y, x + kRows * cell, y + kColumns * cell}; }
};

struct ShownPicture {
    ShownBoard before;   // the predecessor of the position a search step took up
    ShownBoard takenUp;  // that position, large
    ShownBoard solution; // a board of the solution
    std::optional<int> positions; // "Num = ..."
    std::optional<int> step;      // "Solution Step Number ..."
    std::optional<int> steps;     // "Number of steps = ..." or "Uploaded Length = ...", 0 or more

    bool AnyBoard() const { return before.drawn || takenUp.drawn || solution.drawn; }
};

extern const BoardPlace kBeforePlace, kTakenUpPlace, kSolutionPlace;

ShownPicture ReadPicture(CWnd& window);
