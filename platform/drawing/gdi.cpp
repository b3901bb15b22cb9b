// SPDX-License-Identifier: MIT
// Device-independent half of the drawing surface: brush selection and call routing.
#include "gdi.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// The stock brush every fresh surface starts with.
CBrush& WhiteStockBrush()
{
    // The static brush is made once and gets its colour on first use; every surface shares it.
    static CBrush brush;
    if (!brush.HasBrush())
        brush.CreateSolidBrush(kWindowColour);
    return brush;
}

} // namespace

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    m_colour = colour;
    m_created = true;
    return 1;
}

BOOL CBrush::DeleteObject()
{
    // Returns 1 only for a brush that had been created, so a second call, or the destructor after
    // an explicit delete, returns 0.
    const bool had = m_created;
    m_created = false;
    return had ? 1 : 0;
}

void CString::Assign(std::string_view text)
{
    // Text longer than 127 characters is cut; the extra byte in the buffer always leaves room for
    // the terminator.
    m_length = std::min(text.size(), kCapacity);
    std::copy_n(text.begin(), m_length, m_text.begin());
    m_text[m_length] = '\0';
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(m_text.data(), m_text.size(), format, args);
    va_end(args);
    // vsnprintf returns the full length it wanted, so a 200-character result is stored as 127; a
    // negative return stores 0.
    m_length = std::min(length > 0 ? static_cast<std::size_t>(length) : 0, kCapacity);
}

// A surface starts with the stock brush, so Rectangle has a colour to fill with even if no
// SelectObject ever succeeds.
CDC::CDC() : m_selected(&WhiteStockBrush()) {}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    DrawText(x, y, text.str());
    return 1;
}
