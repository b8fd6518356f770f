#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// Lets one instance of the program run per user. The first start holds a lock file
// for its whole run and listens on a local socket beside it; a later start finds the
// lock taken, asks the first over the socket to come forward and ends.
//
// A lock left behind by a crashed or killed instance names a process that no longer
// runs and is taken over. The lock and the socket go when the object is destroyed,
// on every path out of the program.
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
    bool isFirst() const { return m_first; }

    // For a later start: asks the running instance to come forward. True when the
    // request reached it; gives up after timeoutMs milliseconds.
    bool askFirstToComeForward(int timeoutMs = 1000) const;

    QString lockPath() const { return m_lockPath; }
    QString serverPath() const { return m_serverPath; }

signals:
    // A later start asked this instance to come forward. Emitted from the event loop,
    // never while a socket is being read; requests that arrive together, or while a
    // handler of an earlier one still runs, are answered by one emission.
    void comeForwardRequested();

private:
    void listen();
    void readRequests();
    void announceRequest();

    QString m_lockPath;
    QString m_serverPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_first = false;
    bool m_requestPosted = false;
    bool m_announcing = false;
};
