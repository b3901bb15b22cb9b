// SPDX-License-Identifier: MIT
// Makes one chosen allocation of the calling thread fail, at the C allocator itself, so
// that every allocation counts: the program's own, the C++ library's (operator new comes
// through malloc), Qt's and the C library's. Not with the sanitizers, which own malloc.
#pragma once

namespace failing_malloc {

// How many allocations (malloc, calloc, realloc) this thread has made since start-up.
long Count();
// The allocation `later` allocations from now fails (0: the next one); all others succeed.
void FailOneAfter(long later);
// No allocation fails from now on; true when the chosen one did fail.
bool Stop();

} // namespace failing_malloc
