#pragma once

#include <QByteArray>
#include <QByteArrayView>

// What a launcher hands a program it starts so that the program's window may come
// forward where the desktop guards against windows that push in front of the user's
// work: an xdg-activation token on Wayland (XDG_ACTIVATION_TOKEN), a startup id on X11
// (DESKTOP_STARTUP_ID). A later start that only asks the running instance to come
// forward passes its token on, since the window to activate is the running one's.
namespace ActivationToken {

// No desktop makes longer ones (theirs are some dozens of bytes); a longer one is no token.
inline constexpr int MaxBytes = 200;

// Whether the bytes can be a token: 1 to MaxBytes printable ASCII characters, no space.
bool IsValid(QByteArrayView token);

// The token the launcher gave this process: XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID
// (launchers on Wayland set both to the same value). One that is not valid counts as none.
QByteArray FromEnvironment();

// The launch time a startup id carries ("..._TIME<X server time>"), or 0 when it names none.
quint32 StartupTime(QByteArrayView startupId);

// The X11 startup-notification message that ends the launch of a startup id, so that
// the launcher stops showing it as busy: remove: ID="<id>", quotes and backslashes escaped.
QByteArray StartupRemoveMessage(QByteArrayView startupId);

} // namespace ActivationToken
