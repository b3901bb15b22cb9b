// SPDX-License-Identifier: MIT
// Image-backed drawing surface with exact device-context pixel rules.
#include "raster_dc.h"

#include "text_font.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

CRasterDC::CRasterDC(QImage& image, TextLines* lines)
    : m_image(image), m_lines(lines), m_scale(std::max(image.devicePixelRatio(), 1.0)),
      m_penWidth(std::max(1, static_cast<int>(std::lround(m_scale))))
{
}

CRasterDC::~CRasterDC() = default;

void CRasterDC::FillPixels(CRect rect, COLORREF colour)
{
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, m_image.width());
    rect.bottom = std::min(rect.bottom, m_image.height());
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    const QRgb pixel = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int y = rect.top; y < rect.bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        std::fill(line + rect.left, line + rect.right, pixel);
    }
}

void CRasterDC::MarkDirty(const CRect& rect)
{
    CRect clipped(std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, m_image.width()),
                  std::min(rect.bottom, m_image.height()));
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return;
    if (m_dirty.Width() <= 0 || m_dirty.Height() <= 0) {
        m_dirty = clipped;
        return;
    }
    m_dirty = CRect(std::min(m_dirty.left, clipped.left), std::min(m_dirty.top, clipped.top),
                    std::max(m_dirty.right, clipped.right), std::max(m_dirty.bottom, clipped.bottom));
}

// Rectangles of one size are laid on one grid of whole device pixels, a size of s logical
// pixels becoming floor(s * scale): squares drawn side by side (the cells of a board) then
// come out all the same size with outlines all the same width, also at a scale such as
// 1.5 where s * scale is no whole number. Rounding down keeps a picture from growing into
// a text written just below or beside it. At scale 1 this is the identity.
int CRasterDC::DeviceEdge(int logical, int size) const
{
    const auto deviceSize = std::max(1.0, std::floor(size * m_scale + 1e-9));
    return static_cast<int>(std::lround(logical * deviceSize / size));
}

// A pen frame on the rectangle's own edge, the brush inside it: the figure covers exactly
// left..right-1 by top..bottom-1 (a plain QPainter::drawRect would spill one pixel further
// right and down). The one-pixel pen is as many device pixels wide as a logical pixel is.
void CRasterDC::DrawRectangle(const CRect& rect, COLORREF outline, COLORREF fill)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const int left = DeviceEdge(rect.left, rect.Width());
    const int top = DeviceEdge(rect.top, rect.Height());
    const CRect device(left, top, left + DeviceEdge(rect.Width(), rect.Width()),
                       top + DeviceEdge(rect.Height(), rect.Height()));
    if (m_lines != nullptr)
        m_lines->Cover(rect);
    FillPixels(device, outline);
    FillPixels(CRect(device.left + m_penWidth, device.top + m_penWidth, device.right - m_penWidth,
                     device.bottom - m_penWidth),
               fill);
    MarkDirty(device);
}

// Black text on an opaque white box as tall as a line, reaching as far as the text or,
// with TextLines, over every earlier text of the line that it overlaps.
void CRasterDC::DrawText(int x, int y, std::string_view text)
{
    if (!m_textPainter) {
        m_textPainter = std::make_unique<QPainter>(&m_image);
        m_textPainter->setFont(TextFont());
        m_textPainter->setPen(Qt::black);
    }
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics = m_textPainter->fontMetrics();
    // Ink may reach a little past the advance (a last glyph's overhang): the box covers it.
    const int right = x + std::max(metrics.horizontalAdvance(qtext), metrics.boundingRect(qtext).right() + 1);
    const int bottom = y + metrics.height();
    const CRect wipe = m_lines != nullptr ? m_lines->Write(x, y, right, bottom, text) : CRect(x, y, right, bottom);
    const CRect box(static_cast<int>(std::floor(wipe.left * m_scale)), static_cast<int>(std::floor(wipe.top * m_scale)),
                    static_cast<int>(std::ceil(wipe.right * m_scale)), static_cast<int>(std::ceil(wipe.bottom * m_scale)));
    FillPixels(box, kWindowColour);
    m_textPainter->drawText(QPoint(x, y + metrics.ascent()), qtext);
    MarkDirty(box);
}
