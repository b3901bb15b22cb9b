// SPDX-License-Identifier: MIT
#include "text_font.h"

QFont TextFont()
{
    // From fonts-liberation. At 13 pixels the longest status text, written at x = 400,
    // ends near x = 565 in a client area over 600 pixels wide.
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    return font;
}
