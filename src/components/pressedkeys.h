#pragma once

#include <QHash>
#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

// The keys whose press a window has received since it last got the keyboard, so that it
// acts only on keys the player holds down in it.
//
// A key's press and its release may reach different windows: a window that closes on a
// press hands the keyboard on while the key is still down. Some window systems (XWayland
// under mutter) then never deliver that key's release and repeat the key to the window
// that has the keyboard now, for as long as no other key is pressed. Such a repeat never
// began with a press in that window: press() refuses it.
//
// Protocol: the window hands each key event to press() or release() before it acts on
// it. A window's loss of the keyboard forgets every key: a key held while another window
// had the keyboard starts afresh with its next press.
class PressedKeys : public QObject
{
    Q_OBJECT

public:
    // Asks the window system whether a key, by its scan code, is down at this moment.
    using KeyDownQuery = std::function<bool(quint32 scanCode)>;

    // window: the top-level window whose keys are watched, also this object's parent.
    // keyDown: where given, a release only counts when the window system says the key is
    // up: under load a repeat's release can come without the press that marks it as a
    // repeat's, and closing on it would hand the keyboard on with the key still down.
    explicit PressedKeys(QWidget *window, KeyDownQuery keyDown = {});

    // True for a press to act on: a key's first press (not a repeat), or a repeat of a key
    // whose first press came to this window and that has not been released since.
    bool press(const QKeyEvent &event);

    // For the release of a key whose first press came to this window: that press's key
    // and modifiers (the keystroke is complete here); nothing for the release of a
    // repeat (also one the window system still holds down) or of a key pressed elsewhere.
    std::optional<QKeyCombination> release(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keys by their scan code where the platform gives one (the same on press and
    // release whatever the modifiers make of it), else by Qt's key code.
    QHash<qint64, QKeyCombination> m_down;
    KeyDownQuery m_keyDown;

    Q_DISABLE_COPY(PressedKeys)
};
