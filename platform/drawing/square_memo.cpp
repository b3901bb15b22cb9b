// SPDX-License-Identifier: MIT
#include "square_memo.h"

namespace {

// Rectangles are half-open, with right and bottom outside, so two squares that only share an edge
// do not overlap.
bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

std::size_t SquareMemo::SlotOf(const CRect& square) const
{
    // Mixes three edges with odd multipliers. Bottom is left out, so squares that differ only in
    // bottom share a home slot and are told apart by the full comparison while probing.
    const auto hash = static_cast<std::uint32_t>(square.left) * 73856093u ^
                      static_cast<std::uint32_t>(square.top) * 19349663u ^
                      static_cast<std::uint32_t>(square.right) * 83492791u;
    return hash % kSlots;
}

bool SquareMemo::AlreadyShows(const CRect& square, COLORREF outline, COLORREF fill)
{
    std::size_t slot = SlotOf(square);
    // Probes linearly until it finds this square or an empty slot. Fewer than three quarters of
    // the slots are ever used, so an empty slot is always reached.
    while (m_entries[slot].used && !(m_entries[slot].square == square))
        slot = (slot + 1) % kSlots;
    Entry& entry = m_entries[slot];
    if (entry.used) {
        // Known here: no other remembered square overlaps it.
        if (entry.outline == outline && entry.fill == fill)
            return true;
        // The same place with new colours updates only the colours. Returning false makes the
        // caller paint it.
        entry.outline = outline;
        entry.fill = fill;
        return false;
    }
    // This runs first because it rebuilds the table, and that is why the slot is searched again at
    // 39.
    PaintedOver(square);
    // With 384 squares remembered, the 385th clears the table first and is then stored alone.
    if (m_used + 1 > kSlots * 3 / 4)
        Clear(); // a picture this busy is not a search's: remember afresh
    slot = SlotOf(square);
    while (m_entries[slot].used)
        slot = (slot + 1) % kSlots;
    m_entries[slot] = {square, outline, fill, true};
    ++m_used;
    return false;
}

void SquareMemo::PaintedOver(const CRect& area)
{
    // Forgetting leaves holes in the probe runs: rebuild the table without the forgotten.
    bool forgot = false;
    for (Entry& entry : m_entries)
        if (entry.used && Overlap(entry.square, area)) {
            entry.used = false;
            --m_used;
            forgot = true;
        }
    if (!forgot)
        return;
    // Each survivor goes back in from its own home slot, so no emptied slot breaks another
    // square's probe run.
    const std::array<Entry, kSlots> kept = m_entries;
    for (Entry& entry : m_entries)
        entry.used = false;
    for (const Entry& entry : kept) {
        if (!entry.used)
            continue;
        std::size_t slot = SlotOf(entry.square);
        while (m_entries[slot].used)
            slot = (slot + 1) % kSlots;
        m_entries[slot] = entry;
    }
}

void SquareMemo::Clear()
{
    for (Entry& entry : m_entries)
        entry.used = false;
    m_used = 0;
}
