// SPDX-License-Identifier: MIT
#include "display_choice.h"

#include <QDir>
#include <QLibraryInfo>
#include <QtGlobal>

#include <cstdlib>
#include <unistd.h>

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Qt's Wayland plugin comes in a package of its own (Debian's qt6-wayland); without it
// Qt would abort on a Wayland display.
bool WaylandPluginInstalled()
{
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& folder : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
            return true;
    return false;
}

std::string g_failureLine; // for the handler, which takes no context
QtMessageHandler g_previous = nullptr;

void HandleStartupMessage(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return; // held back: the one line below says what matters
    // Qt would abort right after this; the line was made beforehand, nothing is allocated.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, g_failureLine.data(), g_failureLine.size());
    _exit(1);
}

} // namespace

DisplayChoice ChooseDisplay()
{
    const std::string platform = Variable("QT_QPA_PLATFORM");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    const std::string x11 = Variable("DISPLAY");
    if (!platform.empty())
        return {"", "the display Qt was told to use (QT_QPA_PLATFORM=" + platform + ")", ""};
    if (wayland.empty() && x11.empty())
        return {"", "", "Puzzle Solver needs a graphical display, and none was found (DISPLAY is not set)."};
    if (wayland.empty())
        return {"xcb", "the X display " + x11, ""};
    if (WaylandPluginInstalled()) {
        if (x11.empty())
            return {"wayland", "the Wayland display " + wayland, ""};
        return {"wayland;xcb", "the Wayland display " + wayland + " or the X display " + x11, ""};
    }
    if (!x11.empty())
        return {"xcb", "the X display " + x11, ""};
    return {"", "",
            "Puzzle Solver needs Qt's Wayland support to open its window on the Wayland display " + wayland +
                ": install Debian's package qt6-wayland (sudo apt-get install qt6-wayland)."};
}

QuietStartup::QuietStartup(const std::string& where)
{
    g_failureLine = "Puzzle Solver could not open its window on " + where + ".\n";
    g_previous = qInstallMessageHandler(HandleStartupMessage);
}

QuietStartup::~QuietStartup() { qInstallMessageHandler(g_previous); }
