#include "singleinstance.h"

#include "core/activationtoken.h"

#include <QBasicTimer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a later start sends, a line of its own: the word, and the activation token its
// launcher gave it after a blank, if any.
const QByteArray ComeForward = QByteArrayLiteral("raise");

// Nothing longer is ever sent: a peer that talks on is cut off, so that whatever it
// sends costs no more than these few bytes of memory. A line counts with its break.
constexpr int MaxLineBytes = 6 + ActivationToken::MaxBytes + 1;
constexpr int MaxConnectionBytes = 1024;
// A later start says its line and hangs up at once; a peer that stays longer is hung
// up on, so that silent connections do not pile up.
constexpr int ConnectionMs = 2000;
// Connections read at once; more wait in the listening queue until one is closed.
constexpr int MaxConnections = 32;
constexpr int ListenQueue = 16;
// A pause before accepting again after the system refused (out of descriptors).
constexpr int AcceptRetryMs = 200;

// The address of the socket file at path, or none when the path does not fit into one:
// a local socket's address holds a path of little more than a hundred bytes.
std::optional<sockaddr_un> SocketAddress(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path and the zero byte that ends it.
    if (native.isEmpty() || native.contains('\0') || native.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return address;
}

// The request in one line a peer sent (without its break): none, or one with or
// without a token.
std::optional<QByteArray> ComeForwardToken(QByteArrayView line)
{
    if (line == ComeForward)
        return QByteArray();
    if (!line.startsWith(ComeForward) || line.size() < ComeForward.size() + 2 || line[ComeForward.size()] != ' ')
        return std::nullopt;
    const QByteArrayView token = line.sliced(ComeForward.size() + 1);
    if (!ActivationToken::IsValid(token))
        return std::nullopt;
    return token.toByteArray();
}

// Waits without an event loop until the socket is ready for events (or has failed, which
// the next call on it reports); false once the deadline has passed.
bool WaitForSocket(int socket, short events, QDeadlineTimer deadline)
{
    for (;;) {
        const qint64 remaining = deadline.remainingTime();
        pollfd ready { socket, events, 0 };
        const int result = ::poll(&ready, 1, remaining < 0 ? -1 : int(std::min<qint64>(remaining, INT_MAX)));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// Connects the non-blocking socket to address; false when refused or not done in time.
bool ConnectBefore(int socket, const sockaddr_un &address, QDeadlineTimer deadline)
{
    for (;;) {
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return true;
        if (errno == EINPROGRESS || errno == EINTR) {
            int error = 0;
            socklen_t length = sizeof error;
            return WaitForSocket(socket, POLLOUT, deadline)
                && ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        // The first instance's queue is full while it reads the others: try again shortly.
        if (errno != EAGAIN || deadline.hasExpired())
            return false;
        const qint64 remaining = deadline.remainingTime(); // -1: no deadline
        ::poll(nullptr, 0, remaining < 0 ? 10 : int(std::min<qint64>(remaining, 10)));
    }
}

// Sends all bytes over the connected non-blocking socket; false when it fails or the
// deadline passes first.
bool SendBefore(int socket, const QByteArray &bytes, QDeadlineTimer deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL: a first instance that has gone meanwhile fails the call instead of
        // ending this program with SIGPIPE.
        const ssize_t written = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written > 0)
            sent += written;
        else if (written < 0 && errno == EINTR)
            continue;
        else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitForSocket(socket, POLLOUT, deadline))
            continue;
        else
            return false;
    }
    return true;
}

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

// One peer's connection, read as its bytes arrive. A child of the instance; it deletes
// itself (later, from the event loop) once closed.
class SingleInstance::Connection : public QObject
{
public:
    Connection(FileDescriptor socket, SingleInstance *instance)
        : QObject(instance)
        , m_instance(instance)
        , m_socket(std::move(socket))
        , m_readable(std::make_unique<QSocketNotifier>(m_socket.get(), QSocketNotifier::Read))
    {
        connect(m_readable.get(), &QSocketNotifier::activated, this, &Connection::read);
        m_timeLimit.start(ConnectionMs, this);
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == m_timeLimit.timerId())
            close();
        else
            QObject::timerEvent(event);
    }

private:
    void read()
    {
        // Everything there is, to the end, before anybody hears of a request: the handler
        // brings a window forward and may run the event loop meanwhile.
        std::optional<QByteArray> asked;
        char bytes[256];
        while (m_socket.isValid()) {
            const ssize_t got = ::read(m_socket.get(), bytes, sizeof bytes);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            // Hung up (or broken): whatever half line is left was no request.
            if (got <= 0) {
                close();
                break;
            }
            m_received += int(got);
            bool overlong = false;
            for (const char byte : QByteArrayView(bytes, got)) {
                if (m_line.size() == MaxLineBytes - 1 && byte != '\n') {
                    overlong = true;
                    break;
                }
                if (byte == '\n') {
                    // A later request's token replaces an earlier one's: it is the newer.
                    if (std::optional<QByteArray> token = ComeForwardToken(m_line);
                        token && (!asked || !token->isEmpty()))
                        asked = std::move(token);
                    m_line.clear();
                } else {
                    m_line += byte;
                }
            }
            if (overlong || m_received > MaxConnectionBytes)
                close();
        }
        if (asked)
            m_instance->requestArrived(*asked);
    }

    void close()
    {
        if (!m_socket.isValid())
            return;
        // Off the dispatcher before the descriptor closes: its number may be reused at once.
        m_readable->setEnabled(false);
        m_timeLimit.stop();
        m_socket.reset();
        m_instance->connectionClosed();
        deleteLater();
    }

    SingleInstance *const m_instance;
    FileDescriptor m_socket;
    // Declared after the socket: it goes before the descriptor is closed.
    std::unique_ptr<QSocketNotifier> m_readable;
    QBasicTimer m_timeLimit;
    // The start of a line whose break has not arrived yet.
    QByteArray m_line;
    int m_received = 0;
};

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
    if (m_listener.isValid()) {
        m_accepting.reset();
        m_listener.reset();
        ::unlink(QFile::encodeName(m_serverPath).constData());
    }
    if (m_lock)
        m_lock->unlock();
}

void SingleInstance::listen()
{
    // Without a socket this instance still runs; later starts just cannot reach it.
    const std::optional<sockaddr_un> address = SocketAddress(m_serverPath);
    if (!address)
        return;
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener.isValid())
        return;
    // A socket file left by a killed instance would make binding fail; holding the lock,
    // this instance is the only one that may remove it.
    ::unlink(address->sun_path);
    // Only this user may connect. The folder is the user's own already; Linux also takes
    // the mode given to the socket before binding for the file's, and the file is set
    // again before anybody may connect, whatever the process's umask.
    ::fchmod(listener.get(), S_IRUSR | S_IWUSR);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0)
        return;
    if (::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(listener.get(), ListenQueue) != 0) {
        ::unlink(address->sun_path);
        return;
    }
    m_listener = std::move(listener);
    m_accepting = std::make_unique<QSocketNotifier>(m_listener.get(), QSocketNotifier::Read);
    connect(m_accepting.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
}

void SingleInstance::acceptConnections()
{
    while (m_openConnections < MaxConnections) {
        FileDescriptor socket(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!socket.isValid()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: the connection stays queued, and the
                // notifier would call again at once. A little later, then.
                m_accepting->setEnabled(false);
                QSocketNotifier *accepting = m_accepting.get();
                QTimer::singleShot(AcceptRetryMs, accepting, [accepting] { accepting->setEnabled(true); });
            }
            return;
        }
        // Owned by this object as its parent; it deletes itself once closed.
        new Connection(std::move(socket), this);
        ++m_openConnections;
    }
    // The rest wait in the queue until a connection closes.
    m_accepting->setEnabled(false);
}

void SingleInstance::connectionClosed()
{
    --m_openConnections;
    if (m_accepting)
        m_accepting->setEnabled(true);
}

void SingleInstance::requestArrived(const QByteArray &activationToken)
{
    // The newest token is the one to use; a request without one keeps an earlier token.
    if (!activationToken.isEmpty())
        m_activationToken = activationToken;
    // Announced from the event loop, once, however many requests arrived meanwhile.
    if (m_requestPosted)
        return;
    m_requestPosted = true;
    QMetaObject::invokeMethod(this, &SingleInstance::announceRequest, Qt::QueuedConnection);
}

void SingleInstance::announceRequest()
{
    m_requestPosted = false;
    // The handler still at work on an earlier request answers this one as well.
    if (m_announcing)
        return;
    m_announcing = true;
    const QPointer<SingleInstance> alive(this);
    emit comeForwardRequested(std::exchange(m_activationToken, QByteArray()));
    if (alive)
        m_announcing = false;
}

bool SingleInstance::askFirstToComeForward(const QByteArray &activationToken, int timeoutMs) const
{
    QByteArray request = ComeForward;
    // A token that could break the line is left out: the request still goes.
    if (ActivationToken::IsValid(activationToken))
        request += ' ' + activationToken;
    request += '\n';
    const std::optional<sockaddr_un> address = SocketAddress(m_serverPath);
    if (!address)
        return false;
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const QDeadlineTimer deadline(timeoutMs);
    return socket.isValid() && ConnectBefore(socket.get(), *address, deadline)
        && SendBefore(socket.get(), request, deadline);
}
