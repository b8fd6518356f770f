/*
 * Loads the optional network module once per run and routes release checks through it.
 * NetworkModuleCandidates builds its search places only from the program's folder and compile-time
 * paths. LoadedNetworkAccess tries those places in order and keeps the first module that loads; a
 * null result is kept too. Callers get null or false when no module loads.
 */
#include "networkaccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

QStringList NetworkModuleCandidates(const QString &programFolder)
{
    const QString folder = QDir::cleanPath(programFolder);
    QStringList places { QDir::cleanPath(folder + QStringLiteral("/" QUAXEL_NETWORK_MODULE_INSTALLED)) };
#ifdef QUAXEL_BUILD_TREE
    const QString buildTree = QStringLiteral(QUAXEL_BUILD_TREE);
    // The trailing '/' keeps a sibling folder such as "<tree>-old" from counting as inside the
    // build tree.
    if (folder == buildTree || folder.startsWith(buildTree + QLatin1Char('/')))
        places << QStringLiteral(QUAXEL_NETWORK_MODULE_BUILT);
#endif
    return places;
}

NetworkAccess *LoadedNetworkAccess()
{
    // Loaded once; the module stays for the rest of the run, as Qt keeps a plugin's
    // instance until the program ends.
    static NetworkAccess *const access = []() -> NetworkAccess * {
        // The static is set only once, so a call made before the application object exists leaves
        // the module unloaded for the whole run.
        if (!QCoreApplication::instance())
            return nullptr;
        for (const QString &path : NetworkModuleCandidates(QCoreApplication::applicationDirPath())) {
            if (!QFileInfo(path).isFile())
                continue;
            QPluginLoader loader(path);
            if (auto *module = qobject_cast<NetworkAccess *>(loader.instance()))
                return module;
            // A file that is no module of ours only warns; the next place is still tried.
            qWarning("Quaxel: network module %s not loaded: %s", qPrintable(path), qPrintable(loader.errorString()));
        }
        return nullptr;
    }();
    return access;
}

bool VerifyDownloadedRelease(const QString &path, qint64 versionNumber, const QString &newVersion,
    const QByteArray &signatureBase64, const QByteArray &publicKey, qint64 maxSize)
{
    NetworkAccess *network = LoadedNetworkAccess();
    return network && network->verifyRelease(path, versionNumber, newVersion, signatureBase64, publicKey, maxSize);
}
