// The main window's high-score list: showing it, and a finished game's entry into it.

#include "quaxelform.h"

#include "core/texttrim.h"
#include "dialogs/dialogcalls.h"
#include "dialogs/entrydialog.h"

void TQuaxelForm::LoadHighScore()
{
    m_highScoreTable.load();
}

void TQuaxelForm::SpielAus()
{
    narrate(); // the end of the game and its score
    // The score the game kept, the one that is saved; the label only shows it.
    const int final = m_game.state().Score;
    if (final <= 0)
        return;
    if (m_highScoreTable.list().placeFor(final) == HighScoreList::NoPlace)
        return;
    const QString name = TrimmedText(ExecuteTextEntry(QStringLiteral("PUNKTE")));
    if (name.isEmpty())
        return;
    // The file may have changed since the list was shown (another Quaxel saved): the
    // entry goes where the file's list has a place for it, if it still has one. The
    // window keeps painting while the save waits for another program's lock or for the
    // disk; keys and clicks wait, and this window outlives the wait.
    switch (m_highScoreTable.file().saveWhileWindowsPaint(final, name)) {
    case HighScoreFile::SaveResult::Saved:
        break;
    case HighScoreFile::SaveResult::NoPlaceLeft:
        ::InfoMessage(tr("Die Bestenliste wurde inzwischen von einem anderen Spiel geändert.\r\n"
                         "Für %1 ist darin leider kein Platz mehr frei.")
                          .arg(name));
        break;
    case HighScoreFile::SaveResult::Failed:
        ::InfoMessage(tr("Die Bestenliste konnte nicht gespeichert werden.\r\n"
                         "Der Eintrag für %1 ist leider verloren.")
                          .arg(name));
        break;
    }
    LoadHighScore();
}
