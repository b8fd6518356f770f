/*
 * Turns the system's processor name into display text.
 */
#include "processorname.h"

#include "core/texttrim.h"

#include <QCoreApplication>

QString NormalizedProcessorName(const QString &raw)
{
    if (TrimmedText(raw).isEmpty())
        return QCoreApplication::translate("SystemSummary", "undefiniert");
    QString name;
    name.reserve(raw.size());
    for (const QChar c : raw) {
        // Only the space character counts, so "a \t b" stays as it is: the tab after the space
        // breaks the run.
        if (c == QLatin1Char(' ') && name.endsWith(QLatin1Char(' ')))
            continue;
        name.append(c);
    }
    return name;
}
