#pragma once

#include "game/highscore.h"

#include <QString>

// The file that keeps the high-score list between runs: the plain text of the list,
// scrambled, followed by "\r\n", in Windows-1252.
//
// The main window keeps one HighScoreFile (forProgram()) next to its HighScoreList:
// load() when the window is created and after every save; saveWhileWindowsPaint() when
// a finished game has earned a place in the list the window shows and the player
// entered a name.
//
// Several programs may share the file (a second start, two users of one writable
// folder). save() therefore waits in line for the list (services/queuedfilelock.h,
// through "<list>.warteschlange", a file there only while a save holds or waits for
// it), then takes the lock file older versions use ("<list>.lock", removed again after
// the save), reads the list afresh and puts the new entry where that list has a place
// for it, so that entries saved by others meanwhile stay. Programs saving at the same moment take
// turns; one that holds the list longer than LockWaitMs costs the waiting entry.
// Anything but Saved means the entry is not in the file and the window tells the
// player; the load() that follows shows the file's list as it is.
//
// A file in the list's place that is no readable list (too large, foreign bytes) shows
// as an empty list, but a save does not overwrite it: it is first renamed beside the
// new list, to "<list>.unlesbar" (or "<list>.unlesbar-2", ... when that name is taken).
class HighScoreFile
{
public:
    enum class SaveResult {
        Saved,
        // The list read just before writing has no place for the score any more:
        // another program saved better entries since the window's list was read.
        NoPlaceLeft,
        // Nothing written: a blank name, the lock was held elsewhere or could not be
        // made, an unreadable file could not be moved aside, or the file could not be
        // replaced (full disk, no permission).
        Failed,
    };

    // How long a save waits at most for other programs' saves before this entry is
    // lost and the player is told. The window paints on meanwhile.
    static constexpr int LockWaitMs = 10'000;

    // path: where the list is written, and read from once it exists there.
    // formerPath: where the list is read from while path holds none yet (empty: nowhere).
    explicit HighScoreFile(const QString &path, const QString &formerPath = {})
        : m_path(path)
        , m_formerPath(formerPath)
    { }

    // The program's list: ProgramName() + ".HSC", placed by inFolders() with the
    // program's folder and the user's data folder.
    static HighScoreFile forProgram();

    // The list named fileName in the folder chooseFolder() picks. When that is the data
    // folder, a list beside the program is still read until the first save writes one
    // into the data folder (the program's folder became read-only after it was made).
    static HighScoreFile inFolders(const QString &programFolder, const QString &dataFolder, const QString &fileName);

    // The program's folder when the list can be written there, else the data folder,
    // which is created if needed.
    static QString chooseFolder(const QString &programFolder, const QString &dataFolder);

    const QString &path() const { return m_path; }

    // Reads the list. A missing, unreadable, oversized or foreign file (a folder in its
    // place, NUL bytes in its text) empties the list; nothing is reported.
    void load(HighScoreList &list) const;

    // Writes the list read afresh from the file with a new entry for score and name at
    // the place that list gives the score: equal scores go above, the old third drops
    // out. The name is trimmed; characters that Windows-1252 lacks become '?'. Waits in
    // line LockWaitMs at most for other programs' saves; a lock left behind by a program
    // that died is taken over. A file that is no readable list is kept aside first
    // (see above); when it cannot be, nothing is written.
    SaveResult save(int score, const QString &name) const;

    // save() on a worker thread, while the calling thread goes on handling window
    // messages, so that the windows keep painting through the lock wait and the sync to
    // disk (seconds at worst). User input and socket notifiers wait until it returns:
    // no key or click can start a game meanwhile. This is a wait that runs the event
    // loop (services/waits.h): afterwards touch only what outlives it. Once the program
    // is ending it handles no more messages and sleeps until the worker is done: the
    // entry is still saved. Without an event dispatcher on the calling thread it is
    // save() itself.
    SaveResult saveWhileWindowsPaint(int score, const QString &name) const;

private:
    QString m_path;
    QString m_formerPath;
};

// Captions of lb_bester and lb_punkte for the list, names decoded from Windows-1252.
QString bestenCaption(const HighScoreList &list);
QString punkteCaption(const HighScoreList &list);
