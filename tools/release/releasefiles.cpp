#include "releasefiles.h"

#include "services/signature.h"
#include "services/utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

bool writeWhole(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

QByteArray VersionFileText(int versionNumber, const QString &newVersion, const QByteArray &signature)
{
    return "[KUZO]\r\n"
           "Version="
        + QByteArray::number(versionNumber) + "\r\nNewVersion=" + newVersion.toUtf8()
        + "\r\nSignature=" + signature.toBase64() + "\r\n";
}

ReleaseResult WriteRelease(const ReleaseRequest &request)
{
    ReleaseResult result;
    const auto number = VersionNumberOf(request.version);
    if (!number) {
        result.error
            = QStringLiteral("version must be four single-digit numbers, like 1.0.9.1: %1").arg(request.version);
        return result;
    }
    result.publicKey = Signature::publicKeyOf(request.privateKeyPem);
    if (result.publicKey.isEmpty()) {
        result.error = QStringLiteral("the key is not an Ed25519 private key in PEM form");
        return result;
    }
    QFile program(request.programPath);
    const QFileInfo programInfo(request.programPath);
    if (!programInfo.isFile() || !program.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read the program file %1").arg(request.programPath);
        return result;
    }
    const QByteArray content = program.readAll();
    if (program.error() != QFileDevice::NoError || content.isEmpty()) {
        result.error = QStringLiteral("cannot read the program file %1").arg(request.programPath);
        return result;
    }
    const QByteArray signature = Signature::sign(content, request.privateKeyPem);
    if (signature.isEmpty()) {
        result.error = QStringLiteral("signing failed");
        return result;
    }

    const QDir out(request.outputDir);
    if (!QDir().mkpath(request.outputDir)) {
        result.error = QStringLiteral("cannot create the folder %1").arg(request.outputDir);
        return result;
    }
    result.programFile = out.filePath(programInfo.fileName());
    result.versionFile = out.filePath(ProgramNameFromPath(request.programPath).toLower() + QStringLiteral(".ini"));
    if (QFileInfo(result.programFile).canonicalFilePath() == programInfo.canonicalFilePath()) {
        result.error = QStringLiteral("the output folder must not be the program's own folder");
        return result;
    }
    if (!writeWhole(result.programFile, content)
        || !writeWhole(result.versionFile, VersionFileText(*number, request.version, signature))) {
        result.error = QStringLiteral("cannot write into %1").arg(request.outputDir);
        return result;
    }
    if (!Signature::verifyFile(result.programFile, signature, result.publicKey)) {
        result.error = QStringLiteral("the copied program file does not match its signature");
        return result;
    }
    return result;
}
