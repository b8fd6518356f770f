#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A small INI text read whole with libinih, for files that come from outside (the
// version file of the internet update). What is not plainly an INI text is refused as
// a whole rather than read in part: a NUL byte, a line longer than MaxLineLength (the
// parser would split it and read its tail as a key of its own), a line the parser
// cannot read, or a text over MaxTextSize.
//
// Section and key names are matched ignoring letter case; when a name occurs twice,
// the first occurrence counts. Values are 8-bit text, taken as Windows-1252.
class IniFile
{
public:
    static constexpr int MaxLineLength = 196; // libinih's buffer, less "\r\n" and the terminator
    static constexpr qsizetype MaxTextSize = 64 * 1024;

    // Reads text; false (and nothing held) when it is refused.
    bool parse(const QByteArray &text);
    // Reads the file at path; false when it is missing, unreadable or refused.
    bool load(const QString &path);

    bool contains(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // Decimal, or hexadecimal after "0x" or "$", with an optional sign, within 32 bits;
    // anything else (a missing key, an empty value, "12abc") gives fallback.
    int readInteger(const QString &section, const QString &key, int fallback) const;

private:
    struct Entry
    {
        QByteArray section;
        QByteArray key;
        QByteArray value;
    };
    const Entry *find(const QString &section, const QString &key) const;

    std::vector<Entry> m_entries;
};

// The integer rule of IniFile::readInteger on its own.
int ParseIniInteger(const QByteArray &text, int fallback);
