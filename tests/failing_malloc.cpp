// SPDX-License-Identifier: MIT
// Replaces malloc, calloc and realloc of the whole test program, C and Qt libraries
// included, with ones that pass every call on to the C library's allocator but the one
// chosen to fail. free and the aligned allocations stay the C library's: the memory is
// the same allocator's either way.
#include "failing_malloc.h"

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
}

namespace {

constexpr long kNone = -1;
thread_local long t_count = 0;
thread_local long t_failAt = kNone;
thread_local bool t_failed = false;

bool FailThisOne()
{
    if (t_count++ != t_failAt)
        return false;
    t_failAt = kNone;
    t_failed = true;
    errno = ENOMEM;
    return true;
}

} // namespace

namespace failing_malloc {
long Count() { return t_count; }
void FailOneAfter(long later)
{
    t_failed = false;
    t_failAt = t_count + later;
}
bool Stop()
{
    t_failAt = kNone;
    return t_failed;
}
} // namespace failing_malloc

extern "C" {
void* malloc(std::size_t size) { return FailThisOne() ? nullptr : __libc_malloc(size); }
void* calloc(std::size_t count, std::size_t size) { return FailThisOne() ? nullptr : __libc_calloc(count, size); }
void* realloc(void* memory, std::size_t size) { return FailThisOne() ? nullptr : __libc_realloc(memory, size); }
}
