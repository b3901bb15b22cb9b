// SPDX-License-Identifier: MIT
// The accessible objects of a client area, and what is told to a screen reader when the
// texts or the picture change.
#include "client_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <string_view>

namespace {

// A text as a sighted user reads it: the blanks that wipe out a longer text are no words.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void Tell(QAccessibleInterface* iface, QAccessible::Event type)
{
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

// The picture of boards: the client area itself, the one object that takes the focus.
class ClientAreaAccessible : public QAccessibleWidget {
public:
    explicit ClientAreaAccessible(DescribedArea* area) : QAccessibleWidget(area, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        // The name only: a description is read with it whenever the picture takes the
        // focus, and a screen reader may keep one it has read (Orca 48 does) or speak every
        // change of it in full (Orca 43 does). The whole picture is the window's to tell
        // when asked.
        if (t == QAccessible::Name)
            return Area()->Description().Words() != nullptr
                       ? QString::fromStdString(Area()->Description().Words()->Name())
                       : QString();
        if (t == QAccessible::Help)
            return QString::fromUtf8(Area()->Description().Help());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return Area()->Accessibility().StatusBar();
        return index == 1 ? Area()->Accessibility().Notification() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* iface) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i) == iface)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

private:
    DescribedArea* Area() const { return static_cast<DescribedArea*>(widget()); }
};

// What the objects under the client area's own share: their parent and their window.
class ClientPart : public QAccessibleInterface {
public:
    explicit ClientPart(DescribedArea* area) : m_area(area) {}

    bool isValid() const override { return !m_area.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_area ? m_area->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return m_area ? QRect(m_area->mapToGlobal(QPoint(0, 0)), m_area->size()) : QRect();
    }
    QAccessibleInterface* parent() const override { return m_area ? QAccessible::queryAccessibleInterface(m_area) : nullptr; }

protected:
    QPointer<DescribedArea> m_area;
};

// The text now at one place where the window writes, as its name and as its text.
class TextPlaceAccessible : public ClientPart, public QAccessibleTextInterface {
public:
    TextPlaceAccessible(DescribedArea* area, std::size_t index) : ClientPart(area), m_index(index) {}

    QAccessibleInterface* parent() const override { return m_area ? m_area->Accessibility().StatusBar() : nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return Current();
        if (t == QAccessible::Description && m_area)
            return QString::fromUtf8(Place().name);
        return {};
    }
    QRect rect() const override
    {
        if (!m_area)
            return {};
        for (const TextLines::Text& shown : m_area->TextLinesOfImage().Texts())
            if (shown.x == Place().x && shown.y == Place().y)
                return {m_area->mapToGlobal(QPoint(shown.left, shown.y)),
                        QSize(shown.right - shown.left, shown.bottom - shown.y)};
        // Never empty: Qt offers a client the Component interface only for an object with
        // a size, and a screen reader that once found none skips the place for good.
        return {m_area->mapToGlobal(QPoint(Place().x, Place().y)), QSize(1, 1)};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

    // Read-only text with no caret and no selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Current().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Current().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    const ClientDescription::Place& Place() const { return m_area->Description().Places()[m_index]; }
    QString Current() const
    {
        if (!m_area)
            return {};
        return ToQString(Trimmed(m_area->TextLinesOfImage().At(Place().x, Place().y)));
    }

    std::size_t m_index;
};

// Holds the text objects, so that a screen reader's status-bar command reads them.
class StatusBarAccessible : public ClientPart {
public:
    using ClientPart::ClientPart;

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }
    int childCount() const override { return m_area ? static_cast<int>(m_area->Description().Places().size()) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return m_area && index >= 0 && index < childCount() ? m_area->Accessibility().Text(static_cast<std::size_t>(index))
                                                            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* iface) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i) == iface)
                return i;
        return -1;
    }
};

// Hidden, and shown with each new result: a screen reader speaks a notification that
// appears, whatever has the focus.
class NotificationAccessible : public ClientPart {
public:
    using ClientPart::ClientPart;

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_message : QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_shown;
        return state;
    }
    void Show(const QString& message)
    {
        m_message = message;
        m_shown = true;
    }

private:
    QString m_message;
    bool m_shown = false;
};

QAccessibleInterface* ClientAreaFactory(const QString&, QObject* object)
{
    if (auto* area = dynamic_cast<DescribedArea*>(object))
        return new ClientAreaAccessible(area);
    return nullptr;
}

} // namespace

void ClientAccessibility::Install()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(ClientAreaFactory);
    installed = true;
}

ClientAccessibility::ClientAccessibility(DescribedArea* area) : m_area(area)
{
    Install();
    m_statusBar = QAccessible::registerAccessibleInterface(new StatusBarAccessible(area));
    m_notification = QAccessible::registerAccessibleInterface(new NotificationAccessible(area));
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        m_texts[i] = QAccessible::registerAccessibleInterface(new TextPlaceAccessible(area, i));
}

ClientAccessibility::~ClientAccessibility()
{
    for (QAccessible::Id id : m_texts)
        QAccessible::deleteAccessibleInterface(id);
    QAccessible::deleteAccessibleInterface(m_notification);
    QAccessible::deleteAccessibleInterface(m_statusBar);
}

QAccessibleInterface* ClientAccessibility::StatusBar() const { return QAccessible::accessibleInterface(m_statusBar); }
QAccessibleInterface* ClientAccessibility::Notification() const
{
    return QAccessible::accessibleInterface(m_notification);
}
QAccessibleInterface* ClientAccessibility::Text(std::size_t index) const
{
    return index < m_texts.size() ? QAccessible::accessibleInterface(m_texts[index]) : nullptr;
}

void ClientAccessibility::TextWritten(int x, int y, std::string_view text)
{
    for (const ClientDescription::Place& place : m_area->Description().Places())
        if (place.x == x && place.y == y && place.announced)
            Announce(text);
}

void ClientAccessibility::Announce(std::string_view words)
{
    words = Trimmed(words);
    if (words.empty())
        return;
    if (!m_pending.isEmpty())
        m_pending += QLatin1Char(' ');
    m_pending += ToQString(words);
}

// Where Qt has announcements of its own (6.8), a screen reader is sent one; before, the
// notification is shown again with each announcement, never hidden between: a screen
// reader speaks a notification each time it is shown.
void ClientAccessibility::TellChanges(bool quiet, const CRect& drawn)
{
    const auto places = m_area->Description().Places();
    for (std::size_t i = 0; !quiet && i < places.size() && i < m_texts.size(); ++i) {
        const std::string_view now = Trimmed(m_area->TextLinesOfImage().At(places[i].x, places[i].y));
        if (now == std::string_view(m_told[i].data(), m_toldLength[i]))
            continue;
        std::copy(now.begin(), now.end(), m_told[i].begin());
        m_toldLength[i] = now.size();
        Tell(Text(i), QAccessible::NameChanged);
    }
    PictureWords* words = m_area->Description().Words();
    if (!quiet && words != nullptr) {
        // What the handler did to the picture comes before what it said of it.
        const std::string news = words->News(drawn);
        if (!news.empty())
            m_pending = m_pending.isEmpty() ? QString::fromStdString(news)
                                            : QString::fromStdString(news) + QLatin1Char(' ') + m_pending;
        const std::string name = words->Name();
        if (name != m_toldName) {
            m_toldName = name;
            if (QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(m_area))
                Tell(picture, QAccessible::NameChanged);
        }
    }
    if (m_pending.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(m_area, m_pending);
    QAccessible::updateAccessibility(&announcement);
#else
    auto* notification = static_cast<NotificationAccessible*>(Notification());
    notification->Show(m_pending);
    Tell(notification, QAccessible::NameChanged);
    Tell(notification, QAccessible::ObjectShow);
#endif
    m_pending.clear();
}
