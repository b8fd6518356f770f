#include "highscorefile.h"

#include "services/codepage.h"
#include "services/utility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

HighScoreFile HighScoreFile::forProgram()
{
    const QString folder = chooseFolder(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return HighScoreFile(folder + QLatin1Char('/') + ProgramName() + QStringLiteral(".HSC"));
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
    const std::optional<QByteArray> content = ReadTextFile(m_path);
    QByteArray plain = content ? ScrambleText(*content) : QByteArray();
    // save() never writes a NUL (names are cleaned of control characters), so a NUL
    // means the file is not a list of ours.
    if (plain.contains('\0'))
        plain.clear();
    list.loadPlainText(plain);
}

bool HighScoreFile::save(const HighScoreList &list, int score, const QString &name, int place) const
{
    const QByteArray plain = list.plainTextWithNewRecord(score, Cp1252::fromUnicode(name), place);
    if (plain.isEmpty())
        return false;
    return WriteTextFile(m_path, ScrambleText(plain));
}

QString bestenCaption(const HighScoreList &list)
{
    return Cp1252::toUnicode(list.bestenText());
}

QString punkteCaption(const HighScoreList &list)
{
    return Cp1252::toUnicode(list.punkteText());
}
