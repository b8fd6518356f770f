#include "entrydialog.h"

#include "components/accessibility.h"
#include "components/devicepixels.h"
#include "components/fonts.h"
#include "components/pressedkeys.h"
#include "components/programtext.h"
#include "components/shader.h"
#include "components/statictext.h"
#include "components/windowdrag.h"
#include "core/codepage.h"
#include "core/texttrim.h"
#include "dialogs/dialogcalls.h"
#include "dialogs/dialogplacement.h"
#include "dialogs/gradientbutton.h"
#include "services/foreground.h"
#include "services/platformabilities.h"
#include "services/utility.h"
#include "services/x11connection.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStorageInfo>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Colours as 0x00BBGGRR values.
constexpr quint32 PanelColor = 0xA56E3A;
constexpr quint32 ShaderFromColor = 0xFAE1D1;
constexpr quint32 ShaderToColor = 0xA85E33;
constexpr quint32 TextColor = 0x800000;

// Office-like flat look of the entry field and the drive list, framed in the dark blue
// 0xA85E33. The entry field's own text pass is invisible: EntryField draws the text, and
// its background and frame, on whole device pixels.
const QColor FieldFrameColor(0x33, 0x5E, 0xA8);
const QString FlatLook
    = QStringLiteral("QLineEdit, QComboBox { background: white; border: 1px solid #335ea8; padding: 0 2px; }"
                     "QLineEdit { color: transparent; selection-color: transparent; background: transparent;"
                     " border-color: transparent; }");

// The raised panel under the dialog: its fill and a one-pixel edge, light above and to
// the left, dark below and to the right, flush with the dialog's edges at any scale.
class RaisedPanel : public QFrame
{
public:
    explicit RaisedPanel(QWidget *parent)
        : QFrame(parent)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        DrawPixelEdge(
            painter, rect(), 0, palette().color(QPalette::Light), palette().color(QPalette::Dark), PixelFit::Flush);
    }
};

// Holds the field to what the mode allows: capitals while typing ("eingabe"), and only
// characters the high-score file can store ("punkte"); refused tells of such a refusal.
class EntryValidator : public QValidator
{
public:
    EntryValidator(bool capitals, bool highScoreName, std::function<void()> refused, QObject *parent)
        : QValidator(parent)
        , m_capitals(capitals)
        , m_highScoreName(highScoreName)
        , m_refused(std::move(refused))
    { }

    State validate(QString &input, int &) const override
    {
        if (m_highScoreName && !std::all_of(input.cbegin(), input.cend(), IsHighScoreNameChar)) {
            m_refused();
            return Invalid;
        }
        if (m_capitals) {
            // One character for one, as the field counts them ("ß" stays "ß").
            for (QChar &c : input)
                c = c.toUpper();
        }
        return Acceptable;
    }

private:
    bool m_capitals;
    bool m_highScoreName;
    std::function<void()> m_refused;
};

// An entry field whose text is not selected when the Tab key brings the focus in, and
// whose text is drawn through DrawProgramText like the dialog's labels: bold in the
// bitmap face, and at its size on a scaled screen. The line edit keeps the editing, the
// scrolling, the frame and the selection band; its own text and caret are transparent
// (FlatLook), so the field draws both over them, in the ink colour.
class EntryField : public QLineEdit
{
public:
    EntryField(const QColor &ink, QWidget *parent)
        : QLineEdit(parent)
        , m_ink(ink)
        , m_caretBlink(new QTimer(this))
    {
        connect(m_caretBlink, &QTimer::timeout, this, [this] {
            m_caretShown = !m_caretShown;
            update();
        });
        connect(this, &QLineEdit::cursorPositionChanged, this, &EntryField::restartCaret);
        connect(this, &QLineEdit::textChanged, this, &EntryField::restartCaret);
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            deselect();
        restartCaret();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        m_caretBlink->stop();
        update();
    }

    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter background(this);
            background.fillRect(rect(), Qt::white);
            DrawPixelFrame(background, rect(), FieldFrameColor, 1, PixelFit::Flush);
        }
        QLineEdit::paintEvent(event); // also scrolls the text so that the caret is in view

        QStyleOptionFrame panel;
        initStyleOption(&panel);
        const QRegion area(
            style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins()));
        const QString shown = displayText();
        const QFontMetrics metrics(font());
        // cursorRect() starts five pixels left of the caret's column and follows the
        // scrolling, so it places the text where the line edit has laid it out.
        const QRect caret = cursorRect();
        const int caretX = caret.x() + 5;
        const int left = caretX - metrics.horizontalAdvance(shown.left(cursorPosition()));
        const QRect line(left, caret.y(), metrics.horizontalAdvance(shown) + 1, metrics.height());
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        QRect band;
        if (hasSelectedText()) {
            const int from = left + metrics.horizontalAdvance(shown.left(selectionStart()));
            const int to = left + metrics.horizontalAdvance(shown.left(selectionEnd()));
            band = QRect(from, line.top(), to - from, line.height());
        }

        QPainter painter(this);
        painter.setClipRegion(area.subtracted(band));
        painter.setPen(m_ink);
        DrawProgramText(painter, line, flags, shown);
        if (!band.isEmpty()) {
            painter.setClipRegion(area.intersected(band));
            painter.setPen(QGuiApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
            DrawProgramText(painter, line, flags, shown);
        }
        if (hasFocus() && !isReadOnly() && m_caretShown) {
            painter.setClipRegion(area);
            painter.fillRect(QRect(caretX, line.top(), 1, line.height()), m_ink);
        }
    }

private:
    // The caret shows at once after every edit and move, then blinks.
    void restartCaret()
    {
        m_caretShown = true;
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        if (hasFocus() && flashTime > 0)
            m_caretBlink->start(flashTime / 2);
        update();
    }

    QColor m_ink;
    QTimer *m_caretBlink;
    bool m_caretShown = true;
};

TStaticText *MakeLabel(QWidget *parent, int pixelSize, QFont::Weight weight)
{
    auto *label = new TStaticText(parent);
    label->setFont(ProgramFont(QStringLiteral("MS Sans Serif"), pixelSize, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorFromRef(TextColor));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString DisplayLines(const QString &text)
{
    QString lines = text;
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

EntryMode ParseEntryMode(const QString &mode)
{
    const QString key = TrimmedText(mode);
    const std::pair<const char *, EntryMode> modes[]
        = { { "punkte", EntryMode::Punkte }, { "DATEIFILTER", EntryMode::DateiFilter },
              { "SELECTFOLDER", EntryMode::SelectFolder }, { "eingabe", EntryMode::Eingabe } };
    for (const auto &[name, entryMode] : modes) {
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return entryMode;
    }
    return EntryMode::Invalid;
}

int EntryMaxLength(EntryMode mode)
{
    switch (mode) {
    case EntryMode::Punkte:
        return 12;
    case EntryMode::DateiFilter:
        return 20;
    case EntryMode::Eingabe:
        return 2;
    case EntryMode::SelectFolder:
    case EntryMode::Invalid:
        break;
    }
    return 0;
}

bool IsHighScoreNameChar(QChar c)
{
    return c.unicode() >= 32 && c.unicode() != 127 && c.category() != QChar::Other_Control && Cp1252::canEncode(c);
}

QPoint DriveListPos(const QSize &dialog, const QSize &list)
{
    return { (dialog.width() - list.width()) / 2, dialog.height() / 2 - list.height() };
}

QStringList DriveRoots()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        roots.append(volume.rootPath());
    return roots;
}

QString ExecuteTextEntry(const QString &mode)
{
    const auto dialog = std::make_unique<TEingabeForm>();
    dialog->lb_1->clear();
    dialog->lb_hs->setText(DisplayLines(TEingabeForm::tr("Eintrag in die Bestenliste\r\nBitte den Namen eingeben!")));
    dialog->move(DialogPos(dialog->size()));
    SetDialogOwner(dialog.get(), DialogOwner());
    dialog->setMode(mode);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return TrimmedText(dialog->result());
}

TEingabeForm::TEingabeForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , p_hs(new RaisedPanel(this))
    , Shader0(new TShader(p_hs))
    , lb_hs(MakeLabel(Shader0, 13, QFont::Bold))
    , edt_name(new EntryField(ColorFromRef(TextColor), Shader0))
    , drive_combo(new QComboBox(Shader0))
    , btn_ok(new TGradientButton(tr("ok"), Shader0))
    , btn_cancel(new TGradientButton(tr("Abbruch"), Shader0))
    , lb_1(MakeLabel(Shader0, 11, QFont::Normal))
    , m_drag(new WindowDrag(this))
    , m_keys(new PressedKeys(this, X11KeyIsDown))
{
    // The heading is the field's label: a screen reader names the field and the window by
    // it, and does not read it once more as loose text. Before anything asks for the
    // heading's interface: Qt keeps the first it makes.
    MarkAsLabelOf(lb_hs, edt_name);
    setFixedSize(ClientWidth, ClientHeight);
    if (WindowsVersionSupported() && !IsMorvelEdition())
        SetWindowOpacityWherePossible(this, Opacity);

    p_hs->setGeometry(rect());
    QPalette panelPalette = p_hs->palette();
    panelPalette.setColor(QPalette::Window, ColorFromRef(PanelColor));
    p_hs->setPalette(panelPalette);

    Shader0->setGeometry(2, 2, ClientWidth - 4, ClientHeight - 4);
    Shader0->setFromColor(ShaderFromColor);
    Shader0->setToColor(ShaderToColor);
    Shader0->setSteps(100);
    Shader0->setDirection(false);
    Shader0->installEventFilter(this);

    lb_hs->setGeometry(0, 0, Shader0->width(), 44);
    lb_hs->installEventFilter(this);

    edt_name->setGeometry(30, 42, 216, 24);
    // Only letters refused since the field last held a name count as the name typed.
    connect(edt_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!TrimmedText(text).isEmpty())
            m_nameRefused = false;
    });
    edt_name->setFont(ProgramFont(QStringLiteral("MS Sans Serif"), 13, QFont::Bold));
    edt_name->setStyleSheet(FlatLook);
    edt_name->installEventFilter(this);

    drive_combo->setGeometry(30, 45, 220, 21);
    drive_combo->setStyleSheet(FlatLook);
    drive_combo->hide();
    drive_combo->installEventFilter(this);

    btn_ok->setGeometry(32, 82, 75, 25);
    MarkDefaultButton(btn_ok);
    btn_cancel->setGeometry(176, 82, 75, 25);
    for (TGradientButton *button : { btn_ok, btn_cancel })
        button->installEventFilter(this);
    connect(btn_ok, &QAbstractButton::clicked, this, &TEingabeForm::btn_okClick);
    connect(btn_cancel, &QAbstractButton::clicked, this, &TEingabeForm::btn_cancelClick);

    lb_1->setGeometry(32, 101, 220, 30);

    setTabOrder(edt_name, drive_combo);
    setTabOrder(drive_combo, btn_ok);
    setTabOrder(btn_ok, btn_cancel);
}

void TEingabeForm::setMode(const QString &mode)
{
    m_mode = mode;
}

bool TEingabeForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TEingabeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activateWindow();
    // Without a window manager the dialog may never be activated; its loop's first
    // pass applies the mode then.
    QTimer::singleShot(0, this, &TEingabeForm::FormActivate);
}

void TEingabeForm::FormActivate()
{
    // Only once: coming back from another application keeps what was typed.
    if (m_modeApplied || !isVisible())
        return;
    m_modeApplied = true;
    applyMode();
    // A screen reader reads the dialog and its field by the heading, as soon as it shows.
    const QString heading = lb_hs->text().simplified();
    setAccessibleName(heading);
    edt_name->setAccessibleName(heading);
    AnnounceAlert(this);
}

void TEingabeForm::applyMode()
{
    const EntryMode mode = ParseEntryMode(m_mode);
    if (mode == EntryMode::Invalid) {
        InfoMessage(tr("Ungültiger Parameter!"));
        btn_cancelClick();
        return;
    }

    const QString escapeHint = tr("Abbruch mit \"ESC\"");
    edt_name->setEchoMode(QLineEdit::Normal);
    edt_name->setMaxLength(EntryMaxLength(mode) > 0 ? EntryMaxLength(mode) : 32767);
    edt_name->setValidator(new EntryValidator(
        mode == EntryMode::Eingabe, mode == EntryMode::Punkte, [this] { m_nameRefused = true; }, edt_name));
    edt_name->setVisible(mode != EntryMode::SelectFolder);
    drive_combo->setVisible(mode == EntryMode::SelectFolder);

    switch (mode) {
    case EntryMode::Punkte:
        lb_hs->setText(DisplayLines(tr("Du kannst dich in die\r\nBestenliste eintragen!")));
        edt_name->clear();
        break;
    case EntryMode::DateiFilter:
        lb_hs->setText(tr("Geben Sie einen Dateifilter ein!"));
        lb_1->setText(escapeHint);
        edt_name->selectAll();
        break;
    case EntryMode::SelectFolder:
        lb_hs->setText(tr("Bitte wählen sie ein Laufwerk!"));
        lb_1->setText(escapeHint);
        drive_combo->clear();
        drive_combo->addItems(DriveRoots());
        drive_combo->move(DriveListPos(size(), drive_combo->size()));
        drive_combo->raise(); // its lower edge reaches over the buttons' top
        break;
    case EntryMode::Eingabe:
        lb_hs->setText(tr("Gib einen gültigen Wert ein!"));
        lb_1->clear();
        edt_name->clear();
        break;
    case EntryMode::Invalid:
        break;
    }

    QWidget *field = mode == EntryMode::SelectFolder ? static_cast<QWidget *>(drive_combo) : edt_name;
    if (field->isEnabled() && field->isVisible())
        field->setFocus(Qt::OtherFocusReason);
}

void TEingabeForm::btn_okClick()
{
    if (drive_combo->isVisible()) {
        m_result = drive_combo->currentText();
    } else if (edt_name->isVisible()) {
        m_result = TrimmedText(edt_name->text());
        // A name typed only of letters the list cannot store left nothing in the field:
        // the player hears why and types another, or confirms the empty field to give up.
        if (m_result.isEmpty() && m_nameRefused) {
            m_nameRefused = false;
            // The dialog outlives the notice: its caller owns it and waits for its loop.
            InfoMessage(tr("Der Name enthält keine Zeichen, die in der Bestenliste gespeichert werden können."));
            edt_name->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    accept();
}

void TEingabeForm::btn_cancelClick()
{
    m_result.clear();
    edt_name->clear();
    reject();
}

bool TEingabeForm::FormKeyDown(QKeyEvent *event)
{
    // Enter and Escape act once released (FormKeyUp): the dialog closes only when the key
    // is up, so the keyboard goes back to the window behind with nothing held that its
    // release could miss.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        m_keys->press(*event);
        return true;
    default:
        return false;
    }
}

bool TEingabeForm::FormKeyUp(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        break;
    default:
        return false;
    }
    if (const std::optional<QKeyCombination> stroke = m_keys->release(*event)) {
        if (stroke->key() == Qt::Key_Escape)
            btn_cancelClick();
        else
            btn_okClick();
    }
    return true;
}

void TEingabeForm::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}

void TEingabeForm::keyReleaseEvent(QKeyEvent *event)
{
    if (!FormKeyUp(event))
        QDialog::keyReleaseEvent(event);
}

void TEingabeForm::mousePressEvent(QMouseEvent *event)
{
    FormMouseDown(this, event);
}

bool TEingabeForm::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog sees every key before its controls.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::KeyRelease && FormKeyUp(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::MouseButtonPress && (watched == Shader0 || watched == lb_hs)) {
        auto *press = static_cast<QMouseEvent *>(event);
        // A press that a control on the panel leaves unhandled (the second text line, the
        // right button on a button) comes up to the panel; only the panel's free area and
        // the prompt move the dialog.
        if (watched == lb_hs || !Shader0->childAt(press->position().toPoint()))
            FormMouseDown(static_cast<QWidget *>(watched), press);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TEingabeForm::FormMouseDown(QWidget *source, QMouseEvent *event)
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    m_drag->pressed(source, event->globalPosition().toPoint(), event->button());
}
