#pragma once

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The offscreen platform cannot set opacity, raise windows or grab the keyboard, and
// says so on every call; the tests read those settings as values instead.
inline void IgnoreOffscreenPlatformWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
            return;
        previous(type, context, message);
    });
}

// Runs action on the next modal window of type W once it is shown, from inside that
// window's own loop, so that a test can drive a dialog that blocks its caller. A timer
// looks for the window now and then (a wait inside one callback would sit below any
// window that opens meanwhile and could never return). When a check inside action
// fails and leaves the window open, the window is closed, so the blocked call returns
// and the failure is reported instead of hanging.
template <typename W> void WhenModalShown(std::function<void(W *)> action)
{
    auto *poll = new QTimer(qApp);
    auto looks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, looks, action] {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            if (++*looks < 500)
                return;
            poll->deleteLater();
            QTest::qFail("the modal window did not show up", __FILE__, __LINE__);
            return;
        }
        poll->stop();
        poll->deleteLater();
        const QPointer<W> guard(window);
        action(window);
        if (QTest::currentTestFailed() && guard && guard->isVisible())
            guard->close();
    });
    poll->start(10);
}
