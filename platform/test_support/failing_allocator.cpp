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

constexpr std::size_t kAll = 0;
thread_local bool t_failing = false;
thread_local std::size_t t_failingSize = kAll;
thread_local bool t_once = false;
thread_local const char* t_failingCaller = nullptr; // part of the caller's symbol, or any caller
thread_local long t_allocations = 0;
thread_local long t_allocationsByQt = 0;
thread_local bool t_inBacktrace = false;

} // namespace

namespace failing_allocator::detail {

// The first frame outside this allocator: the code that called operator new (its
// functions are named, the program exports them). False when it cannot be told.
bool FindCaller(Dl_info& caller)
{
    if (t_inBacktrace)
        return false; // backtrace() itself may allocate once
    t_inBacktrace = true;
    std::array<void*, 8> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    t_inBacktrace = false;
    for (int i = 1; i < count; ++i) {
        if (dladdr(frames[static_cast<std::size_t>(i)], &caller) == 0)
            return false;
        const char* name = caller.dli_sname != nullptr ? caller.dli_sname : "";
        if (std::strstr(name, "failing_allocator") != nullptr || std::strncmp(name, "_Znw", 4) == 0 ||
            std::strncmp(name, "_Zna", 4) == 0)
            continue;
        return true;
    }
    return false;
}

bool CalledByQt()
{
    Dl_info caller{};
    return FindCaller(caller) && caller.dli_fname != nullptr && std::strstr(caller.dli_fname, "libQt6") != nullptr;
}

// Whether a function whose symbol contains `symbolPart` is on the way to this allocation,
// whatever the compiler inlined: make_unique, say, may or may not stand between.
bool CalledFrom(const char* symbolPart)
{
    if (t_inBacktrace)
        return false;
    t_inBacktrace = true;
    std::array<void*, 16> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    t_inBacktrace = false;
    for (int i = 1; i < count; ++i) {
        Dl_info frame{};
        if (dladdr(frames[static_cast<std::size_t>(i)], &frame) != 0 && frame.dli_sname != nullptr &&
            std::strstr(frame.dli_sname, symbolPart) != nullptr)
            return true;
    }
    return false;
}

} // namespace failing_allocator::detail

namespace {

bool ShouldFail(std::size_t size)
{
    if (!t_failing || (t_failingSize != kAll && t_failingSize != size))
        return false;
    if (t_failingCaller != nullptr && !failing_allocator::detail::CalledFrom(t_failingCaller))
        return false;
    if (t_once)
        t_failing = false;
    return true;
}

void* Allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t))
{
    ++t_allocations;
    if (failing_allocator::detail::CalledByQt())
        ++t_allocationsByQt;
    if (ShouldFail(size))
        return nullptr;
    if (size == 0)
        size = 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = alignof(std::max_align_t))
{
    void* memory = Allocate(size, alignment);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

} // namespace

namespace failing_allocator {
void FailAll()
{
    t_failingSize = kAll;
    t_failingCaller = nullptr;
    t_once = false;
    t_failing = true;
}
void FailNextOfSizeFrom(std::size_t size, const char* callerSymbolPart)
{
    t_failingSize = size;
    t_failingCaller = callerSymbolPart;
    t_once = true;
    t_failing = true;
}
void Stop() { t_failing = false; }
long Allocations() { return t_allocations; }
long AllocationsByQt() { return t_allocationsByQt; }
} // namespace failing_allocator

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
