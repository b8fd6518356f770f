#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit character set of the program's files (high-score list,
// version file). A table, not a lossy detour through Latin-1: 0x80..0x9F carry the
// euro sign, curly quotes and friends.
namespace Cp1252 {

QString toUnicode(const QByteArray &bytes);
// Characters that have no Windows-1252 byte become '?'.
QByteArray fromUnicode(const QString &text);
bool canEncode(QChar c);

} // namespace Cp1252
