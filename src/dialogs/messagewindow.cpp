#include "messagewindow.h"

#include "components/accessibility.h"
#include "components/fonts.h"
#include "components/pressedkeys.h"
#include "components/shader.h"
#include "components/statictext.h"
#include "components/windowdrag.h"
#include "core/texttrim.h"
#include "dialogs/dialogplacement.h"
#include "dialogs/glassbutton.h"
#include "services/fading.h"
#include "services/platformabilities.h"
#include "services/systeminfo.h"
#include "services/utility.h"
#include "services/x11connection.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Colours as 0x00BBGGRR values.
constexpr quint32 FrameColor = 0xA85E33;
constexpr quint32 TextBackColor = 0xFAE1D1;
constexpr quint32 TextColor = 0x800000;
constexpr quint32 PanelFromColor = 0xA85E33;
constexpr quint32 PanelToColor = 0xFAE1D1;

const QString LineBreak = QStringLiteral("\r\n");

QString DisplayText(const QString &content)
{
    return SplitMessageLines(content).join(QLatin1Char('\n'));
}

} // namespace

QStringList SplitMessageLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

int WidestLineWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : SplitMessageLines(text))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int MessageLineCount(const QString &content)
{
    QStringList lines = SplitMessageLines(content);
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return content.isEmpty() ? 0 : int(lines.size());
}

QString MessageBody(const QString &text)
{
    return LineBreak + TrimmedText(text) + LineBreak;
}

QString MessageContent(const QString &text, const QString &heading)
{
    return TrimmedText(heading).isEmpty() ? MessageBody(text) : heading + MessageBody(text);
}

int MessageLineHeight()
{
    // 10 points at 96 dots per inch: 13 pixels; the wine face measures 13 pixels high.
    QFont font = ProgramFont(QStringLiteral("MS Sans Serif"), 13);
    font.setPointSize(10);
    return QFontMetrics(font).boundingRect(QStringLiteral("Ö,y")).height();
}

int MessageWindowWidth(int widestLine)
{
    return std::max(widestLine + 40, int(TForm_Message::MinimumWidth));
}

int MessageWindowHeight(int lineHeight, int lineCount)
{
    return lineHeight * (lineCount + 2) + 30;
}

MessageButtonLefts MessageButtonPositions(int buttons, int windowWidth)
{
    const int panelWidth = windowWidth - 2 * TForm_Message::FrameWidth;
    MessageButtonLefts lefts;
    if (buttons & MessageButton::No)
        lefts.no = panelWidth - TForm_Message::ButtonWidth - 10;
    if (buttons & MessageButton::Close)
        lefts.close = buttons == MessageButton::Close ? (windowWidth - TForm_Message::ButtonWidth) / 2 : 10;
    if (buttons & MessageButton::Yes)
        lefts.yes = panelWidth - 2 * TForm_Message::ButtonWidth - 20;
    return lefts;
}

bool ShowMessageWindow(const QString &text, int buttons, const QString &heading, bool centred)
{
    const auto window = std::make_unique<TForm_Message>();
    window->prepare(text, buttons, heading, centred);
    SetDialogOwner(window.get(), DialogOwner());
    window->exec();
    return window->answer();
}

TForm_Message::TForm_Message(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , StaticText1(new TStaticText(this))
    , PanBottom(new TShader(this))
    , btn_yes(new TGlassButton(tr("&Ja"), PanBottom))
    , btn_no(new TGlassButton(tr("&Nein"), PanBottom))
    , btn_ok(new TGlassButton(tr("&Schließen"), PanBottom))
    , PopupMenu(new QMenu(this))
    , mClose(PopupMenu->addAction(tr("ESC - Schließen")))
    , m_drag(new WindowDrag(this))
    , m_keys(new PressedKeys(this, X11KeyIsDown))
{
    setWindowTitle(tr("Informationen zu %1 Version %2").arg(ProgramName(), FileVersionText()));
    SetWindowOpacityWherePossible(this, Opacity);
    setMouseTracking(true);
    // Before anything asks for the text field's interface: Qt keeps the first it makes.
    MarkAsLabelOf(StaticText1, this);
    // The buttons take the keyboard (the default one when the window opens) and Tab moves
    // between them only; keys they leave come to the window.
    setFocusPolicy(Qt::ClickFocus);

    StaticText1->setFont(ProgramFont(QStringLiteral("MS Sans Serif"), 13, QFont::Bold));
    StaticText1->setAutoFillBackground(true);
    QPalette textPalette = StaticText1->palette();
    textPalette.setColor(QPalette::Window, ColorFromRef(TextBackColor));
    textPalette.setColor(QPalette::WindowText, ColorFromRef(TextColor));
    StaticText1->setPalette(textPalette);
    StaticText1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    PanBottom->setFromColor(PanelFromColor);
    PanBottom->setToColor(PanelToColor);
    PanBottom->setSteps(1000);
    PanBottom->setDirection(true);
    PanBottom->setCursor(Qt::SizeAllCursor);
    PanBottom->setMouseTracking(true);
    PanBottom->installEventFilter(this);

    for (TGlassButton *button : { btn_yes, btn_no, btn_ok }) {
        button->resize(ButtonWidth, ButtonHeight);
        button->move(0, ButtonTop);
        button->setCursor(Qt::ArrowCursor);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        button->hide();
        connect(button, &QAbstractButton::clicked, this, [this, button] { btn_Click(button); });
    }
    connect(mClose, &QAction::triggered, this, [this] { btn_Click(mClose); });
}

void TForm_Message::prepare(const QString &text, int buttons, const QString &heading, bool centred)
{
    const int widest = WidestLineWidth(QFontMetrics(StaticText1->font()), text);
    const int width = MessageWindowWidth(widest);
    const int height = MessageWindowHeight(MessageLineHeight(), MessageLineCount(MessageBody(text)));

    StaticText1->setText(DisplayText(MessageContent(text, heading)));
    StaticText1->setAlignment(Qt::AlignTop | (centred ? Qt::AlignHCenter : Qt::AlignLeft));

    const MessageButtonLefts lefts = MessageButtonPositions(buttons, width);
    const std::pair<TGlassButton *, int> placements[]
        = { { btn_ok, lefts.close }, { btn_no, lefts.no }, { btn_yes, lefts.yes } };
    for (const auto &[button, left] : placements) {
        button->setVisible(left >= 0);
        button->move(left, ButtonTop);
    }

    setFixedSize(width, height);
    move(DialogPos(size()));

    // To a screen reader a question is a dialog and anything else a notice, which it
    // reads out as soon as it shows: the window by its heading (or the program's name),
    // then the text once, as the window's description. The text field is the window's
    // label, so that it is not read once more as loose text (which a screen reader would
    // read short texts of a dialog without); it is named by the text without the heading
    // it shows above it. Enter answers with yes or closes: that button has the focus,
    // which Tab moves between the buttons.
    SetAccessibleRole(this, (buttons & MessageButton::Yes) ? QAccessible::Dialog : QAccessible::AlertMessage);
    setAccessibleName(heading.trimmed().isEmpty() ? ProgramName() : heading.trimmed());
    const QString body = SplitMessageLines(TrimmedText(text)).join(QLatin1Char('\n'));
    setAccessibleDescription(body);
    StaticText1->setAccessibleName(body);
    TGlassButton *const defaultButton = (buttons & MessageButton::Yes) ? btn_yes : btn_ok;
    for (TGlassButton *button : { btn_yes, btn_no, btn_ok })
        MarkDefaultButton(button, button == defaultButton);
    if (!defaultButton->isHidden())
        defaultButton->setFocus(Qt::OtherFocusReason);
}

void TForm_Message::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Still the window that had the keyboard before this one takes it.
    if (QApplication::activeWindow() != this)
        m_keyboardOwner = QApplication::activeWindow();
    // Shown modally it takes the keyboard, also where no window manager hands it over.
    activateWindow();
    AnnounceAlert(this);
}

void TForm_Message::done(int result)
{
    if (isVisible()) {
        // The keyboard goes back before the fade-out: a key pressed while the window fades
        // would otherwise be sent to it and be lost with it (the window is gone before the
        // key is read), though the player has closed it already. Only if it has the
        // keyboard: a window closed from elsewhere takes it from no other program.
        if (isActiveWindow())
            GiveX11KeyboardTo(m_keyboardOwner);
        FadeWindow(this, false, 5, 255);
    }
    QDialog::done(result);
}

void TForm_Message::btn_Click(QObject *sender)
{
    m_answer = sender == btn_yes || sender == btn_ok;
    done(m_answer ? QDialog::Accepted : QDialog::Rejected);
}

void TForm_Message::clickIfShown(TGlassButton *button)
{
    if (!button->isHidden())
        btn_Click(button);
}

void TForm_Message::keyPressEvent(QKeyEvent *event)
{
    // A key acts once it is released (keyReleaseEvent): the window closes only when no
    // key of its own is down any more, so the keyboard goes back to the window behind
    // with nothing held that its release could miss.
    m_keys->press(*event);
}

void TForm_Message::keyReleaseEvent(QKeyEvent *event)
{
    const std::optional<QKeyCombination> stroke = m_keys->release(*event);
    if (!stroke)
        return;
    switch (stroke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_answer = true;
        done(QDialog::Accepted);
        return;
    case Qt::Key_Escape:
        done(QDialog::Rejected);
        return;
    default:
        break;
    }

    // The underlined letters, typed alone or with Alt (Shift gives the capital): each
    // button's own, in the language of its caption ("&Ja" J, "&Yes" Y).
    if (stroke->keyboardModifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return;
    for (TGlassButton *button : { btn_yes, btn_no, btn_ok }) {
        const QKeySequence letter = QKeySequence::mnemonic(button->text());
        if (!letter.isEmpty() && letter[0].key() == stroke->key()) {
            clickIfShown(button);
            return;
        }
    }
}

void TForm_Message::mouseMoveEvent(QMouseEvent *event)
{
    FormMouseMove(event->globalPosition().toPoint());
    QDialog::mouseMoveEvent(event);
}

void TForm_Message::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu opens centred below the mouse.
    PopupMenu->popup(event->globalPos() - QPoint(PopupMenu->sizeHint().width() / 2, 0));
}

void TForm_Message::paintEvent(QPaintEvent *)
{
    // Only the frame around the text and the panel shows the window's own colour.
    QPainter painter(this);
    painter.fillRect(rect(), ColorFromRef(FrameColor));
}

void TForm_Message::resizeEvent(QResizeEvent *event)
{
    const QRect client = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    StaticText1->setGeometry(client.left(), client.top(), client.width(), client.height() - PanelHeight);
    PanBottom->setGeometry(client.left(), client.bottom() + 1 - PanelHeight, client.width(), PanelHeight);
    QDialog::resizeEvent(event);
}

bool TForm_Message::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        FormMouseMove(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    else if (watched == PanBottom && event->type() == QEvent::MouseButtonPress)
        Pan_MouseDown(static_cast<QMouseEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void TForm_Message::Pan_MouseDown(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !isMaximized()) {
        m_drag->start(PanBottom, event->globalPosition().toPoint(), WindowDrag::Cursor::SizeAll);
        return;
    }
    // Other buttons only flicker the cursor.
    QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
    QGuiApplication::restoreOverrideCursor();
}

void TForm_Message::FormMouseMove(const QPoint &globalPos)
{
    // A move reaches the button, then the panel, then the window; what counts is where
    // the mouse is, so every stop of the same move comes to the same answer.
    if (auto *button = qobject_cast<TGlassButton *>(childAt(mapFromGlobal(globalPos)))) {
        button->setShineColor(TGlassButton::ShineLime);
        return;
    }
    for (TGlassButton *button : { btn_yes, btn_no, btn_ok }) {
        if (button->shineColor() == TGlassButton::ShineLime)
            button->setShineColor(TGlassButton::ShineWhite);
    }
}
