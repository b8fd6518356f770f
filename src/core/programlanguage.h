#pragma once

#include <QByteArray>
#include <QLocale>
#include <QStringList>

// The languages the program speaks: German, in which its texts are written, and English.
enum class ProgramLanguage { German, English };

// The first language of the list that the program speaks, by its language part alone
// ("de-AT" and "de_AT.UTF-8" are German, "en-GB" English); German when none is.
ProgramLanguage FirstSpokenLanguage(const QStringList &languages);

// The language for the desktop's settings: those of the system locale (Qt's list of the
// user interface's languages, drawn from LANGUAGE, LC_ALL, LC_MESSAGES and LANG).
// Under the C or POSIX locale Qt lists only what LANGUAGE names, beside the locale's own
// "C" (or, depending on the Qt version, an "en-US" that stands for C): there only the
// languages that LANGUAGE names count, so that C itself keeps the program German.
// languageVariable is LANGUAGE's value, a list separated by colons.
ProgramLanguage ChooseProgramLanguage(const QLocale &system, const QByteArray &languageVariable);

// The choice for this process: QLocale::system() and the environment's LANGUAGE.
ProgramLanguage DesktopProgramLanguage();
