// SPDX-License-Identifier: MIT
// A drawing surface that paints into an image: the window's client area and
// the pixel tests draw through the same code.
#pragma once

#include "gdi.h"
#include "square_memo.h"
#include "text_lines.h"

#include <QPainter>
#include <QRgb>

#include <optional>

class QImage;

class CRasterDC : public CDC {
public:
    // The image must be 32-bit RGB and outlive the surface; so must `lines`, `squares` and
    // `painter`, if given: the texts on the image, which a text written here wipes out
    // where it overlaps them; the squares it shows, which are not painted again; and a
    // painter active on the image with a black pen, which texts are drawn with (else the
    // surface begins one of its own on its first text).
    // Coordinates are the image's logical pixels: an image with a device pixel ratio
    // above 1 gets sharper text and wider outlines, not a blown-up picture.
    explicit CRasterDC(QImage& image, TextLines* lines = nullptr, SquareMemo* squares = nullptr,
                       QPainter* painter = nullptr);
    ~CRasterDC() override;

    // Union of everything drawn so far in device pixels, clipped to the image; empty
    // when nothing was.
    CRect DirtyRect() const { return m_dirty; }
    // Union of everything drawn so far in logical pixels, whether or not it changed a
    // pixel (a square the picture already showed is not painted again).
    CRect DrawnRect() const { return m_drawn; }
    // The device pixel where the logical pixel (x, y) begins.
    COLORREF GetPixel(int x, int y) const override;

protected:
    void DrawRectangle(const CRect& rect, COLORREF outline, COLORREF fill) override;
    void DrawText(int x, int y, std::string_view text) override;

private:
    void FillRow(int y, int x0, int x1, QRgb pixel);
    void FillPixels(const CRect& rect, COLORREF colour);
    void MarkDirty(const CRect& rect);
    // Where an edge of a rectangle `size` logical pixels long lands, in device pixels.
    int DeviceEdge(int logical, int size) const;

    QImage& m_image;
    TextLines* m_lines;
    SquareMemo* m_squares;
    double m_scale;  // device pixels per logical pixel
    int m_penWidth; // the one-pixel pen, in device pixels
    QRgb* m_pixels;     // the image's, taken once: no copy-on-write check per row
    int m_pixelsPerLine;
    QPainter* m_painter;
    std::optional<QPainter> m_ownPainter; // made on the first text only
    CRect m_dirty;
    CRect m_drawn;
};
