// SPDX-License-Identifier: MIT
// Keys shown to a screen reader before the window has them, each with its own answer,
// delivered in the order they were pressed.
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <memory>

// A screen reader listening for keys hears each one before the program does, and keeps
// the ones that are its own commands (Insert with another key). Qt's bridge asks too, but
// matches the answers to its keys by their order alone and waits a tenth of a second: one
// late answer, and a key the reader never kept is lost or the next one is taken for it.
// The relay asks for each key itself, before the bridge can, and pairs each answer with
// its key. A key the reader does not answer in time is the program's; keys go on in the
// order they came, whichever answer comes first, to the window that has the keyboard
// then.
class KeyEventRelay {
public:
    // How long a key waits for the screen reader's answer.
    static constexpr int kAnswerTimeoutMs = 1000;

    // Takes a key press or release from the window system while the accessibility bus is
    // connected; false leaves the event to be delivered as usual.
    bool Hold(QObject* receiver, QEvent* event);

private:
    enum class Verdict { Waiting, Deliver, Kept };
    struct HeldKey {
        std::uint64_t serial;
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> copy;
        Verdict verdict;
    };

    void Answer(std::uint64_t serial, Verdict verdict);
    void PassOnAnswered();

    std::deque<HeldKey> m_held;
    std::uint64_t m_nextSerial = 0;
    // The owner of the answers being waited for: none arrives once the relay is gone.
    QObject m_answers;
};
