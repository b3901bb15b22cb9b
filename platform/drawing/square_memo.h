// SPDX-License-Identifier: MIT
// Which squares a picture already shows. Plain C++, no Qt.
#pragma once

#include "gdi.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The squares drawn on a picture that still show as drawn: where each is, in device
// pixels, with its outline and fill. A search step draws ten boards of twenty squares,
// most of them just as the step before drew them; a square the picture already shows
// need not be painted again. Anything else painted over a square forgets it.
//
// No two remembered squares overlap: a square drawn where none was drawn before forgets
// every one it covers. Fixed storage, so keeping track allocates nothing.
class SquareMemo {
public:
    // True when the picture shows exactly this square already; otherwise remembers it as
    // about to be drawn, and forgets every square it covers.
    bool AlreadyShows(const CRect& square, COLORREF outline, COLORREF fill);
    // Something other than a square was painted over `area`.
    void PaintedOver(const CRect& area);
    void Clear();

private:
    struct Entry {
        CRect square;
        COLORREF outline = 0;
        COLORREF fill = 0;
        bool used = false;
    };
    static constexpr std::size_t kSlots = 512; // a window holds some 220 squares at most
    std::size_t SlotOf(const CRect& square) const;

    std::array<Entry, kSlots> m_entries{};
    std::size_t m_used = 0;
};
