// SPDX-License-Identifier: MIT
// What a Qt frame window asks of the frame it serves: the frame's handlers, and word
// that the window has gone. The frame classes the program derives from implement it.
#pragma once

#include "message_map.h"

class FrameOwner {
public:
    // Runs the frame's handler for a message; false when it has none.
    virtual bool HandleMessage(MessageKind kind, const MessageArgs& args) = 0;
    // Routes a menu command: the frame's table, then the application's.
    virtual void OnCommand(UINT id) = 0;
    // Sets a menu item's state.
    virtual void UpdateMenuItem(UINT id, CCmdUI& ui) = 0;
    // The window is gone: a frame deletes itself after its window.
    virtual void OnWindowDestroyed() = 0;

protected:
    ~FrameOwner() = default;
};
