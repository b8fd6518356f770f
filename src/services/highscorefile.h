#pragma once

#include "game/highscore.h"

#include <QString>

// The file that keeps the high-score list between runs: the plain text of the list,
// scrambled, followed by "\r\n", in Windows-1252.
//
// The main window keeps one HighScoreFile (forProgram()) next to its HighScoreList:
// load() when the window is created and after every save(); save() when a finished
// game has earned a place and the player entered a name. A false from save() means
// the entry is lost and the window tells the player; the file then still holds the
// old list, so the load() that follows shows no trace of the new entry.
class HighScoreFile
{
public:
    explicit HighScoreFile(const QString &path)
        : m_path(path)
    { }

    // The program's list: ProgramName() + ".HSC" in the folder chooseFolder() picks
    // for the program's folder and the user's data folder.
    static HighScoreFile forProgram();

    // The program's folder when the list can be written there, else the data folder,
    // which is created if needed. Reading uses the same folder as writing.
    static QString chooseFolder(const QString &programFolder, const QString &dataFolder);

    const QString &path() const { return m_path; }

    // Reads the list. A missing, unreadable, oversized or foreign file (a folder in its
    // place, NUL bytes in its text) empties the list; nothing is reported.
    void load(HighScoreList &list) const;

    // Writes the list with a new entry for score and name at place (1..3). The name is
    // trimmed; characters that Windows-1252 lacks become '?'. False when nothing was
    // written: a blank name, a place outside 1..3, or the file could not be replaced.
    // The list itself is unchanged; load() brings the new entry in.
    bool save(const HighScoreList &list, int score, const QString &name, int place) const;

private:
    QString m_path;
};

// Captions of lb_bester and lb_punkte for the list, names decoded from Windows-1252.
QString bestenCaption(const HighScoreList &list);
QString punkteCaption(const HighScoreList &list);
