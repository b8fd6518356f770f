#pragma once

#include "components/formcontrols.h"

// A flat button filled with a vertical gradient: one gradient at rest, a lighter one
// while the mouse is over it (the caption then turns blue), a plain fill while pressed.
// A dotted rectangle shows the keyboard focus.
class TGradientButton : public THoverButton
{
    Q_OBJECT

public:
    // Colours are 0x00BBGGRR values, as the window descriptions give them.
    static constexpr quint32 RestFromColor = 0xA85E33;
    static constexpr quint32 RestToColor = 0xFAE1D1;
    static constexpr quint32 HoverFromColor = 0xBE9476;
    static constexpr quint32 HoverToColor = 0xFAE1D1;
    static constexpr quint32 DownColor = 0xA85E33;
    static constexpr quint32 BorderColor = 0xFAE1D1;
    static constexpr quint32 HotTrackColor = 0xFF0000; // blue

    enum class Look { Resting, Hover, Pressed };

    explicit TGradientButton(const QString &caption, QWidget *parent = nullptr);

    Look look() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The gradient's end colours (0x00BBGGRR) for a look.
struct GradientColors
{
    quint32 from;
    quint32 to;
};
GradientColors GradientButtonColors(TGradientButton::Look look);
