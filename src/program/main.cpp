#include "core/programlanguage.h"
#include "services/programtexts.h"
#include "shell/startup.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace {

// The game's own icon at every size drawn for windows; task bars and window switchers
// pick the size they need. Read as PNG outright: asked for the format of a file, Qt
// would load every image plugin installed (each with its own libraries) to let it have
// a look.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128 }) {
        QImageReader reader(QStringLiteral(":/appicon/quaxel-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    PreferX11Platform();
    QApplication app(argc, argv);
    // The desktop's language (German or English), before the first text is made.
    InstallProgramTexts(DesktopProgramLanguage());
    // Every window of the program shows it, the main window first of all.
    QApplication::setWindowIcon(ProgramIcon());
    // The program's fonts are registered by the first window that asks for one of them
    // (ProgramFont): the greeting's balloon, once the bird is on the screen. Reading the
    // font configuration and the fonts here would hold back the bird.
    ProgramStart start;
    return start.run();
}
