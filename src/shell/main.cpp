#include "quaxelform.h"

#include "dialogs/fonts.h"
#include "services/qttexts.h"
#include "x11windowclass.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    // The program places its own windows, which Wayland does not allow: ask for X11
    // (XWayland) unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    InstallGermanQtTexts();
    RegisterProgramFonts();

    TQuaxelForm form;
    form.move(form.screen()->geometry().center() - form.rect().center());
    form.show();
    SetX11WindowClass(&form, "TQuaxelForm");
    form.activateWindow();
    return app.exec();
}
