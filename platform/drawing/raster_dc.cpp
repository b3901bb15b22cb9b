// SPDX-License-Identifier: MIT
// Image-backed drawing surface with exact device-context pixel rules.
#include "raster_dc.h"

#include "text_layouts.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

CRasterDC::CRasterDC(QImage& image, TextLines* lines, SquareMemo* squares, QPainter* painter)
    : m_image(image), m_lines(lines), m_squares(squares), m_scale(std::max(image.devicePixelRatio(), 1.0)),
      m_penWidth(std::max(1, static_cast<int>(std::lround(m_scale)))),
      m_pixels(image.isNull() ? nullptr : reinterpret_cast<QRgb*>(image.bits())),
      m_pixelsPerLine(image.isNull() ? 0 : static_cast<int>(image.bytesPerLine() / 4)), m_painter(painter)
{
}

CRasterDC::~CRasterDC() = default;

// Pixels from x0 to x1 - 1 of row y, clipped to the image.
COLORREF CRasterDC::GetPixel(int x, int y) const
{
    const int deviceX = static_cast<int>(x * m_scale), deviceY = static_cast<int>(y * m_scale);
    if (m_pixels == nullptr || x < 0 || y < 0 || deviceX >= m_image.width() || deviceY >= m_image.height())
        return CLR_INVALID;
    const QRgb pixel = m_pixels[static_cast<std::ptrdiff_t>(deviceY) * m_pixelsPerLine + deviceX];
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

void CRasterDC::FillRow(int y, int x0, int x1, QRgb pixel)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_image.width());
    if (x0 < x1)
        std::fill(m_pixels + static_cast<std::ptrdiff_t>(y) * m_pixelsPerLine + x0,
                  m_pixels + static_cast<std::ptrdiff_t>(y) * m_pixelsPerLine + x1, pixel);
}

void CRasterDC::FillPixels(const CRect& rect, COLORREF colour)
{
    const QRgb pixel = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, m_image.height()); ++y)
        FillRow(y, rect.left, rect.right, pixel);
}

void CRasterDC::MarkDirty(const CRect& rect)
{
    CRect clipped(std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, m_image.width()),
                  std::min(rect.bottom, m_image.height()));
    m_dirty = m_dirty.Union(clipped);
}

// Rectangles of one size are laid on one grid of whole device pixels, a size of s logical
// pixels becoming floor(s * scale): squares drawn side by side (the cells of a board) then
// come out all the same size with outlines all the same width, also at a scale such as
// 1.5 where s * scale is no whole number. Rounding down keeps a picture from growing into
// a text written just below or beside it. At scale 1 this is the identity.
int CRasterDC::DeviceEdge(int logical, int size) const
{
    if (m_scale == 1.0)
        return logical;
    const auto deviceSize = std::max(1.0, std::floor(size * m_scale + 1e-9));
    return static_cast<int>(std::lround(logical * deviceSize / size));
}

// A pen frame on the rectangle's own edge, the brush inside it: the figure covers exactly
// left..right-1 by top..bottom-1 (a plain QPainter::drawRect would spill one pixel further
// right and down). The one-pixel pen is as many device pixels wide as a logical pixel is.
// Each pixel is written once: the frame's rows whole, and the sides of the rows between.
void CRasterDC::DrawRectangle(const CRect& rect, COLORREF outline, COLORREF fill)
{
    if (rect.Width() <= 0 || rect.Height() <= 0 || m_pixels == nullptr)
        return;
    m_drawn = m_drawn.Union(rect);
    const int left = DeviceEdge(rect.left, rect.Width());
    const int top = DeviceEdge(rect.top, rect.Height());
    const CRect device(left, top, left + DeviceEdge(rect.Width(), rect.Width()),
                       top + DeviceEdge(rect.Height(), rect.Height()));
    if (m_lines != nullptr)
        m_lines->Cover(rect);
    if (m_squares != nullptr && m_squares->AlreadyShows(device, outline, fill))
        return;
    const QRgb pen = qRgb(GetRValue(outline), GetGValue(outline), GetBValue(outline));
    const QRgb brush = qRgb(GetRValue(fill), GetGValue(fill), GetBValue(fill));
    const int innerLeft = std::min(device.left + m_penWidth, device.right);
    const int innerRight = std::max(device.right - m_penWidth, innerLeft);
    for (int y = std::max(device.top, 0); y < std::min(device.bottom, m_image.height()); ++y) {
        if (y < device.top + m_penWidth || y >= device.bottom - m_penWidth) {
            FillRow(y, device.left, device.right, pen);
            continue;
        }
        FillRow(y, device.left, innerLeft, pen);
        FillRow(y, innerLeft, innerRight, brush);
        FillRow(y, innerRight, device.right, pen);
    }
    MarkDirty(device);
}

// Black text on an opaque white box as tall as a line, reaching as far as the text or,
// with TextLines, over every earlier text of the line that it overlaps. The text is laid
// out once for all the times it is written (TextLayouts).
void CRasterDC::DrawText(int x, int y, std::string_view text)
{
    if (m_pixels == nullptr)
        return;
    TextLayouts& layouts = TextLayouts::OfTextFont();
    const TextLayouts::Layout layout = layouts.Lay(text);
    const int right = x + layout.right;
    const int bottom = y + layouts.Height();
    const CRect wipe = m_lines != nullptr ? m_lines->Write(x, y, right, bottom, text) : CRect(x, y, right, bottom);
    m_drawn = m_drawn.Union(CRect(x, y, std::max(right, x + 1), std::max(bottom, y + 1)));
    const CRect box(static_cast<int>(std::floor(wipe.left * m_scale)), static_cast<int>(std::floor(wipe.top * m_scale)),
                    static_cast<int>(std::ceil(wipe.right * m_scale)), static_cast<int>(std::ceil(wipe.bottom * m_scale)));
    FillPixels(box, kWindowColour);
    if (m_squares != nullptr)
        m_squares->PaintedOver(box);
    if (m_painter == nullptr) {
        m_painter = &m_ownPainter.emplace(&m_image);
        m_painter->setPen(Qt::black);
    }
    layouts.Draw(*m_painter, x, y, layout);
    MarkDirty(box);
}
