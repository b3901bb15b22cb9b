// SPDX-License-Identifier: MIT
#include "display_choice.h"

#include <QDir>
#include <QLibraryInfo>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// An unset variable and one set to an empty value both come back as "", so ChooseDisplay treats
// them alike.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Qt's Wayland plugin comes in a package of its own (Debian's qt6-wayland); without it
// Qt would abort on a Wayland display.
bool WaylandPluginInstalled()
{
    // Looks in Qt's own plugin folder and in each folder of QT_PLUGIN_PATH (split on colons, empty
    // parts skipped), each with "/platforms" added; QT_QPA_PLATFORM_PLUGIN_PATH is taken as it
    // stands. One file matching libqwayland-*.so in any of them is enough.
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

std::string g_where;        // for the fatal handler, which takes no context
QtMessageHandler g_previous = nullptr;

void HandleStartupMessage(QtMsgType type, const QMessageLogContext&, const QString&)
{
    // While this handler is installed, every non-fatal message is dropped and never passed on to
    // g_previous.
    if (type != QtFatalMsg)
        return; // held back: the one line below says what matters
    const std::string line = "Puzzle Solver could not open its window on " + g_where + ".\n";
    // Qt would abort next; only async-signal-safe calls from here.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    // _exit ends the process with status 1 at once, before Qt can go on to abort.
    _exit(1);
}

} // namespace

// Checks in a fixed order. A set QT_QPA_PLATFORM wins and is named only in the words. With
// WAYLAND_DISPLAY=wayland-0, DISPLAY=:0 and the plugin installed, the result is "wayland;xcb",
// naming both displays.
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
    // Without the plugin, a Wayland display is used only through X, when DISPLAY is also set;
    // otherwise the user is told which package to install.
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

// Remembers the handler that was installed before, so the destructor can put it back.
QuietStartup::QuietStartup(const std::string& where)
{
    g_where = where;
    g_previous = qInstallMessageHandler(HandleStartupMessage);
}

QuietStartup::~QuietStartup() { qInstallMessageHandler(g_previous); }
