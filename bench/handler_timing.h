// SPDX-License-Identifier: MIT
// How long each handler of the window runs, for benchmark programs linked with --wrap
// for CCmdTarget::Dispatch (see bench/CMakeLists.txt): every message a frame's table
// handles passes there.
#pragma once

#include "message_map.h"

#include <cstdint>
#include <functional>

// Called after each handled message with its kind and how long its handler ran, in
// nanoseconds (empty: stop).
void SetHandlerTimingHook(std::function<void(MessageKind, std::int64_t)> hook);
