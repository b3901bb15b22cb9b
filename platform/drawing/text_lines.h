// SPDX-License-Identifier: MIT
// The texts now on a picture: where each stands and what it says. Plain C++, no Qt.
#pragma once

#include "gdi.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The texts on a picture, line by line. A text written over part of an earlier one on
// its line wipes that one out whole, its head as well as its tail, so a line only ever
// shows whole texts; a figure drawn across a text's line hides the part it covers.
// Fixed storage: keeping track costs no allocation.
class TextLines {
public:
    static constexpr std::size_t kMaxLength = 63; // the longest text of the program is 36
    static constexpr std::size_t kMaxTexts = 16;  // it writes at five places

    struct Text {
        int x = 0, y = 0;        // where it was written
        int left = 0, right = 0; // the part still showing, right edge outside
        int bottom = 0;          // its line runs from y to bottom, outside
        std::array<char, kMaxLength> chars{};
        std::size_t length = 0;
        std::string_view View() const { return {chars.data(), length}; }
    };

    // Records a text written at (x, y) whose own box ends at `right` and `bottom`, and
    // returns the part of its line to paint white under it: its own box, widened over
    // every earlier text of the line it overlaps, which is gone from now on.
    CRect Write(int x, int y, int right, int bottom, std::string_view text);
    // A figure drawn over texts hides what it covers of any whose line it crosses.
    void Cover(const CRect& figure);
    void Clear() { m_count = 0; }

    std::span<const Text> Texts() const { return {m_texts.data(), m_count}; }
    // The text written at (x, y) that still shows, or an empty one.
    std::string_view At(int x, int y) const;

private:
    void Remove(std::size_t index);

    std::array<Text, kMaxTexts> m_texts{};
    std::size_t m_count = 0;
};
