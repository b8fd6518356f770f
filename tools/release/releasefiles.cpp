#include "releasefiles.h"

#include "formats/inifile.h"
#include "formats/signature.h"
#include "services/utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray SignaturePrefix = "Signature_";

// A hidden name beside path for a file that is not yet, or no longer, in place:
// "quaxel.ini" -> ".quaxel.ini.new". Fixed names, so that a run that was killed leaves
// nothing behind that the next run does not clear away.
QString TemporaryName(const QString &path, const char *suffix)
{
    const QFileInfo info(path);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(suffix));
}

// Writes content into a new file at path, wholly on disk when it returns true. Whatever
// file a killed run left there goes first; anything else in the way (a folder) fails.
bool WriteNewFile(const QString &path, const QByteArray &content)
{
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    return file.write(content) == content.size() && file.flush() && ::fsync(file.handle()) == 0;
}

bool RenameFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Removes the files named (empty names are skipped); never a folder.
void RemoveFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (!path.isEmpty())
            ::unlink(QFile::encodeName(path).constData());
    }
}

// The renames reach the disk with the folder's entries.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The signature lines of the version file already in the download area, when it
// announces the same version: those of the other architectures stay.
QList<QByteArray> OtherSignatureLines(
    const QString &versionFile, int versionNumber, const QString &newVersion, const QString &architecture)
{
    if (!QFileInfo(versionFile).isFile())
        return {};
    IniFile ini;
    ini.load(versionFile);
    const QString section = QStringLiteral("KUZO");
    if (ini.readInteger(section, QStringLiteral("Version"), -1) != versionNumber
        || ini.readString(section, QStringLiteral("NewVersion"), QString()) != newVersion)
        return {};
    const auto text = ReadTextFile(versionFile);
    if (!text)
        return {};
    QList<QByteArray> lines;
    const QByteArray own = SignaturePrefix + architecture.toLatin1() + '=';
    for (QByteArray line : text->split('\n')) {
        line = line.trimmed();
        if (line.startsWith(SignaturePrefix) && !line.startsWith(own))
            lines << line;
    }
    return lines;
}

} // namespace

std::optional<int> VersionNumberOf(const QString &version)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9])\\.([0-9])\\.([0-9])\\.([0-9])$"));
    const auto match = pattern.match(version);
    if (!match.hasMatch())
        return std::nullopt;
    int number = 0;
    for (int i = 1; i <= 4; ++i)
        number = number * 10 + match.captured(i).toInt();
    return number;
}

std::optional<PackageName> ParsePackageFileName(const QString &fileName)
{
    // Debian's rules for package and architecture names.
    static const QRegularExpression pattern(
        QStringLiteral("^([a-z0-9][a-z0-9+.-]+)_([^_]+)_([a-z0-9][a-z0-9-]*)\\.deb$"));
    const auto match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    return PackageName { match.captured(1), match.captured(2), match.captured(3) };
}

QByteArray VersionFileText(int versionNumber, const QString &newVersion, const QList<QByteArray> &signatureLines)
{
    QByteArray text
        = "[KUZO]\r\nVersion=" + QByteArray::number(versionNumber) + "\r\nNewVersion=" + newVersion.toUtf8() + "\r\n";
    for (const QByteArray &line : signatureLines)
        text += line + "\r\n";
    return text;
}

ReleaseResult WriteRelease(const ReleaseRequest &request)
{
    ReleaseResult result;
    const QFileInfo packageInfo(request.packagePath);
    const auto name = ParsePackageFileName(packageInfo.fileName());
    if (!name) {
        result.error = QStringLiteral("the package's file name must read <name>_<version>_<architecture>.deb: %1")
                           .arg(packageInfo.fileName());
        return result;
    }
    const auto number = VersionNumberOf(name->version);
    if (!number) {
        result.error
            = QStringLiteral("the version must be four single-digit numbers, like 1.0.9.1: %1").arg(name->version);
        return result;
    }
    result.publicKey = Signature::publicKeyOf(request.privateKeyPem);
    if (result.publicKey.isEmpty()) {
        result.error = QStringLiteral("the key is not an Ed25519 private key in PEM form");
        return result;
    }
    QFile package(request.packagePath);
    if (!packageInfo.isFile() || !package.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read the package %1").arg(request.packagePath);
        return result;
    }
    const QByteArray content = package.readAll();
    if (package.error() != QFileDevice::NoError || content.isEmpty()) {
        result.error = QStringLiteral("cannot read the package %1").arg(request.packagePath);
        return result;
    }
    const QByteArray signature
        = Signature::sign(Signature::releaseMessage(*number, name->version, content), request.privateKeyPem);
    if (signature.isEmpty()) {
        result.error = QStringLiteral("signing failed");
        return result;
    }

    const QDir out(request.outputDir);
    if (!QDir().mkpath(request.outputDir)) {
        result.error = QStringLiteral("cannot create the folder %1").arg(request.outputDir);
        return result;
    }
    result.packageFile = out.filePath(name->name + QLatin1Char('_') + name->architecture + QStringLiteral(".deb"));
    result.versionFile = out.filePath(name->name + QStringLiteral(".ini"));
    if (QFileInfo(result.packageFile).canonicalFilePath() == packageInfo.canonicalFilePath()) {
        result.error = QStringLiteral("the output folder must not hold the package itself");
        return result;
    }
    QList<QByteArray> signatures = OtherSignatureLines(result.versionFile, *number, name->version, name->architecture);
    signatures << SignaturePrefix + name->architecture.toLatin1() + '=' + signature.toBase64();

    // Both files go in under temporary names first and are checked as the program reads
    // them; only then are they renamed into place, the package first, the version file
    // last. A failure before the last rename puts the old package back, so the download
    // area holds the old pair or the new one, never a package its version file does
    // not sign.
    const QByteArray versionText = VersionFileText(*number, name->version, signatures);
    const QString newPackage = TemporaryName(result.packageFile, ".new");
    const QString newVersionFile = TemporaryName(result.versionFile, ".new");
    if (!WriteNewFile(newPackage, content)) {
        RemoveFiles({ newPackage });
        result.error = QStringLiteral("cannot write %1; the download area is unchanged").arg(newPackage);
        return result;
    }
    if (!WriteNewFile(newVersionFile, versionText)) {
        RemoveFiles({ newPackage, newVersionFile });
        result.error = QStringLiteral("cannot write %1; the download area is unchanged").arg(newVersionFile);
        return result;
    }
    // Read back as the program reads them.
    IniFile written;
    written.load(newVersionFile);
    const QString section = QStringLiteral("KUZO");
    const QByteArray writtenSignature = Signature::decodeBase64(
        written.readString(section, QString::fromLatin1(SignaturePrefix) + name->architecture, QString()).toLatin1(),
        Signature::SignatureSize);
    if (written.readInteger(section, QStringLiteral("Version"), -1) != *number
        || written.readString(section, QStringLiteral("NewVersion"), QString()) != name->version
        || !Signature::verifyRelease(
            newPackage, *number, name->version, writtenSignature, result.publicKey, content.size())) {
        RemoveFiles({ newPackage, newVersionFile });
        result.error
            = QStringLiteral("the files as written do not match the signature; the download area is unchanged");
        return result;
    }

    // The old package stays reachable under a second name (a hard link: no copy, no
    // space needed) until the new version file is in place.
    const QString oldPackage = TemporaryName(result.packageFile, ".old");
    const bool hadPackage = QFileInfo(result.packageFile).isFile();
    if (hadPackage) {
        ::unlink(QFile::encodeName(oldPackage).constData());
        if (::link(QFile::encodeName(result.packageFile).constData(), QFile::encodeName(oldPackage).constData()) != 0) {
            RemoveFiles({ newPackage, newVersionFile });
            result.error
                = QStringLiteral("cannot keep the old package as %1; the download area is unchanged").arg(oldPackage);
            return result;
        }
    }
    if (!RenameFile(newPackage, result.packageFile)) {
        RemoveFiles({ newPackage, newVersionFile, hadPackage ? oldPackage : QString() });
        result.error = QStringLiteral("cannot put %1 in place; the download area is unchanged").arg(result.packageFile);
        return result;
    }
    if (!RenameFile(newVersionFile, result.versionFile)) {
        RemoveFiles({ newVersionFile });
        const bool restored = hadPackage ? RenameFile(oldPackage, result.packageFile)
                                         : ::unlink(QFile::encodeName(result.packageFile).constData()) == 0;
        SyncFolder(request.outputDir);
        result.error = restored
            ? QStringLiteral("cannot put %1 in place; the download area is unchanged").arg(result.versionFile)
            : QStringLiteral("cannot put %1 in place, nor the old package back: the old package is %2; put it back "
                             "as %3 before anything is uploaded")
                  .arg(result.versionFile, hadPackage ? oldPackage : QStringLiteral("none"), result.packageFile);
        return result;
    }
    if (hadPackage)
        RemoveFiles({ oldPackage });
    SyncFolder(request.outputDir);
    return result;
}
