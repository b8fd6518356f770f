#pragma once

#include <QObject>
#include <QString>

class QTimer;

// The title that runs through the task bar. Once started, it ticks every IntervalMs;
// at each tick its owner shows title() and then calls advance(), which moves the title
// one character to the left, the first character going to the end. stop() ends the
// ticks for good (the window is closing).
class TitleScroller : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervalMs = 200;

    TitleScroller(const QString &title, QObject *parent);
    Q_DISABLE_COPY(TitleScroller)

    QString title() const { return m_title; }
    void advance();

    void start();
    void stop();

signals:
    void tick();

private:
    QTimer *m_timer; // a child
    QString m_title;
};
