// SPDX-License-Identifier: MIT
// Entry for tests that need the toolkit: headless on Qt's offscreen platform.
#include "runtime_folder.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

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
