#include "updatesettings.h"

#include "game/programinfo.h"
#include "services/desktoptool.h"
#include "services/internet.h"
#include "services/utility.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <chrono>

namespace {

const QString PackageType = QStringLiteral("application/vnd.debian.binary-package");

// How long xdg-mime may take to name the program for Debian packages.
constexpr int InstallerQueryWaitMs = 5000;
// How long the handover waits at most for xdg-open. It returns once the installer has
// started, through the desktop's own opener or a software centre already running; when
// it started the installer itself, only once that closes: an installer still open when
// the wait ends has taken the package.
constexpr int InstallerStartWaitMs = 5000;

// Whether the desktop names a program for Debian packages. Without one, xdg-open would
// hand the package to a web browser; so ask first. Where xdg-mime itself is missing,
// opening decides. No answer in time, or a program that is ending: none.
bool InstallerRegistered()
{
    const ToolRun query = RunDesktopTool(QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"), PackageType }, InstallerQueryWaitMs, ToolOutput::Read);
    if (!query.started)
        return true;
    return query.finished && !query.crashed && query.exitCode == 0 && !query.output.trimmed().isEmpty();
}

} // namespace

InstallerStart HandToSoftwareInstaller(const QString &packagePath)
{
    const QFileInfo info(packagePath);
    if (!info.isFile() || info.suffix().compare(QLatin1String("deb"), Qt::CaseInsensitive) != 0)
        return InstallerStart::Failed;
    if (!InstallerRegistered())
        return InstallerStart::NoInstaller;
    // xdg-open tells by its exit code whether the installer started (a stale entry for
    // the installer fails here); Qt would start it and count that as success.
    const ToolRun open = RunDesktopTool(QStringLiteral("xdg-open"), { info.absoluteFilePath() }, InstallerStartWaitMs);
    bool started = false;
    if (open.started) {
        started = !open.finished || (!open.crashed && open.exitCode == 0);
    } else {
        // No xdg-utils: Qt looks for an opener of its own.
        started = QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    return started ? InstallerStart::Started : InstallerStart::Failed;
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
    for (const QFileInfo &entry :
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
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
