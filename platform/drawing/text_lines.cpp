// SPDX-License-Identifier: MIT
// The texts on a picture and what a new text or figure does to them.
#include "text_lines.h"

#include <algorithm>

CRect TextLines::Write(int x, int y, int right, int bottom, std::string_view text)
{
    CRect wipe(x, y, right, bottom);
    // An earlier text the wipe reaches widens it, which may reach a further one.
    for (bool widened = true; widened;) {
        widened = false;
        for (std::size_t i = 0; i < m_count;) {
            const Text& old = m_texts[i];
            const bool sameLine = old.y == y && old.bottom == bottom;
            if (sameLine && old.left < wipe.right && wipe.left < old.right) {
                wipe.left = std::min(wipe.left, old.left);
                wipe.right = std::max(wipe.right, old.right);
                Remove(i);
                widened = true;
            } else {
                ++i;
            }
        }
    }
    if (m_count == kMaxTexts)
        Remove(0); // never met: each place holds one text at a time
    Text& added = m_texts[m_count++];
    added.x = x;
    added.y = y;
    added.left = x;
    added.right = right;
    added.bottom = bottom;
    added.length = std::min(text.size(), kMaxLength);
    std::copy_n(text.begin(), added.length, added.chars.begin());
    return wipe;
}

void TextLines::Cover(const CRect& figure)
{
    for (std::size_t i = 0; i < m_count;) {
        Text& text = m_texts[i];
        // A board's squares each cross a line only in part, but together span it: what a
        // square crosses counts as hidden.
        const bool crossesLine = figure.top < text.bottom && figure.bottom > text.y;
        if (!crossesLine || figure.right <= text.left || figure.left >= text.right) {
            ++i;
            continue;
        }
        // What is left showing on one side; a text cut in two keeps its larger part.
        const int leftPart = std::max(figure.left - text.left, 0);
        const int rightPart = std::max(text.right - figure.right, 0);
        if (leftPart == 0 && rightPart == 0) {
            Remove(i);
            continue;
        }
        if (leftPart >= rightPart)
            text.right = figure.left;
        else
            text.left = figure.right;
        ++i;
    }
}

std::string_view TextLines::At(int x, int y) const
{
    for (const Text& text : Texts())
        if (text.x == x && text.y == y)
            return text.View();
    return {};
}

void TextLines::Remove(std::size_t index)
{
    std::move(m_texts.begin() + static_cast<std::ptrdiff_t>(index) + 1,
              m_texts.begin() + static_cast<std::ptrdiff_t>(m_count), m_texts.begin() + static_cast<std::ptrdiff_t>(index));
    --m_count;
}
