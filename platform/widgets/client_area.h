// SPDX-License-Identifier: MIT
// The client area of a frame window and its backing image.
#pragma once

#include "client_accessible.h"
#include "client_description.h"
#include "raster_dc.h"
#include "text_lines.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FrameWidget;

// The client area: keeps what was drawn on it in an image until the next repaint, and
// tells a screen reader what is on it. It takes the keyboard focus: Left and Right are its
// two mouse buttons, and Home, End, Page Up, Page Down, Escape and Space keys of its own.
class ClientArea : public DescribedArea {
public:
    // The keys of the area: Left, Right, Home, End, Page Up, Page Down, Escape, Space.
    static constexpr std::size_t kAreaKeyCount = 8;

    explicit ClientArea(FrameWidget* frame);
    ~ClientArea() override;

    // The picture in the screen's device pixels, with the screen's device pixel ratio.
    QImage& Image() { return m_image; }
    TextLines& TextLinesOfImage() { return m_textLines; }
    const TextLines& TextLinesOfImage() const override { return m_textLines; }
    SquareMemo& SquaresOfImage() { return m_squares; }
    // The painter texts are drawn with, active on the image for as long as it lives.
    QPainter& TextPainter();
    bool RemembersSquares() const { return m_remembersSquares; }
    ClientDescription& Description() { return m_description; }
    const ClientDescription& Description() const override { return m_description; }
    const ClientAccessibility& Accessibility() const override { return *m_accessibility; }
    // At the end of a handler: tells a screen reader, if one listens, what changed; what
    // the handler drew is news of the picture if a user's key, button or menu ran it.
    void HandlerDone(bool quiet, bool byUser);
    // Has a screen reader, if one listens, speak `words` at the end of this handler.
    void Announce(std::string_view words);
    // A text the window will write, laid out now and drawn once where no one sees it
    // (again for each new image), so that writing it later allocates nothing: not when
    // memory has run out, either.
    void PrepareText(std::string_view text);
    // Marks a part of the image, in device pixels, as drawn: Present shows it.
    void MarkDirty(const QRect& deviceRect);
    // What a surface of this handler drew, in logical pixels, pixels changed or not.
    void Drew(const CRect& logical) { m_drawnByHandler = m_drawnByHandler.Union(logical); }
    // Sends the parts drawn since the last time to the screen.
    void Present();
    void PaintIfPending();
    // A text written on the area: a screen reader, if one listens, is told it at the end
    // of the handler where the place's texts are news.
    void TextWritten(int x, int y, std::string_view text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void NewImage();
    void EraseImage();
    void DrawPreparedTexts();

    FrameWidget* m_frame;
    QImage m_image;
    std::optional<QPainter> m_textPainter; // ends before the image it paints on
    TextLines m_textLines; // the texts on the image now
    SquareMemo m_squares;  // and the squares
    bool m_remembersSquares = true; // tests compare a window that paints every square
    ClientDescription m_description;
    std::unique_ptr<ClientAccessibility> m_accessibility;
    bool m_paintPending = false;
    QRect m_dirty; // drawn since the last Present, in logical pixels
    CRect m_drawnByHandler; // drawn by the handler running now
    struct {
        int key = 0;
        quint64 timestamp = 0;
    } m_lastRelease; // the last key let go, to tell an X server's repeats
    std::array<bool, kAreaKeyCount> m_keyDown{}; // each key of the area pressed and not let go
    std::function<void(int, int, std::string_view)> m_textHook;
    std::vector<std::string> m_preparedTexts;

    friend class PlatformTestAccess;
};
