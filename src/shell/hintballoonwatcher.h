#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;
class TBalloonControl;

// Shows the hint of the control under the mouse in a balloon beside the logo.
//
// Watches the whole application for the mouse entering and leaving widgets. When the
// widget under the mouse settles, its hint (the "hint" property of it or of its
// nearest parent that has one, else a tooltip) is compared with the last one; a
// changed hint of more than three characters after trimming closes every balloon and
// shows a new one for two seconds, its arrow tip 2 pixels above the logo's top right
// corner. Once the logo's window begins to close, no hint opens any more.
class HintBalloonWatcher : public QObject
{
    Q_OBJECT

public:
    // logo: the picture the balloon points at; its parent is the window's client area.
    explicit HintBalloonWatcher(QWidget *logo, QObject *parent = nullptr);
    ~HintBalloonWatcher() override;
    Q_DISABLE_COPY(HintBalloonWatcher)

    // The hint a widget shows: its own or its nearest parent's.
    static QString HintOf(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowHintBalloon();

    QPointer<QWidget> m_logo;
    QPointer<QWidget> m_underMouse;
    QString m_hint;
    QTimer *m_settle = nullptr;
    TBalloonControl *b_hint = nullptr;
    bool m_closing = false;
};
