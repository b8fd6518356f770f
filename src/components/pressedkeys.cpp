/*
 * Records which keys a window has seen pressed, so that repeats and releases of keys pressed
 * elsewhere can be told apart. Each key is stored by its identity together with the key
 * combination from its first press; press() adds it, release() takes it out and returns it. An
 * event filter on the parent window clears the record when the window loses activation or is
 * hidden.
 */
#include "pressedkeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace {

qint64 KeyIdentity(const QKeyEvent &event)
{
    // A scan code counts up from 1, Qt's key code counts down from -1: they never meet.
    return event.nativeScanCode() != 0 ? qint64(event.nativeScanCode()) : -qint64(event.key());
}

} // namespace

PressedKeys::PressedKeys(QWidget *window, KeyDownQuery keyDown)
    : QObject(window)
    , m_keyDown(std::move(keyDown))
{
    window->installEventFilter(this);
}

bool PressedKeys::press(const QKeyEvent &event)
{
    const qint64 id = KeyIdentity(event);
    // A repeat counts only if its key's first press was recorded and not yet released.
    if (event.isAutoRepeat())
        return m_down.contains(id);
    // A new first press overwrites any earlier record, so the modifiers kept are the latest ones.
    m_down.insert(id, event.keyCombination());
    return true;
}

std::optional<QKeyCombination> PressedKeys::release(const QKeyEvent &event)
{
    // When the window system says the key is still down, the release is ignored and the record
    // stays, so the key's next repeat still counts.
    if (event.isAutoRepeat() || (m_keyDown && event.nativeScanCode() != 0 && m_keyDown(event.nativeScanCode())))
        return std::nullopt;
    const auto found = m_down.constFind(KeyIdentity(event));
    if (found == m_down.constEnd())
        return std::nullopt;
    // The combination returned is the one from the press, not from the release event.
    const QKeyCombination pressed = *found;
    m_down.erase(found);
    return pressed;
}

bool PressedKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Clearing means a key held across the switch must be pressed again before it counts.
    if (watched == parent() && (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide))
        m_down.clear();
    return QObject::eventFilter(watched, event);
}
