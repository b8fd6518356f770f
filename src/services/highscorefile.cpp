#include "highscorefile.h"

#include "services/codepage.h"
#include "services/texttrim.h"
#include "services/utility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// A save holds the lock for a few milliseconds; a lock this old belongs to a program
// that hangs or died on another machine sharing the folder.
constexpr int StaleLockMs = 10'000;
// How long the player waits at most for another program's save; then this entry is lost
// and the player is told.
constexpr int LockWaitMs = 3'000;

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
    const std::optional<QByteArray> content = ReadTextFile(source);
    list.loadFileText(content ? *content : QByteArray());
}

HighScoreFile::SaveResult HighScoreFile::save(int score, const QString &name) const
{
    const QByteArray name8Bit = Cp1252::fromUnicode(name);
    if (TrimmedText(name8Bit).isEmpty())
        return SaveResult::Failed;

    // Between reading the list and replacing the file no other program may save, or
    // one of the two entries would be lost.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(StaleLockMs);
    if (!lock.tryLock(LockWaitMs))
        return SaveResult::Failed;

    HighScoreList current;
    load(current);
    const int place = current.placeFor(score);
    if (place == HighScoreList::NoPlace)
        return SaveResult::NoPlaceLeft;
    const QByteArray plain = current.plainTextWithNewRecord(score, name8Bit, place);
    return WriteTextFile(m_path, ScrambleText(plain)) ? SaveResult::Saved : SaveResult::Failed;
}

QString bestenCaption(const HighScoreList &list)
{
    return Cp1252::toUnicode(list.bestenText());
}

QString punkteCaption(const HighScoreList &list)
{
    return Cp1252::toUnicode(list.punkteText());
}
