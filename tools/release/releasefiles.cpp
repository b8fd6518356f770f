#include "releasefiles.h"

#include "formats/inifile.h"
#include "formats/signature.h"
#include "services/utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QByteArray SignaturePrefix = "Signature_";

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
    QByteArray text = "[KUZO]\r\nVersion=" + QByteArray::number(versionNumber) + "\r\nNewVersion=" + newVersion.toUtf8()
        + "\r\n";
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
        result.error = QStringLiteral("the version must be four single-digit numbers, like 1.0.9.1: %1")
                           .arg(name->version);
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
    const QByteArray signature = Signature::sign(Signature::releaseMessage(*number, name->version, content),
        request.privateKeyPem);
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

    // The package first: until the version file announces it, players are offered the
    // old version, whose signature the new package does not match, so they get nothing
    // rather than something half-released.
    if (!WriteFileAtomically(result.packageFile, content)) {
        result.error = QStringLiteral("cannot write %1; the download area is unchanged").arg(result.packageFile);
        return result;
    }
    if (!WriteFileAtomically(result.versionFile, VersionFileText(*number, name->version, signatures))) {
        result.error = QStringLiteral("cannot write %1; the new package is in place, but the version file still "
                                      "announces the old release: run the release again")
                           .arg(result.versionFile);
        return result;
    }
    // Read back as the program reads them.
    IniFile written;
    written.load(result.versionFile);
    const QString section = QStringLiteral("KUZO");
    const QByteArray writtenSignature = Signature::decodeBase64(
        written.readString(section, QString::fromLatin1(SignaturePrefix) + name->architecture, QString()).toLatin1(),
        Signature::SignatureSize);
    if (written.readInteger(section, QStringLiteral("Version"), -1) != *number
        || written.readString(section, QStringLiteral("NewVersion"), QString()) != name->version
        || !Signature::verifyRelease(
            result.packageFile, *number, name->version, writtenSignature, result.publicKey, content.size())) {
        result.error = QStringLiteral("the files as written do not match the signature");
        return result;
    }
    return result;
}
