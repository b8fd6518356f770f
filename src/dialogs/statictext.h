#pragma once

#include <QLabel>

// A plain-text label that can show bold text in a bitmap face: where the text engine
// cannot embolden the face, the text is drawn twice, one pixel apart, the way the
// window system emboldens such faces (ProgramFont leaves room for the extra pixel).
class TStaticText : public QLabel
{
    Q_OBJECT

public:
    explicit TStaticText(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
