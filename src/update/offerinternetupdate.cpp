// The download button's work: the update window run modal to the main window, and what
// becomes of the package it fetched.

#include "internetupdate.h"

#include "dialogs/dialogcalls.h"
#include "services/waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>

namespace {

// Holds a close request for the main window while the update runs: the update is
// cancelled at once and the main window closed once it has ended.
class CloseDuringUpdate : public QObject
{
public:
    CloseDuringUpdate(QWidget *mainWindow, TForm_InternetUpdate *window)
        : m_window(window)
    {
        if (mainWindow)
            mainWindow->installEventFilter(this);
    }
    bool requested = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            requested = true;
            if (m_window)
                m_window->cancelUpdate();
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<TForm_InternetUpdate> m_window;
};

void RemovePackage(const QString &file)
{
    // The package lies alone in a folder made for it.
    QDir(QFileInfo(file).absolutePath()).removeRecursively();
}

} // namespace

UpdateOutcome OfferInternetUpdate(QWidget *mainWindow, const UpdateSettings &settings)
{
    const QPointer<QWidget> main = mainWindow;
    RemoveOldUpdatePackages(settings.packageFolder);
    bool succeeded = false;
    bool closeRequested = false;
    QString file;
    QString message;
    {
        // The main window owns the update window, as its Qt parent (which also keeps the
        // window system's modality and stacking with it); this function ends the window's
        // life early, once it has done its work, unless the main window has already
        // taken it along: the update's waits run any handler, so whether the window is
        // still there is asked, never assumed.
        const QPointer<TForm_InternetUpdate> window = new TForm_InternetUpdate(mainWindow, settings);
        // Nothing else starts while it works: no second update, no game, and a close
        // request for the main window waits until the update has ended.
        window->setWindowModality(Qt::WindowModal);
        const CloseDuringUpdate closeFilter(mainWindow, window);
        window->show();
        window->activateWindow();
        window->RunUpdate();
        closeRequested = closeFilter.requested;
        if (!window)
            return UpdateOutcome::Closed;
        window->close();
        succeeded = window->DownloadSucceeded;
        file = window->DownloadedFile;
        message = window->UpdateMessage;
        delete window.data();
    }
    if (closeRequested) {
        if (succeeded)
            RemovePackage(file);
        if (main)
            main->close();
        return UpdateOutcome::Closed;
    }
    if (!succeeded) {
        InfoMessage(message);
        return UpdateOutcome::Failed;
    }
    if (!AskQuestion(QCoreApplication::translate(
            "OfferInternetUpdate", "Download erfolgreich ausgeführt.\r\nInstallation starten?"))) {
        RemovePackage(file);
        return UpdateOutcome::Declined;
    }
    const InstallerStart start = settings.handToInstaller(file);
    const bool handedOver = start == InstallerStart::Started;
    // The main window closed during the handover: the program is ending, with nobody to
    // tell. A package an installer may have been started with stays.
    if (ProgramEnding()) {
        if (!handedOver)
            RemovePackage(file);
        return handedOver ? UpdateOutcome::Started : UpdateOutcome::Closed;
    }
    if (!handedOver) {
        const QString told = start == InstallerStart::NoInstaller
            ? QCoreApplication::translate("OfferInternetUpdate",
                "Die Installation konnte nicht gestartet werden:\r\n"
                "Für Debian-Pakete ist kein Installationsprogramm eingerichtet.\r\n"
                "Das Paket liegt hier:\r\n%1")
            : QCoreApplication::translate("OfferInternetUpdate",
                "Das Installationsprogramm konnte nicht gestartet werden.\r\n"
                "Das Paket liegt hier:\r\n%1");
        InfoMessage(told.arg(QDir::toNativeSeparators(file)));
        return UpdateOutcome::NotStarted;
    }
    // The installer reads the package after this program has ended: it stays.
    if (main)
        main->close();
    return UpdateOutcome::Started;
}
