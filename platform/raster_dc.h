// SPDX-License-Identifier: MIT
// A drawing surface that paints into an image: the window's client area and
// the pixel tests draw through the same code.
#pragma once

#include "gdi.h"
#include "text_lines.h"

#include <memory>

class QImage;
class QPainter;

class CRasterDC : public CDC {
public:
    // The image must be 32-bit RGB and outlive the surface; so must `lines`, if given:
    // the texts on the image, which a text written here wipes out where it overlaps them.
    // Coordinates are the image's logical pixels: an image with a device pixel ratio
    // above 1 gets sharper text and wider outlines, not a blown-up picture.
    explicit CRasterDC(QImage& image, TextLines* lines = nullptr);
    ~CRasterDC() override;

    // Union of everything drawn so far in device pixels, clipped to the image; empty
    // when nothing was.
    CRect DirtyRect() const { return m_dirty; }

protected:
    void DrawRectangle(const CRect& rect, COLORREF outline, COLORREF fill) override;
    void DrawText(int x, int y, std::string_view text) override;

private:
    void FillPixels(CRect rect, COLORREF colour);
    void MarkDirty(const CRect& rect);
    // Where an edge of a rectangle `size` logical pixels long lands, in device pixels.
    int DeviceEdge(int logical, int size) const;

    QImage& m_image;
    TextLines* m_lines;
    double m_scale;  // device pixels per logical pixel
    int m_penWidth; // the one-pixel pen, in device pixels
    std::unique_ptr<QPainter> m_textPainter; // made on the first text only
    CRect m_dirty;
};
