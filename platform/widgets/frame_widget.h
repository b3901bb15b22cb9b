// SPDX-License-Identifier: MIT
// The Qt window behind a frame: menu bar, client area and timers.
#pragma once

#include "dispatch.h"
#include "message_map.h"

#include <QMainWindow>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class FrameOwner;
class ClientArea;
class PeriodicTimer;
class QMenu;
struct MenuResource;
struct MenuItemTemplate;

class FrameWidget : public QMainWindow {
public:
    FrameWidget(FrameOwner* owner, const MenuResource& menu);
    ~FrameWidget() override;

    ClientArea* Client() const { return m_client; }
    void DetachOwner() { m_owner = nullptr; }
    // Runs the frame's handler for a message, if the frame is still there; false when it failed.
    bool Deliver(MessageKind kind, const MessageArgs& args);
    // Brings every menu item's state up to date by the frame's rules.
    void UpdateMenuStates();

    // The size the window is to have with its frame, and whether it is to be centred on
    // its screen. The frame is known only once the window manager has put it around the
    // window, which can be well after showing: until then FitFrame applies both again
    // whenever the frame changes.
    void SetOuterSize(QSize outer) { m_outerSize = outer; }
    void CentreOnScreen();
    void FitFrame();

    void StartTimer(UINT_PTR id, int periodMs);
    bool StopTimer(UINT_PTR id);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Tick(UINT_PTR id, int due);
    void Command(UINT id);
    // Runs a handler through the dispatch, then tells what changed (HandlerDone).
    bool RunAndTell(MessageKind kind, HandlerRef handler);
    void HandlerDone(MessageKind kind, bool timersChanged);
    void OpenFirstPopup();
    void LeaveMenuBarIfIdle();
    void BuildMenu(const MenuResource& menu);
    void AddItems(QMenu* popup, const std::vector<MenuItemTemplate>& items);
    void MenuUsed(UINT itemId, UINT flags);

    FrameOwner* m_owner;
    ClientArea* m_client;
    std::map<UINT_PTR, std::unique_ptr<PeriodicTimer>> m_timers;
    // Every command item of the menu, kept at building: their states are set after every
    // handler, and Qt makes a new list each time it is asked for a menu's items, which
    // cannot be had when memory is out.
    std::vector<QAction*> m_commandItems;
    bool m_altAlone = false; // Alt is down and nothing else came since
    // Bumped by every start and stop of a timer: a handler that changed the timers is
    // told by a changed count, whatever the allocator did with the timers' memory.
    std::uint64_t m_timerGeneration = 0;
    QSize m_outerSize;
    bool m_centred = false;
    bool m_frameSettled = false; // a frame from the window manager has been fitted
    std::optional<QMargins> m_fittedMargins;
};
