// SPDX-License-Identifier: MIT
// The client area as a screen reader meets it: the picture of boards, named in words,
// holding a status bar with one text object per place where the window writes, and a
// hidden notification shown with each new result, which screen readers speak by itself.
#pragma once

#include "client_description.h"
#include "text_lines.h"

#include <QAccessible>
#include <QWidget>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class ClientAccessibility;
class QAccessibleInterface;

// A widget that says what it shows: the places where texts are written and the texts
// there now, and the picture in words. The client area is one; its accessible objects
// read it through this.
class DescribedArea : public QWidget {
public:
    using QWidget::QWidget;
    virtual const ClientDescription& Description() const = 0;
    virtual const TextLines& TextLinesOfImage() const = 0;
    virtual const ClientAccessibility& Accessibility() const = 0;
};

class ClientAccessibility {
public:
    explicit ClientAccessibility(DescribedArea* area);
    ~ClientAccessibility();
    ClientAccessibility(const ClientAccessibility&) = delete;
    ClientAccessibility& operator=(const ClientAccessibility&) = delete;

    // Installs the factory that gives every client area its accessible object.
    static void Install();

    // During a handler: a text written at (x, y), spoken at the handler's end if the
    // place is one whose texts are news.
    void TextWritten(int x, int y, std::string_view text);
    // During a handler: words to speak at its end, after what was written or asked for
    // before them.
    void Announce(std::string_view words);
    // At the end of a handler: speaks what it did to the picture within `drawn`, then what
    // it wrote and asked for, in that order, and tells what changed. A quiet handler (a
    // tick of a timer that runs on) tells no change of a text or of the picture: a count
    // that changes a thousand times a second is read when asked, not sent each time.
    void TellChanges(bool quiet, const CRect& drawn);

    // The objects under the client area's own.
    QAccessibleInterface* StatusBar() const;
    QAccessibleInterface* Notification() const;
    QAccessibleInterface* Text(std::size_t index) const;

private:
    DescribedArea* m_area;
    QAccessible::Id m_statusBar = 0;
    QAccessible::Id m_notification = 0;
    std::array<QAccessible::Id, ClientDescription::kMaxPlaces> m_texts{};
    // What was last told of each place and of the picture.
    std::array<std::array<char, TextLines::kMaxLength>, ClientDescription::kMaxPlaces> m_told{};
    std::array<std::size_t, ClientDescription::kMaxPlaces> m_toldLength{};
    std::string m_toldName;
    QString m_pending; // to speak at the end of this handler
};
