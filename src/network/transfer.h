#pragma once

#include "services/networkaccess.h"

// One HTTPS transfer into a new file, as FileDownload::fetch describes it.
DownloadResult FetchFile(const QUrl &url, const QString &path, const DownloadOptions &options,
    const DownloadProgress &progress, QString *errorString);
