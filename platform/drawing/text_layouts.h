// SPDX-License-Identifier: MIT
// Texts laid out once. The window writes a text a thousand times a second ("Num = 24004"),
// so shaping it each time would cost more than the search step itself: a text is drawn
// as pieces, each laid out once and kept: its runs of letters and blanks whole, and each
// digit on its own. Where two pieces meet, the face may kern the two characters that
// touch ("11" stands closer than two ones apart): that amount, found once for each such
// pair, moves the second piece as the shaper would.
#pragma once

#include <QFont>
#include <QGlyphRun>

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

class TextLayouts {
public:
    // The layouts of the one face every text is written in.
    static TextLayouts& OfTextFont();

    explicit TextLayouts(const QFont& font);

    // A text split into laid-out pieces, each at its offset from the text's start.
    struct Piece {
        std::vector<QGlyphRun> runs; // positions from the piece's start on the baseline
        qreal advance = 0;
        qreal inkRight = 0;
    };
    struct Layout {
        static constexpr std::size_t kMaxPieces = 64;
        std::array<const Piece*, kMaxPieces> pieces{};
        std::array<qreal, kMaxPieces> offsets{};
        std::size_t count = 0;
        int right = 0; // the box's right edge from the text's start: its advance or its ink
    };

    Layout Lay(std::string_view text);
    // Draws a laid-out text with its top-left corner at (x, y).
    void Draw(QPainter& painter, int x, int y, const Layout& layout) const;
    int Ascent() const { return m_ascent; }
    int Height() const { return m_height; }

private:
    const Piece& PieceOf(std::string_view text);
    // How much closer (or further) the face sets `after` behind `before` than their
    // advances say; one of the two is a digit.
    qreal Kerning(char before, char after);

    QFont m_font;
    int m_ascent;
    int m_height;
    std::map<std::string, Piece, std::less<>> m_pieces;
    // The kerning of each pair with a digit, in 64ths of a pixel as the shaper counts,
    // by digit and the other character: digit first, and digit second.
    static constexpr short kUnknown = -32768;
    std::array<std::array<short, 128>, 10> m_kernAfterDigit;
    std::array<std::array<short, 128>, 10> m_kernBeforeDigit;
};
