/*
 * Builds and wires the game's main window, a frameless, fixed-size window whose controls all sit
 * in one client area. Each control has an object name, so control() and caption() can look it up.
 * The constructor builds the controls, hands the high-score labels to the table, and then sets up
 * the game, header, hint watcher and title scroller in a fixed order. Clicks call into m_game and
 * then usually narrate(); where a QPointer guards that call, narrate() runs only if the window
 * still exists.
 */
#include "quaxelform.h"
#include "quaxelform_p.h"

#include "components/formcontrols.h"
#include "hintballoonwatcher.h"
#include "titlescroller.h"

#include "components/accessibility.h"
#include "components/fonts.h"
#include "components/pressedkeys.h"
#include "components/windowdrag.h"
#include "core/texttrim.h"
#include "game/programinfo.h"
#include "services/systeminfo.h"
#include "services/utility.h"
#include "services/waits.h"

#include <QImageReader>
#include <QPointer>

namespace {

const QColor PaleBlue(0xD1, 0xE1, 0xFA); // 0xFAE1D1
const QColor Aqua(0x00, 0xFF, 0xFF);

} // namespace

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
    // Always read as PNG, so a file in another format gives a null image and a null pixmap.
    return QPixmap::fromImage(ReadPicture(path, "png"));
}

TQuaxelForm::TQuaxelForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_highScoreTable(HighScoreFile::forProgram())
{
    m_clock.start();
    // Qt keeps the first interface it makes for a widget, and the controls announce
    // changes while they are built.
    InstallProgramAccessibility();
    setObjectName(QStringLiteral("QuaxelForm"));
    setWindowTitle(QStringLiteral("Kuzo Kaskol"));
    // The 375x459 client area at (1,1) leaves one pixel on every side: 1 + 375 + 1 = 377 and 1 +
    // 459 + 1 = 461.
    setFixedSize(377, 461);
    // A click into the window gives it the keys; Tab goes round its controls only.
    setFocusPolicy(Qt::ClickFocus);
    // The client area has no fill of its own, so WindowColour shows through wherever no control
    // paints.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, WindowColour);
    setPalette(pal);
    setFont(ProgramFont(QStringLiteral("Verdana"), 11));

    buildControls();
    // Must follow buildControls, which creates both labels; the table keeps the two pointers for
    // load() and fit().
    m_highScoreTable.showIn(lb_bester, lb_punkte);
    m_drag = new WindowDrag(this);
    m_keys = new PressedKeys(this);

    // The window's creation, in this order.
    DownloadCategory = QStringLiteral("Spiele");
    m_game.initialise();
    m_captionText = ProgramInfo::creditLineWithYear(QDate::currentDate());
    lb_kopf->setText(TrimmedText(m_captionText) + QLatin1Char(' ') + tr("Vers.") + FileVersionText());
    LoadHighScore();
    // Needs i_logo from buildControls. The watcher is parented to the window, so it is deleted
    // with it and removes its application-wide event filter then.
    new HintBalloonWatcher(i_logo, this);
    m_game.SetBackground(1);
    setUpAccessibility();

    // The scroller gets the caption untrimmed, while the header label shows it trimmed.
    t_kopf = new TitleScroller(m_captionText, this);
    connect(t_kopf, &TitleScroller::tick, this, &TQuaxelForm::t_kopfTimer);
    t_kopf->start();

    InstallKeyboardQueue();
    SetMainWindow(this);
}

TQuaxelForm::~TQuaxelForm() = default;

void TQuaxelForm::buildControls()
{
    m_client = new QWidget(this);
    // Inset by one pixel. NoFocus keeps the container itself out of the Tab chain.
    m_client->setGeometry(1, 1, 375, 459);
    m_client->setFocusPolicy(Qt::NoFocus);

    const QFont headingFont = ProgramFont(QStringLiteral("MS Sans Serif"), 11, QFont::Bold);
    const QFont valueFont = ProgramFont(QStringLiteral("Arial"), 16, QFont::Bold);
    const QFont buttonFont = ProgramFont(QStringLiteral("Verdana"), 13);
    const QFont listFont = ProgramFont(QStringLiteral("Arial"), 11);
    // Every frame and label is a direct child of m_client with an object name, which control()
    // relies on. The pen defaults to 1; only Shape_HG gets 2.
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
    // HintBalloonWatcher::HintOf reads the "hint" property first. asTooltip also sets the tooltip,
    // which HintOf falls back to and Qt shows itself.
    auto hint = [](QWidget *w, const QString &text, bool asTooltip = false) {
        w->setProperty("hint", text);
        if (asTooltip)
            w->setToolTip(text);
    };
    // The picture comes from the resource named after it: "bt_mail" reads ":/buttons/bt_mail.png".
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
    // Shape_HG spans the whole client area but is made third, so it lies below every later
    // control. Only presses where no later control lies reach its mousePressed.
    Shape_HG = frame("Shape_HG", { 0, 0, 375, 459 }, 2);
    frame("Shape6", { 257, 335, 114, 34 });
    Shape_right = frame("Shape_right", { 257, 45, 114, 409 });
    frame("Shape2", { 257, 67, 114, 24 });
    frame("Shape5", { 257, 368, 114, 34 });
    frame("Shape4", { 257, 401, 114, 34 });
    frame("Shape3", { 257, 182, 114, 92 });
    LabScore = label("LabScore", { 266, 350, 87, 20 }, valueFont, Aqua, QStringLiteral("0"), S::Fixed);
    frame("Shape_left", { 44, 45, 211, 409 });
    label("lb_vorschau", { 266, 184, 58, 13 }, headingFont, Qt::white, tr("Vorschau:"));
    label("LabPunkte", { 266, 336, 45, 13 }, headingFont, Qt::white, tr("Punkte:"));
    label("lb_linien", { 266, 369, 96, 13 }, headingFont, Qt::white, tr("Linien abgebaut:"));
    LabLine = label("LabLine", { 266, 383, 87, 20 }, valueFont, Aqua, QStringLiteral("0"), S::Fixed);
    label("lb_level", { 266, 402, 36, 13 }, headingFont, Qt::white, tr("Level:"));
    lablevel = label("lablevel", { 266, 416, 89, 21 }, valueFont, Aqua, QStringLiteral("0"), S::Fixed);
    labEnd = label("labEnd", { 266, 435, 70, 16 }, ProgramFont(QStringLiteral("MS Sans Serif"), 13, QFont::Bold), Aqua,
        tr("verloren!!!"));
    labEnd->hide();
    // Painting is handed to PreviewGridPaint with the painter and the current size. The grid
    // starts hidden, like labEnd.
    PreviewGrid = new TPaintBox(
        m_client, { 266, 202, 73, 67 }, [this](QPainter &p, const QSize &size) { PreviewGridPaint(p, size); });
    PreviewGrid->setObjectName(QStringLiteral("PreviewGrid"));
    PreviewGrid->hide();
    // Made after the preview labels, so it lies above Shape_right at the column's top; btn_neu,
    // made next, sits inside it.
    frame("Shape1", { 257, 45, 114, 23 });
    btn_neu = new TFlatTextButton(m_client, { 261, 48, 106, 17 }, buttonFont);
    btn_neu->setObjectName(QStringLiteral("btn_neu"));
    btn_neu->setCaption(tr("Neues &Spiel"));
    hint(btn_neu, tr("Neues Spiel beginnen"), true);
    connect(btn_neu, &QAbstractButton::clicked, this, [this] {
        // If the window is destroyed during NeuClick, the QPointer is null afterwards and
        // narrate() does not run on a dead object.
        const QPointer<TQuaxelForm> self(this);
        m_game.NeuClick();
        if (self)
            narrate();
    });

    i_logo = new TPicture(m_client, { 52, 7, 23, 32 });
    i_logo->setObjectName(QStringLiteral("i_logo"));
    i_logo->setAnimation(QStringLiteral(":/logo/logo.gif"));
    // The credit line as the header shows it, with the year range complete.
    hint(i_logo,
        ProgramInfo::creditLineWithYear(QDate::currentDate()) + QStringLiteral(" – ") + ProgramInfo::homePage());

    bt_mail = glyph("bt_mail", { 11, 75, 25, 25 }, "bt_mail", tr("E-Mail an Autor"));
    bt_download = glyph("bt_download", { 11, 107, 25, 25 }, "bt_download", tr("Internetupdate"));
    bt_minimize = glyph("bt_minimize", { 11, 43, 25, 25 }, "bt_minimize", tr("Anwendung minimieren"));
    bt_ende = glyph("bt_ende", { 11, 11, 25, 25 }, "bt_ende", tr("Programmende"));
    connect(bt_minimize, &QAbstractButton::clicked, this, &TQuaxelForm::bt_minimizeClick);
    connect(bt_ende, &QAbstractButton::clicked, this, &TQuaxelForm::EndeClick);
    connect(bt_mail, &QAbstractButton::clicked, this, &TQuaxelForm::bt_mailClick);
    connect(i_logo, &TPicture::clicked, this, &TQuaxelForm::i_logoClick);
    connect(bt_download, &QAbstractButton::clicked, this, &TQuaxelForm::bt_downloadClick);

    btn_gerausch = new TFlatTextButton(m_client, { 261, 71, 106, 16 }, buttonFont);
    btn_gerausch->setObjectName(QStringLiteral("btn_gerausch"));
    btn_gerausch->setCaption(tr("&Geräusche aus"));
    hint(btn_gerausch, tr("Spielgeräusche ein- oder ausschalten"), true);
    connect(btn_gerausch, &QAbstractButton::clicked, this, [this] {
        m_game.actGerauschExecute();
        narrate();
    });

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
    // The table order fixes m_arrows: 0 left, 1 up, 2 right, 3 down. Each picture is read from
    // ":/arrows/<name>.png", for example ":/arrows/i_up.png".
    for (size_t i = 0; i < std::size(arrows); ++i) {
        auto *picture = new TPicture(m_client, arrows[i].geometry);
        picture->setObjectName(QLatin1String(arrows[i].name));
        picture->setPicture(
            ReadPixmap(QStringLiteral(":/arrows/%1.png").arg(QLatin1String(arrows[i].name))), QColor(Qt::white));
        const ArrowPicture sender = arrows[i].sender;
        connect(picture, &TPicture::clicked, this, [this, sender] {
            m_game.i_tasterClick(sender);
            // narrate gets false for the down arrow only.
            narrate(sender != ArrowPicture::i_down);
        });
        m_arrows[i] = picture;
    }

    lb_kopf = label("lb_kopf", { 77, 17, 267, 13 }, ProgramFont(QStringLiteral("Verdana"), 11), PaleBlue, QString());
    lb_kopf->setCursor(Qt::PointingHandCursor);
    hint(lb_kopf, tr("Informationen zu Quaxel"));
    connect(lb_kopf, &TTextLabel::clicked, this, &TQuaxelForm::lb_kopfClick);
    // Both list labels start at 35x14. The table's fit() later shares the right column between
    // them, measured up to the scores label's right edge.
    lb_punkte = label("lb_punkte", { 329, 111, 35, 14 }, listFont, Qt::white, tr("Punkte:"), S::Auto, Qt::AlignRight);
    lb_bester = label("lb_bester", { 262, 111, 35, 14 }, listFont, Qt::white, tr("Bester:"));

    // 203x404 at (48,48), inside Shape_left's frame of 211x409 at (44,45).
    GameGrid = new TPaintBox(
        m_client, { 48, 48, 203, 404 }, [this](QPainter &p, const QSize &size) { GameGridPaint(p, size); });
    GameGrid->setObjectName(QStringLiteral("GameGrid"));
    frame("Shape9", { 257, 90, 114, 22 });
    btn_pause = new TFlatTextButton(m_client, { 261, 92, 106, 16 }, buttonFont);
    btn_pause->setObjectName(QStringLiteral("btn_pause"));
    btn_pause->setCaption(tr("&Pause"));
    hint(btn_pause, tr("Spielpause"), true);
    connect(btn_pause, &QAbstractButton::clicked, this, [this] {
        // The same guard as btn_neu's, around btn_pauseClick.
        const QPointer<TQuaxelForm> self(this);
        m_game.btn_pauseClick();
        if (self)
            narrate();
    });
    btn_help = glyph("btn_help", { 11, 139, 25, 25 }, "btn_help", tr("Hilfe"));
    connect(btn_help, &QAbstractButton::clicked, this, &TQuaxelForm::btn_helpClick);

    connect(Shape_HG, &TFrameShape::mousePressed, this, &TQuaxelForm::Shape_HGMouseDown);
    // Both background frames share one handler, so a press on the bare right column acts like one
    // on the background.
    connect(Shape_right, &TFrameShape::mousePressed, this, &TQuaxelForm::Shape_HGMouseDown);
}

QWidget *TQuaxelForm::control(const QString &name) const
{
    // Searches only m_client's direct children by object name; gives null when none has that name.
    return m_client->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

QString TQuaxelForm::caption(const QString &name) const
{
    QWidget *w = control(name);
    // A label gives its text and a flat button its caption; any other control, or an unknown name,
    // gives an empty string.
    if (auto *l = qobject_cast<TTextLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<TFlatTextButton *>(w))
        return b->caption();
    return {};
}
