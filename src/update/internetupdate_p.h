#pragma once

#include <QCoreApplication>
#include <QString>

// What the internet update's source files share with each other and with nobody else.

const QString CrLf = QStringLiteral("\r\n");
inline QString CancelledByUser()
{
    return QCoreApplication::translate("TForm_InternetUpdate", "Abbruch durch Benutzer");
}
