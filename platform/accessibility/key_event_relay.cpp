// SPDX-License-Identifier: MIT
#include "key_event_relay.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <array>

namespace {

// The connection Qt's accessibility bridge opens to the accessibility bus, by its name.
const QString kBusConnection = QStringLiteral("a11y");

// A key as the accessibility registry's device event controller takes it, as Qt's bridge
// tells it (screen readers know Qt programs by it): the keys a screen reader binds go by
// their X key names (the keypad's own where it has one), the others by the text they
// type; the time is the clock's.
struct KeyName {
    int key;
    const char* name;
    const char* keypadName;
};
constexpr std::array<KeyName, 21> kKeyNames = {{
    {Qt::Key_Tab, "Tab", "Tab"},
    {Qt::Key_Backtab, "Backtab", "Backtab"},
    {Qt::Key_Control, "Control_L", "Control_L"},
    {Qt::Key_Left, "Left", "KP_Left"},
    {Qt::Key_Right, "Right", "KP_Right"},
    {Qt::Key_Up, "Up", "KP_Up"},
    {Qt::Key_Down, "Down", "KP_Down"},
    {Qt::Key_Enter, "Return", "Return"},
    {Qt::Key_Return, "Return", "Return"},
    {Qt::Key_Backspace, "BackSpace", "BackSpace"},
    {Qt::Key_Delete, "Delete", "Delete"},
    {Qt::Key_PageUp, "Page_Up", "KP_Page_Up"},
    {Qt::Key_PageDown, "Page_Down", "KP_Page_Down"},
    {Qt::Key_Home, "Home", "KP_Home"},
    {Qt::Key_End, "End", "KP_End"},
    {Qt::Key_Clear, nullptr, "KP_Begin"},
    {Qt::Key_Escape, "Escape", "Escape"},
    {Qt::Key_Space, "space", "space"},
    {Qt::Key_CapsLock, "Caps_Lock", "Caps_Lock"},
    {Qt::Key_NumLock, "Num_Lock", "Num_Lock"},
    {Qt::Key_Insert, "Insert", "Insert"},
}};

QString NameOf(const QKeyEvent& key)
{
    const bool keypad = key.modifiers() & Qt::KeypadModifier;
    for (const KeyName& known : kKeyNames)
        if (const char* name = keypad ? known.keypadName : known.name; known.key == key.key() && name != nullptr)
            return QString::fromLatin1(name);
    return key.text();
}

// The registry's modifier bits: shift, shift lock, control, alt, meta.
int ModifiersOf(const QKeyEvent& key)
{
    constexpr quint32 kX11LockMask = 1u << 1;
    const Qt::KeyboardModifiers held = key.modifiers();
    int bits = 0;
    if (held & Qt::ShiftModifier && key.key() != Qt::Key_Shift)
        bits |= 1 << 0;
    if (key.nativeModifiers() & kX11LockMask)
        bits |= 1 << 1;
    if (held & Qt::ControlModifier && key.key() != Qt::Key_Control)
        bits |= 1 << 2;
    if (held & Qt::AltModifier && key.key() != Qt::Key_Alt)
        bits |= 1 << 3;
    if (held & Qt::MetaModifier && key.key() != Qt::Key_Meta)
        bits |= 1 << 4;
    return bits;
}

QDBusMessage AskTheListeners(const QKeyEvent& key)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
    const QString name = NameOf(key);
    QDBusArgument event;
    event.beginStructure();
    event << static_cast<uint>(key.type() == QEvent::KeyPress ? 0 : 1) << static_cast<int>(key.nativeVirtualKey())
          << static_cast<int>(key.nativeScanCode()) << ModifiersOf(key)
          << static_cast<int>(QDateTime::currentMSecsSinceEpoch()) << name << !name.isEmpty();
    event.endStructure();
    ask.setArguments({QVariant::fromValue(event)});
    return ask;
}

// A key goes where the keyboard is when it is delivered, as if pressed then: the menu
// that an earlier key closed while it waited has no keyboard any more.
QObject* WhereKeysGoNow(QObject* receiver)
{
    QWindow* focus = QGuiApplication::focusWindow();
    return qobject_cast<QWindow*>(receiver) != nullptr && focus != nullptr ? focus : receiver;
}

} // namespace

bool KeyEventRelay::Hold(QObject* receiver, QEvent* event)
{
    if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    QDBusConnection bus(kBusConnection);
    if (!QAccessible::isActive() || !bus.isConnected())
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // The copy keeps the key's time; delivered from the queue, it is no longer
    // spontaneous, so neither this relay nor the bridge takes it again.
    std::unique_ptr<QKeyEvent> copy(key.clone());
    const std::uint64_t serial = m_nextSerial++;
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(AskTheListeners(key), kAnswerTimeoutMs), &m_answers);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, &m_answers,
                     [this, serial](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<bool> reply = *call;
                         call->deleteLater();
                         Answer(serial, !reply.isError() && reply.value() ? Verdict::Kept : Verdict::Deliver);
                     });
    // Queued last: a key whose question could not be asked (memory ran out) is lost and
    // told, and never holds up the keys after it.
    m_held.push_back({serial, receiver, std::move(copy), Verdict::Waiting});
    return true;
}

void KeyEventRelay::Answer(std::uint64_t serial, Verdict verdict)
{
    for (HeldKey& held : m_held)
        if (held.serial == serial)
            held.verdict = verdict;
    PassOnAnswered();
}

void KeyEventRelay::PassOnAnswered()
{
    while (!m_held.empty() && m_held.front().verdict != Verdict::Waiting) {
        HeldKey held = std::move(m_held.front());
        m_held.pop_front();
        if (held.verdict == Verdict::Deliver && held.receiver)
            QCoreApplication::postEvent(WhereKeysGoNow(held.receiver.data()), held.copy.release());
    }
}
