#pragma once

#include "core/programlanguage.h"

#include <QLibraryInfo>
#include <QString>

// The program's texts, and Qt's own that a user can meet (the entry field's context
// menu: Undo, Cut, Paste ...), in one language.
//
// The program's texts are written in German: German needs no translator of the
// program's own, only Qt's German translation from the given folder (by default Qt's
// own translations, Debian's qt6-translations-l10n); without that file Qt's texts stay
// English. English needs the program's English translation, built into the program, and
// no translator of Qt's, whose texts are English.
//
// Called once at the start, before any window or text exists: a text made earlier stays
// in German. A later call replaces the translators of the call before (tests switch the
// language that way). Returns whether every translator the language needs is installed.
bool InstallProgramTexts(
    ProgramLanguage language, const QString &qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
