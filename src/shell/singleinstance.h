#pragma once

#include "filedescriptor.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

// Lets one instance of the program run per user. The first start holds a lock file
// for its whole run and listens on a local socket beside it; a later start finds the
// lock taken, asks the first over the socket to come forward and ends.
//
// A lock left behind by a crashed or killed instance names a process that no longer
// runs and is taken over, and so is the socket file left beside it. The lock and the
// socket go when the object is destroyed, on every path out of the program.
//
// What goes over the socket: a later start connects, sends the one line "raise\n", or
// "raise <token>\n" with the activation token its launcher gave it, and hangs up. The
// first instance reads each connection as its bytes arrive and answers nobody.
// Whatever else a peer sends is no request; a line longer than a request could be, or
// more bytes than a later start has to say, cuts the peer off, and so does a peer that
// has not hung up within a few seconds. The socket file lies in the instance's folder
// and only this user may connect to it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // name: the lock's and the socket's name ("TQuaxelForm"); folder: where both lie.
    // When empty, a folder only this user can reach: the runtime folder; without one a
    // folder "<name>-<user's number>" of the user's own (mode 0700) in the temporary
    // folder; should that name be taken by anything else, a folder of that name and the
    // machine's in the user's cache folder.
    explicit SingleInstance(const QString &name, const QString &folder = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;
    Q_DISABLE_COPY(SingleInstance)

    // True when no other instance runs: this one holds the lock. Also true when no lock
    // can be made at all (an unwritable folder), so that the program still runs.
    // Holding the lock but no socket (its path too long for a local socket's address)
    // still makes this the first: later starts end without reaching it.
    bool isFirst() const { return m_first; }

    // For a later start: asks the running instance to come forward, handing on the
    // activation token the launcher gave this start (one that is not valid is left out).
    // True when the request reached it; gives up after timeoutMs milliseconds. Runs no
    // event loop.
    bool askFirstToComeForward(const QByteArray &activationToken = {}, int timeoutMs = 1000) const;

    QString lockPath() const { return m_lockPath; }
    QString serverPath() const { return m_serverPath; }

signals:
    // A later start asked this instance to come forward, with the activation token its
    // launcher gave it, or an empty one. Emitted from the event loop, never while a
    // socket is being read; requests that arrive together, or while a handler of an
    // earlier one still runs, are answered by one emission with the newest token.
    void comeForwardRequested(const QByteArray &activationToken);

private:
    class Connection;

    void listen();
    void acceptConnections();
    void connectionClosed();
    void requestArrived(const QByteArray &activationToken);
    void announceRequest();

    QString m_lockPath;
    QString m_serverPath;
    std::unique_ptr<QLockFile> m_lock;
    // The listening socket, and its notifier declared after it: the notifier goes first.
    FileDescriptor m_listener;
    std::unique_ptr<QSocketNotifier> m_accepting;
    // Connections accepted and not yet closed; each is a child of this object.
    int m_openConnections = 0;
    bool m_first = false;
    QByteArray m_activationToken; // the newest token of the requests not yet announced
    bool m_requestPosted = false;
    bool m_announcing = false;
};
