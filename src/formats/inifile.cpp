/*
 * Reads an INI text into a flat list of section, key and value entries, and looks values up in
 * that list. parse refuses the whole text before or after libinih runs, and leaves the list empty
 * on refusal. load reads a file and hands its bytes to parse. find does the matching for contains,
 * readString and readInteger, and ParseIniInteger turns a raw value into an int or the fallback.
 */
#include "inifile.h"

#include "core/codepage.h"

#include <QFile>

#include <ini.h>

#include <cctype>
#include <limits>

namespace {

bool SameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasOverlongLine(const QByteArray &text)
{
    qsizetype start = 0;
    // The loop runs while start <= size, so the part after the last '\n' is checked too. start
    // becomes size + 1 after that part, which ends the loop.
    while (start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        qsizetype length = end - start;
        // A CR before the LF does not count toward the length, so CR LF and LF files allow the
        // same line length.
        if (length > 0 && text.at(end - 1) == '\r')
            --length;
        if (length > IniFile::MaxLineLength)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool IniFile::parse(const QByteArray &text)
{
    m_entries.clear();
    // These checks come before the parser, so a refused text never yields partial entries.
    if (text.size() > MaxTextSize || text.contains('\0') || HasOverlongLine(text))
        return false;

    struct Collect
    {
        std::vector<Entry> entries;
    } collect;
    // The parser hands a value continued on an indented line to the handler again under
    // the same name; the first line stands, as for a name given twice.
    const auto handler = [](void *user, const char *section, const char *name, const char *value) -> int {
        auto *c = static_cast<Collect *>(user);
        // A call without a name carries no key and adds nothing.
        if (!name)
            return 1;
        c->entries.push_back({ QByteArray(section), QByteArray(name), QByteArray(value ? value : "") });
        return 1;
    };
    const QByteArray copy = text; // the parser reads a NUL-terminated string
    if (ini_parse_string(copy.constData(), handler, &collect) != 0)
        return false;
    // Entries replace the list only after the parser succeeded; on failure the list stays cleared.
    m_entries = std::move(collect.entries);
    return true;
}

bool IniFile::load(const QString &path)
{
    m_entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than MaxTextSize is read, so an oversized file reaches parse over the limit
    // and is refused there rather than cut short.
    const QByteArray text = file.read(MaxTextSize + 1);
    if (file.error() != QFileDevice::NoError)
        return false;
    return parse(text);
}

const IniFile::Entry *IniFile::find(const QString &section, const QString &key) const
{
    const QByteArray s = Cp1252::fromUnicode(section);
    const QByteArray k = Cp1252::fromUnicode(key);
    // The first entry that matches is returned, so a later duplicate is never seen.
    for (const Entry &entry : m_entries) {
        if (SameName(entry.section, s) && SameName(entry.key, k))
            return &entry;
    }
    return nullptr;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const Entry *entry = find(section, key);
    return entry ? Cp1252::toUnicode(entry->value) : fallback;
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    const Entry *entry = find(section, key);
    return entry ? ParseIniInteger(entry->value, fallback) : fallback;
}

int ParseIniInteger(const QByteArray &text, int fallback)
{
    // Example: "-$FFFFFFFF" sets negative, switches to base 16 and leaves magnitude 4294967295,
    // which gives value -1 and result 1.
    QByteArray digits = text;
    bool negative = false;
    if (digits.startsWith('-') || digits.startsWith('+')) {
        negative = digits.startsWith('-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith('$')) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.startsWith("0x") || digits.startsWith("0X")) {
        base = 16;
        digits.remove(0, 2);
    }
    if (digits.isEmpty())
        return fallback;
    for (char c : digits) {
        // Every character is checked, so blanks, a second sign or a second prefix give fallback
        // before toULongLong sees them.
        const bool ok = base == 16 ? std::isxdigit(uchar(c)) != 0 : (c >= '0' && c <= '9');
        if (!ok)
            return fallback;
    }
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    // ok is false when the digits exceed 64 bits.
    if (!ok)
        return fallback;
    if (base == 16) {
        // Hexadecimal spells the 32 bits themselves: $FFFFFFFF is -1.
        if (magnitude > std::numeric_limits<quint32>::max())
            return fallback;
        const qint32 value = qint32(quint32(magnitude));
        return negative ? int(-qint64(value)) : value;
    }
    // The magnitude is bounded before it gets a sign: negating 2^63 as a 64-bit number
    // would overflow.
    if (magnitude > qulonglong(std::numeric_limits<int>::max()) + 1)
        return fallback;
    // Example: "-2147483648" passes the bound above (int max + 1) and becomes INT_MIN.
    // "+2147483648" passes it too but fails the range check below.
    const qint64 value = negative ? -qint64(magnitude) : qint64(magnitude);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return fallback;
    return int(value);
}
