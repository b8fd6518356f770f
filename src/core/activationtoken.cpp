/*
 * Checks launcher activation tokens, finds them in the environment, reads the launch time from an
 * X11 startup id and builds the message that ends a launch.
 */
#include "activationtoken.h"

#include <QtGlobal>

#include <algorithm>

namespace ActivationToken {

bool IsValid(QByteArrayView token)
{
    return !token.isEmpty() && token.size() <= MaxBytes
        && std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

QByteArray FromEnvironment()
{
    for (const char *name : { "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID" }) {
        const QByteArray token = qgetenv(name);
        // The first variable that is set decides. An invalid value there gives no token, without
        // looking at the second variable.
        if (!token.isEmpty())
            return IsValid(token) ? token : QByteArray();
    }
    return {};
}

quint32 StartupTime(QByteArrayView startupId)
{
    const QByteArrayView marker("_TIME");
    // The last marker counts: "a_TIME1_TIME42" yields 42. A number above 4294967295 yields 0.
    const qsizetype at = startupId.lastIndexOf(marker);
    if (at < 0)
        return 0;
    const QByteArrayView digits = startupId.sliced(at + marker.size());
    // Only digits: toULongLong would take a sign or blanks as well.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    bool ok = false;
    const qulonglong time = digits.toULongLong(&ok, 10);
    return ok && time <= 0xFFFFFFFFull ? quint32(time) : 0;
}

QByteArray StartupRemoveMessage(QByteArrayView startupId)
{
    QByteArray message("remove: ID=\"");
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += '"';
    return message;
}

} // namespace ActivationToken
