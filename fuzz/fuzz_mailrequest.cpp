// The mail request's name=value lines, and the xdg-email arguments made from them:
// whatever the lines hold, every text goes behind its option and nothing becomes an
// option of its own.

#include "fuzzcheck.h"

#include "core/mailrequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList fields = text.split(QLatin1Char('\n'));
    const MailRequest mail = ParseMailRequest(fields);
    const QStringList arguments = XdgEmailArguments(mail);

    FUZZ_CHECK(!arguments.isEmpty() && arguments.first() == QLatin1String("--utf8"));
    qsizetype i = 1;
    while (i < arguments.size()) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--subject") || argument == QLatin1String("--body")
            || argument == QLatin1String("--attach") || argument == QLatin1String("--to")) {
            FUZZ_CHECK(i + 1 < arguments.size() && !arguments.at(i + 1).isEmpty());
            i += 2;
            continue;
        }
        // A recipient standing alone: the last argument, an address that is no option.
        FUZZ_CHECK(i == arguments.size() - 1);
        FUZZ_CHECK(argument == mail.to && argument.contains(QLatin1Char('@')));
        FUZZ_CHECK(!argument.startsWith(QLatin1Char('-')));
        FUZZ_CHECK(!argument.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive));
        ++i;
    }
    FUZZ_CHECK(arguments.count(QStringLiteral("--attach")) >= mail.attachments.size());
    return 0;
}
