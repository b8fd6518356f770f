/*
 * Each fetch clears the last error, loads the network module on demand and hands it the options,
 * progress callback and error text.
 */
#include "download.h"

FileDownload::FileDownload(DownloadOptions options)
    : m_options(std::move(options))
{ }

FileDownload::Result FileDownload::fetch(const QUrl &url, const QString &path)
{
    m_errorString.clear();
    NetworkAccess *network = LoadedNetworkAccess();
    if (!network) {
        m_errorString = QStringLiteral("the network module could not be loaded");
        return Result::Failed;
    }
    return network->fetch(url, path, m_options, m_progress, &m_errorString);
}
