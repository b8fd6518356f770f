/*
 * Picks German or English for the program's texts from the system locale's language list, or from
 * LANGUAGE under the C locale.
 */
#include "programlanguage.h"

#include <QtGlobal>

ProgramLanguage FirstSpokenLanguage(const QStringList &languages)
{
    for (const QString &entry : languages) {
        // The language part of "de-Latn-AT", "de_AT.UTF-8@euro" or "en".
        qsizetype end = 0;
        // The letters end at the first '-', '_' or '.', so "de_AT.UTF-8" gives "de"; an entry that
        // starts with a non-letter gives an empty part, which matches neither language.
        while (end < entry.size() && entry.at(end).isLetter())
            ++end;
        const QString language = entry.left(end).toLower();
        if (language == QLatin1String("de"))
            return ProgramLanguage::German;
        if (language == QLatin1String("en"))
            return ProgramLanguage::English;
    }
    return ProgramLanguage::German;
}

ProgramLanguage ChooseProgramLanguage(const QLocale &system, const QByteArray &languageVariable)
{
    if (system.language() == QLocale::C)
        return FirstSpokenLanguage(
            QString::fromLocal8Bit(languageVariable).split(QLatin1Char(':'), Qt::SkipEmptyParts));
    return FirstSpokenLanguage(system.uiLanguages());
}

ProgramLanguage DesktopProgramLanguage()
{
    return ChooseProgramLanguage(QLocale::system(), qgetenv("LANGUAGE"));
}
