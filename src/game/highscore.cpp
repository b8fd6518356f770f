#include "highscore.h"

#include "core/texttrim.h"
#include "core/utilitycore.h"

#include <utility>

namespace {

constexpr char RecordEnd = '\r';

} // namespace

void HighScoreList::clear()
{
    HighScoreValues = {};
    HighScoreNames = {};
    rebuildLines();
}

namespace {

// What the list shows and stores of a name: trimmed, with control characters inside it
// (a line feed would make an extra line in the label, a CR would split the record)
// turned into spaces.
QByteArray cleanedName(const QByteArray &name)
{
    QByteArray clean = TrimmedText(name);
    for (char &c : clean) {
        if (IsBlankOrControl(c))
            c = ' ';
    }
    return clean;
}

} // namespace

void HighScoreList::loadPlainText(const QByteArray &plain)
{
    // The list is exactly what the text holds: a place without a record of its own is
    // empty, whatever it held before.
    clear();
    if (TrimmedText(plain).isEmpty())
        return;

    // Every CR ends a record; the first three records become the places' lines.
    // Text after the last CR is a record too: it is the third one when fewer than
    // three came before it, and is dropped like any further record otherwise.
    int ended = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain.at(i) != RecordEnd)
            continue;
        if (ended < Places)
            HighScoreLines[ended] = plain.sliced(start, i - start);
        ++ended;
        start = i + 1;
    }
    const QByteArray tail = plain.sliced(start);
    if (ended < Places && !TrimmedText(tail).isEmpty())
        HighScoreLines[Places - 1] = tail;

    // Only the first ';' can have a number before it (every later one has the first
    // in front of it), so it alone decides; the name may hold further ';'.
    for (int i = 0; i < Places; ++i) {
        const QByteArray &record = HighScoreLines[i];
        const qsizetype separator = record.indexOf(';');
        if (separator < 0)
            continue;
        bool isNumber = false;
        const int score = record.first(separator).toInt(&isNumber);
        if (isNumber && score > 0) {
            HighScoreValues[i] = score;
            HighScoreNames[i] = cleanedName(record.sliced(separator + 1));
        }
    }

    sortPlaces();
    rebuildLines();
}

// Three compare-exchange steps (1-2, 1-3, 2-3); equal scores keep their order.
void HighScoreList::sortPlaces()
{
    const auto exchange = [this](int a, int b) {
        if (HighScoreValues[a] < HighScoreValues[b]) {
            std::swap(HighScoreValues[a], HighScoreValues[b]);
            std::swap(HighScoreNames[a], HighScoreNames[b]);
        }
    };
    exchange(0, 1);
    exchange(0, 2);
    exchange(1, 2);
}

void HighScoreList::rebuildLines()
{
    for (int i = 0; i < Places; ++i)
        HighScoreLines[i] = QByteArray::number(HighScoreValues[i]) + ';' + HighScoreNames[i] + RecordEnd;
}

int HighScoreList::placeFor(int finalScore) const
{
    if (finalScore <= 0)
        return NoPlace;
    for (int i = 0; i < Places; ++i) {
        if (finalScore >= HighScoreValues[i])
            return i + 1;
    }
    return NoPlace;
}

void HighScoreList::loadFileText(const QByteArray &stored)
{
    const QByteArray plain = ScrambleText(stored);
    loadPlainText(plain.contains('\0') ? QByteArray() : plain);
}

QByteArray HighScoreList::plainTextWithNewRecord(int score, const QByteArray &name, int place) const
{
    // A CR inside the name would split the record, a NUL would make the file unreadable.
    const QByteArray cleanName = cleanedName(name);
    if (cleanName.isEmpty() || place < 1 || place > Places)
        return {};

    std::array<QByteArray, Places> lines = HighScoreLines;
    for (int i = Places - 1; i >= place; --i)
        lines[i] = lines[i - 1];
    lines[place - 1] = QByteArray::number(score) + ';' + cleanName + RecordEnd;
    return lines[0] + lines[1] + lines[2];
}

QByteArray HighScoreList::ValueToStr(int value)
{
    return value > 0 ? QByteArray::number(value) : QByteArray();
}

QByteArray HighScoreList::bestenText() const
{
    return "Bestenliste:\r\nName:\r\n" + HighScoreNames[0] + "\r\n" + HighScoreNames[1] + "\r\n" + HighScoreNames[2];
}

QByteArray HighScoreList::punkteText() const
{
    return "\r\nPunkte:\r\n" + ValueToStr(HighScoreValues[0]) + "\r\n" + ValueToStr(HighScoreValues[1]) + "\r\n"
        + ValueToStr(HighScoreValues[2]);
}
