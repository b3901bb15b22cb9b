// SPDX-License-Identifier: MIT
// Replaces the global operator new and delete of the test program with ones that can be
// told to fail, so tests can run the program out of memory at a chosen point.
#include "failing_allocator.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <execinfo.h>
#include <new>

namespace {

// A failing size of zero means any size, so FailNextOfSize(0) fails the next allocation whatever
// its size.
constexpr std::size_t kAll = 0;
// All state is per thread: allocations on other threads neither fail nor count here.
thread_local bool t_failing = false;
thread_local std::size_t t_failingSize = kAll;
thread_local bool t_once = false;
thread_local long t_allocations = 0;
thread_local long t_allocationsByQt = 0;
thread_local bool t_inBacktrace = false;

} // namespace

namespace failing_allocator::detail {

// Whether the code that called operator new lies in one of Qt's libraries: the first
// frame outside this allocator (its functions are named, the program exports them).
bool CalledByQt()
{
    if (t_inBacktrace)
        return false; // backtrace() itself may allocate once
    // The flag is held around backtrace so an allocation it makes re-enters here, returns false at
    // once, and cannot recurse.
    t_inBacktrace = true;
    std::array<void*, 8> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    t_inBacktrace = false;
    // Frame 0 is this function; frames of the allocator itself and of operator new or new[]
    // (mangled names starting _Znw or _Zna) are skipped, and the first other frame decides.
    for (int i = 1; i < count; ++i) {
        Dl_info info{};
        // An address dladdr cannot place counts as not Qt.
        if (dladdr(frames[static_cast<std::size_t>(i)], &info) == 0)
            return false;
        const char* name = info.dli_sname != nullptr ? info.dli_sname : "";
        if (std::strstr(name, "failing_allocator") != nullptr || std::strncmp(name, "_Znw", 4) == 0 ||
            std::strncmp(name, "_Zna", 4) == 0)
            continue;
        // Qt is recognised by the containing library's path holding libQt6.
        return info.dli_fname != nullptr && std::strstr(info.dli_fname, "libQt6") != nullptr;
    }
    return false;
}

} // namespace failing_allocator::detail

namespace {

bool ShouldFail(std::size_t size)
{
    // In once mode the first matching request turns failing off, so later requests of that size
    // succeed.
    if (!t_failing || (t_failingSize != kAll && t_failingSize != size))
        return false;
    if (t_once)
        t_failing = false;
    return true;
}

void* Allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t))
{
    // Every request is counted, including those then made to fail.
    ++t_allocations;
    if (failing_allocator::detail::CalledByQt())
        ++t_allocationsByQt;
    if (ShouldFail(size))
        return nullptr;
    // A zero-size request is raised to one byte so a success returns a real block.
    if (size == 0)
        size = 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    // aligned_alloc needs a size that is a multiple of the alignment: 100 bytes at alignment 64
    // rounds up to 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = alignof(std::max_align_t))
{
    void* memory = Allocate(size, alignment);
    // Throwing forms turn a refused request into std::bad_alloc; the nothrow forms below return
    // the null pointer instead.
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

} // namespace

namespace failing_allocator {
// Fails every allocation of this thread until Stop.
void FailAll()
{
    t_failingSize = kAll;
    t_once = false;
    t_failing = true;
}
// Fails only the next allocation of exactly `size` bytes on this thread.
void FailNextOfSize(std::size_t size)
{
    t_failingSize = size;
    t_once = true;
    t_failing = true;
}
void Stop() { t_failing = false; }
long Allocations() { return t_allocations; }
long AllocationsByQt() { return t_allocationsByQt; }
} // namespace failing_allocator

// Every form of new goes through Allocate, so each one counts and can be made to fail.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(a));
}
// Memory from malloc and from aligned_alloc is released by free alike, so every delete form ends
// here.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
