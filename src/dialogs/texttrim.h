#pragma once

#include <QString>

// The program's notion of trimming: every character of code 32 or less goes from both
// ends (QString::trimmed would keep control characters and take other white space).
inline QString TrimmedText(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}
