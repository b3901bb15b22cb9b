// SPDX-License-Identifier: MIT
// Window timers on a kernel periodic timer, read on the user-interface thread.
#include "periodic_timer.h"

#include "exceptions.h"
#include "frame_period.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

PeriodicTimer::PeriodicTimer(int periodMs, std::function<void(int)> onTicks)
    : m_fd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0)
        throw CException("A timer could not be started (" + std::string(std::strerror(errno)) + ").");
    periodMs = std::max(periodMs, 1);
    const int ticksPerWake = std::max(1, kFrameMs / periodMs);
    const long ns = static_cast<long>(periodMs) * ticksPerWake * 1000000L;
    itimerspec period{};
    period.it_interval.tv_sec = ns / 1000000000L;
    period.it_interval.tv_nsec = ns % 1000000000L;
    period.it_value = period.it_interval;
    timerfd_settime(m_fd, 0, &period, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this, ticksPerWake, onTicks] {
        // A fast timer's wake-up that came a frame late catches up, so its ticks a second
        // hold; more than that is lost, as the ticks of window timers are, rather than
        // delivered in one long burst. A timer of a frame or longer ticks once a wake,
        // however late: each of its ticks is to be seen (a replay's boards).
        std::uint64_t expiries = 0;
        if (read(m_fd, &expiries, sizeof expiries) != static_cast<ssize_t>(sizeof expiries) || expiries == 0)
            return;
        const int wakes = ticksPerWake > 1 ? static_cast<int>(std::min<std::uint64_t>(expiries, 2)) : 1;
        onTicks(ticksPerWake * wakes); // may end this timer
    });
}

void PeriodicTimer::Disarm() noexcept
{
    const itimerspec never{};
    timerfd_settime(m_fd, 0, &never, nullptr);
}

// A timer may be stopped from its own tick: its notifier is disabled at once and
// deleted once that signal has returned.
PeriodicTimer::~PeriodicTimer()
{
    m_notifier->setEnabled(false);
    m_notifier.release()->deleteLater();
    close(m_fd);
}
