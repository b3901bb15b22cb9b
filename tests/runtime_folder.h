// SPDX-License-Identifier: MIT
// Where a test program's toolkit keeps its runtime files.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

// Without a session (a console login, su, CI), Qt would make and leave a runtime folder
// of its own in the shared temporary folder, and say so on every run, test listing
// included. A test program's runtime folder is one beside the program instead.
inline void KeepRuntimeFolderInBuild()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    std::error_code error;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "runtime";
    if (error)
        return;
    std::filesystem::create_directory(folder, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (!error)
        qputenv("XDG_RUNTIME_DIR", folder.c_str());
}
