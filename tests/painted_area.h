// SPDX-License-Identifier: MIT
// Where an image that started white has been painted on.
#pragma once

#include <QImage>
#include <QRect>

// Smallest rectangle holding every pixel that is not white.
inline QRect PaintedArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                area = area.united(QRect(x, y, 1, 1));
    return area;
}
