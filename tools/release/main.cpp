// quaxel-release: puts a signed release of the game into the download area.
//
//   quaxel-release --key maker.pem --out downloads/Spiele build-package/quaxel_1.0.9.1_amd64.deb
//
// writes downloads/Spiele/quaxel_amd64.deb and downloads/Spiele/quaxel.ini and prints the
// public key, which must be the one built into the games that are to accept the release.
#include "releasefiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Signs the game's Debian package and writes the version file beside it."));
    parser.addHelpOption();
    const QCommandLineOption key(
        QStringLiteral("key"), QStringLiteral("Ed25519 private key (PEM)."), QStringLiteral("file"));
    const QCommandLineOption out(
        QStringLiteral("out"), QStringLiteral("Folder of the download area."), QStringLiteral("folder"));
    parser.addOptions({ key, out });
    parser.addPositionalArgument(
        QStringLiteral("package"), QStringLiteral("The package to release, as built: quaxel_1.0.9.1_amd64.deb."));
    parser.process(app);

    QTextStream err(stderr);
    if (!parser.isSet(key) || !parser.isSet(out) || parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }
    QFile keyFile(parser.value(key));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        err << "cannot read the key " << keyFile.fileName() << '\n';
        return 1;
    }
    const ReleaseResult result
        = WriteRelease({ parser.positionalArguments().constFirst(), keyFile.readAll(), parser.value(out) });
    if (!result.error.isEmpty()) {
        err << "quaxel-release: " << result.error << '\n';
        return 1;
    }
    QTextStream(stdout) << "package:      " << result.packageFile << '\n'
                        << "version file: " << result.versionFile << '\n'
                        << "public key:   " << result.publicKey.toBase64() << '\n';
    return 0;
}
