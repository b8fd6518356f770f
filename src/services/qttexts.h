#pragma once

#include <QLibraryInfo>
#include <QString>

// Qt's own texts that a user can meet (the entry field's context menu: Rückgängig,
// Ausschneiden, Einfügen ...) in German, like every other text of the program, whatever
// the system's language.

// Installs Qt's German translation from the given folder (by default Qt's own
// translations, Debian's qt6-translations-l10n) on the application, once: after the
// first success, later calls only return true. Without the file nothing changes and
// Qt's texts stay in English; returns whether it is installed.
//
// The windows that show Qt's texts call it as they are made, rather than the program
// at start: the catalogue, some 120 KB mapped into memory, is then read only by a
// program that shows one of them.
bool InstallGermanQtTexts(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
