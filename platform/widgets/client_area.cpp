// SPDX-License-Identifier: MIT
// The client area's backing store: what handlers draw stays in an image; the parts drawn
// are sent to the screen once a handler, or a group of timer ticks, is done.
#include "client_area.h"

#include "dispatch.h"
#include "frame_widget.h"
#include "raster_dc.h"
#include "text_layouts.h"
#include "x11_key_repeat.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <utility>

ClientArea::ClientArea(FrameWidget* frame)
    : DescribedArea(frame), m_frame(frame), m_accessibility(std::make_unique<ClientAccessibility>(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the image
    setFocusPolicy(Qt::StrongFocus);
    AskForRepeatsAsPresses();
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

void ClientArea::HandlerDone(bool quiet, bool byUser)
{
    const CRect drawn = std::exchange(m_drawnByHandler, CRect());
    // Without a screen reader on the bus this costs one test.
    if (QAccessible::isActive())
        m_accessibility->TellChanges(quiet, byUser ? drawn : CRect());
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

void ClientArea::PrepareText(std::string_view text)
{
    m_preparedTexts.emplace_back(text);
    TextLayouts::OfTextFont().Lay(text);
}

// The glyphs of the prepared texts at this image's pixel density, rendered into the font's
// glyph cache by drawing them where no one sees them.
void ClientArea::DrawPreparedTexts()
{
    if (m_preparedTexts.empty())
        return;
    QImage scratch(QSize(640, 20) * m_image.devicePixelRatio(), m_image.format());
    scratch.setDevicePixelRatio(m_image.devicePixelRatio());
    CRasterDC dc(scratch);
    for (const std::string& text : m_preparedTexts)
        dc.TextOut(0, 0, text.c_str());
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
        // a plain copy rather than a scaling, whatever the ratio. The point is the source's
        // own corner: at 1.5 an area at an odd x starts half a device pixel in, and its
        // whole pixels drawn from there would land one over.
        const QRect source =
            QRectF(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale).toAlignedRect();
        painter.drawImage(QPointF(source.topLeft()) / scale, m_image, source);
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
    DrawPreparedTexts();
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

namespace {

// The keys of the area and the messages they send: Left and Right are the left and right
// mouse buttons; Home, End, Page Up, Page Down, Escape and Space keys of the area.
struct AreaKey {
    int key;
    MessageKind kind;
    UINT code;
};
constexpr std::array<AreaKey, ClientArea::kAreaKeyCount> kAreaKeys = {{
    {Qt::Key_Left, MessageKind::LButtonDown, 0},
    {Qt::Key_Right, MessageKind::RButtonDown, 0},
    {Qt::Key_Home, MessageKind::KeyDown, VK_HOME},
    {Qt::Key_End, MessageKind::KeyDown, VK_END},
    {Qt::Key_PageUp, MessageKind::KeyDown, VK_PRIOR},
    {Qt::Key_PageDown, MessageKind::KeyDown, VK_NEXT},
    {Qt::Key_Escape, MessageKind::KeyDown, VK_ESCAPE},
    {Qt::Key_Space, MessageKind::KeyDown, VK_SPACE},
}};

std::size_t AreaKeyIndex(int key)
{
    for (std::size_t i = 0; i < kAreaKeys.size(); ++i)
        if (kAreaKeys[i].key == key)
            return i;
    return kAreaKeys.size();
}

// An X server that cannot repeat a held key as presses alone repeats it as a release and
// a press, stamped with its clock read twice: the same millisecond or the next. No hand
// lets a key go and presses it again that fast; an event made by a program carries no
// time, 0.
constexpr quint64 kRepeatGapMs = 20;

} // namespace

// The keys of the area are pressed once: a key held down repeats no press, as a button
// held down does not. A repeat is a press flagged so, a press of a key already down (as
// an X server asked for it repeats: AskForRepeatsAsPresses), or a press that follows the
// release of its key at once. Other keys go on to the frame (F10 and Alt open the menu).
void ClientArea::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const std::size_t index = AreaKeyIndex(event->key());
    if (!plain || index == kAreaKeys.size()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const quint64 time = event->timestamp();
    const bool atOnce = event->key() == m_lastRelease.key && time != 0 && time >= m_lastRelease.timestamp &&
                        time - m_lastRelease.timestamp <= kRepeatGapMs;
    const bool repeat = event->isAutoRepeat() || m_keyDown[index] || atOnce;
    m_keyDown[index] = true;
    if (repeat)
        return;
    MessageArgs args;
    args.id = kAreaKeys[index].code;
    m_frame->Deliver(kAreaKeys[index].kind, args);
}

void ClientArea::keyReleaseEvent(QKeyEvent* event)
{
    m_lastRelease = {event->key(), event->timestamp()};
    if (const std::size_t index = AreaKeyIndex(event->key()); index < kAreaKeys.size() && !event->isAutoRepeat())
        m_keyDown[index] = false;
    QWidget::keyReleaseEvent(event);
}

// A key let go while another window had the keyboard sends this one no release.
void ClientArea::focusOutEvent(QFocusEvent* event)
{
    m_keyDown.fill(false);
    QWidget::focusOutEvent(event);
}
