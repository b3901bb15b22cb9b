// SPDX-License-Identifier: MIT
// The seams that only tests and benchmarks use.
#include "test_support.h"

#include "client_area.h"
#include "dispatch.h"
#include "frame_widget.h"
#include "periodic_timer.h"
#include "window.h"

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QMessageBox>

QMainWindow* FrameWindowOf(CWnd* window) { return window->Widget(); }
QWidget* ClientWidgetOf(CWnd* window) { return window->Widget() ? window->Widget()->Client() : nullptr; }
QImage ClientImageOf(CWnd* window) { return window->Widget() ? window->Widget()->Client()->Image().copy() : QImage(); }

namespace {

bool RunUntil(const bool& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 60000) { // one round of events a turn
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done;
}

} // namespace

bool RunUntilATimerOfThisPeriodTicks(int periodMs)
{
    bool ticked = false;
    PeriodicTimer marker(periodMs, [&ticked](int) { ticked = true; });
    // processEvents returns after the round in which the marker's tick came.
    return RunUntil(ticked);
}

bool RunUntilPostedEventsAreDelivered()
{
    bool delivered = false;
    QMetaObject::invokeMethod(qApp, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    return RunUntil(delivered);
}

// (Offscreen, Qt's own grab of a window at a scale other than 1 cuts its pixels to the
// window's size in logical pixels; the backing store's image holds them all.)
QImage ClientOnScreenOf(CWnd* window)
{
    FrameWidget* frame = window->Widget();
    const auto* whole = dynamic_cast<const QImage*>(frame->backingStore()->paintDevice());
    if (whole == nullptr)
        return {};
    const double scale = frame->devicePixelRatioF();
    const QWidget* client = frame->Client();
    // Where the client starts at half a device pixel (below a menu bar of odd height at
    // 1.5), Qt draws it from the nearest whole one, and its last half row is off the window.
    const QPointF at = QPointF(client->mapTo(frame, QPoint(0, 0))) * scale;
    return whole->copy(QRect(at.toPoint(), client->size() * scale) & whole->rect());
}

void SetTextHook(CWnd* window, std::function<void(int, int, std::string_view)> hook)
{
    PlatformTestAccess::SetTextHook(window, std::move(hook));
}

void PlatformTestAccess::SetTextHook(CWnd* window, std::function<void(int, int, std::string_view)> hook)
{
    window->Widget()->Client()->m_textHook = std::move(hook);
}

void DeliverCommand(CWnd* window, UINT id)
{
    MessageArgs command;
    command.id = id;
    window->Widget()->Deliver(MessageKind::Command, command);
}

void DeliverTimerTick(CWnd* window, UINT id)
{
    MessageArgs tick;
    tick.id = id;
    window->Widget()->Deliver(MessageKind::Timer, tick);
}

void PaintEverySquare(CWnd* window) { PlatformTestAccess::PaintEverySquare(window); }
void PlatformTestAccess::PaintEverySquare(CWnd* window) { window->Widget()->Client()->m_remembersSquares = false; }

const std::string& LastReportedFailure() { return TheDispatchRecord().lastFailure; }
void ClearReportedFailure() { TheDispatchRecord().lastFailure.clear(); }
int ReportedFailureCount() { return TheDispatchRecord().failureCount; }
int VisibleFailureBoxes()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += (qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible()) ? 1 : 0;
    return count;
}

COLORREF SelectedBrushColourOf(const CDC& dc) { return PlatformTestAccess::SelectedBrushColour(dc); }
COLORREF PlatformTestAccess::SelectedBrushColour(const CDC& dc) { return dc.m_selected->Colour(); }
