#pragma once

#include "game/highscore.h"
#include "services/highscorefile.h"

class TTextLabel;

// The list as a screen reader reads it: each line of the names beside the same line of
// the scores ("Name: Punkte:", "Anna 1200", ...), one row per line.
QString HighScoreReading(const QString &names, const QString &scores);

// The high-score list as the main window shows it: the list, the file that keeps it,
// and the two labels that stand side by side in the right column, the names
// (lb_bester) left and the scores (lb_punkte) right.
//
// The window hands over its two labels once it has built them and calls load() when
// it starts and after every save. Whenever it puts another text into either label,
// fit() shares the column between them again.
class HighScoreTable
{
public:
    explicit HighScoreTable(const HighScoreFile &file)
        : m_highScoreFile(file)
    { }

    // The labels stay the window's.
    void showIn(TTextLabel *names, TTextLabel *scores);

    const HighScoreList &list() const { return m_highScores; }
    const HighScoreFile &file() const { return m_highScoreFile; }
    void setFile(const HighScoreFile &file) { m_highScoreFile = file; }

    // Reads the list from its file and shows it.
    void load();
    void fit();

private:
    HighScoreList m_highScores;
    HighScoreFile m_highScoreFile;
    TTextLabel *lb_bester = nullptr;
    TTextLabel *lb_punkte = nullptr;
};
