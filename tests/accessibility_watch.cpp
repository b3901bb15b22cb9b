// SPDX-License-Identifier: MIT
// The wrapped QAccessible calls: the names are those the linker sees.
#include "accessibility_watch.h"

#include <QAccessible>

namespace {
// The watcher set by WatchAccessibility: while it is non-null, isActive reports true and every
// event goes to it rather than to Qt.
void (*g_watcher)(QAccessibleEvent*) = nullptr;
}

void WatchAccessibility(void (*watcher)(QAccessibleEvent*)) { g_watcher = watcher; }

std::optional<std::string> AnnouncedText(QAccessibleEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Announcement events exist only from Qt 6.8, so an older Qt reaches only the notification
    // case below.
    if (event->type() == QAccessible::Announcement)
        return static_cast<QAccessibleAnnouncementEvent*>(event)->message().toStdString();
#endif
    QAccessibleInterface* iface = event->accessibleInterface();
    // Only a notification being shown is spoken by its name; any other object shown gives nothing.
    if (event->type() == QAccessible::ObjectShow && iface != nullptr && iface->role() == QAccessible::Notification)
        return iface->text(QAccessible::Name).toStdString();
    return std::nullopt;
}

extern "C" {
// The linker's --wrap binds these mangled names to Qt's own functions, so they are declared extern
// "C".
bool __real__ZN11QAccessible8isActiveEv();
void __real__ZN11QAccessible19updateAccessibilityEP16QAccessibleEvent(QAccessibleEvent* event);

// QAccessible::isActive()
bool __wrap__ZN11QAccessible8isActiveEv() { return g_watcher != nullptr || __real__ZN11QAccessible8isActiveEv(); }

// QAccessible::updateAccessibility(QAccessibleEvent*)
void __wrap__ZN11QAccessible19updateAccessibilityEP16QAccessibleEvent(QAccessibleEvent* event)
{
    // With a watcher set, the event goes to it in place of Qt, so Qt never receives it.
    if (g_watcher != nullptr)
        g_watcher(event);
    else
        __real__ZN11QAccessible19updateAccessibilityEP16QAccessibleEvent(event);
}
}
