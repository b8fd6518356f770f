#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

// The pure half of the utilities every window shares: the high-score scrambler, the
// rules on the program's name, and the arithmetic of fitting the main window to its monitor.

// Self-inverse scrambler of the high-score file, on 8-bit (Windows-1252) text: trims
// (every byte of code 32 or less at either end), then XORs the first length-mod-256
// characters with 128 or more, taken from a generator seeded with the length.
// A character at either end that would turn into a blank or control character is left
// as it is, so that the result keeps its length and scrambles back even when a name
// ends in a character like 'ë'. Texts of 7-bit characters never meet that case, so
// files written before stay readable.
QByteArray ScrambleText(const QByteArray &text);

// The program file's name without folder and last extension ("Quaxel").
QString ProgramNameFromPath(const QString &filePath);

// The edition made for the firm Morvel: the program's name contains "morvel".
bool IsMorvelName(const QString &programName);

// The fraction FitMainWindowToMonitor scales by: monitor height : window height when the
// monitor is at least as much wider than the window as it is higher, else monitor width :
// window width. 1:1 for an empty window.
struct ScaleRatio
{
    int numerator = 1;
    int denominator = 1;
};
ScaleRatio FitRatio(QSize monitor, QSize window);
// value * numerator / denominator, rounded to the nearest integer, halves away from zero.
int ScaleValue(int value, ScaleRatio ratio);
// Scales the edges, so that controls that touch keep touching.
QRect ScaleRect(const QRect &rect, ScaleRatio ratio);
