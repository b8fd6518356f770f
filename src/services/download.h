#pragma once

#include "services/networkaccess.h"

#include <QString>
#include <QUrl>

// Fetching one file over HTTPS into a new local file, blocking the caller while the
// user interface goes on: the transfer runs in a local event loop, so windows repaint,
// move and take keys meanwhile. The transfer itself is done by the network module
// (networkaccess.h), loaded at the first fetch.
//
// Protocol of FileDownload::fetch(url, path):
//  1. The file at path is created exclusively, readable and writable by the owner only.
//     If anything already exists there (a stale file, a planted file or link), nothing
//     is fetched and the result is FileExists; what was there is left alone.
//  2. The progress callback, when set, is called with the statuses below, in this order:
//     FindingResource once before the request goes out, Connecting when a connection is
//     being opened, BeginDownloadData when the reply's headers are in (0 of the
//     announced length), DownloadingData whenever data arrived, with the bytes received
//     so far and the announced length (0 when none). Returning false ends
//     the transfer (result Aborted); nothing after that report reaches the file.
//  3. Only https addresses are fetched, and redirects are followed only to https.
//     The transfer fails when no byte moves for the transfer timeout, when it has not
//     ended by the deadline (counted from the request), when the length
//     announced or the bytes received pass the size cap, when the server answers
//     anything but 200, or when the connection ends before the announced length.
//  4. On every result but Fetched the file this call created is removed again.
//  5. Without the network module nothing is fetched or created: the result is Failed.
//
// The server's certificate is checked against the system's certificate authorities, or,
// when the options name certificates, against those alone.
class FileDownload
{
public:
    using Result = DownloadResult;
    using Progress = DownloadProgress;

    explicit FileDownload(DownloadOptions options = {});

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    Result fetch(const QUrl &url, const QString &path);

    // For the log: what went wrong with the last fetch, in the network layer's words.
    QString errorString() const { return m_errorString; }

private:
    DownloadOptions m_options;
    Progress m_progress;
    QString m_errorString;
};
