// SPDX-License-Identifier: MIT
// A screen reader's ear, for test programs linked with --wrap for QAccessible::isActive
// and QAccessible::updateAccessibility (see tests/CMakeLists.txt): while a watcher is
// set, the program's own calls find accessibility active, and the events it tells go to
// the watcher. Qt hands events on only with a screen reader on the bus, which the
// offscreen platform never has.
#pragma once

class QAccessibleEvent;

#include <optional>
#include <string>

// Null: stop watching.
void WatchAccessibility(void (*watcher)(QAccessibleEvent*));

// What a screen reader speaks by itself for `event`: the text of Qt's own announcement
// where Qt has one (6.8), else of a notification shown; nothing for other events.
std::optional<std::string> AnnouncedText(QAccessibleEvent* event);
