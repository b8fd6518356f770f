#pragma once

#include <QByteArray>
#include <QString>

// The program's notion of trimming: every character of code 32 or less goes from both
// ends. QString::trimmed and QByteArray::trimmed would keep control characters and
// take other white space.
namespace TextTrim {
template <typename Text, typename IsBlank> Text trimmed(const Text &text, IsBlank isBlank)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}
} // namespace TextTrim

// Blanks and control characters: what trimming takes away.
inline bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}
inline bool IsBlankOrControl(char c)
{
    return uchar(c) <= 32;
}

inline QString TrimmedText(const QString &text)
{
    return TextTrim::trimmed(text, [](QChar c) { return IsBlankOrControl(c); });
}

inline QByteArray TrimmedText(const QByteArray &text)
{
    return TextTrim::trimmed(text, [](char c) { return IsBlankOrControl(c); });
}
