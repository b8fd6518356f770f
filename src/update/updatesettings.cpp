#include "updatesettings.h"

#include "game/programinfo.h"
#include "services/internet.h"
#include "services/utility.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <chrono>

InstallStart StartInstallation(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return InstallStart::NotStarted;
    if (info.suffix().compare(QLatin1String("deb"), Qt::CaseInsensitive) == 0) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? InstallStart::HandedToInstaller
                                                                                       : InstallStart::NotStarted;
    }
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return InstallStart::NotStarted;
    return StartFile(info.absoluteFilePath()) ? InstallStart::StartedDirectly : InstallStart::NotStarted;
}

QString ProductUpdateServer()
{
    return QUrl(ProgramInfo::homePage())
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

quint32 SystemTickCount()
{
    // The steady clock counts from the system's start on Linux; the count wraps after
    // 49 days, like the tick count the names were made of.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

bool SystemInternetConnected()
{
    return IsInternetConnected();
}

bool RunningMorvelEdition()
{
    return IsMorvelEdition();
}

QString RunningProgramFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}
