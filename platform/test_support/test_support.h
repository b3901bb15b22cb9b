// SPDX-License-Identifier: MIT
// The seams that only tests and benchmarks use: a window's Qt widgets, its client
// image, the texts written on it, the failures reported, the time each handler takes,
// and the brush a surface holds.
#pragma once

#include "gdi.h"
#include "message_map.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CWnd;
class QMainWindow;
class QWidget;

QMainWindow* FrameWindowOf(CWnd* window);
QWidget* ClientWidgetOf(CWnd* window);
QImage ClientImageOf(CWnd* window);
// Called with every text written on the window's client area, where it was written.
void SetTextHook(CWnd* window, std::function<void(int, int, std::string_view)> hook);

// The last failure told to the user, in the words they were shown.
const std::string& LastReportedFailure();
void ClearReportedFailure();
// How many failures were reported since start-up, counted without allocating.
int ReportedFailureCount();
// How many failure boxes are on the screen.
int VisibleFailureBoxes();

// Delivers one tick of timer `id` to the window as its timer does.
void DeliverTimerTick(CWnd* window, UINT id);
// A menu command as the frame receives it, without the menu's own part (Qt's bookkeeping
// for a triggered item).
void DeliverCommand(CWnd* window, UINT id);

// How a test proves that something did not come, by a later event rather than a wait:
// runs the event loop until a kernel timer of `periodMs`, started now as the window's
// timers are, has ticked once. Every window timer of that period or a shorter one that
// still runs came due before it, and was delivered in the same round of events or an
// earlier one. False if it never ticked (within a minute).
bool RunUntilATimerOfThisPeriodTicks(int periodMs);
// Runs the event loop until an event posted now has been delivered: everything posted
// before it, and what that posted in turn at a higher priority, has been delivered too.
bool RunUntilPostedEventsAreDelivered();
// What reached the screen: the window's pixels in its backing store, at the screen's
// resolution, cut to the client area (less its last row where that lies half off the
// window).
QImage ClientOnScreenOf(CWnd* window);

// Makes the window paint every square it is asked to, shown already or not.
void PaintEverySquare(CWnd* window);

// The colour of the brush a surface has selected.
COLORREF SelectedBrushColourOf(const CDC& dc);

// The one friend of the platform classes whose insides the functions above read.
class PlatformTestAccess {
public:
    static COLORREF SelectedBrushColour(const CDC& dc);
    static void SetTextHook(CWnd* window, std::function<void(int, int, std::string_view)> hook);
    static void PaintEverySquare(CWnd* window);
};
