#pragma once

#include <QLibraryInfo>
#include <QString>

// Qt's own texts that a user can meet (the entry field's context menu: Rückgängig,
// Ausschneiden, Einfügen ...) in German, like every other text of the program, whatever
// the system's language.

// Installs Qt's German translation from the given folder (by default Qt's own
// translations, Debian's qt6-translations-l10n) on the application. Without the file
// nothing changes and Qt's texts stay in English; returns whether it was installed.
bool InstallGermanQtTexts(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
