// SPDX-License-Identifier: MIT
// The Qt window behind a frame: its menu bar built from the menu resource, its client
// area, and its timers; every message goes to the frame's handlers through the dispatch.
#include "frame_widget.h"

#include "client_area.h"
#include "dispatch.h"
#include "frame_owner.h"
#include "menu_resource.h"
#include "periodic_timer.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>


namespace {
// Windows reports a closed menu with these flags and no menu handle.
constexpr UINT kMenuClosedFlags = 0xFFFF;

// The program's icon in every size built into it (none in the tests), else the theme's.
QIcon ProgramIcon()
{
    QIcon icon;
    for (QDirIterator sizes(QStringLiteral(":/icons"), QDirIterator::Subdirectories); sizes.hasNext();)
        if (const QString file = sizes.next(); file.endsWith(QLatin1String(".png")))
            icon.addFile(file);
    return icon.isNull() ? QIcon::fromTheme(QStringLiteral(PUZZLE_APP_ID)) : icon;
}
// The application's style, but a disabled menu item can be highlighted with the arrows
// and is read as unavailable, as on the platform the program comes from: otherwise the
// keyboard skips it and a screen reader never tells that the item exists. Choosing it
// still does nothing.
class DisabledItemsReachable : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

FrameWidget::FrameWidget(FrameOwner* owner, const MenuResource& menu) : m_owner(owner), m_client(new ClientArea(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcon());
    setCentralWidget(m_client);
    BuildMenu(menu);
}

FrameWidget::~FrameWidget()
{
    FrameOwner* owner = m_owner;
    m_owner = nullptr;
    // The client area calls back through this object: it goes while this is still whole.
    delete m_client;
    if (owner != nullptr)
        owner->OnWindowDestroyed();
}

bool FrameWidget::Deliver(MessageKind kind, const MessageArgs& args)
{
    if (m_owner == nullptr)
        return true;
    FrameOwner* owner = m_owner;
    return RunAndTell(kind, [owner, kind, &args] { owner->HandleMessage(kind, args); });
}

void FrameWidget::Command(UINT id)
{
    if (m_owner != nullptr)
        RunAndTell(MessageKind::Command, [this, id] { m_owner->OnCommand(id); });
}

bool FrameWidget::RunAndTell(MessageKind kind, HandlerRef handler)
{
    const std::uint64_t timersBefore = m_timerGeneration;
    const bool finished = RunHandler(this, handler);
    HandlerDone(kind, m_timerGeneration != timersBefore);
    return finished;
}

// A tick of a timer that runs on comes a thousand times a second: it tells a screen
// reader only of new results, and leaves the menu alone. Every other handler but a paint,
// and the tick that starts or stops a timer (the end of the search), tells all that
// changed and brings the menu's states up to date: the one place they are set, so they
// are current whether or not the menu is open (opening it is a handler too).
void FrameWidget::HandlerDone(MessageKind kind, bool timersChanged)
{
    const bool runningTick = kind == MessageKind::Timer && !timersChanged;
    m_client->HandlerDone(runningTick, kind != MessageKind::Timer && kind != MessageKind::Paint);
    if (!runningTick) // a running timer's group shows its picture once, at its end (Tick)
        m_client->Present();
    if (!runningTick && kind != MessageKind::Paint)
        UpdateMenuStates();
}

void FrameWidget::UpdateMenuStates()
{
    for (QAction* item : m_commandItems) {
        if (m_owner == nullptr)
            return;
        CCmdUI ui(item->data().toUInt(), [item](bool on) { item->setEnabled(on); });
        RunHandler(this, [this, &ui] { m_owner->UpdateMenuItem(ui.m_nID, ui); });
    }
}

void FrameWidget::CentreOnScreen()
{
    m_centred = true;
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect outer = frameGeometry();
    outer.moveCenter(screen->availableGeometry().center());
    move(outer.topLeft());
}

void FrameWidget::FitFrame()
{
    if (m_frameSettled || !isVisible())
        return;
    const QRect inner = geometry(), outer = frameGeometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                           outer.bottom() - inner.bottom());
    if (m_fittedMargins == margins)
        return;
    // Fitted once at showing; again, and for good, once a window manager's frame shows up
    // (with none, as on a bare X server, the window is its own frame).
    m_fittedMargins = margins;
    m_frameSettled = !margins.isNull();
    if (m_outerSize.isValid())
        resize(m_outerSize.shrunkBy(margins));
    if (m_centred)
        CentreOnScreen();
}

// The window manager reports its frame with a move or a resize of the window.
bool FrameWidget::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        FitFrame();
    return handled;
}

void FrameWidget::BuildMenu(const MenuResource& menu)
{
    QMenuBar* bar = menuBar();
    // Made after the menu bar, so it goes after the pop-ups that use it.
    auto* style = new DisabledItemsReachable();
    style->setParent(this);
    for (const MenuItemTemplate& popupTemplate : menu.popups) {
        QMenu* popup = bar->addMenu(QString::fromStdString(popupTemplate.caption));
        popup->setStyle(style);
        popup->setSeparatorsCollapsible(false); // a separator that ends a pop-up shows
        popup->setWindowIcon(QIcon()); // not the frame's, which a pop-up would otherwise take
        AddItems(popup, popupTemplate.items);
        connect(popup, &QMenu::aboutToShow, this, [this] { MenuUsed(0, MF_POPUP); });
        connect(popup, &QMenu::hovered, this, [this](QAction* action) { MenuUsed(action->data().toUInt(), 0); });
        connect(popup, &QMenu::aboutToHide, this, [this] {
            MenuUsed(0, kMenuClosedFlags);
            // Once Qt has done with the closing (queued), leave the menu bar unless another
            // pop-up took over.
            QMetaObject::invokeMethod(this, &FrameWidget::LeaveMenuBarIfIdle, Qt::QueuedConnection);
        });
    }
}

// F10 and a lone Alt open the first pop-up, as a window's menu bar does on the platform
// the program comes from; the menu then takes arrows, Enter and Escape itself.
void FrameWidget::keyPressEvent(QKeyEvent* event)
{
    m_altAlone = event->key() == Qt::Key_Alt && !event->isAutoRepeat();
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        OpenFirstPopup();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FrameWidget::keyReleaseEvent(QKeyEvent* event)
{
    const bool lone = m_altAlone && event->key() == Qt::Key_Alt;
    m_altAlone = false;
    if (lone) {
        OpenFirstPopup();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

// Qt leaves the menu bar in its keyboard mode when Escape closes a pop-up: nothing on the
// screen says so, yet the arrows then walk the menu bar instead of the picture, until a
// second Escape. One Escape gives the keys back to the picture, as it does where the
// menu was opened with the mouse, and so does a command chosen.
void FrameWidget::LeaveMenuBarIfIdle()
{
    for (QAction* popup : menuBar()->actions())
        if (popup->menu() != nullptr && popup->menu()->isVisible())
            return;
    // Leaving its keyboard mode, the menu bar hands the keys back to whatever had them when
    // the mode began, which may be the pop-up just closed: the picture takes them after.
    // (While a dialog a command opened has the keys, this only names the widget that takes
    // them back when the dialog closes.)
    if (menuBar()->activeAction() != nullptr) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(menuBar(), &escape);
    }
    m_client->setFocus(Qt::MenuBarFocusReason);
}

// The menu bar holds the keys while the menu is used from the keyboard: the window that a
// closing pop-up hands the keyboard back to (on X11, as the arrows go to the next one)
// gives it to the menu bar, and a screen reader is not told of the picture on the way.
void FrameWidget::OpenFirstPopup()
{
    const QList<QAction*> popups = menuBar()->actions();
    if (popups.isEmpty())
        return;
    menuBar()->setFocus(Qt::MenuBarFocusReason);
    menuBar()->setActiveAction(popups.front());
}

void FrameWidget::AddItems(QMenu* popup, const std::vector<MenuItemTemplate>& items)
{
    for (const MenuItemTemplate& item : items) {
        if (item.id == 0 && item.caption.empty()) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(QString::fromStdString(item.caption));
        action->setData(item.id);
        m_commandItems.push_back(action);
        action->setEnabled((item.flags & MF_GRAYED) == 0);
        if (item.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const UINT id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { Command(id); });
    }
}

void FrameWidget::MenuUsed(UINT itemId, UINT flags)
{
    MessageArgs args;
    args.id = itemId;
    args.flags = flags;
    Deliver(MessageKind::MenuSelect, args);
}

void FrameWidget::StartTimer(UINT_PTR id, int periodMs)
{
    ++m_timerGeneration;
    m_timers.erase(id); // restarted with the new period
    m_timers[id] = std::make_unique<PeriodicTimer>(periodMs, [this, id](int due) { Tick(id, due); });
}

bool FrameWidget::StopTimer(UINT_PTR id)
{
    const auto found = m_timers.find(id);
    if (found == m_timers.end())
        return false; // stopping a stopped timer changes nothing
    ++m_timerGeneration;
    m_timers.erase(found);
    return true;
}

// The ticks that came due, one message each. A tick that starts or stops a timer ends
// the run: the ticks left came due under the timers as they were. So does one that
// failed: it would fail again a millisecond later (memory that ran out stays out), so its
// timer stops, and the user starts it again once the cause is gone.
void FrameWidget::Tick(UINT_PTR id, int due)
{
    const auto running = m_timers.find(id);
    if (running == m_timers.end())
        return;
    PeriodicTimer* const timer = running->second.get();
    const std::uint64_t generation = m_timerGeneration;
    MessageArgs args;
    args.id = static_cast<UINT>(id);
    for (int tick = 0; tick < due; ++tick) {
        const bool finished = Deliver(MessageKind::Timer, args);
        if (m_timerGeneration != generation)
            return; // `timer` may be gone
        if (!finished) {
            timer->Disarm(); // allocates nothing, unlike removing it
            return;
        }
    }
    m_client->Present(); // one picture for the group: its last tick's
}
