// SPDX-License-Identifier: MIT
// Windows: the frame window with its menu and timers. Implemented on Qt Widgets; this
// header holds no Qt.
#pragma once

#include "frame_owner.h"
#include "gdi.h"
#include "menu_resource.h"
#include "message_map.h"
#include "picture_words.h"

#include <string_view>

constexpr UINT WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr int SW_SHOW = 5;

class FrameWidget; // the Qt window behind a CFrameWnd

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    BOOL ShowWindow(int showCommand);
    // Runs a pending paint now rather than when the event loop gets to it.
    void UpdateWindow();
    void CenterWindow();
    // Starts timer `id` (or restarts it with the new period) on this window.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* callback);
    BOOL KillTimer(UINT_PTR id);
    // Asks the window to close, as the close box does.
    void SendCloseRequest();

    // What a screen reader is told of the client area: a place where texts are written
    // (its name, and whether every text written there is news, spoken by itself at the
    // end of the handler), the words for the picture (which must outlive the window), and
    // the picture's keys.
    void DescribeTextPlace(int x, int y, const char* name, bool announced);
    void DescribePicture(PictureWords* words);
    void DescribePictureHelp(const char* words);
    // The text the client area shows with its top-left corner at (x, y), as written, or
    // an empty one: what a user sees there.
    std::string_view TextShownAt(int x, int y) const;
    // A text the window will write (fixed, or a format filled in with sample numbers): laid
    // out ahead, so that writing it allocates nothing, not even when memory has run out.
    void PrepareText(std::string_view text);
    // Has a screen reader speak `words` at the end of this handler, after the news
    // written or asked for before them.
    void Announce(std::string_view words);

    FrameWidget* Widget() const { return m_widget; }

protected:
    FrameWidget* m_widget = nullptr;
};

class CFrameWnd : public CWnd, public FrameOwner {
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // Window class name and parent are accepted for their shape only: there is one
    // kind of frame and it has no parent.
    BOOL Create(const char* className, const char* title, UINT style, const CRect& rect, CWnd* parent,
                const MenuResource& menu);

    // Routing of a menu command: the frame's table, then the application's.
    void OnCommand(UINT id) override;
    // Sets a menu item's state before its pop-up shows.
    void UpdateMenuItem(UINT id, CCmdUI& ui) override;

    // Called by the Qt window as it goes: a frame deletes itself after its window.
    void OnWindowDestroyed() override;
    bool HandleMessage(MessageKind kind, const MessageArgs& args) override { return Dispatch(kind, args); }

protected:
    const MessageMap& GetMessageMap() const override;
    virtual void PostNcDestroy() { delete this; }
};
