#pragma once

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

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
// window's own loop, so that a test can drive a dialog that blocks its caller. When a
// check inside action fails and leaves the window open, the window is closed, so the
// blocked call returns and the failure is reported instead of hanging.
template<typename W>
void WhenModalShown(std::function<void(W *)> action)
{
    QTimer::singleShot(0, qApp, [action] {
        W *window = nullptr;
        const auto shown = [&window] {
            window = qobject_cast<W *>(QApplication::activeModalWidget());
            return window && window->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 5000);
        const QPointer<W> guard(window);
        action(window);
        if (QTest::currentTestFailed() && guard && guard->isVisible())
            guard->close();
    });
}
