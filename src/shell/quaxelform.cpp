#include "quaxelform.h"

#include "formcontrols.h"
#include "hintballoonwatcher.h"
#include "keymap.h"
#include "shellrules.h"
#include "x11covering.h"

#include "components/devicepixels.h"
#include "components/shader.h"
#include "dialogs/dialogcalls.h"
#include "dialogs/entrydialog.h"
#include "dialogs/fonts.h"
#include "dialogs/sendmail.h"
#include "dialogs/windowdrag.h"
#include "game/fieldgeometry.h"
#include "game/programinfo.h"
#include "services/cursorguard.h"
#include "services/fading.h"
#include "services/mailweb.h"
#include "services/sound.h"
#include "services/systeminfo.h"
#include "services/texttrim.h"
#include "services/utility.h"
#include "services/waits.h"
#include "services/x11connection.h"
#include "update/internetupdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <xcb/xcb.h>

namespace {

// How long a newly shown window waits for its activation before it shows without fading in.
constexpr int ActivationGraceMs = 1000;

constexpr QEvent::Type RunGameEvent = QEvent::Type(QEvent::User + 25); // the posted WM_RUNGAME (1025)

const QColor WindowColour(0x33, 0x5E, 0xA8); // 0xA85E33
const QColor PaleBlue(0xD1, 0xE1, 0xFA); // 0xFAE1D1
const QColor Aqua(0x00, 0xFF, 0xFF);

// Reads one of the program's own pictures in the format it is stored in. Qt would
// otherwise ask every image plugin whether it reads the format, loading each of them
// into memory; this loads only the plugin of the format, and none for PNG, which Qt
// reads itself.
QImage ReadPicture(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap ReadPixmap(const QString &path)
{
    return QPixmap::fromImage(ReadPicture(path, "png"));
}

} // namespace

TQuaxelForm::TQuaxelForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_highScoreFile(HighScoreFile::forProgram())
{
    m_clock.start();
    setObjectName(QStringLiteral("QuaxelForm"));
    setWindowTitle(QStringLiteral("Kuzo Kaskol"));
    setFixedSize(377, 461);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, WindowColour);
    setPalette(pal);
    setFont(ProgramFont(QStringLiteral("Verdana"), 11));

    buildControls();
    m_drag = new WindowDrag(this);

    // The window's creation, in this order.
    DownloadCategory = QStringLiteral("Spiele");
    m_game.initialise();
    m_captionText = ProgramInfo::creditLineWithYear(QDate::currentDate());
    m_scrollTitle = m_captionText;
    lb_kopf->setText(TrimmedText(m_captionText) + QStringLiteral(" Vers.") + FileVersionText());
    LoadHighScore();
    new HintBalloonWatcher(i_logo, this);
    m_game.SetBackground(1);

    t_kopf = new QTimer(this);
    t_kopf->setInterval(200);
    connect(t_kopf, &QTimer::timeout, this, &TQuaxelForm::t_kopfTimer);
    t_kopf->start();

    InstallKeyboardQueue();
    SetMainWindow(this);
}

TQuaxelForm::~TQuaxelForm() = default;

void TQuaxelForm::buildControls()
{
    m_client = new QWidget(this);
    m_client->setGeometry(1, 1, 375, 459);
    m_client->setFocusPolicy(Qt::NoFocus);

    const QFont headingFont = ProgramFont(QStringLiteral("MS Sans Serif"), 11, QFont::Bold);
    const QFont valueFont = ProgramFont(QStringLiteral("Arial"), 16, QFont::Bold);
    const QFont buttonFont = ProgramFont(QStringLiteral("Verdana"), 13);
    const QFont listFont = ProgramFont(QStringLiteral("Arial"), 11);
    auto frame = [this](const char *name, QRect r, int pen = 1) {
        auto *shape = new TFrameShape(m_client, r, pen);
        shape->setObjectName(QLatin1String(name));
        return shape;
    };
    auto label = [this](const char *name, QRect r, const QFont &font, const QColor &colour, const QString &text,
                     TTextLabel::Sizing sizing = TTextLabel::Sizing::Auto, Qt::Alignment align = Qt::AlignLeft) {
        auto *l = new TTextLabel(m_client, r, font, colour, sizing, align);
        l->setObjectName(QLatin1String(name));
        l->setText(text);
        return l;
    };
    auto hint = [](QWidget *w, const QString &text, bool asTooltip = false) {
        w->setProperty("hint", text);
        if (asTooltip)
            w->setToolTip(text);
    };
    auto glyph = [this, &hint](const char *name, QRect r, const char *picture, const QString &hintText) {
        auto *b
            = new TGlyphButton(m_client, r, ReadPixmap(QStringLiteral(":/buttons/%1.png").arg(QLatin1String(picture))));
        b->setObjectName(QLatin1String(name));
        hint(b, hintText);
        return b;
    };
    using S = TTextLabel::Sizing;

    // In drawing order: later controls lie above earlier ones and take the mouse first.
    frame("Shape8", { 5, 5, 36, 449 });
    frame("Shape7", { 44, 5, 327, 37 });
    Shape_HG = frame("Shape_HG", { 0, 0, 375, 459 }, 2);
    frame("Shape6", { 257, 335, 114, 34 });
    Shape_right = frame("Shape_right", { 257, 45, 114, 409 });
    frame("Shape2", { 257, 67, 114, 24 });
    frame("Shape5", { 257, 368, 114, 34 });
    frame("Shape4", { 257, 401, 114, 34 });
    frame("Shape3", { 257, 182, 114, 92 });
    LabScore = label("LabScore", { 266, 350, 87, 20 }, valueFont, Aqua, QStringLiteral("0"), S::Fixed);
    frame("Shape_left", { 44, 45, 211, 409 });
    label("lb_vorschau", { 266, 184, 58, 13 }, headingFont, Qt::white, QStringLiteral("Vorschau:"));
    label("LabPunkte", { 266, 336, 45, 13 }, headingFont, Qt::white, QStringLiteral("Punkte:"));
    label("lb_linien", { 266, 369, 96, 13 }, headingFont, Qt::white, QStringLiteral("Linien abgebaut:"));
    LabLine = label("LabLine", { 266, 383, 87, 20 }, valueFont, Aqua, QStringLiteral("0"), S::Fixed);
    label("lb_level", { 266, 402, 36, 13 }, headingFont, Qt::white, QStringLiteral("Level:"));
    lablevel = label("lablevel", { 266, 416, 89, 21 }, valueFont, Aqua, QStringLiteral("0"), S::Fixed);
    labEnd = label("labEnd", { 266, 435, 70, 16 }, ProgramFont(QStringLiteral("MS Sans Serif"), 13, QFont::Bold), Aqua,
        QStringLiteral("verloren!!!"));
    labEnd->hide();
    PreviewGrid = new TPaintBox(
        m_client, { 266, 202, 73, 67 }, [this](QPainter &p, const QSize &size) { PreviewGridPaint(p, size); });
    PreviewGrid->setObjectName(QStringLiteral("PreviewGrid"));
    PreviewGrid->hide();
    frame("Shape1", { 257, 45, 114, 23 });
    btn_neu = new TFlatTextButton(m_client, { 261, 48, 106, 17 }, buttonFont);
    btn_neu->setObjectName(QStringLiteral("btn_neu"));
    btn_neu->setCaption(QStringLiteral("Neues &Spiel"));
    hint(btn_neu, QStringLiteral("Neues Spiel beginnen"), true);
    connect(btn_neu, &QAbstractButton::clicked, this, [this] { m_game.NeuClick(); });

    i_logo = new TPicture(m_client, { 52, 7, 23, 32 });
    i_logo->setObjectName(QStringLiteral("i_logo"));
    i_logo->setAnimation(QStringLiteral(":/logo/logo.gif"));
    // The credit line as the header shows it, with the year range complete.
    hint(i_logo,
        ProgramInfo::creditLineWithYear(QDate::currentDate()) + QStringLiteral(" – ") + ProgramInfo::homePage());

    bt_mail = glyph("bt_mail", { 11, 75, 25, 25 }, "bt_mail", QStringLiteral("E-Mail an Autor"));
    bt_download = glyph("bt_download", { 11, 107, 25, 25 }, "bt_download", QStringLiteral("Internetupdate"));
    bt_minimize = glyph("bt_minimize", { 11, 43, 25, 25 }, "bt_minimize", QStringLiteral("Anwendung minimieren"));
    bt_ende = glyph("bt_ende", { 11, 11, 25, 25 }, "bt_ende", QStringLiteral("Programmende"));
    connect(bt_minimize, &QAbstractButton::clicked, this, &TQuaxelForm::bt_minimizeClick);
    connect(bt_ende, &QAbstractButton::clicked, this, &TQuaxelForm::EndeClick);
    connect(bt_mail, &QAbstractButton::clicked, this, &TQuaxelForm::bt_mailClick);
    connect(i_logo, &TPicture::clicked, this, &TQuaxelForm::i_logoClick);
    connect(bt_download, &QAbstractButton::clicked, this, &TQuaxelForm::bt_downloadClick);

    btn_gerausch = new TFlatTextButton(m_client, { 261, 71, 106, 16 }, buttonFont);
    btn_gerausch->setObjectName(QStringLiteral("btn_gerausch"));
    btn_gerausch->setCaption(QStringLiteral("&Geräusche aus"));
    hint(btn_gerausch, QStringLiteral("Spielgeräusche ein- oder ausschalten"), true);
    connect(btn_gerausch, &QAbstractButton::clicked, this, [this] { m_game.actGerauschExecute(); });

    const struct
    {
        const char *name;
        QRect geometry;
        ArrowPicture sender;
    } arrows[] = {
        { "i_left", { 277, 294, 24, 24 }, ArrowPicture::i_left },
        { "i_up", { 301, 277, 25, 25 }, ArrowPicture::i_up },
        { "i_right", { 325, 293, 24, 24 }, ArrowPicture::i_right },
        { "i_down", { 303, 309, 24, 24 }, ArrowPicture::i_down },
    };
    for (size_t i = 0; i < std::size(arrows); ++i) {
        auto *picture = new TPicture(m_client, arrows[i].geometry);
        picture->setObjectName(QLatin1String(arrows[i].name));
        picture->setPicture(
            ReadPixmap(QStringLiteral(":/arrows/%1.png").arg(QLatin1String(arrows[i].name))), QColor(Qt::white));
        const ArrowPicture sender = arrows[i].sender;
        connect(picture, &TPicture::clicked, this, [this, sender] { m_game.i_tasterClick(sender); });
        m_arrows[i] = picture;
    }

    lb_kopf = label("lb_kopf", { 77, 17, 267, 13 }, ProgramFont(QStringLiteral("Verdana"), 11), PaleBlue, QString());
    lb_kopf->setCursor(Qt::PointingHandCursor);
    hint(lb_kopf, QStringLiteral("Informationen zu Quaxel"));
    connect(lb_kopf, &TTextLabel::clicked, this, &TQuaxelForm::lb_kopfClick);
    lb_punkte = label(
        "lb_punkte", { 329, 111, 35, 14 }, listFont, Qt::white, QStringLiteral("Punkte:"), S::Auto, Qt::AlignRight);
    lb_bester = label("lb_bester", { 262, 111, 35, 14 }, listFont, Qt::white, QStringLiteral("Bester:"));

    GameGrid = new TPaintBox(
        m_client, { 48, 48, 203, 404 }, [this](QPainter &p, const QSize &size) { GameGridPaint(p, size); });
    GameGrid->setObjectName(QStringLiteral("GameGrid"));
    frame("Shape9", { 257, 90, 114, 22 });
    btn_pause = new TFlatTextButton(m_client, { 261, 92, 106, 16 }, buttonFont);
    btn_pause->setObjectName(QStringLiteral("btn_pause"));
    btn_pause->setCaption(QStringLiteral("&Pause"));
    hint(btn_pause, QStringLiteral("Spielpause"), true);
    connect(btn_pause, &QAbstractButton::clicked, this, [this] { m_game.btn_pauseClick(); });
    btn_help = glyph("btn_help", { 11, 139, 25, 25 }, "btn_help", QStringLiteral("Hilfe"));
    connect(btn_help, &QAbstractButton::clicked, this, &TQuaxelForm::btn_helpClick);

    connect(Shape_HG, &TFrameShape::mousePressed, this, &TQuaxelForm::Shape_HGMouseDown);
    connect(Shape_right, &TFrameShape::mousePressed, this, &TQuaxelForm::Shape_HGMouseDown);
}

QWidget *TQuaxelForm::control(const QString &name) const
{
    return m_client->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

QString TQuaxelForm::caption(const QString &name) const
{
    QWidget *w = control(name);
    if (auto *l = qobject_cast<TTextLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<TFlatTextButton *>(w))
        return b->caption();
    return {};
}

// --- painting ---

void TQuaxelForm::GameGridPaint(QPainter &p, const QSize &size)
{
    p.fillRect(QRect(QPoint(0, 0), size), WindowColour);
    if (m_background.size() == size)
        p.drawPixmap(0, 0, m_background);
    else if (!m_background.isNull())
        p.drawPixmap(QRect(QPoint(0, 0), size), m_background); // painted elsewhere than on the field
    const GameState &g = m_game.state();
    for (int row = 0; row < FieldRows; ++row) {
        for (int col = 0; col < FieldCols; ++col) {
            const int v = g.Board(row, col);
            if (v <= 0)
                continue;
            const QRect r = FieldCellRect(size, row, col).toQRect();
            FillPixelRect(p, r, ColorFromRef(ColourTable[v]));
            DrawBumpEdge(p, r);
        }
    }
}

void TQuaxelForm::PreviewGridPaint(QPainter &p, const QSize &size)
{
    p.fillRect(QRect(QPoint(0, 0), size), WindowColour);
    const GameState &g = m_game.state();
    if (g.NextColour < 1 || g.NextColour > ColourCount)
        return;
    const QColor brush = ColorFromRef(ColourTable[g.NextColour]);
    const Shape next = m_game.nextShape();
    for (int i = 0; i < PreviewSize; ++i) {
        for (int j = 0; j < PreviewSize; ++j) {
            if (!next(i, j))
                continue;
            const QRect r = PreviewCellRect(size, i, j).toQRect();
            FillPixelRect(p, r, brush);
            DrawBumpEdge(p, r);
        }
    }
}

// --- input ---

bool TQuaxelForm::event(QEvent *e)
{
    const bool handled = QWidget::event(e);
    switch (int(e->type())) {
    case RunGameEvent:
        m_game.RunGameLoop();
        if (m_closePending)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return true;
    case QEvent::Show:
        // Nobody sees the logo of a window that lies under others: it rests meanwhile.
        if (!m_coverWatched) {
            m_coverWatched = true;
            connect(new X11CoverWatch(this), &X11CoverWatch::coveredChanged, i_logo, &TPicture::setWindowCovered);
        }
        // Until its first activation fades it in, the window stays transparent: the
        // window system may paint it before it tells of the activation, and it would
        // flash up once before the fade (measured under xcompmgr: every second start).
        // Should no activation come (a window manager may refuse it), it shows all the same,
        // and for good: a later first activation must not fade a window in that the
        // player sees already.
        if (!m_fadedIn) {
            setWindowOpacity(0);
            QTimer::singleShot(ActivationGraceMs, this, [this] {
                if (!m_fadedIn) {
                    m_fadedIn = true;
                    setWindowOpacity(1);
                }
            });
        }
        break;
    case QEvent::WindowStateChange:
        // The window has one size (fixed, so no window manager resizes it) and stands where
        // the player put it: should a window manager maximise it or make it fill the screen
        // all the same, that is undone, once the change has been handled everywhere. Only
        // the program's own fit to the monitor maximises it.
        if (!m_fittedToMonitor && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            QMetaObject::invokeMethod(
                this,
                [this] { setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)); },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::WindowActivate:
        // Nothing here touches the cursor: the window sets none before it is shown, and
        // restoring one would take away another's (a wait cursor, the drag's).
        if (!m_fadedIn) {
            m_fadedIn = true;
            FadeWindow(this, true, 5, 255);
        }
        break;
    default:
        break;
    }
    return handled;
}

void TQuaxelForm::keyPressEvent(QKeyEvent *event)
{
    quint16 key = VirtualKey(*event);
    const int shift = ShiftState(event->modifiers());
    // The two actions take their plain keys before the key handler sees them.
    if (shift == 0 && !(event->modifiers() & Qt::MetaModifier)) {
        if (key == 'S') {
            m_game.NeuClick();
            return;
        }
        if (key == 'G') {
            m_game.actGerauschExecute();
            return;
        }
    }
    m_game.FormKeyDown(key, shift);
}

void TQuaxelForm::EndeClick()
{
    if (!AskQuestion(QStringLiteral("Spiel beenden?")))
        return;
    m_game.state().Paused = false;
    m_game.WaitWhilePaused();
    close();
}

void TQuaxelForm::bt_minimizeClick()
{
    showMinimized();
    if (!m_game.state().Paused)
        m_game.btn_pauseClick();
}

void TQuaxelForm::bt_downloadClick()
{
    if (!m_game.state().Paused && !m_game.state().Stopped) {
        // Pausing waits in a loop of its own until the pause is switched off; the update
        // runs from inside that wait, so the game stays paused while it works and after.
        QTimer::singleShot(0, this, [this] { OfferInternetUpdate(this, m_updateSettings); });
        m_game.btn_pauseClick();
        return;
    }
    OfferInternetUpdate(this, m_updateSettings);
}

void TQuaxelForm::btn_helpClick()
{
    // Through the window's own key path, as if F1 had been pressed; made by the program,
    // so the keyboard flush leaves it alone.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}

void TQuaxelForm::bt_mailClick()
{
    // A running game is paused first; the mail opens once the player resumes it.
    if (!m_game.state().Paused)
        m_game.btn_pauseClick();
    // Closing the window ends the pause too; then no mail.
    if (m_closePending)
        return;
    {
        const CursorGuard wait(Qt::WaitCursor);
        SendMailViaClient(window(),
            { QStringLiteral("to=") + ProgramInfo::authorMail(),
                QStringLiteral("subject=Programm ") + ProgramName() + QStringLiteral(" Vers. ") + FileVersionText(),
                QStringLiteral("body=Hier Ihren Text (Meinungen,Anfragen e.t.c):") },
            true);
    }
    BringApplicationToFront();
}

void TQuaxelForm::i_logoClick()
{
    if (!OpenWebPage(ProgramInfo::homePage()))
        ::InfoMessage(QStringLiteral("Es kann zur Zeit keine Verbindung\r\nzum Internet hergestellt werden.\r\n"
                                     "Prüfen Sie die Ursachen\r\nund versuchen Sie es erneut!"));
}

QString TQuaxelForm::ProgramInformationText()
{
    // The system summary's first line names the program and its version.
    const QString crlf = QStringLiteral("\r\n");
    return ::SystemSummary() + crlf + QStringLiteral("Das Spiel mit den fallenden Steinen.") + crlf + crlf
        + QStringLiteral("Fragen und Anregungen an: ") + ProgramInfo::authorMail() + crlf + ProgramInfo::homePage();
}

void TQuaxelForm::lb_kopfClick()
{
    ::HelpMessage(ProgramInformationText());
}

void TQuaxelForm::Shape_HGMouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    if (m_game.state().Paused || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    m_drag->pressed(qobject_cast<QWidget *>(sender()), globalPos, button);
}

void TQuaxelForm::t_kopfTimer()
{
    btn_gerausch->setVisible(m_sound.deviceAvailable() && m_sound.notMuted());
    setWindowTitle(m_scrollTitle);
    m_scrollTitle = RotateTitle(m_scrollTitle);
    if (!(windowState() & Qt::WindowMinimized) && isVisible()) {
        const QRect desktop = screen() ? screen()->virtualGeometry() : QRect();
        const QPoint place = KeepOnDesktop(frameGeometry(), desktop);
        if (!desktop.isEmpty() && place != frameGeometry().topLeft())
            move(place);
    }
}

void TQuaxelForm::closeEvent(QCloseEvent *event)
{
    if (m_game.loopRunning()) {
        // The game loop lies lower in the call stack: stop it (and any pause above it)
        // and close once it has unwound.
        m_game.state().Stopped = true;
        m_game.state().Paused = false;
        m_closePending = true;
        event->ignore();
        return;
    }
    if (!m_closing) {
        m_closing = true;
        m_game.state().Stopped = true;
        FadeWindow(this, false, 5, 255);
    }
    t_kopf->stop();
    event->accept();
}

// --- high-score list ---

void TQuaxelForm::LoadHighScore()
{
    m_highScoreFile.load(m_highScores);
    lb_bester->setText(bestenCaption(m_highScores));
    lb_punkte->setText(punkteCaption(m_highScores));
    fitHighScoreList();
}

void TQuaxelForm::fitHighScoreList()
{
    // Names and scores stand side by side inside the right column's frame: the scores
    // as wide as they need, the names cut short where they would run into them.
    constexpr int Gap = 4;
    lb_punkte->setWidthLimit(-1);
    const QRect scores = lb_punkte->geometry();
    const HighScoreColumns columns
        = FitHighScoreColumns(lb_bester->x(), scores.right() + 1, lb_punkte->sizeHint().width(), Gap);
    lb_punkte->setWidthLimit(columns.scores);
    lb_bester->setWidthLimit(columns.names);
}

void TQuaxelForm::SpielAus()
{
    const int final = LabScore->text().toInt();
    if (final <= 0)
        return;
    if (m_highScores.placeFor(final) == HighScoreList::NoPlace)
        return;
    const QString name = TrimmedText(ExecuteTextEntry(QStringLiteral("PUNKTE")));
    if (name.isEmpty())
        return;
    // The file may have changed since the list was shown (another Quaxel saved): the
    // entry goes where the file's list has a place for it, if it still has one. The
    // window keeps painting while the save waits for another program's lock or for the
    // disk; keys and clicks wait, and this window outlives the wait.
    switch (m_highScoreFile.saveWhileWindowsPaint(m_game.state().Score, name)) {
    case HighScoreFile::SaveResult::Saved:
        break;
    case HighScoreFile::SaveResult::NoPlaceLeft:
        ::InfoMessage(QStringLiteral("Die Bestenliste wurde inzwischen von einem anderen Spiel geändert.\r\n"
                                     "Für %1 ist darin leider kein Platz mehr frei.")
                          .arg(name));
        break;
    case HighScoreFile::SaveResult::Failed:
        ::InfoMessage(QStringLiteral("Die Bestenliste konnte nicht gespeichert werden.\r\n"
                                     "Der Eintrag für %1 ist leider verloren.")
                          .arg(name));
        break;
    }
    LoadHighScore();
}

// --- the game's window interface ---

QRect TQuaxelForm::fieldGeometry() const
{
    return GameGrid->geometry();
}

QRect TQuaxelForm::previewGeometry() const
{
    return PreviewGrid->geometry();
}

void TQuaxelForm::setText(GameText which, const QString &text)
{
    switch (which) {
    case GameText::LabScore:
        LabScore->setText(text);
        break;
    case GameText::LabLine:
        LabLine->setText(text);
        break;
    case GameText::lablevel:
        lablevel->setText(text);
        break;
    case GameText::lb_bester:
        lb_bester->setText(text);
        fitHighScoreList();
        break;
    case GameText::lb_punkte:
        lb_punkte->setText(text);
        fitHighScoreList();
        break;
    case GameText::btn_pause:
        btn_pause->setCaption(text);
        break;
    case GameText::actGerausch:
        btn_gerausch->setCaption(text);
        break;
    }
}

void TQuaxelForm::setGameOverVisible(bool visible)
{
    labEnd->setVisible(visible);
}

void TQuaxelForm::setPreviewVisible(bool visible)
{
    PreviewGrid->setVisible(visible);
}

bool TQuaxelForm::isPreviewVisible() const
{
    return PreviewGrid->isVisibleTo(m_client);
}

void TQuaxelForm::invalidateField()
{
    GameGrid->update();
}

void TQuaxelForm::invalidateRect(const QRect &area)
{
    // The field and the preview are opaque children: a repaint of the client area alone
    // would leave them showing what they drew last.
    m_client->update(area);
    for (TPaintBox *box : { GameGrid, PreviewGrid }) {
        const QRect part = area & box->geometry();
        if (!part.isEmpty())
            box->update(part.translated(-box->pos()));
    }
}

void TQuaxelForm::paintNow()
{
    // Widgets ask for their repaint with a request posted to the window; delivered now, it
    // paints every marked area and hands the picture to the X server, and nothing else
    // runs. The flush sends it off before the caller blocks (a tone). The painting used
    // to come after the key handler's keyboard flush; its time still does not count for
    // that flush, so it throws away no key that it kept before.
    const FlushClockStop drawing;
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    if (xcb_connection_t *connection = X11Connection())
        xcb_flush(connection);
}

void TQuaxelForm::setBackgroundPicture(const QString &name)
{
    // Every new game asks for the first level's picture again: the one on screen stays.
    if (name == m_backgroundName && !m_background.isNull())
        return;
    // Only a picture that decodes completely replaces the old one; otherwise the field
    // is plain blue. The old one goes first, so that two never sit in memory at once.
    m_background = QPixmap();
    m_backgroundName = name;
    const QImage picture = ReadPicture(QStringLiteral(":/jpeg/") + name, "png");
    if (!picture.isNull()) {
        // Scaled to the field once; every paint only copies it. Only the scaled picture
        // is kept.
        m_background
            = QPixmap::fromImage(picture.scaled(GameGrid->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    invalidateField();
}

void TQuaxelForm::postRunGame()
{
    QCoreApplication::postEvent(this, new QEvent(RunGameEvent));
}

void TQuaxelForm::processPendingMessages()
{
    QCoreApplication::processEvents();
}

void TQuaxelForm::processMessagesWhile(const std::function<bool()> &condition)
{
    ProcessMessagesWhile(condition);
}

void TQuaxelForm::waitMs(quint32 ms)
{
    WaitMs(ms);
}

quint32 TQuaxelForm::tickCount() const
{
    return quint32(m_clock.elapsed());
}

quint32 TQuaxelForm::clockSeed() const
{
    return quint32(QDateTime::currentMSecsSinceEpoch());
}

QDate TQuaxelForm::today() const
{
    return QDate::currentDate();
}

// The game asks on every key and at every new game; the monitor answers from the open
// mixer and from a device check a few seconds old, without a sound-server round trip.
bool TQuaxelForm::soundDeviceAvailable()
{
    return m_sound.deviceAvailable();
}

bool TQuaxelForm::soundNotMuted()
{
    return m_sound.notMuted();
}

void TQuaxelForm::playTone(int frequency, int durationMs, int volume)
{
    ::PlayTone(frequency, durationMs, quint8(volume));
}

void TQuaxelForm::HelpMessage(const QString &text)
{
    ::HelpMessage(text);
}

void TQuaxelForm::InfoMessage(const QString &text)
{
    ::InfoMessage(text);
}

void TQuaxelForm::FlushKeyboardMessages()
{
    ::FlushKeyboardMessages();
}

void TQuaxelForm::FitMainWindowToMonitor()
{
    m_fittedToMonitor = true;
    ::FitMainWindowToMonitor();
}

QString TQuaxelForm::SystemSummary()
{
    return ::SystemSummary();
}

void TQuaxelForm::clickEnde()
{
    bt_ende->click();
}
