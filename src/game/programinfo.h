#pragma once

#include <quaxel_version.h>

#include <QDate>
#include <QString>

// Who made the program and where to reach them. Shown in the header line, the
// information texts and the mail to the author. The addresses come from the build, which
// also writes them into the desktop metadata.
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
    return QStringLiteral(QUAXEL_AUTHOR_MAIL);
}
inline QString homePage()
{
    return QStringLiteral(QUAXEL_HOMEPAGE);
}

} // namespace ProgramInfo
