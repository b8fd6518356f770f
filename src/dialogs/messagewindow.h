#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QAction;
class QFontMetrics;
class QMenu;
class PressedKeys;
class TGlassButton;
class TShader;
class TStaticText;
class WindowDrag;

// Buttons of the message window, combined by addition.
namespace MessageButton {
inline constexpr int Yes = 1; // "&Ja"
inline constexpr int No = 2; // "&Nein"
inline constexpr int Close = 4; // "&Schließen"
} // namespace MessageButton

// Shows text in a new message window with the given buttons and waits until it is
// closed. A heading that is not blank takes the place of the empty first line. centred
// centres every line; otherwise lines are aligned left. True when the window was closed
// with "&Ja", "&Schließen" (click or letter) or Enter; false for "&Nein", the popup
// entry, Escape or the window system. A key answers when it is released, and only a key
// that was pressed while the window had the keyboard. Leaves the keyboard queue alone. The window
// belongs to the one in front (DialogOwner).
bool ShowMessageWindow(const QString &text, int buttons, const QString &heading, bool centred);

// Sizing and placement arithmetic of the message window, kept apart for the tests.

// The lines of a text, broken at CR LF, LF or CR.
QStringList SplitMessageLines(const QString &text);
// Width of the widest line in the given metrics; 0 for an empty text.
int WidestLineWidth(const QFontMetrics &metrics, const QString &text);
// Lines of the window's text; a line break at the very end starts no further line.
int MessageLineCount(const QString &content);
// What the window shows: an empty first line (or the heading, when it is not blank),
// then the trimmed text, then a closing line break.
QString MessageContent(const QString &text, const QString &heading);
// The text without heading, as the window's height is computed from it.
QString MessageBody(const QString &text);
// Height of one line: the text "Ö,y" in "MS Sans Serif" at 10 points, regular.
int MessageLineHeight();
// Widest line + 40, but at least 290.
int MessageWindowWidth(int widestLine);
// Line height × (line count + 2) + 30; the heading does not count.
int MessageWindowHeight(int lineHeight, int lineCount);

// Left edges of the buttons on the bottom panel (which is the window less its 2-pixel
// frame on either side). A button that is not in the set keeps the value -1.
struct MessageButtonLefts
{
    int yes = -1;
    int no = -1;
    int close = -1;
};
MessageButtonLefts MessageButtonPositions(int buttons, int windowWidth);

// The program's message box: borderless, slightly translucent, its text on a pale
// field above a gradient bar that carries up to three glass buttons and moves the
// window when dragged. Closing it in any way fades it out.
class TForm_Message : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FrameWidth = 2;
    static constexpr int PanelHeight = 40;
    static constexpr int ButtonWidth = 80;
    static constexpr int ButtonHeight = 25;
    static constexpr int ButtonTop = 7;
    static constexpr int MinimumWidth = 290;
    static constexpr qreal Opacity = 240 / 255.0;

    explicit TForm_Message(QWidget *parent = nullptr);

    // Fills, sizes and places the window for the text, without showing it.
    void prepare(const QString &text, int buttons, const QString &heading, bool centred);

    // False until a button, Enter or a letter closes the window with yes or OK.
    bool answer() const { return m_answer; }

    TStaticText *StaticText1;
    TShader *PanBottom;
    TGlassButton *btn_yes;
    TGlassButton *btn_no;
    TGlassButton *btn_ok;
    QMenu *PopupMenu;
    QAction *mClose;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btn_Click(QObject *sender);
    void Pan_MouseDown(QMouseEvent *event);
    void FormMouseMove(const QPoint &globalPos);
    void clickIfShown(TGlassButton *button);

    bool m_answer = false;
    WindowDrag *m_drag;
    PressedKeys *m_keys;
    // The window that had the keyboard when this one was shown; it gets it back on closing.
    QPointer<QWidget> m_keyboardOwner;

    Q_DISABLE_COPY(TForm_Message)
};
