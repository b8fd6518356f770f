#include "highscorefile.h"

#include "core/codepage.h"
#include "core/texttrim.h"
#include "services/queuedfilelock.h"
#include "services/utility.h"
#include "services/waits.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <atomic>
#include <thread>

namespace {

// A save holds the lock for a few milliseconds; a lock file this old belongs to a
// program that hangs or died on another machine sharing the folder.
constexpr int StaleLockMs = 10'000;

// Reads the list at path into list. True when a file lies there that is no list of
// ours: unreadable, too large, NUL bytes in its text (save() never writes one, names
// are cleaned of control characters), or text without a single entry (save() always
// writes one). A missing or blank file is an empty list, not a foreign one.
bool readList(const QString &path, HighScoreList &list)
{
    const std::optional<QByteArray> content = ReadTextFile(path);
    list.loadFileText(content ? *content : QByteArray());
    if (!content)
        return true;
    const QByteArray plain = ScrambleText(*content);
    return plain.contains('\0') || (!TrimmedText(plain).isEmpty() && list == HighScoreList());
}

// The name a file that is no readable list is kept under when a save replaces it: the
// first of "<path>.unlesbar", "<path>.unlesbar-2", ... that is free.
QString keptAsidePath(const QString &path)
{
    const QString kept = path + QStringLiteral(".unlesbar");
    QString candidate = kept;
    for (int n = 2; QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink(); ++n)
        candidate = kept + QLatin1Char('-') + QString::number(n);
    return candidate;
}

} // namespace

HighScoreFile HighScoreFile::forProgram()
{
    return inFolders(QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), ProgramName() + QStringLiteral(".HSC"));
}

HighScoreFile HighScoreFile::inFolders(const QString &programFolder, const QString &dataFolder, const QString &fileName)
{
    const QString folder = chooseFolder(programFolder, dataFolder);
    const QString path = folder + QLatin1Char('/') + fileName;
    if (folder == programFolder)
        return HighScoreFile(path);
    return HighScoreFile(path, programFolder + QLatin1Char('/') + fileName);
}

QString HighScoreFile::chooseFolder(const QString &programFolder, const QString &dataFolder)
{
    const QFileInfo program(programFolder);
    if (program.isDir() && program.isWritable())
        return programFolder;
    // If the folder cannot be made, save() fails there and the player is told.
    QDir().mkpath(dataFolder);
    return dataFolder;
}

void HighScoreFile::load(HighScoreList &list) const
{
    const QString &source = m_formerPath.isEmpty() || QFileInfo::exists(m_path) ? m_path : m_formerPath;
    readList(source, list);
}

HighScoreFile::SaveResult HighScoreFile::save(int score, const QString &name) const
{
    const QByteArray name8Bit = Cp1252::fromUnicode(name);
    if (TrimmedText(name8Bit).isEmpty())
        return SaveResult::Failed;

    // Between reading the list and replacing the file no other program may save, or
    // one of the two entries would be lost. Programs of this version wait in line for
    // the queue; older ones know only the lock file, which is therefore taken too, by
    // whoever holds the queue: between programs of this version it is free at once.
    // Where the queue cannot be had (a read-only folder, a file of another user), the
    // lock file alone still keeps the saves apart.
    QElapsedTimer waited;
    waited.start();
    QueuedFileLock queue(m_path + QStringLiteral(".warteschlange"));
    if (queue.lock(LockWaitMs) == QueuedFileLock::Result::TimedOut)
        return SaveResult::Failed;
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(StaleLockMs);
    if (!lock.tryLock(int(qMax<qint64>(0, LockWaitMs - waited.elapsed()))))
        return SaveResult::Failed;

    HighScoreList current;
    const bool inPlace = m_formerPath.isEmpty() || QFileInfo::exists(m_path);
    const bool foreign = readList(inPlace ? m_path : m_formerPath, current);
    const int place = current.placeFor(score);
    if (place == HighScoreList::NoPlace)
        return SaveResult::NoPlaceLeft;
    const QByteArray plain = current.plainTextWithNewRecord(score, name8Bit, place);

    // Whatever lies in the list's place and cannot be read may be somebody's list all the
    // same (a damaged one, one of a later version): it is moved aside, never overwritten.
    // A folder in the place stays where it is; writing fails there anyway.
    QString keptAside;
    if (inPlace && foreign && QFileInfo(m_path).isFile()) {
        keptAside = keptAsidePath(m_path);
        if (!QFile::rename(m_path, keptAside))
            return SaveResult::Failed;
    }
    if (WriteTextFile(m_path, ScrambleText(plain)))
        return SaveResult::Saved;
    // Nothing was written: the old file goes back to its place.
    if (!keptAside.isEmpty())
        QFile::rename(keptAside, m_path);
    return SaveResult::Failed;
}

HighScoreFile::SaveResult HighScoreFile::saveWhileWindowsPaint(int score, const QString &name) const
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return save(score, name);

    // The worker has copies of everything it uses; the result and the flag live in this
    // frame, which stays until the worker has been joined.
    SaveResult result = SaveResult::Failed;
    std::atomic<bool> done = false;
    std::thread worker([file = *this, score, name, &result, &done, dispatcher] {
        result = file.save(score, name);
        done.store(true, std::memory_order_release);
        // The waiting thread may sleep until a message comes; this is its message.
        dispatcher->wakeUp();
    });
    // However long it takes: a worker cannot be abandoned while it writes the file. Once
    // the program is ending the wait returns at once, every time: from then on the thread
    // sleeps in the join until the worker is done (LockWaitMs and a write at most), with
    // nobody left to paint for.
    const auto finished = [&done] { return done.load(std::memory_order_acquire); };
    while (!finished() && !ProgramEnding())
        WaitUntil(finished, LockWaitMs, QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    worker.join();
    return result;
}

// The list under headings in the player's language; the names and scores are the list's own.
QString bestenCaption(const HighScoreList &list)
{
    QStringList lines = Cp1252::toUnicode(list.bestenText()).split(QStringLiteral("\r\n"));
    lines[0] = QCoreApplication::translate("HighScoreList", "Bestenliste:");
    lines[1] = QCoreApplication::translate("HighScoreList", "Name:");
    return lines.join(QStringLiteral("\r\n"));
}

QString punkteCaption(const HighScoreList &list)
{
    QStringList lines = Cp1252::toUnicode(list.punkteText()).split(QStringLiteral("\r\n"));
    lines[1] = QCoreApplication::translate("HighScoreList", "Punkte:");
    return lines.join(QStringLiteral("\r\n"));
}
