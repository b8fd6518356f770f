#include "keymap.h"

#include "game/quaxelgame.h"

#include <QKeyEvent>

namespace {

// Key codes (X11, and Wayland's alike) of the main keyboard's digit row: 1 ... 9, then 0.
constexpr quint32 DigitRowFirst = 10;
constexpr quint32 DigitRowLast = 19;

} // namespace

quint16 VirtualKey(const QKeyEvent &event)
{
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int digit = key - Qt::Key_0;
        return quint16((event.modifiers() & Qt::KeypadModifier) ? 96 + digit : 48 + digit);
    }
    // A key of the digit row is its digit whatever the layout and Shift put on it: with
    // Shift a German layout gives '"', '$', '&', '(' for 2, 4, 6, 8 (a US layout '@',
    // '$', '^', '*'), and a French layout has the digits on the shifted level only.
    const quint32 scanCode = event.nativeScanCode();
    if (scanCode >= DigitRowFirst && scanCode <= DigitRowLast && !(event.modifiers() & Qt::KeypadModifier))
        return quint16(48 + (scanCode - DigitRowFirst + 1) % 10);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint16(key); // Qt's letter keys are the ASCII capitals, as the codes are
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return quint16(VK::F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Left:
        return VK::Left;
    case Qt::Key_Up:
        return VK::Up;
    case Qt::Key_Right:
        return VK::Right;
    case Qt::Key_Down:
        return VK::Down;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 255;
    }
}

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ShiftHeld;
    if (modifiers & Qt::AltModifier)
        shift |= AltHeld;
    if (modifiers & Qt::ControlModifier)
        shift |= CtrlHeld;
    return shift;
}
