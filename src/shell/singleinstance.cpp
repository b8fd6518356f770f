#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a later start sends, a line of its own.
const QByteArray ComeForward = QByteArrayLiteral("raise\n");

// Whether path is a folder of this user's that nobody else can reach, made (mode 0700)
// if it does not exist. In a folder that others may write to (the shared temporary
// folder) anybody could plant a lock of another user's under our name, which this user
// could neither take over nor remove: every start would end silently.
bool IsOwnPrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    // lstat: a link planted in the folder's place is not followed.
    return ::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The folder for the lock and the socket: the given one, else the user's runtime folder
// (private to the user by its rules), else a private folder of the user's own in the
// temporary folder, else one in the user's cache folder. Empty when none can be had.
QString InstanceFolder(const QString &folder, const QString &own)
{
    if (!folder.isEmpty())
        return folder;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    const QString temporary = QDir(QDir::tempPath()).filePath(own);
    if (IsOwnPrivateFolder(temporary))
        return temporary;
    // The cache may lie in a home folder that several machines share; the machine's
    // name keeps their instances apart.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    const QString cached = QDir(cache).filePath(own + QLatin1Char('-') + QSysInfo::machineHostName());
    return IsOwnPrivateFolder(cached) ? cached : QString();
}

} // namespace

SingleInstance::SingleInstance(const QString &name, const QString &folder, QObject *parent)
    : QObject(parent)
{
    // The user's number keeps users apart should a given folder be a shared one.
    const QString own = name + QLatin1Char('-') + QString::number(::getuid());
    const QString instanceFolder = InstanceFolder(folder, own);
    if (instanceFolder.isEmpty()) {
        // Nowhere to keep a lock: the program runs all the same.
        m_first = true;
        return;
    }
    const QDir dir(instanceFolder);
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
