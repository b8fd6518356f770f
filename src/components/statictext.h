#pragma once

#include <QLabel>

// A plain-text label whose text in the bitmap face is drawn through DrawProgramText, so
// that its bold shows and its size follows the screen's scale like every other text.
class TStaticText : public QLabel
{
    Q_OBJECT

public:
    explicit TStaticText(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
