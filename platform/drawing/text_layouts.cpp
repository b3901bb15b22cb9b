// SPDX-License-Identifier: MIT
#include "text_layouts.h"

#include "text_font.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A piece ends where a digit starts or stops: a run of other characters, or one digit.
std::size_t PieceLength(std::string_view text)
{
    if (IsDigit(text.front()))
        return 1;
    std::size_t length = 1;
    while (length < text.size() && !IsDigit(text[length]))
        ++length;
    return length;
}

} // namespace

TextLayouts& TextLayouts::OfTextFont()
{
    static TextLayouts layouts(TextFont());
    return layouts;
}

// The line's box holds every glyph's ink: the face's ascent and descent rounded up, not
// to the nearest pixel (Qt 6.8 rounds this face's ascent of 9.47 down to 9, and the tops
// of tall glyphs then stood above the box that wipes and shows a text).
TextLayouts::TextLayouts(const QFont& font)
    : m_font(font),
      m_ascent(static_cast<int>(std::ceil(QFontMetricsF(font).ascent()))),
      m_height(std::max(QFontMetrics(font).height(),
                        m_ascent + static_cast<int>(std::ceil(QFontMetricsF(font).descent()))))
{
    for (auto* table : {&m_kernAfterDigit, &m_kernBeforeDigit})
        for (auto& row : *table)
            row.fill(kUnknown);
    // Every digit, and every digit beside every character a text may hold, at once: a
    // count that reaches a new digit or a new pair then allocates nothing, even when
    // memory has run out.
    for (char digit = '0'; digit <= '9'; ++digit) {
        PieceOf(std::string_view(&digit, 1));
        for (char other = ' '; other <= '~'; ++other) {
            Kerning(digit, other);
            Kerning(other, digit);
        }
    }
}

// Laid out as a painter lays out a text it draws, with the baseline at y 0.
const TextLayouts::Piece& TextLayouts::PieceOf(std::string_view text)
{
    if (const auto found = m_pieces.find(text); found != m_pieces.end())
        return found->second;
    const QString qtext = ToQString(text);
    QTextLayout layout(qtext, m_font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    line.setPosition(QPointF(0, 0));
    Piece piece;
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position.ry() -= line.ascent();
        run.setPositions(positions);
        piece.runs.push_back(run);
    }
    const QFontMetricsF metrics(m_font);
    piece.advance = metrics.horizontalAdvance(qtext);
    piece.inkRight = metrics.boundingRect(qtext).right();
    return m_pieces.emplace(std::string(text), std::move(piece)).first->second;
}

qreal TextLayouts::Kerning(char before, char after)
{
    const auto other = static_cast<unsigned char>(IsDigit(before) ? after : before);
    if (other >= 128)
        return 0;
    short& known = IsDigit(before) ? m_kernAfterDigit[static_cast<std::size_t>(before - '0')][other]
                                   : m_kernBeforeDigit[static_cast<std::size_t>(after - '0')][other];
    if (known == kUnknown) {
        const QFontMetricsF metrics(m_font);
        const QString first(QLatin1Char{before}), second(QLatin1Char{after});
        const qreal apart = metrics.horizontalAdvance(first) + metrics.horizontalAdvance(second);
        known = static_cast<short>(std::lround((metrics.horizontalAdvance(first + second) - apart) * 64));
    }
    return known / 64.0;
}

TextLayouts::Layout TextLayouts::Lay(std::string_view text)
{
    Layout layout;
    qreal offset = 0, ink = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t length = layout.count + 1 < Layout::kMaxPieces ? PieceLength(rest) : rest.size();
        const Piece& piece = PieceOf(rest.substr(0, length));
        layout.pieces[layout.count] = &piece;
        layout.offsets[layout.count] = offset;
        ++layout.count;
        ink = std::max(ink, offset + piece.inkRight);
        offset += piece.advance;
        if (length < rest.size())
            offset += Kerning(rest[length - 1], rest[length]);
        rest.remove_prefix(length);
    }
    // Ink may reach a little past the advance (a last glyph's overhang): the box covers it.
    layout.right = static_cast<int>(std::ceil(std::max(offset, ink + 1)));
    return layout;
}

void TextLayouts::Draw(QPainter& painter, int x, int y, const Layout& layout) const
{
    for (std::size_t i = 0; i < layout.count; ++i)
        for (const QGlyphRun& run : layout.pieces[i]->runs)
            painter.drawGlyphRun(QPointF(x + layout.offsets[i], y + m_ascent), run);
}
