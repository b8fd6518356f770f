#include "formcontrols.h"
#include "quaxelform.h"
#include "x11covering.h"
#include "x11windowclass.h"

#include "dialogs/fonts.h"
#include "services/qttexts.h"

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
    // Nobody sees the logo of a window that lies under others: it rests meanwhile.
    if (auto *logo = qobject_cast<TPicture *>(form.control(QStringLiteral("i_logo"))))
        QObject::connect(new X11CoverWatch(&form), &X11CoverWatch::coveredChanged, logo, &TPicture::setWindowCovered);
    form.activateWindow();
    return app.exec();
}
