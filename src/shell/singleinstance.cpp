#include "singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// What a later start sends, a line of its own.
const QByteArray ComeForward = QByteArrayLiteral("raise\n");

QString InstanceFolder(const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

SingleInstance::SingleInstance(const QString &name, const QString &folder, QObject *parent)
    : QObject(parent)
{
    const QDir dir(InstanceFolder(folder));
    // The temporary folder is shared by all users: the user's number keeps them apart.
    const QString own = name + QLatin1Char('-') + QString::number(::getuid());
    m_lockPath = dir.filePath(own + QStringLiteral(".lock"));
    m_serverPath = dir.filePath(own + QStringLiteral(".socket"));

    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A lock counts as stale only when the process it names has gone, never by its
    // age: the first instance may run for days.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_first = true;
        listen();
    } else {
        m_first = m_lock->error() != QLockFile::LockFailedError;
    }
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a killed instance would make listening fail; holding the
    // lock, this instance is the only one that may remove it.
    QLocalServer::removeServer(m_serverPath);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QLocalSocket::readyRead, this, &SingleInstance::readRequests);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (socket->bytesAvailable() > 0)
                QMetaObject::invokeMethod(this, &SingleInstance::readRequests, Qt::QueuedConnection);
        }
    });
    m_server->listen(m_serverPath);
}

void SingleInstance::readRequests()
{
    // Everything is read before anybody hears of a request: the handler brings a window
    // forward and waits for the window system meanwhile, and a later start that hangs up
    // in that time would delete its socket under a loop that still reads from it. So the
    // request is announced from the event loop, once, however many lines arrived.
    bool asked = false;
    const QList<QLocalSocket *> sockets = findChildren<QLocalSocket *>(Qt::FindDirectChildrenOnly);
    for (QLocalSocket *socket : sockets) {
        while (socket->canReadLine())
            asked = socket->readLine(64) == ComeForward || asked;
        // Nothing else is ever sent: a client that talks on without a line break is cut off.
        if (socket->bytesAvailable() > 64)
            socket->abort();
    }
    if (asked && !m_requestPosted) {
        m_requestPosted = true;
        QMetaObject::invokeMethod(this, &SingleInstance::announceRequest, Qt::QueuedConnection);
    }
}

void SingleInstance::announceRequest()
{
    m_requestPosted = false;
    // The handler still at work on an earlier request answers this one as well.
    if (m_announcing)
        return;
    m_announcing = true;
    const QPointer<SingleInstance> alive(this);
    emit comeForwardRequested();
    if (alive)
        m_announcing = false;
}

bool SingleInstance::askFirstToComeForward(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(ComeForward);
    const bool sent = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}
