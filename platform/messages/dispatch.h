// SPDX-License-Identifier: MIT
// The one place where handlers run: a failure that leaves a handler (a file error,
// memory running out) ends only that handler and is told to the user in plain words.
#pragma once

#include <string>
#include <type_traits>

class QWidget;

// A handler to run, by reference: no copy and no allocation, a thousand times a second.
class HandlerRef {
public:
    // The handler must outlive the call it is passed to (a lambda written in place does).
    template <class Handler>
    HandlerRef(Handler&& handler) // NOLINT: converts implicitly, as a function argument
        : m_handler(&handler), m_run([](void* h) { (*static_cast<std::remove_reference_t<Handler>*>(h))(); })
    {
    }
    void operator()() const { m_run(m_handler); }

private:
    void* m_handler;
    void (*m_run)(void*);
};

// Runs one handler; nothing escapes. True when the handler ran to its end. Failure
// boxes are shown over `dialogParent`.
bool RunHandler(QWidget* dialogParent, HandlerRef handler);

// What the dispatch has told: read through test_support.h.
struct DispatchRecord {
    std::string lastFailure;
    int failureCount = 0; // counted without allocating, even when memory is out
};
DispatchRecord& TheDispatchRecord();
