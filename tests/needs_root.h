// SPDX-License-Identifier: MIT
// Cases that set up what only root can (other users' files, mounts): for a developer who
// is not root they are skipped with one line saying why; under CI (CI=true) they fail
// instead, so that CI runs every case.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string_view>

inline bool RunningInCI()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

// In a test body or SetUp: ends the case unless it runs as root.
#define REQUIRE_ROOT(why)                                                                                   \
    do {                                                                                                    \
        if (::geteuid() != 0) {                                                                             \
            if (RunningInCI())                                                                              \
                FAIL() << "needs root: " << why << " (CI runs every case, so it fails here)";              \
            GTEST_SKIP() << "needs root: " << why << "; run `make test` as root to include it";            \
        }                                                                                                   \
    } while (false)
