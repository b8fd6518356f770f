#pragma once

#include "services/download.h"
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

// The progress callback of the program download: moves the progress bar and turns an
// Escape pressed in the update window into an abort at the transfer's next report.
class cDownloadStatusCallback
{
public:
    bool CancelRequested = false;
    QString CancelReason;
    QProgressBar *ProgressControl = nullptr; // not owned

    // One report of the transfer; true to go on, false to abort it. Finding the resource
    // (1) aborts without a reason; connecting (2), beginning (4) and downloading (5)
    // abort with "Abbruch durch Benutzer". Beginning empties the bar; downloading sets it
    // to progress * 100 / maximum, rounded, and empties it while the length is unknown.
    // Other statuses go on whatever was asked.
    bool OnProgress(qint64 progress, qint64 maximum, int statusCode);
};

// progress * 100 / maximum, rounded half away from zero; -1 for a maximum of 0.
int ProgressPosition(qint64 progress, qint64 maximum);

// The update window: a small borderless window that shows what the internet update is
// doing while it looks for a newer version in the maker's download area and fetches it.
//
// Protocol: the main window creates it, shows it, calls RunUpdate() (which returns
// when the check and any download have ended; windows repaint and take keys meanwhile),
// closes it and reads DownloadSucceeded, DownloadedFile and UpdateMessage. A file named
// by DownloadedFile carries a valid signature of the maker; it is the caller's to start
// or delete. Escape pressed in the window cancels the program download at its next
// progress report; any other key takes a pending Escape back.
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(QWidget *mainWindow);
    void FormActivate();
    void PanUpdateMouseDown(Qt::MouseButton button, const QPoint &globalPos);
    void setStatusText(const QString &text);
    // Fetches address into a new temporary file named prefix + tick count + name; the
    // path fetched, or empty. A name already taken is never read: the next is tried.
    QString fetchToTemporaryFile(
        const QString &address, const QString &name, qint64 maxSize, const FileDownload::Progress &progress);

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
    QString m_offeredSignature; // "Signature" of the last version file read
    bool m_activated = false;
};

// What became of an update offered by the main window's download button.
enum class UpdateOutcome { Failed, Declined, NotStarted, Started };

// The download button's work: runs the update window, tells the user why nothing came
// of it, or asks whether to install what was downloaded. Declined, the file goes;
// started, the main window is closed (and a file started directly is deleted); not
// started, the file stays in the temporary folder.
UpdateOutcome OfferInternetUpdate(QWidget *mainWindow, const UpdateSettings &settings = {});
