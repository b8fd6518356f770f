// quaxel-release: puts a signed release of the program into the download area.
//
//   quaxel-release --key maker.pem --version 1.0.9.1 --out downloads/Spiele build/src/shell/Quaxel
//
// writes downloads/Spiele/Quaxel and downloads/Spiele/quaxel.ini and prints the public
// key, which must be the one built into the programs that are to accept the release.
#include "releasefiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Signs a program file and writes its version file."));
    parser.addHelpOption();
    const QCommandLineOption key(
        QStringLiteral("key"), QStringLiteral("Ed25519 private key (PEM)."), QStringLiteral("file"));
    const QCommandLineOption version(
        QStringLiteral("version"), QStringLiteral("Version, like 1.0.9.1."), QStringLiteral("version"));
    const QCommandLineOption out(
        QStringLiteral("out"), QStringLiteral("Folder of the download area."), QStringLiteral("folder"));
    parser.addOptions({ key, version, out });
    parser.addPositionalArgument(QStringLiteral("program"), QStringLiteral("The program file to release."));
    parser.process(app);

    QTextStream err(stderr);
    if (!parser.isSet(key) || !parser.isSet(version) || !parser.isSet(out)
        || parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }
    QFile keyFile(parser.value(key));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        err << "cannot read the key " << keyFile.fileName() << '\n';
        return 1;
    }
    const ReleaseResult result = WriteRelease(
        { parser.positionalArguments().constFirst(), parser.value(version), keyFile.readAll(), parser.value(out) });
    if (!result.error.isEmpty()) {
        err << "quaxel-release: " << result.error << '\n';
        return 1;
    }
    QTextStream(stdout) << "program file: " << result.programFile << '\n'
                        << "version file: " << result.versionFile << '\n'
                        << "public key:   " << result.publicKey.toBase64() << '\n';
    return 0;
}
