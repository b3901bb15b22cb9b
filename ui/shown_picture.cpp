// SPDX-License-Identifier: MIT
#include "shown_picture.h"

#include "board_colours.h"
#include "client_dc.h"
#include "solution_file_texts.h"
#include "status_texts.h"

#include <cstdio>
#include <string>

const BoardPlace kBeforePlace{kPreviousX, kPreviousY, kPreviousCell};
const BoardPlace kTakenUpPlace{kCurrentX, kCurrentY, kCurrentCell};
const BoardPlace kSolutionPlace{kPathX, kPathY, kPathCell};

namespace {

// The code whose colour a square shows; '?' for a colour of none (a cell of a byte the
// program cannot draw keeps the brush before it, at first the window's white).
char CodeOfColour(COLORREF colour)
{
    for (char code = kEmpty; code <= kWideRight; ++code)
        if (kBrushColours[static_cast<std::size_t>(kBrushForCode[static_cast<std::size_t>(code - kEmpty)])] == colour)
            return code;
    return '?';
}

// The number a text written from `format` shows, if the text at (x, y) is one.
std::optional<int> NumberShown(const CWnd& window, int x, int y, const char* format)
{
    const std::string text(window.TextShownAt(x, y));
    int number = 0;
    if (std::sscanf(text.c_str(), format, &number) == 1)
        return number;
    return std::nullopt;
}

// A board is there where its first square's outline is: an erased window is white there.
// Board row i is the picture's column i: the board is drawn on its side.
ShownBoard ReadBoard(const CDC& dc, const BoardPlace& place)
{
    ShownBoard board;
    board.drawn = dc.GetPixel(place.x, place.y) == kPenColour;
    if (!board.drawn)
        return board;
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            board.cells[static_cast<std::size_t>(CellIndex(i, j))] =
                CodeOfColour(dc.GetPixel(place.x + i * place.cell + place.cell / 2, place.y + j * place.cell + place.cell / 2));
    return board;
}

} // namespace

ShownPicture ReadPicture(CWnd& window)
{
    ShownPicture picture;
    {
        CClientDC dc(&window);
        picture.before = ReadBoard(dc, kBeforePlace);
        picture.takenUp = ReadBoard(dc, kTakenUpPlace);
        picture.solution = ReadBoard(dc, kSolutionPlace);
    }
    picture.positions = NumberShown(window, kCounterX, kCounterY, kFormatExpanded);
    picture.step = NumberShown(window, kStepNumberX, kStepNumberY, kFormatStepNumber);
    picture.steps = NumberShown(window, kResultX, kResultY, kFormatSteps);
    if (!picture.steps)
        picture.steps = NumberShown(window, kResultX, kResultY, kFormatUploadedLength);
    if (picture.steps && *picture.steps < 0)
        picture.steps.reset(); // a file of no board has no steps to count
    return picture;
}
