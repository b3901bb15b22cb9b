// SPDX-License-Identifier: MIT
// The surfaces that draw on a window's client area for the length of one handler.
#include "client_dc.h"

#include "client_area.h"
#include "frame_widget.h"

namespace {

ClientArea* TargetArea(CWnd* window)
{
    return window != nullptr && window->Widget() != nullptr ? window->Widget()->Client() : nullptr;
}

QImage& ImageOf(ClientArea* area)
{
    static QImage nowhere; // a window that is gone: drawing lands nowhere
    return area != nullptr ? area->Image() : nowhere;
}

} // namespace

CClientDC::CClientDC(CWnd* window) : CClientDC(window, TargetArea(window)) {}

// What the area keeps of its picture between handlers goes to the surface.
CClientDC::CClientDC(CWnd* window, ClientArea* area)
    : CRasterDC(ImageOf(area), area != nullptr ? &area->TextLinesOfImage() : nullptr,
                area != nullptr && area->RemembersSquares() ? &area->SquaresOfImage() : nullptr,
                area != nullptr ? &area->TextPainter() : nullptr),
      m_window(window)
{
}

CClientDC::~CClientDC()
{
    if (m_window == nullptr || m_window->Widget() == nullptr)
        return;
    const CRect dirty = DirtyRect(); // marked only: nothing is allocated on the way out
    m_window->Widget()->Client()->MarkDirty(QRect(dirty.left, dirty.top, dirty.Width(), dirty.Height()));
    m_window->Widget()->Client()->Drew(DrawnRect());
}

void CClientDC::DrawText(int x, int y, std::string_view text)
{
    CRasterDC::DrawText(x, y, text);
    if (m_window != nullptr && m_window->Widget() != nullptr)
        m_window->Widget()->Client()->TextWritten(x, y, text);
}
