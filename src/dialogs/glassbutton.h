#pragma once

#include <QAbstractButton>

// A rounded "glass" button: a steel-blue body with a white shine over its upper half
// and a soft glow along its bottom. Its owner decides when the shine lights up (the
// message window turns it lime while the mouse is over the button).
//
// The caption's underlined letter is only drawn: the button registers no Alt shortcut,
// because its window handles the letters itself (with and without Alt). Tab reaches it;
// Space and Return press it when it has the focus, other keys go on to its window.
class TGlassButton : public QAbstractButton
{
    Q_OBJECT

public:
    // Colours are 0x00BBGGRR values, as the window descriptions give them.
    static constexpr quint32 BaseColor = 0xA56E3A;
    static constexpr quint32 GlowColor = 0x8E6A35;
    static constexpr quint32 InnerBorderColor = 0xA56E3A;
    static constexpr quint32 OuterBorderColor = 0xFAE1D1;
    static constexpr quint32 ForeColor = 0xFFFFFF;
    static constexpr quint32 CaptionColor = 0x804000;
    static constexpr quint32 ShineWhite = 0xFFFFFF;
    static constexpr quint32 ShineLime = 0x00FF00;
    static constexpr int CornerRadius = 10;

    explicit TGlassButton(const QString &caption, QWidget *parent = nullptr);

    quint32 shineColor() const { return m_shine; }
    void setShineColor(quint32 colorRef);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    quint32 m_shine = ShineWhite;
};
