#pragma once

// Drives the update window and the messages around it from the tests: they run inside
// the window's own loops, so every step waits for its moment on a timer.

#include "components/statictext.h"
#include "dialogs/messagewindow.h"
#include "update/internetupdate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The update windows that exist, in the order of the top-level windows.
inline QList<TForm_InternetUpdate *> UpdateWindows()
{
    QList<TForm_InternetUpdate *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<TForm_InternetUpdate *>(w))
            found << window;
    }
    return found;
}

// The update window of the running OfferInternetUpdate, once it exists.
inline TForm_InternetUpdate *UpdateWindow()
{
    const QList<TForm_InternetUpdate *> windows = UpdateWindows();
    return windows.isEmpty() ? nullptr : windows.constFirst();
}

// Calls action once, from the event loop, when ready() first holds; fails the test when
// it has not held within a minute.
inline void WhenReady(std::function<bool()> ready, std::function<void()> action)
{
    auto *poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, ready, action] {
        const bool now = ready();
        if (!now && clock->elapsed() < 60000)
            return;
        poll->stop();
        poll->deleteLater();
        if (now)
            action();
        else
            QTest::qFail("waited a minute in vain", __FILE__, __LINE__);
    });
    poll->start(5);
}

// Answers the next message window whose text holds part with key, and keeps its text.
inline void WhenMessageSays(const QString &part, Qt::Key key, QStringList *texts)
{
    WhenReady(
        [part] {
            auto *w = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
            return w && w->isVisible() && w->StaticText1->text().contains(part);
        },
        [key, texts] {
            auto *w = qobject_cast<TForm_Message *>(QApplication::activeModalWidget());
            *texts << w->StaticText1->text();
            QTest::keyClick(w, key);
        });
}
