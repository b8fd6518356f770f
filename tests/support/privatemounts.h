#pragma once

// Tests that need a file system of their own (a small full one, a read-only one) run
// again in a child process with a mount namespace of its own: there they may mount a
// tmpfs without touching the machine's mounts, as root (unshare -m) or as any user
// where user namespaces are allowed (unshare -rm). The child is the test binary itself,
// started for the current test function and data row.
//
//     void fullDiskKeepsTheOldFile()
//     {
//         if (!PrivateMounts::inChild())
//             return PrivateMounts::runChild(); // records the child's outcome
//         PrivateMounts::Tmpfs disk(dir.path(), "size=64k");
//         PrivateMounts::fill(dir.filePath("filler"), 0);
//         ...
//     }

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

namespace PrivateMounts {

inline constexpr char ChildVariable[] = "QUAXEL_TEST_PRIVATE_MOUNTS";

inline bool inChild()
{
    return qEnvironmentVariableIsSet(ChildVariable);
}

// The unshare arguments that give a private mount namespace here, or none.
inline QStringList unshareArguments()
{
    const QList<QStringList> candidates = ::geteuid() == 0
        ? QList<QStringList> { { QStringLiteral("-m") }, { QStringLiteral("-rm") } }
        : QList<QStringList> { { QStringLiteral("-rm") } };
    for (const QStringList &arguments : candidates) {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), arguments + QStringList { QStringLiteral("true") });
        if (probe.waitForFinished(10'000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return arguments;
    }
    return {};
}

// Runs the current test function and row in the child and records its result here:
// a failure with the child's output, a skip with the child's reason, or a pass.
inline void runChild()
{
    const QStringList unshare = unshareArguments();
    if (unshare.isEmpty()) {
        QTest::qSkip("no private mount namespace here (unshare -m and -rm refused)", __FILE__, __LINE__);
        return;
    }
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"),
        unshare + QStringList { QStringLiteral("--"), QCoreApplication::applicationFilePath(), function });
    if (!child.waitForFinished(120'000)) {
        child.kill();
        child.waitForFinished();
        QTest::qFail("the child did not finish", __FILE__, __LINE__);
        return;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    const QRegularExpressionMatch skip
        = QRegularExpression(QStringLiteral("^SKIP\\s*:.*$"), QRegularExpression::MultilineOption).match(output);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("in the private mount namespace:\n") + output), __FILE__, __LINE__);
        return;
    }
    if (skip.hasMatch())
        QTest::qSkip(qPrintable(skip.captured()), __FILE__, __LINE__);
}

// A tmpfs mounted over an existing folder for the life of the object (child only).
class Tmpfs
{
public:
    Tmpfs(const QString &folder, const char *options)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("quaxel-test", m_folder.constData(), "tmpfs", 0, options) == 0;
    }
    ~Tmpfs()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    Q_DISABLE_COPY(Tmpfs)

    bool isMounted() const { return m_mounted; }

    // Nothing can be written to it from now on, not even by root.
    bool makeReadOnly()
    {
        return ::mount("quaxel-test", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Fills the file system of path with one file, then gives back freePages pages of it.
inline void fill(const QString &path, int freePages)
{
    QFile filler(path);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const QByteArray block(page, 'x');
    while (filler.write(block) == page) { }
    QCOMPARE(filler.error(), QFileDevice::ResourceError);
    QVERIFY(filler.resize(filler.size() - freePages * page));
}

} // namespace PrivateMounts
