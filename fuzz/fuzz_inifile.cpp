// The version file's INI text: refused as a whole or read, never in part.

#include "fuzzcheck.h"

#include "formats/inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile ini;
    const bool accepted = ini.parse(text);
    if (accepted)
        FUZZ_CHECK(text.size() <= IniFile::MaxTextSize && !text.contains('\0'));

    const QString section = QStringLiteral("KUZO");
    for (const QString &key :
        { QStringLiteral("Version"), QStringLiteral("NewVersion"), QStringLiteral("Signature") }) {
        const bool present = ini.contains(section, key);
        FUZZ_CHECK(accepted || !present);
        // A key that is there gives its value whatever the fallback; a missing one the fallback.
        const QString a = ini.readString(section, key, QStringLiteral("a"));
        const QString b = ini.readString(section, key, QStringLiteral("b"));
        FUZZ_CHECK(present == (a == b));
        if (!present)
            FUZZ_CHECK(ini.readInteger(section, key, 7) == 7);
    }
    return 0;
}
