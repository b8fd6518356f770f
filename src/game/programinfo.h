#pragma once

#include <QDate>
#include <QString>

// Who made the program and where to reach them. Shown in the header line, the
// information texts and the mail to the author.
namespace ProgramInfo {

// Ends with the year of first publication and a slash, so that the current year
// appended to it reads as a range.
inline QString creditLine()
{
    return QStringLiteral("Kuzo Kaskol © 2008/");
}
inline QString creditLineWithYear(QDate today)
{
    return creditLine() + QString::number(today.year());
}
inline QString authorMail()
{
    return QStringLiteral("quaxel@kuzo-software.de");
}
inline QString homePage()
{
    return QStringLiteral("https://www.kuzo-software.de/");
}

} // namespace ProgramInfo
