// SPDX-License-Identifier: MIT
// Makes operator new fail on demand on the calling thread, as it does when memory runs out.
#pragma once

#include <cstddef>

namespace failing_allocator {

// Every allocation fails from now on.
void FailAll();
// The next allocation of exactly `size` bytes made on the way through a function whose
// (mangled) symbol contains `callerSymbolPart` fails; all others succeed. Naming the caller keeps the
// failure out of Qt's own allocations of the same size, which come whenever the event
// loop's timing lets them.
void FailNextOfSizeFrom(std::size_t size, const char* callerSymbolPart);
void Stop();

// How many times operator new was called on this thread since start-up, and of those, how
// many times it was called from Qt's own code (the caller lies in a Qt library).
long Allocations();
// (The test program must export its symbols: ENABLE_EXPORTS.)
long AllocationsByQt();

// Fails allocations while it lives.
class Scope {
public:
    Scope() { FailAll(); }
    Scope(std::size_t size, const char* callerSymbolPart) { FailNextOfSizeFrom(size, callerSymbolPart); }
    ~Scope() { Stop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace failing_allocator
