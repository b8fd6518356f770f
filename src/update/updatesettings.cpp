#include "updatesettings.h"

#include "game/programinfo.h"
#include "services/internet.h"
#include "services/utility.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <chrono>

namespace {

const QString PackageType = QStringLiteral("application/vnd.debian.binary-package");

// Whether the desktop names a program for Debian packages. Without one, xdg-open
// would still start and report nothing back; so ask first. Where xdg-mime itself is
// missing, opening decides.
bool InstallerRegistered()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), PackageType });
    if (!query.waitForStarted(5000))
        return true;
    // A short blocking wait without the event loop: nothing else runs meanwhile.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
        && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool HandToSoftwareInstaller(const QString &packagePath)
{
    const QFileInfo info(packagePath);
    if (!info.isFile() || info.suffix().compare(QLatin1String("deb"), Qt::CaseInsensitive) != 0)
        return false;
    if (!InstallerRegistered())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

QString ProductUpdateServer()
{
    return QUrl(ProgramInfo::homePage())
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

QString UpdatePackageFolder()
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QLatin1Char('/') + ProgramName() + QStringLiteral("/updates");
}

void RemoveOldUpdatePackages(const QString &folder, qint64 maxAgeMs)
{
    // Only the folders the update made (named by a number), never anything else there.
    static const QRegularExpression ours(QStringLiteral("^[0-9]+$"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (!ours.match(entry.fileName()).hasMatch())
            continue;
        if (entry.lastModified().toUTC().msecsTo(now) >= maxAgeMs)
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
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
