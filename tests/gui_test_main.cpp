// SPDX-License-Identifier: MIT
// Entry for tests that need the toolkit: headless on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <system_error>

namespace {

// Without a session (a console login, su, CI), Qt would make and leave a runtime folder
// of its own in the shared temporary folder, and say so on every run, test listing
// included. The tests' runtime folder is one beside the test program instead.
void KeepRuntimeFolderInBuild()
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

// The offscreen platform has no window manager to pass a window's size limits to, and
// says so for every window whose size is fixed; the tests measure the size themselves.
QtMessageHandler g_qtHandler = nullptr;
void DropSizeHintsNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    g_qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepRuntimeFolderInBuild();
    g_qtHandler = qInstallMessageHandler(DropSizeHintsNotice);
    QApplication toolkit(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
