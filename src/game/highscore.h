#pragma once

#include <QByteArray>

#include <array>

// The three best results, each a score and a name, as they travel through the
// high-score file. Texts are 8-bit (Windows-1252) as in the file; turning them into
// Unicode for the labels is the services layer's job, so the core stays free of
// character sets.
//
// Protocol. The window keeps one list for its whole life.
// - Reading: the services layer hands the file's bytes to loadFileText() (an
//   unreadable file counts as an empty one), which unscrambles them. Afterwards the
//   places are sorted, highest first, and bestenText() / punkteText() give the two
//   label captions.
// - At game over: placeFor(score) tells whether the score belongs in the list; if it
//   does and the player enters a name, the services layer reads the file afresh into
//   a second list (another program may have saved meanwhile), asks that list for the
//   place again and takes plainTextWithNewRecord() as the new file's plain text. The
//   window's list is unchanged until the file is read again.
//
// Places are numbered 1 (best) to 3.
class HighScoreList
{
public:
    static constexpr int Places = 3;
    static constexpr int NoPlace = 0;

    // An empty list, as after reading an empty file.
    HighScoreList() { clear(); }

    void clear();

    // Reads the plain text of the file: up to three records "score;name" separated
    // by CR. The list then holds exactly what the text does: a missing record, or one
    // without a positive score before its first ';', leaves its place empty. Control
    // characters in a name become spaces, as when saving. The places are sorted,
    // highest score first.
    void loadPlainText(const QByteArray &plain);

    // Reads the file's bytes as they are stored: unscrambled, then as loadPlainText().
    // A saved list never holds a NUL byte (names are cleaned of control characters), so
    // bytes that unscramble to one are no list of ours and leave the list empty.
    void loadFileText(const QByteArray &stored);

    // The place a final score earns (1..3), or NoPlace. A score equal to a listed one
    // goes above it; a score of 0 or less never enters the list.
    int placeFor(int finalScore) const;

    // The plain text of the list with a new record for score and name inserted at
    // place; the records below it move down and the old third one drops out. Empty
    // when the trimmed name is empty or place is not 1..3.
    QByteArray plainTextWithNewRecord(int score, const QByteArray &name, int place) const;

    // Captions of lb_bester (names) and lb_punkte (scores); lines end with "\r\n".
    QByteArray bestenText() const;
    QByteArray punkteText() const;

    int value(int place) const { return HighScoreValues.at(place - 1); }
    QByteArray name(int place) const { return HighScoreNames.at(place - 1); }
    // The place's record as it goes into the file, CR included.
    QByteArray line(int place) const { return HighScoreLines.at(place - 1); }

    bool operator==(const HighScoreList &) const = default;

    // The decimal text of a score above 0; an empty text for an empty place.
    static QByteArray ValueToStr(int value);

private:
    void sortPlaces();
    void rebuildLines();

    std::array<QByteArray, Places> HighScoreLines;
    std::array<int, Places> HighScoreValues {};
    std::array<QByteArray, Places> HighScoreNames;
};
