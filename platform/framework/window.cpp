// SPDX-License-Identifier: MIT
// Frame windows on Qt Widgets: showing, placing, timers, command routing, self-deletion.
#include "window.h"

#include "application.h"
#include "client_area.h"
#include "frame_widget.h"

// The show command is ignored; the result is 1 when the window was already showing before this
// call and 0 when this call brought it up, or when there is no window.
BOOL CWnd::ShowWindow(int)
{
    if (m_widget == nullptr)
        return 0;
    const bool wasVisible = m_widget->isVisible();
    m_widget->show();
    m_widget->FitFrame();
    m_widget->Client()->setFocus(); // the keys of the picture work from the start
    m_widget->UpdateMenuStates();    // and the menu reads right before any handler ran
    return wasVisible ? 1 : 0;
}

void CWnd::UpdateWindow()
{
    if (m_widget != nullptr)
        m_widget->Client()->PaintIfPending();
}

void CWnd::CenterWindow()
{
    if (m_widget != nullptr)
        m_widget->CentreOnScreen();
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*)
{
    if (m_widget == nullptr)
        return 0;
    // The caller's id is the timer's key, and it is handed back as the result, so a second
    // SetTimer with the same id goes to the same timer.
    m_widget->StartTimer(id, static_cast<int>(elapseMs));
    return id;
}

// Gives 0 when there is no window, or when the window reports it had no timer under this id.
BOOL CWnd::KillTimer(UINT_PTR id) { return m_widget != nullptr && m_widget->StopTimer(id) ? 1 : 0; }

void CWnd::SendCloseRequest()
{
    if (m_widget != nullptr)
        m_widget->close();
}

void CWnd::DescribeTextPlace(int x, int y, const char* name, bool announced)
{
    if (m_widget != nullptr)
        m_widget->Client()->Description().AddPlace({x, y, name, announced});
}

void CWnd::DescribePicture(PictureWords* words)
{
    if (m_widget != nullptr)
        m_widget->Client()->Description().SetPictureWords(words);
}

void CWnd::DescribePictureHelp(const char* words)
{
    if (m_widget != nullptr)
        m_widget->Client()->Description().SetHelp(words);
}

std::string_view CWnd::TextShownAt(int x, int y) const
{
    return m_widget != nullptr ? m_widget->Client()->TextLinesOfImage().At(x, y) : std::string_view();
}

void CWnd::PrepareText(std::string_view text)
{
    if (m_widget != nullptr)
        m_widget->Client()->PrepareText(text);
}

void CWnd::Announce(std::string_view words)
{
    if (m_widget != nullptr)
        m_widget->Client()->Announce(words);
}

CFrameWnd::~CFrameWnd()
{
    // Deleted while its window still stands (not through closing): take the window down
    // without letting it call back into a frame that is going.
    if (m_widget != nullptr) {
        m_widget->DetachOwner();
        delete m_widget;
        m_widget = nullptr;
    }
}

// Class name, style and parent are ignored; the rectangle gives both place and size, so (10, 20,
// 330, 260) makes a 320 by 240 window at 10, 20.
BOOL CFrameWnd::Create(const char*, const char* title, UINT, const CRect& rect, CWnd*, const MenuResource& menu)
{
    m_widget = new FrameWidget(this, menu);
    m_widget->setWindowTitle(QString::fromUtf8(title));
    m_widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    m_widget->SetOuterSize(QSize(rect.Width(), rect.Height()));
    return 1;
}

const MessageMap& CFrameWnd::GetMessageMap() const { return CCmdTarget::GetMessageMap(); }

// The frame's own message map is tried first, then the application's; a command neither handles is
// dropped.
void CFrameWnd::OnCommand(UINT id)
{
    MessageArgs args;
    args.id = id;
    if (Dispatch(MessageKind::Command, args))
        return;
    if (CWinApp* app = AfxGetApp())
        app->Dispatch(MessageKind::Command, args);
}

// Without an update handler, an item is enabled exactly when the frame or the application has a
// command handler for its id.
void CFrameWnd::UpdateMenuItem(UINT id, CCmdUI& ui)
{
    MessageArgs args;
    args.id = id;
    args.cmdUI = &ui;
    if (Dispatch(MessageKind::UpdateCommandUI, args))
        return;
    const CWinApp* app = AfxGetApp();
    ui.Enable(Handles(MessageKind::Command, id) || (app != nullptr && app->Handles(MessageKind::Command, id)));
}

// Both pointers to the gone window are cleared before PostNcDestroy, which comes last so the frame
// may go in it without being touched afterwards.
void CFrameWnd::OnWindowDestroyed()
{
    m_widget = nullptr;
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    PostNcDestroy();
}
