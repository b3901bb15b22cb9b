// SPDX-License-Identifier: MIT
// The client area's backing store: what handlers draw stays in an image; the parts drawn
// are sent to the screen once a handler, or a group of timer ticks, is done.
#include "client_area.h"

#include "dispatch.h"
#include "frame_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>

ClientArea::ClientArea(FrameWidget* frame)
    : DescribedArea(frame), m_frame(frame), m_accessibility(std::make_unique<ClientAccessibility>(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the image
    setFocusPolicy(Qt::StrongFocus);
}

ClientArea::~ClientArea() = default;

// Begun once for the image: a painter made for every handler would cost more than the
// text it draws.
QPainter& ClientArea::TextPainter()
{
    if (!m_textPainter) {
        m_textPainter.emplace(&m_image);
        m_textPainter->setPen(Qt::black);
    }
    return *m_textPainter;
}

void ClientArea::HandlerDone(bool quiet)
{
    // Without a screen reader on the bus this costs one test.
    if (QAccessible::isActive())
        m_accessibility->TellChanges(quiet);
}

void ClientArea::Announce(std::string_view words)
{
    if (QAccessible::isActive())
        m_accessibility->Announce(words);
}

void ClientArea::TextWritten(int x, int y, std::string_view text)
{
    if (m_textHook)
        m_textHook(x, y, text);
    if (QAccessible::isActive())
        m_accessibility->TextWritten(x, y, text);
}

void ClientArea::MarkDirty(const QRect& deviceRect)
{
    if (deviceRect.isEmpty())
        return;
    const double scale = m_image.devicePixelRatio();
    const QRectF logical(deviceRect.x() / scale, deviceRect.y() / scale, deviceRect.width() / scale,
                         deviceRect.height() / scale);
    m_dirty |= logical.toAlignedRect();
}

// Qt shows the part at the display's next frame (on Wayland, when the compositor's frame
// callback comes). One rectangle, not the region of the parts drawn: Qt's raster engine
// clips to a region of several rectangles through memory it allocates unchecked, so a
// paint when memory has run out would end the program.
void ClientArea::Present()
{
    if (m_dirty.isEmpty())
        return;
    update(m_dirty);
    m_dirty = QRect();
}

// A repaint erases to the window colour, then the paint handler writes what it writes.
void ClientArea::PaintIfPending()
{
    if (!m_paintPending)
        return;
    m_paintPending = false;
    EraseImage();
    m_frame->Deliver(MessageKind::Paint, {});
    update();
}

void ClientArea::EraseImage()
{
    m_image.fill(Qt::white);
    m_textLines.Clear();
    m_squares.Clear();
    m_description.PictureErased();
}

void ClientArea::paintEvent(QPaintEvent* event)
{
    // Moved to a screen of another pixel density: draw afresh at the new one.
    if (m_image.devicePixelRatio() != devicePixelRatioF())
        NewImage();
    PaintIfPending();
    // Copying to the screen takes memory too; running out there is told like a handler's
    // failure, and the next frame tries again.
    RunHandler(this, [&] {
        QPainter painter(this);
        const double scale = m_image.devicePixelRatio();
        const QRect area = event->rect();
        // A point and a source rectangle: the image's pixels go to the screen's one to one,
        // a plain copy rather than a scaling, whatever the ratio.
        painter.drawImage(area.topLeft(), m_image,
                          QRectF(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale)
                              .toAlignedRect());
    });
}

void ClientArea::resizeEvent(QResizeEvent*) { NewImage(); }

// The image has the screen's device pixels, so texts are drawn at the screen's resolution;
// a new image is erased and repainted.
void ClientArea::NewImage()
{
    const double scale = devicePixelRatioF();
    m_textPainter.reset();
    m_image = QImage(size() * scale, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(scale);
    EraseImage();
    m_paintPending = true;
    update();
}

void ClientArea::mousePressEvent(QMouseEvent* event)
{
    MessageArgs args;
    args.point = {event->position().toPoint().x(), event->position().toPoint().y()};
    if (event->button() == Qt::LeftButton)
        m_frame->Deliver(MessageKind::LButtonDown, args);
    else if (event->button() == Qt::RightButton)
        m_frame->Deliver(MessageKind::RButtonDown, args);
}

// A second press reported as a double click is not a press.
void ClientArea::mouseDoubleClickEvent(QMouseEvent*) {}

// Left and Right are the left and right mouse buttons, pressed once: a key held down
// repeats no press, as a button held down does not. Home, End, Page Up and Page Down are
// keys of the area, pressed once too. Other keys go on to the frame (F10 and Alt open the
// menu).
//
// An X server repeats a held key as a release and a press, which Qt flags as a repeat
// only when it finds the press already queued behind the release. The server stamps the
// two with the clock read twice, so they are one millisecond apart now and then: a press
// that comes within a few milliseconds of the release of its key is taken for a repeat
// here too. (No hand lets a key go and presses it again that fast: the quickest tapping
// leaves tens of milliseconds between. An event made by a program rather than a device
// carries no time, 0.)
namespace {
constexpr quint64 kRepeatGapMs = 20;
}

void ClientArea::keyPressEvent(QKeyEvent* event)
{
    struct AreaKey {
        int key;
        MessageKind kind;
        UINT code;
    };
    static constexpr std::array<AreaKey, 6> kKeys = {{
        {Qt::Key_Left, MessageKind::LButtonDown, 0},
        {Qt::Key_Right, MessageKind::RButtonDown, 0},
        {Qt::Key_Home, MessageKind::KeyDown, VK_HOME},
        {Qt::Key_End, MessageKind::KeyDown, VK_END},
        {Qt::Key_PageUp, MessageKind::KeyDown, VK_PRIOR},
        {Qt::Key_PageDown, MessageKind::KeyDown, VK_NEXT},
    }};
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const auto* areaKey = std::find_if(kKeys.begin(), kKeys.end(), [&](const AreaKey& k) { return k.key == event->key(); });
    if (!plain || areaKey == kKeys.end()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const quint64 time = event->timestamp();
    const bool repeat = event->isAutoRepeat() || (event->key() == m_lastRelease.key && time != 0 &&
                                                  time >= m_lastRelease.timestamp &&
                                                  time - m_lastRelease.timestamp <= kRepeatGapMs);
    if (repeat)
        return;
    MessageArgs args;
    args.id = areaKey->code;
    m_frame->Deliver(areaKey->kind, args);
}

void ClientArea::keyReleaseEvent(QKeyEvent* event)
{
    m_lastRelease = {event->key(), event->timestamp()};
    QWidget::keyReleaseEvent(event);
}
