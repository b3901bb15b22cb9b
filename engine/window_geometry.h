// SPDX-License-Identifier: MIT
// Where everything goes in the window's client area, in pixels from its top-left corner:
// the boards a search step and the replay draw, and the places where texts are written.
#pragma once

// Boards: origin and cell size. A search step draws the predecessor of the position taken
// up, the position itself, and its new positions side by side, slot by slot.
constexpr int kPreviousX = 110, kPreviousY = 5, kPreviousCell = 10;
constexpr int kCurrentX = 25, kCurrentY = 55, kCurrentCell = 35;
constexpr int kChildX = 3, kChildSpacing = 65, kChildY = 200, kChildCell = 10;
// One position of the solution path.
constexpr int kPathX = 10, kPathY = 250, kPathCell = 30;

// Texts: the top-left corner of each. The line at y 300 holds three places.
constexpr int kStatusX = 400, kStatusY = 300;     // what the program is doing
constexpr int kCounterX = 200, kCounterY = 2;     // positions taken up so far
constexpr int kResultX = 200, kResultY = 300;     // steps of the solution found or loaded
constexpr int kFileLineX = 100, kFileLineY = 300; // why the solution file was not used
constexpr int kStepNumberX = 15, kStepNumberY = 370; // under the board of the solution
