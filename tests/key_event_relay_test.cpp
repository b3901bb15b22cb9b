// SPDX-License-Identifier: MIT
// Keys shown to a screen reader first: a stand-in for the accessibility registry, on a
// private peer connection, answers each key late or at once, keeps some, and never
// answers one; the keys that reach the window are every key it did not keep, in the
// order pressed, with their own times.
#include "key_event_relay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <QGuiApplication>
#include <QtTest/qtestspontaneevent.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// A screen reader is listening: the relay asks Qt, through this wrapped call.
extern "C" bool __wrap__ZN11QAccessible8isActiveEv() { return true; }

namespace {

// The registry's device event controller: each key's name is looked up in a script of
// how long to wait before answering and whether the reader keeps the key.
struct Answer {
    int delayMs = 0;
    bool kept = false;
    bool never = false;
};

class FakeRegistry : public QDBusVirtualObject {
public:
    std::map<std::string, Answer> script;
    std::vector<std::string> asked;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("NotifyListenersSync"))
            return false;
        uint type = 0;
        int id = 0, code = 0, modifiers = 0, time = 0;
        QString name;
        bool isText = false;
        const QDBusArgument event = message.arguments().at(0).value<QDBusArgument>();
        event.beginStructure();
        event >> type >> id >> code >> modifiers >> time >> name >> isText;
        event.endStructure();
        const std::string key = (type == 0 ? "press " : "release ") + name.toStdString();
        asked.push_back(key);
        const Answer answer = script[name.toStdString()];
        if (answer.never)
            return true;
        QTimer::singleShot(answer.delayMs, [connection, reply = message.createReply(answer.kept)]() mutable {
            connection.send(reply);
        });
        return true;
    }
};

// A window: what keys reach it, and with which times.
class KeyRecorder : public QWindow {
public:
    std::vector<std::string> keys;
    std::vector<quint64> times;

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QWindow::event(event);
        const auto* key = static_cast<QKeyEvent*>(event);
        keys.push_back((event->type() == QEvent::KeyPress ? "press " : "release ") + NameOf(key->key()));
        times.push_back(key->timestamp());
        EXPECT_FALSE(event->spontaneous()) << "a key held for the reader comes back as the program's own";
        return true;
    }

    static std::string NameOf(int key)
    {
        static const std::map<int, std::string> names = {
            {Qt::Key_Right, "Right"}, {Qt::Key_Left, "Left"}, {Qt::Key_Insert, "Insert"}, {Qt::Key_Home, "Home"}};
        return names.at(key);
    }
};

class KeyEventRelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_server = std::make_unique<QDBusServer>(QStringLiteral("unix:tmpdir=/tmp"));
        ASSERT_TRUE(m_server->isConnected()) << m_server->lastError().message().toStdString();
        QObject::connect(m_server.get(), &QDBusServer::newConnection, [this](const QDBusConnection& connection) {
            m_registrySide = std::make_unique<QDBusConnection>(connection);
            m_registrySide->registerVirtualObject(QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
                                                  &m_registry);
        });
        const QDBusConnection bus = QDBusConnection::connectToPeer(m_server->address(), QStringLiteral("a11y"));
        ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
        ASSERT_TRUE(WaitFor([this] { return m_registrySide != nullptr; }));
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromPeer(QStringLiteral("a11y"));
        m_registrySide.reset();
    }

    // Keys as the window system sends them, stamped 1000 ms, 1001 ms, ...
    void Press(std::initializer_list<int> keys) { PressIn(m_window, keys); }
    void PressIn(QWindow& window, std::initializer_list<int> keys)
    {
        for (int key : keys)
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier);
                event.setTimestamp(m_time++);
                QSpontaneKeyEvent::setSpontaneous(&event);
                EXPECT_TRUE(m_relay.Hold(&window, &event));
            }
    }

    template <typename Condition> static bool WaitFor(Condition condition, int ms = 10000)
    {
        const QDeadlineTimer deadline(ms);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

    FakeRegistry m_registry;
    KeyRecorder m_window;
    KeyEventRelay m_relay;
    quint64 m_time = 1000;

private:
    std::unique_ptr<QDBusServer> m_server;
    std::unique_ptr<QDBusConnection> m_registrySide;
};

// Answers in any order, some long after Qt's bridge would have stopped waiting: every key
// the reader did not keep reaches the window in the order pressed, with its own time.
TEST_F(KeyEventRelayTest, KeysTheReaderDoesNotKeepArriveInTheirOrderWhateverTheAnswersOrder)
{
    m_registry.script = {{"Right", {400, false}}, {"Left", {0, false}}, {"Insert", {150, true}}, {"Home", {250, false}}};
    Press({Qt::Key_Right, Qt::Key_Left, Qt::Key_Insert, Qt::Key_Home, Qt::Key_Right});

    const std::vector<std::string> expected = {"press Right", "release Right", "press Left",   "release Left",
                                               "press Home",  "release Home",  "press Right", "release Right"};
    ASSERT_TRUE(WaitFor([&] { return m_window.keys.size() >= expected.size(); })) << m_window.keys.size() << " keys";
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window.keys, expected);
    EXPECT_EQ(m_window.times, (std::vector<quint64>{1000, 1001, 1002, 1003, 1006, 1007, 1008, 1009}));
    EXPECT_EQ(m_registry.asked, (std::vector<std::string>{"press Right", "release Right", "press Left", "release Left",
                                                         "press Insert", "release Insert", "press Home", "release Home",
                                                         "press Right", "release Right"}));
}

// A reader that never answers holds a key only as long as the relay waits: then the key
// is the program's, and the keys pressed after it follow it.
TEST_F(KeyEventRelayTest, AKeyNeverAnsweredIsDeliveredAfterTheWaitAndTheNextOnesFollow)
{
    m_registry.script = {{"Left", {0, false, true}}, {"Home", {0, false}}};
    Press({Qt::Key_Left, Qt::Key_Home});
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_window.keys.empty()) << "a key went ahead of one still waiting";
    ASSERT_TRUE(WaitFor([&] { return m_window.keys.size() >= 4; }));
    EXPECT_EQ(m_window.keys, (std::vector<std::string>{"press Left", "release Left", "press Home", "release Home"}));
}

// Escape closes a menu while the key pressed after it waits for the reader: that key
// goes to the window that has the keyboard once it is delivered, not to the menu.
TEST_F(KeyEventRelayTest, AKeyGoesToTheWindowThatHasTheKeyboardWhenItIsDelivered)
{
    KeyRecorder menu;
    menu.show();
    m_window.show();
    m_window.requestActivate();
    ASSERT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() == &m_window; }));
    m_registry.script = {{"Right", {200, false}}};
    PressIn(menu, {Qt::Key_Right});
    menu.hide();
    ASSERT_TRUE(WaitFor([&] { return m_window.keys.size() >= 2; }));
    EXPECT_EQ(m_window.keys, (std::vector<std::string>{"press Right", "release Right"}));
    EXPECT_TRUE(menu.keys.empty());
}

// Without the accessibility bus, or for a key the program sends itself, the relay takes
// nothing: the key is delivered as usual, at once.
TEST_F(KeyEventRelayTest, TakesNothingWithoutTheBusOrFromTheProgramItself)
{
    QKeyEvent own(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    EXPECT_FALSE(m_relay.Hold(&m_window, &own));

    QDBusConnection::disconnectFromPeer(QStringLiteral("a11y"));
    QKeyEvent fromTheSystem(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&fromTheSystem);
    EXPECT_FALSE(m_relay.Hold(&m_window, &fromTheSystem));
    EXPECT_TRUE(m_registry.asked.empty());
}

} // namespace
