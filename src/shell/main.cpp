/*
 * Starts the program; the platform preference must be set before QApplication exists.
 */
#include "startup.h"

#include "dialogs/fonts.h"
#include "services/qttexts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PreferX11Platform();
    QApplication app(argc, argv);
    InstallGermanQtTexts();
    RegisterProgramFonts();
    ProgramStart start;
    return start.run();
}
