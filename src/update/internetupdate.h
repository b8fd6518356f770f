#pragma once

#include "services/download.h"
#include "update/downloadstatus.h"
#include "update/updatesettings.h"

#include <QString>
#include <QWidget>

#include <memory>

class TStaticText;
class QProgressBar;
class QPushButton;
class QStatusBar;
class TShader;
class WindowDrag;

// The update window: a small borderless window that shows what the internet update is
// doing while it looks for a newer version in the maker's download area and fetches it.
//
// The main window is its parent and only owner; OfferInternetUpdate() deletes it early,
// once done with it, unless the main window has taken it along meanwhile.
//
// Protocol: the main window creates it, shows it (modal to the main window, so that
// nothing else starts meanwhile), calls RunUpdate() (which returns when the check and
// any download have ended; windows repaint and take keys meanwhile), closes it and
// reads DownloadSucceeded, DownloadedFile and UpdateMessage. A file named by
// DownloadedFile is the game's package, signed by the maker for the version announced;
// it is the caller's to hand on or delete. Escape pressed in the window cancels the
// fetch under way at its next progress report; any other key takes a pending Escape
// back. A request to close the window while it works cancels the same way.
class TForm_InternetUpdate : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 295;
    static constexpr int ClientHeight = 155;
    static constexpr int Opacity = 240;

    explicit TForm_InternetUpdate(QWidget *mainWindow, UpdateSettings settings = {});
    ~TForm_InternetUpdate() override;
    Q_DISABLE_COPY(TForm_InternetUpdate)

    void RunUpdate();
    QString CheckAndDownload();
    bool IsNewerVersionAvailable(const QString &path);

    QString UpdateMessage;
    QString DownloadedFile;
    bool DownloadSucceeded = false;
    QString NewVersionText;
    std::unique_ptr<cDownloadStatusCallback> StatusCallback;

    // The status label's text as the program set it (line breaks "\r\n").
    QString statusText() const { return m_statusText; }
    QProgressBar *progressBar() const { return m_progress.get(); }

    void btn_cancelClick();
    // Cancels whatever is under way, as Escape does, and keeps it cancelled.
    void cancelUpdate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(QWidget *mainWindow);
    void FormActivate();
    void PanUpdateMouseDown(Qt::MouseButton button, const QPoint &globalPos);
    void setStatusText(const QString &text);
    // Fetches address into a new temporary file named prefix + tick count + name; the
    // path fetched, or empty. A name already taken is never read: the next is tried.
    QString fetchToTemporaryFile(const QString &address, const QString &name, const DownloadOptions &options,
        const FileDownload::Progress &progress);
    // Fetches the package into a new folder of its own in the package folder, under its
    // own name; the path fetched, or empty (and nothing left behind).
    QString fetchPackage(const QString &address, const QString &name, const FileDownload::Progress &progress);
    FileDownload::Progress reportTo(cDownloadStatusCallback *callback);

    UpdateSettings m_settings;
    TShader *PanUpdate;
    TStaticText *lb_update; // bitmap face: drawn with its bold
    QProgressBar *ProgressBar;
    QPushButton *btn_cancel;
    QStatusBar *StatusBar1;
    WindowDrag *m_drag;
    std::unique_ptr<QProgressBar> m_progress; // the run-time progress bar
    Qt::CursorShape SavedCursor = Qt::ArrowCursor;
    QString m_statusText;
    QString m_offeredSignature; // the signature for this architecture in the last version file read
    int m_offeredVersion = -1; // "Version" of the last version file read
    bool m_activated = false;
    bool m_cancelled = false; // a cancel that no key takes back
};

// What became of an update offered by the main window's download button.
enum class UpdateOutcome {
    Failed, // nothing to install: the player was told why
    Declined, // the player said no; the package is gone
    NotStarted, // the desktop's installer could not be started: the player was told, the package stays
    Started, // handed to the installer; the main window was closed (or closed during the handover)
    Closed, // a close request ended the update or its handover; the main window was closed
};

// The download button's work: runs the update window modal to the main window, tells
// the player why nothing came of it, or asks whether to install what was downloaded.
// Declined, the package goes; handed to the desktop's software installer, the main
// window is closed and the package stays for the installer to read (the next update or
// start removes it a day later); not handed over (no installer set up, or xdg-open
// failed to start it), the player is told which of the two it was and where the package
// is kept, and the game goes on. A request to close the main window while the update
// runs ends the update first, then closes the main window; one during the handover ends
// the program (waits.h) and nobody is told. Returns only once the update window is gone.
UpdateOutcome OfferInternetUpdate(QWidget *mainWindow, const UpdateSettings &settings = {});
