// SPDX-License-Identifier: MIT
// The words for a window's picture, put together by the window from what the picture
// shows: a screen reader asks for them, and is told what changed at the end of each
// handler. Plain C++, no Qt.
#pragma once

#include "gdi.h"

#include <string>

class PictureWords {
public:
    // What the picture shows and what runs, in a dozen words or fewer: read when the
    // picture takes the focus, and told again when it changes.
    virtual std::string Name() const = 0;
    // All of it, board by board and row by row: read only when asked for.
    virtual std::string Whole() const = 0;
    // At the end of a handler that is not a running timer's tick: the words for what the
    // handler changed on the picture within `drawn` (a user's own doing; empty for a
    // timer), or nothing. Every call takes the picture as it now is for the next.
    virtual std::string News(const CRect& drawn) = 0;

protected:
    ~PictureWords() = default;
};
