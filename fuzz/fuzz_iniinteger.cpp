// The integer rule of the version file, held against the 64-bit reading of Qt for
// plain decimal numbers.

#include "fuzzcheck.h"

#include "formats/inifile.h"

#include <limits>

namespace {

bool IsPlainDecimal(const QByteArray &text)
{
    const qsizetype start = text.startsWith('-') || text.startsWith('+') ? 1 : 0;
    if (start == text.size())
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < '0' || text.at(i) > '9')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    // Two fallbacks tell a refused text from one that reads as either of them.
    const int zero = ParseIniInteger(text, 0);
    const int one = ParseIniInteger(text, 1);
    const bool accepted = zero == one;

    if (IsPlainDecimal(text)) {
        bool ok = false;
        const qlonglong expected = text.toLongLong(&ok, 10);
        const bool fits
            = ok && expected >= std::numeric_limits<int>::min() && expected <= std::numeric_limits<int>::max();
        FUZZ_CHECK(accepted == fits);
        if (fits)
            FUZZ_CHECK(zero == int(expected));
    }
    return 0;
}
