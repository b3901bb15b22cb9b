// SPDX-License-Identifier: MIT
// The wrapped CCmdTarget::Dispatch: the name is the one the linker sees.
#include "handler_timing.h"

#include <QElapsedTimer>

namespace {
// The timing hook; while it is empty, every Dispatch passes straight through untimed.
std::function<void(MessageKind, std::int64_t)> g_hook;
}

// Passing an empty function turns timing off again.
void SetHandlerTimingHook(std::function<void(MessageKind, std::int64_t)> hook) { g_hook = std::move(hook); }

extern "C" {
// With the linker's --wrap, calls to this symbol land in the __wrap_ function below, and the
// __real_ name reaches the original Dispatch.
bool __real__ZN10CCmdTarget8DispatchE11MessageKindRK11MessageArgs(CCmdTarget* target, MessageKind kind,
                                                                   const MessageArgs& args);

// CCmdTarget::Dispatch(MessageKind, const MessageArgs&)
bool __wrap__ZN10CCmdTarget8DispatchE11MessageKindRK11MessageArgs(CCmdTarget* target, MessageKind kind,
                                                                   const MessageArgs& args)
{
    if (!g_hook)
        return __real__ZN10CCmdTarget8DispatchE11MessageKindRK11MessageArgs(target, kind, args);
    QElapsedTimer clock;
    clock.start();
    const bool handled = __real__ZN10CCmdTarget8DispatchE11MessageKindRK11MessageArgs(target, kind, args);
    // The hook runs after the handler has returned, so its own time is not counted in the
    // nanoseconds it is given.
    g_hook(kind, clock.nsecsElapsed());
    return handled;
}
}
