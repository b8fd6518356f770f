#pragma once

#include <QString>

// What the internet update's source files share with each other and with nobody else.

const QString CrLf = QStringLiteral("\r\n");
const QString CancelledByUser = QStringLiteral("Abbruch durch Benutzer");
