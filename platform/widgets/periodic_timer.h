// SPDX-License-Identifier: MIT
// A window timer: ticks delivered one at a time on the user-interface thread.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// A window timer: a kernel timer on an absolute period, so ticks that come late do not
// push every later tick back, and its expiries read on the user-interface thread.
//
// Waking the process costs more than a search step (here some 90 us of processor time
// for each wake-up, whatever the program does then), and the screen shows a new picture
// only once a frame: so a timer faster than a frame wakes once a frame and hands over all
// the ticks that came due meanwhile, 16 of a 1 ms timer, to be delivered one at a time.
class PeriodicTimer {
public:
    // `onTicks(n)`: n ticks are due. The receiver delivers them one by one and stops early
    // when one of them stops the timer, which may then be gone.
    PeriodicTimer(int periodMs, std::function<void(int)> onTicks);
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;
    // Ticks no more until replaced.
    void Disarm() noexcept;

private:
    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
