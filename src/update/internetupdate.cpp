// The update's check and download: the version file read, the package fetched into a
// folder of its own and its signature checked.

#include "internetupdate.h"
#include "internetupdate_p.h"

#include "components/shader.h"
#include "core/texttrim.h"
#include "core/versioncheck.h"
#include "formats/inifile.h"
#include "services/systeminfo.h"
#include "services/utility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

namespace {

// Names already taken in the temporary folder are skipped this many times over.
constexpr int TemporaryNameTries = 16;

// Used both when morvelEdition() holds and when the connection check inside CheckAndDownload
// fails, so the player sees the same text for either.
QString NoConnectionNowText()
{
    return TForm_InternetUpdate::tr("Es kann zur Zeit keine Verbindung\r\nzum Internet hergestellt werden.\r\n"
                                    "Prüfen sie die Ursachen\r\nund versuchen Sie es erneut!");
}

QString CurrentVersionDigits()
{
    // The running version as digits alone, for comparison with the version file's integer: "1.2.3"
    // becomes "123".
    return FileVersionText().remove(QLatin1Char('.'));
}

} // namespace

// Success needs both a non-blank path and a file still present at it, so an empty result from
// CheckAndDownload reads as failure.
void TForm_InternetUpdate::RunUpdate()
{
    // Without a connection, DownloadedFile is left as it was; only the flag and the message are
    // set.
    if (!m_settings.internetConnected()) {
        DownloadSucceeded = false;
        UpdateMessage = tr("Es besteht keine Verbindung zum Internet.");
        return;
    }
    DownloadedFile = CheckAndDownload();
    DownloadSucceeded = !TrimmedText(DownloadedFile).isEmpty() && QFileInfo::exists(DownloadedFile);
}

QString TForm_InternetUpdate::fetchToTemporaryFile(
    const QString &address, const QString &name, const DownloadOptions &options, const FileDownload::Progress &progress)
{
    FileDownload download(options);
    download.setProgress(progress);
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        // With a tick count of 5000 and attempt 2, the file is TempDirectory() + "$$$TEMP5002" +
        // name; the sum is cast to quint32 before it becomes text.
        const QString path = TempDirectory() + QStringLiteral("$$$TEMP")
            + QString::number(quint32(m_settings.tickCount() + quint32(attempt))) + name;
        const FileDownload::Result result = download.fetch(QUrl(address), path);
        if (result == FileDownload::Result::Fetched)
            return path;
        // Only a name already taken is retried. A failed or cancelled transfer returns empty at
        // once, and the caller then reads the callback's cancel flag to tell which.
        if (result != FileDownload::Result::FileExists)
            return {};
    }
    return {};
}

QString TForm_InternetUpdate::fetchPackage(
    const QString &address, const QString &name, const FileDownload::Progress &progress)
{
    // The player's own folder, for the player alone; a folder of its own per download,
    // made here (never one that was there), so that the package keeps its name.
    const QString base = m_settings.packageFolder;
    // The base folder is made if missing and limited to the owner's read, write and search rights
    // before anything goes into it; if either step fails, nothing is fetched.
    if (!QDir().mkpath(base)
        || !QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return {};
    QString folder;
    // mkdir fails on a name already there, so a folder counts only if this call made it. Up to
    // TemporaryNameTries numbers, from the tick count upward, are tried.
    for (int attempt = 0; attempt < TemporaryNameTries && folder.isEmpty(); ++attempt) {
        const QString candidate = QString::number(quint32(m_settings.tickCount() + quint32(attempt)));
        if (QDir(base).mkdir(candidate))
            folder = base + QLatin1Char('/') + candidate;
    }
    if (folder.isEmpty())
        return {};
    // The package has its own size limit and deadline, separate from the version file's.
    FileDownload download({ m_settings.transferTimeoutMs, m_settings.maxPackageSize, m_settings.caCertificates,
        m_settings.packageDeadlineMs });
    download.setProgress(progress);
    const QString path = folder + QLatin1Char('/') + name;
    if (download.fetch(QUrl(address), path) == FileDownload::Result::Fetched)
        return path;
    // A failed or cancelled fetch takes the whole per-download folder with it, with whatever the
    // fetch left in it.
    QDir(folder).removeRecursively();
    return {};
}

// The callback pointer must stay valid for every fetch that uses the returned function;
// CheckAndDownload resets StatusCallback only after both fetches have returned.
FileDownload::Progress TForm_InternetUpdate::reportTo(cDownloadStatusCallback *callback)
{
    return [callback](DownloadStatus status, qint64 progress, qint64 maximum) {
        return callback->OnProgress(progress, maximum, int(status));
    };
}

// Returns the verified package path or empty. Each step runs only while UpdateMessage stays blank:
// category and edition checks, addresses, version file, then the package and its signature.
QString TForm_InternetUpdate::CheckAndDownload()
{
    QString result;
    UpdateMessage.clear();
    // A blank DownloadCategory ends the check before any address is built or any connection is
    // tried.
    if (TrimmedText(DownloadCategory).isEmpty()) {
        UpdateMessage = tr("Für dieses Programm ist keine Kategorie qualifiziert.\r\n"
                           "Bitte wenden Sie sich an den Autor!");
        return result;
    }
    if (m_settings.morvelEdition()) {
        UpdateMessage = NoConnectionNowText();
        return result;
    }
    // Both addresses are the program's own: nothing downloaded names what is fetched.
    const QString folder = m_settings.server + QStringLiteral("/downloads/") + DownloadCategory + QLatin1Char('/');
    const QString packageFileName
        = m_settings.packageName + QLatin1Char('_') + m_settings.architecture + QStringLiteral(".deb");
    const QString versionAddress = folder + ProgramName().toLower() + QStringLiteral(".ini");
    const QString packageAddress = folder + packageFileName;

    if (!m_settings.internetConnected()) {
        UpdateMessage = NoConnectionNowText();
        return result;
    }

    QCoreApplication::processEvents();
    // A fresh callback per run starts with no reason. CancelRequested is seeded from m_cancelled,
    // so a cancelUpdate() that came before this point still stops the first report.
    StatusCallback = std::make_unique<cDownloadStatusCallback>();
    StatusCallback->CancelReason.clear();
    StatusCallback->CancelRequested = m_cancelled;
    cDownloadStatusCallback *callback = StatusCallback.get();
    DownloadSucceeded = false;
    m_offeredSignature.clear();
    m_offeredVersion = -1;

    // Escape cancels this fetch as it cancels the package's.
    setStatusText(tr("Bitte warten!\r\nPrüfe auf neue Version ..."));
    // The version file uses its own size limit and deadline.
    const QString versionFile = fetchToTemporaryFile(versionAddress, ProgramName() + QStringLiteral(".ini"),
        { m_settings.transferTimeoutMs, m_settings.maxVersionFileSize, m_settings.caCertificates,
            m_settings.versionDeadlineMs },
        reportTo(callback));
    if (!versionFile.isEmpty()) {
        QCoreApplication::processEvents();
        // Besides the answer, IsNewerVersionAvailable stores the offered version, its text and its
        // signature, which the signature check further down uses.
        if (IsNewerVersionAvailable(versionFile)) {
            setStatusText(tr("Neuere Version %1 gefunden.%2Download wird gestartet...").arg(NewVersionText, CrLf));
            QCoreApplication::processEvents();
        } else {
            UpdateMessage
                = tr("Es steht keine aktuellere Version als diese (%1) zur Verfügung.").arg(FileVersionText());
        }
        QFile::remove(versionFile);
    } else if (callback->CancelRequested) {
        UpdateMessage = CancelledByUser();
    } else if (TrimmedText(UpdateMessage).isEmpty()) {
        // Reached only when the fetch failed without a cancel request and nothing set a message,
        // so the player is told there is no information rather than given a transfer error.
        UpdateMessage = tr("Es steht keine Information über eine aktuellere%1Version als diese (%2) zur "
                           "Verfügung.")
                            .arg(CrLf, FileVersionText());
    }

    // Still blank here only when a newer version was announced, so only then does the download
    // stage run.
    if (TrimmedText(UpdateMessage).isEmpty()) {
        // The bar is made per run over the designer's hidden ProgressBar and owned by m_progress,
        // so the reset at the end removes it; the callback only borrows it. Its 0 to 100 range
        // matches ProgressPosition's percentage, which OnProgress clamps to maximum().
        m_progress = std::make_unique<QProgressBar>(PanUpdate);
        m_progress->setObjectName(QStringLiteral("AdvProgress"));
        m_progress->setGeometry(5, 68, 280, 20);
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        m_progress->show();
        callback->ProgressControl = m_progress.get();

        const QString package = fetchPackage(packageAddress, packageFileName, reportTo(callback));
        if (package.isEmpty()) {
            // A reason set by the callback comes first. The callback sets CancelReason only when
            // it aborts on status 2, 4 or 5, so a cancel seen at status 1 falls to the
            // CancelRequested test instead.
            UpdateMessage = callback->CancelReason;
            if (TrimmedText(UpdateMessage).isEmpty()) {
                UpdateMessage = callback->CancelRequested
                    ? CancelledByUser()
                    : tr("Die neue Version konnte nicht heruntergeladen werden.\r\n"
                         "Bitte versuchen Sie es später erneut.");
            }
        } else {
            // Nothing downloaded is offered for installation unless the maker signed it
            // for the very version announced: an older package announced as newer fails.
            if (VerifyDownloadedRelease(package, m_offeredVersion, NewVersionText, m_offeredSignature.toLatin1(),
                    m_settings.publicKey, m_settings.maxPackageSize)) {
                DownloadSucceeded = true;
                result = package;
            } else {
                // The package's whole folder goes, not just the file, so nothing unsigned stays in
                // the package folder.
                QDir(QFileInfo(package).absolutePath()).removeRecursively();
                UpdateMessage = tr("Die heruntergeladene Datei trägt keine gültige\r\n"
                                   "Unterschrift des Autors und wurde gelöscht.");
            }
        }
    }

    // From here on, keyPressEvent and closeEvent find no StatusCallback and treat the window as
    // idle, so a close request is accepted again.
    m_progress.reset();
    StatusCallback.reset();
    return result;
}

// Reads the KUZO section and deletes the file once it has been read; a missing file returns false
// without touching anything.
bool TForm_InternetUpdate::IsNewerVersionAvailable(const QString &path)
{
    const QString current = CurrentVersionDigits();
    if (!QFileInfo::exists(path))
        return false;
    IniFile ini;
    ini.load(path); // a refused file reads as one without keys
    const QString section = QStringLiteral("KUZO");
    // -1 is the value used when the Version key is absent or unreadable, and it is also what
    // m_offeredVersion records then.
    const int offered = ini.readInteger(section, QStringLiteral("Version"), -1);
    const bool newer = IsNewerVersion(current, offered);
    // Without a NewVersion key, the current version's digits are shown as the new version's text.
    NewVersionText = ini.readString(section, QStringLiteral("NewVersion"), current);
    m_offeredVersion = offered;
    // Looked up under "Signature_" plus the same architecture name that forms the package file
    // name, so each package build is checked against its own signature.
    m_offeredSignature = ini.readString(section, QStringLiteral("Signature_") + m_settings.architecture, QString());
    QFile::remove(path);
    return newer;
}
