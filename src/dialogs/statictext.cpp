/*
 * Paints like QLabel unless the font needs simulated bold, in which case the label draws its own
 * text, once normally and once shifted a pixel.
 */
#include "statictext.h"

#include "dialogs/fonts.h"

#include <QPainter>
#include <QStyle>

TStaticText::TStaticText(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TStaticText::paintEvent(QPaintEvent *event)
{
    if (!IsSimulatedBold(font())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    // The pass at dx 1 thickens every stroke by one pixel.
    for (const int dx : { 0, 1 })
        style()->drawItemText(
            &painter, area.translated(dx, 0), flags, palette(), isEnabled(), text(), foregroundRole());
}
