#include "statictext.h"

#include "components/fonts.h"
#include "components/programtext.h"

#include <QPainter>
#include <QStyle>

TStaticText::TStaticText(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TStaticText::paintEvent(QPaintEvent *event)
{
    if (!IsBitmapFace(font())) {
        QLabel::paintEvent(event);
        return;
    }
    // The frame, when there is one, and the background are the label's; only the text
    // is drawn here.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().brush(foregroundRole()).color());
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    DrawProgramText(painter, area, flags, text());
}
