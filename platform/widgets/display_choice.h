// SPDX-License-Identifier: MIT
// Which of Qt's window systems the program opens its window on, and a plain one-line
// message instead of Qt's abort when it cannot.
#pragma once

#include <string>

struct DisplayChoice {
    // Qt's platform list ("wayland;xcb", "xcb", ...); empty: leave it to Qt (set by the user).
    std::string platforms;
    // Where the window was to go, in the user's words ("the X display :0").
    std::string where;
    // Why there is no window to be had; empty when there may be one.
    std::string problem;
};

// From DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM: natively on Wayland where Qt's
// Wayland plugin is installed, else on X11 (XWayland included) where it is there.
DisplayChoice ChooseDisplay();

// While it lives, Qt's start-up chatter is held back, and a fatal failure to open the
// display ends the program with status 1 and one line that names `where`.
class QuietStartup {
public:
    explicit QuietStartup(const std::string& where);
    ~QuietStartup();
    QuietStartup(const QuietStartup&) = delete;
    QuietStartup& operator=(const QuietStartup&) = delete;
};
