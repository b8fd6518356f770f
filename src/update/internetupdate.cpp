#include "internetupdate.h"
#include "internetupdate_p.h"

#include "components/shader.h"
#include "dialogs/dialogcalls.h"
#include "dialogs/dialogplacement.h"
#include "components/fonts.h"
#include "components/statictext.h"
#include "components/windowdrag.h"
#include "formats/inifile.h"
#include "services/systeminfo.h"
#include "core/texttrim.h"
#include "services/utility.h"
#include "core/versioncheck.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {

// Colours as 0x00BBGGRR values.
constexpr quint32 WindowColor = 0xA85F33;
constexpr quint32 PanelFromColor = 0xFAE1D1;
constexpr quint32 PanelToColor = 0xA85F33;
constexpr quint32 LabelColor = 0xA85F33;

// Names already taken in the temporary folder are skipped this many times over.
constexpr int TemporaryNameTries = 16;

// The gradient panel with a single line around it.
class BorderedShader : public TShader
{
public:
    using TShader::TShader;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        TShader::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QString NoConnectionNowText()
{
    return QStringLiteral("Es kann zur Zeit keine Verbindung\r\nzum Internet hergestellt werden.\r\n"
                          "Prüfen sie die Ursachen\r\nund versuchen Sie es erneut!");
}

QString CurrentVersionDigits()
{
    return FileVersionText().remove(QLatin1Char('.'));
}

} // namespace

TForm_InternetUpdate::TForm_InternetUpdate(QWidget *mainWindow, UpdateSettings settings)
    : QWidget(mainWindow, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_settings(std::move(settings))
    , PanUpdate(new BorderedShader(this))
    , lb_update(new TStaticText(PanUpdate))
    , ProgressBar(new QProgressBar(PanUpdate))
    , btn_cancel(new QPushButton(QStringLiteral("Abbrechen (ESC)"), PanUpdate))
    , StatusBar1(new QStatusBar(this))
    , m_drag(new WindowDrag(this))
{
    setObjectName(QStringLiteral("Form_InternetUpdate"));
    setWindowTitle(QStringLiteral("Internetupdate"));
    setFixedSize(ClientWidth, ClientHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, ColorFromRef(WindowColor));
    setPalette(windowPalette);

    PanUpdate->setObjectName(QStringLiteral("PanUpdate"));
    PanUpdate->setGeometry(0, 0, ClientWidth, ClientHeight);
    PanUpdate->setFromColor(PanelFromColor);
    PanUpdate->setToColor(PanelToColor);
    PanUpdate->setSteps(100);
    PanUpdate->setDirection(true);
    PanUpdate->installEventFilter(this);

    lb_update->setObjectName(QStringLiteral("lb_update"));
    lb_update->setText(QStringLiteral("Internetupdate"));
    lb_update->setGeometry(5, 35, 281, 57);
    // Lines from the top: the second status line sits above the bar, not under it.
    lb_update->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lb_update->setWordWrap(true);
    lb_update->setTextFormat(Qt::PlainText); // carries the server's version text
    lb_update->setFont(ProgramFont(QStringLiteral("MS Sans Serif"), 11, QFont::Bold));
    lb_update->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette labelPalette = lb_update->palette();
    labelPalette.setColor(QPalette::WindowText, ColorFromRef(LabelColor));
    lb_update->setPalette(labelPalette);
    m_statusText = lb_update->text();

    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(5, 68, 280, 18);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setGeometry(93, 91, 113, 25);
    btn_cancel->hide();
    connect(btn_cancel, &QPushButton::clicked, this, &TForm_InternetUpdate::btn_cancelClick);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, ClientHeight - 19, ClientWidth, 19);
    auto *speed = new QLabel(QStringLiteral("Speed:"), StatusBar1);
    speed->setFixedWidth(50);
    StatusBar1->addWidget(speed);

    FormCreate(mainWindow);
}

TForm_InternetUpdate::~TForm_InternetUpdate() = default;

void TForm_InternetUpdate::FormCreate(QWidget *mainWindow)
{
    setWindowOpacity(Opacity / 255.0);
    UpdateMessage.clear();
    DownloadedFile.clear();
    DownloadSucceeded = false;
    NewVersionText.clear();
    ProgressBar->hide();
    StatusBar1->hide();
    if (mainWindow && mainWindow->isActiveWindow()) {
        move(CentredPos(mainWindow->frameGeometry(), size(), false));
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        move(CentredPos(screen->geometry(), size(), false));
    }
}

void TForm_InternetUpdate::FormActivate()
{
    QCoreApplication::processEvents();
    SavedCursor = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    QPalette labelPalette = lb_update->palette();
    labelPalette.setColor(QPalette::WindowText, ColorFromRef(LabelColor));
    lb_update->setPalette(labelPalette);
    repaint();
}

void TForm_InternetUpdate::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TForm_InternetUpdate::keyPressEvent(QKeyEvent *event)
{
    // The main window's key to end the game still works: it asks there, and a "Ja"
    // closes the main window, which ends the update first.
    if (event->key() == Qt::Key_F10 && parentWidget() && StatusCallback) {
        QCoreApplication::postEvent(parentWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F10, event->modifiers()));
        QCoreApplication::postEvent(
            parentWidget(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_F10, event->modifiers()));
    }
    if (StatusCallback)
        StatusCallback->CancelRequested = m_cancelled || event->key() == Qt::Key_Escape;
    event->accept();
}

void TForm_InternetUpdate::btn_cancelClick()
{
    if (StatusCallback)
        StatusCallback->CancelRequested = true;
}

void TForm_InternetUpdate::cancelUpdate()
{
    m_cancelled = true;
    if (StatusCallback)
        StatusCallback->CancelRequested = true;
}

void TForm_InternetUpdate::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager while it works: the update ends first; the main
    // window closes this window once RunUpdate() has returned.
    if (StatusCallback) {
        cancelUpdate();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TForm_InternetUpdate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PanUpdate && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        PanUpdateMouseDown(mouse->button(), mouse->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_InternetUpdate::PanUpdateMouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    m_drag->pressed(PanUpdate, globalPos, button);
}

void TForm_InternetUpdate::setStatusText(const QString &text)
{
    m_statusText = text;
    lb_update->setText(QString(text).replace(CrLf, QStringLiteral("\n")));
}

void TForm_InternetUpdate::RunUpdate()
{
    if (!m_settings.internetConnected()) {
        DownloadSucceeded = false;
        UpdateMessage = QStringLiteral("Es besteht keine Verbindung zum Internet.");
        return;
    }
    DownloadedFile = CheckAndDownload();
    DownloadSucceeded = !TrimmedText(DownloadedFile).isEmpty() && QFileInfo::exists(DownloadedFile);
}

QString TForm_InternetUpdate::fetchToTemporaryFile(
    const QString &address, const QString &name, const DownloadOptions &options, const FileDownload::Progress &progress)
{
    FileDownload download(options);
    download.setProgress(progress);
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        const QString path = TempDirectory() + QStringLiteral("$$$TEMP")
            + QString::number(quint32(m_settings.tickCount() + quint32(attempt))) + name;
        const FileDownload::Result result = download.fetch(QUrl(address), path);
        if (result == FileDownload::Result::Fetched)
            return path;
        if (result != FileDownload::Result::FileExists)
            return {};
    }
    return {};
}

QString TForm_InternetUpdate::fetchPackage(
    const QString &address, const QString &name, const FileDownload::Progress &progress)
{
    // The player's own folder, for the player alone; a folder of its own per download,
    // made here (never one that was there), so that the package keeps its name.
    const QString base = m_settings.packageFolder;
    if (!QDir().mkpath(base)
        || !QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return {};
    QString folder;
    for (int attempt = 0; attempt < TemporaryNameTries && folder.isEmpty(); ++attempt) {
        const QString candidate = QString::number(quint32(m_settings.tickCount() + quint32(attempt)));
        if (QDir(base).mkdir(candidate))
            folder = base + QLatin1Char('/') + candidate;
    }
    if (folder.isEmpty())
        return {};
    FileDownload download(
        { m_settings.transferTimeoutMs, m_settings.maxPackageSize, m_settings.caCertificates, m_settings.packageDeadlineMs });
    download.setProgress(progress);
    const QString path = folder + QLatin1Char('/') + name;
    if (download.fetch(QUrl(address), path) == FileDownload::Result::Fetched)
        return path;
    QDir(folder).removeRecursively();
    return {};
}

FileDownload::Progress TForm_InternetUpdate::reportTo(cDownloadStatusCallback *callback)
{
    return [callback](DownloadStatus status, qint64 progress, qint64 maximum) {
        return callback->OnProgress(progress, maximum, int(status));
    };
}

QString TForm_InternetUpdate::CheckAndDownload()
{
    QString result;
    UpdateMessage.clear();
    if (TrimmedText(DownloadCategory).isEmpty()) {
        UpdateMessage = QStringLiteral("Für dieses Programm ist keine Kategorie qualifiziert.\r\n"
                                       "Bitte wenden Sie sich an den Autor!");
        return result;
    }
    if (m_settings.morvelEdition()) {
        UpdateMessage = NoConnectionNowText();
        return result;
    }
    // Both addresses are the program's own: nothing downloaded names what is fetched.
    const QString folder = m_settings.server + QStringLiteral("/downloads/") + DownloadCategory + QLatin1Char('/');
    const QString packageFileName
        = m_settings.packageName + QLatin1Char('_') + m_settings.architecture + QStringLiteral(".deb");
    const QString versionAddress = folder + ProgramName().toLower() + QStringLiteral(".ini");
    const QString packageAddress = folder + packageFileName;

    if (!m_settings.internetConnected()) {
        UpdateMessage = NoConnectionNowText();
        return result;
    }

    QCoreApplication::processEvents();
    StatusCallback = std::make_unique<cDownloadStatusCallback>();
    StatusCallback->CancelReason.clear();
    StatusCallback->CancelRequested = m_cancelled;
    cDownloadStatusCallback *callback = StatusCallback.get();
    DownloadSucceeded = false;
    m_offeredSignature.clear();
    m_offeredVersion = -1;

    // Escape cancels this fetch as it cancels the package's.
    setStatusText(QStringLiteral("Bitte warten!\r\nPrüfe auf neue Version ..."));
    const QString versionFile = fetchToTemporaryFile(versionAddress, ProgramName() + QStringLiteral(".ini"),
        { m_settings.transferTimeoutMs, m_settings.maxVersionFileSize, m_settings.caCertificates,
            m_settings.versionDeadlineMs },
        reportTo(callback));
    if (!versionFile.isEmpty()) {
        QCoreApplication::processEvents();
        if (IsNewerVersionAvailable(versionFile)) {
            setStatusText(
                QStringLiteral("Neuere Version %1 gefunden.%2Download wird gestartet...").arg(NewVersionText, CrLf));
            QCoreApplication::processEvents();
        } else {
            UpdateMessage = QStringLiteral("Es steht keine aktuellere Version als diese (%1) zur Verfügung.")
                                .arg(FileVersionText());
        }
        QFile::remove(versionFile);
    } else if (callback->CancelRequested) {
        UpdateMessage = CancelledByUser;
    } else if (TrimmedText(UpdateMessage).isEmpty()) {
        UpdateMessage = QStringLiteral("Es steht keine Information über eine aktuellere%1Version als diese (%2) zur "
                                       "Verfügung.")
                            .arg(CrLf, FileVersionText());
    }

    if (TrimmedText(UpdateMessage).isEmpty()) {
        m_progress = std::make_unique<QProgressBar>(PanUpdate);
        m_progress->setObjectName(QStringLiteral("AdvProgress"));
        m_progress->setGeometry(5, 68, 280, 20);
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        m_progress->show();
        callback->ProgressControl = m_progress.get();

        const QString package = fetchPackage(packageAddress, packageFileName, reportTo(callback));
        if (package.isEmpty()) {
            UpdateMessage = callback->CancelReason;
            if (TrimmedText(UpdateMessage).isEmpty()) {
                UpdateMessage = callback->CancelRequested
                    ? CancelledByUser
                    : QStringLiteral("Die neue Version konnte nicht heruntergeladen werden.\r\n"
                                     "Bitte versuchen Sie es später erneut.");
            }
        } else {
            // Nothing downloaded is offered for installation unless the maker signed it
            // for the very version announced: an older package announced as newer fails.
            if (VerifyDownloadedRelease(package, m_offeredVersion, NewVersionText, m_offeredSignature.toLatin1(),
                    m_settings.publicKey, m_settings.maxPackageSize)) {
                DownloadSucceeded = true;
                result = package;
            } else {
                QDir(QFileInfo(package).absolutePath()).removeRecursively();
                UpdateMessage = QStringLiteral("Die heruntergeladene Datei trägt keine gültige\r\n"
                                               "Unterschrift des Autors und wurde gelöscht.");
            }
        }
    }

    m_progress.reset();
    StatusCallback.reset();
    return result;
}

bool TForm_InternetUpdate::IsNewerVersionAvailable(const QString &path)
{
    const QString current = CurrentVersionDigits();
    if (!QFileInfo::exists(path))
        return false;
    IniFile ini;
    ini.load(path); // a refused file reads as one without keys
    const QString section = QStringLiteral("KUZO");
    const int offered = ini.readInteger(section, QStringLiteral("Version"), -1);
    const bool newer = IsNewerVersion(current, offered);
    NewVersionText = ini.readString(section, QStringLiteral("NewVersion"), current);
    m_offeredVersion = offered;
    m_offeredSignature = ini.readString(section, QStringLiteral("Signature_") + m_settings.architecture, QString());
    QFile::remove(path);
    return newer;
}
