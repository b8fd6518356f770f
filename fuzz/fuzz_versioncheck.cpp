// The update's check of a version file: its INI text read, the offered number taken
// from it and held against the running version. Input: the running version's digits,
// a line feed, the version file.

#include "fuzzcheck.h"

#include "core/versioncheck.h"
#include "formats/inifile.h"
#include "formats/signature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QString current = QString::fromLatin1(lineEnd < 0 ? input : input.left(lineEnd));
    const QByteArray file = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);

    IniFile ini;
    ini.parse(file);
    const QString section = QStringLiteral("KUZO");
    const int offered = ini.readInteger(section, QStringLiteral("Version"), -1);
    const bool newer = IsNewerVersion(current, offered);
    (void)ini.readString(section, QStringLiteral("NewVersion"), current);
    (void)Signature::decodeBase64(
        ini.readString(section, QStringLiteral("Signature"), QString()).toLatin1(), Signature::SignatureSize);

    // No version is newer than itself, and a newer one is never older the other way round.
    FUZZ_CHECK(!IsNewerVersion(QString::number(offered), offered));
    bool isNumber = false;
    const int running = current.toInt(&isNumber);
    if (newer && isNumber)
        FUZZ_CHECK(!IsNewerVersion(QString::number(offered), running));
    return 0;
}
