#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Plays a screen reader that listens (or one that does not): switches Qt's accessibility
// on or off as the bridge does when a reader comes or goes, and records every event the
// program hands to it, with the object's name at that moment. Needs Qt6::GuiPrivate.
class ScreenReaderRecorder
{
public:
    struct Event
    {
        QAccessible::Event type;
        QPointer<QObject> object;
        QString name; // the object's name as the event went out
    };

    explicit ScreenReaderRecorder(bool listening)
    {
        events().clear();
        m_previous = QAccessible::installUpdateHandler(&ScreenReaderRecorder::record);
        if (QPlatformAccessibility *platform = accessibility())
            platform->setActive(listening);
    }
    ~ScreenReaderRecorder()
    {
        if (QPlatformAccessibility *platform = accessibility())
            platform->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
        events().clear();
    }
    Q_DISABLE_COPY(ScreenReaderRecorder)

    static QList<Event> &events()
    {
        static QList<Event> all;
        return all;
    }
    // The events of one object, by type.
    static QList<QAccessible::Event> typesFor(const QObject *object)
    {
        QList<QAccessible::Event> types;
        for (const Event &e : events())
            if (e.object == object)
                types << e.type;
        return types;
    }

private:
    static QPlatformAccessibility *accessibility()
    {
        QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
        return integration ? integration->accessibility() : nullptr;
    }
    static void record(QAccessibleEvent *event)
    {
        QAccessibleInterface *iface = event->accessibleInterface();
        events().append({ event->type(), event->object(), iface ? iface->text(QAccessible::Name) : QString() });
    }

    QAccessible::UpdateHandler m_previous = nullptr;
};
