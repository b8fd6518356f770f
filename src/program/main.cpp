#include "shell/startup.h"

#include "components/fonts.h"
#include "services/qttexts.h"

#include <QApplication>
#include <QIcon>

namespace {

// The game's own icon at every size drawn for windows; task bars and window switchers
// pick the size they need.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128 })
        icon.addFile(QStringLiteral(":/appicon/quaxel-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    PreferX11Platform();
    QApplication app(argc, argv);
    // Every window of the program shows it, the main window first of all.
    QApplication::setWindowIcon(ProgramIcon());
    InstallGermanQtTexts();
    RegisterProgramFonts();
    ProgramStart start;
    return start.run();
}
