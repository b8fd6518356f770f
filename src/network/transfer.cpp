#include "transfer.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace {

bool IsHttps(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty();
}

} // namespace

DownloadResult FetchFile(const QUrl &url, const QString &path, const DownloadOptions &options,
    const DownloadProgress &onProgress, QString *errorString)
{
    using Result = DownloadResult;
    QString message;
    const auto finish = [&](Result result) {
        if (errorString)
            *errorString = message;
        return result;
    };
    if (!IsHttps(url)) {
        message = QStringLiteral("not an https address");
        return finish(Result::NotHttps);
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        message = file.errorString();
        // A dangling link is not seen by exists(), but is there all the same.
        return finish(QFileInfo(path).exists() || QFileInfo(path).isSymLink() ? Result::FileExists : Result::FileError);
    }

    Result result = Result::Failed;
    bool stop = false;
    const auto report = [&](DownloadStatus status, qint64 progress, qint64 maximum) {
        if (onProgress && !stop && !onProgress(status, progress, maximum)) {
            stop = true;
            result = Result::Aborted;
        }
        return !stop;
    };

    if (report(DownloadStatus::FindingResource, 0, 0)) {
        QNetworkAccessManager manager;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(5);
        request.setTransferTimeout(options.transferTimeoutMs);
        if (!options.caCertificates.isEmpty()) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            QList<QSslCertificate> authorities;
            for (const QByteArray &pem : options.caCertificates)
                authorities += QSslCertificate::fromData(pem, QSsl::Pem);
            tls.setCaCertificates(authorities);
            request.setSslConfiguration(tls);
        }

        // Destroyed before the manager it belongs to.
        const std::unique_ptr<QNetworkReply> owned(manager.get(request));
        QNetworkReply *reply = owned.get();
        qint64 received = 0;
        // Aborted from the event loop rather than inside the reply's own signal, where
        // the reply may be reporting an error of its own already.
        const auto abortSoon
            = [reply] { QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection); };
        const auto fail = [&](Result why) {
            if (stop)
                return;
            stop = true;
            result = why;
            abortSoon();
        };
        QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, [&] {
            if (!report(DownloadStatus::Connecting, 0, 0))
                abortSoon();
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
            if (stop)
                return;
            const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
                return; // the redirect is followed, or refused as an error
            if (code != 200)
                return fail(Result::HttpError);
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > options.maxSize)
                return fail(Result::TooLarge);
            if (!report(DownloadStatus::BeginDownloadData, 0, length.isValid() ? length.toLongLong() : 0))
                abortSoon();
        });
        // Progress is told from the bytes as they are written: the reply's own progress
        // signal comes at intervals and lags behind what arrived.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            if (stop)
                return;
            const QByteArray data = reply->readAll();
            if (data.isEmpty())
                return;
            received += data.size();
            if (received > options.maxSize)
                return fail(Result::TooLarge);
            if (file.write(data) != data.size())
                return fail(Result::FileError);
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (!report(DownloadStatus::DownloadingData, received, length.isValid() ? length.toLongLong() : 0))
                abortSoon();
        });
        // The transfer timeout ends a transfer only when nothing arrives at all; a server
        // that sends a byte now and then is ended by the deadline.
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
            if (stop)
                return;
            message = QStringLiteral("the transfer took longer than %1 ms").arg(options.deadlineMs);
            fail(Result::TimedOut);
        });
        if (options.deadlineMs > 0)
            deadline.start(options.deadlineMs);

        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        if (!reply->isFinished()) {
            // The loop ended early: the application is shutting down and told every
            // local loop to end. Waiting on would spin.
            if (!stop)
                result = Result::Aborted;
            stop = true;
            reply->abort();
        }

        if (!stop) {
            const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
            received += rest.size();
            if (received > options.maxSize)
                result = Result::TooLarge;
            else if (file.write(rest) != rest.size())
                result = Result::FileError;
            else if (reply->error() == QNetworkReply::OperationCanceledError)
                result = Result::TimedOut; // the transfer timeout is the only other way to cancel
            else if (reply->error() != QNetworkReply::NoError)
                result = Result::Failed;
            else if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
                result = Result::HttpError;
            else if (!IsHttps(reply->url()))
                result = Result::NotHttps;
            else if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                     length.isValid() && length.toLongLong() != received)
                result = Result::Failed; // the connection ended early
            else
                result = Result::Fetched;
        }
        if (result != Result::Fetched && message.isEmpty())
            message = reply->errorString();
        reply->disconnect();
    }

    if (result == Result::Fetched && !file.flush())
        result = Result::FileError;
    file.close();
    if (result != Result::Fetched)
        file.remove();
    return finish(result);
}
