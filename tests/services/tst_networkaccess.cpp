/*
 * Checks where the network module is looked for, and what the loaded module refuses.
 * NetworkModuleCandidates turns a program folder into candidate paths. The first is the installed
 * module in the library folder beside the program. A second path, in the build tree, is expected
 * only for folders inside that tree. The later slots load the module through LoadedNetworkAccess,
 * then check that FileDownload refuses a plain http URL and that VerifyDownloadedRelease rejects a
 * package without a valid signature.
 */
#include "services/download.h"
#include "services/networkaccess.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The network module is loaded from fixed places only, and, loaded, does the program's
// transfers.
class TestNetworkAccess : public QObject
{
    Q_OBJECT

private slots:
    void theModuleIsLookedForBesideTheProgramOnly_data()
    {
        const QString build = QStringLiteral(QUAXEL_TEST_BUILD_TREE);
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<bool>("alsoTheBuildsModule");
        QTest::newRow("installed in games") << "/usr/games" << false;
        QTest::newRow("installed in bin") << "/usr/bin" << false;
        QTest::newRow("in the build tree") << build + "/src/program" << true;
        QTest::newRow("the build tree itself") << build << true;
        // A sibling folder whose path only starts with the build tree's text must not count as
        // inside the tree.
        QTest::newRow("a folder named like the build tree") << build + "-copy/src/program" << false;
        // The path has to be judged after '..' is resolved; here it leads out of the tree.
        QTest::newRow("out of the build tree by ..") << build + "/../elsewhere" << false;
    }
    void theModuleIsLookedForBesideTheProgramOnly()
    {
        QFETCH(QString, programFolder);
        QFETCH(bool, alsoTheBuildsModule);
        const QStringList places = NetworkModuleCandidates(programFolder);
        QCOMPARE(places.size(), alsoTheBuildsModule ? 2 : 1);
        // Beside the program: one level up, in the library folder, whatever the
        // program's own folder is called.
        const QString installed = places.first();
        QVERIFY2(installed.endsWith(QStringLiteral("/quaxel/libquaxel_network.so")), qPrintable(installed));
        // The prefix is the parent of the cleaned folder: for /usr/games it is /usr, so the module
        // must start with /usr/lib.
        const QString prefix = QFileInfo(QDir::cleanPath(programFolder)).path();
        QVERIFY2(installed.startsWith(prefix + QStringLiteral("/lib")), qPrintable(installed));
        if (alsoTheBuildsModule)
            QVERIFY2(places.last().startsWith(QStringLiteral(QUAXEL_TEST_BUILD_TREE) + QLatin1Char('/')),
                qPrintable(places.last()));
    }

    void theSameModuleServesBothInstalledLayouts()
    {
        QCOMPARE(NetworkModuleCandidates(QStringLiteral("/usr/games")).first(),
            NetworkModuleCandidates(QStringLiteral("/usr/bin")).first());
    }

    // This test runs inside the build tree, so it finds the module built beside it.
    void theLoadedModuleFetchesOnlyHttps()
    {
        QVERIFY(LoadedNetworkAccess());
        // Every call is expected to give the same value as the first.
        QCOMPARE(LoadedNetworkAccess(), LoadedNetworkAccess());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        FileDownload download;
        // A plain http URL is expected to give NotHttps, and the target file must not be created.
        QCOMPARE(download.fetch(QUrl(QStringLiteral("http://127.0.0.1:9/file")), path), DownloadResult::NotHttps);
        QVERIFY(!QFileInfo::exists(path));
    }

    void aReleaseWithoutAValidSignatureIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quaxel.deb"));
        QFile package(path);
        QVERIFY(package.open(QIODevice::WriteOnly));
        package.write("not a package");
        package.close();
        const QByteArray key(32, 'k');
        // One signature is base64-shaped text and the other is not base64 at all; both calls must
        // return false.
        QVERIFY(!VerifyDownloadedRelease(path, 2, QStringLiteral("2"), QByteArray(88, 'A'), key, 1024));
        QVERIFY(!VerifyDownloadedRelease(path, 2, QStringLiteral("2"), "not base64", key, 1024));
    }
};

QTEST_GUILESS_MAIN(TestNetworkAccess)
#include "tst_networkaccess.moc"
