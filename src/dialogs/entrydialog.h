#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QStringList>

class QComboBox;
class QFrame;
class QLineEdit;
class PressedKeys;
class TGradientButton;
class TShader;
class TStaticText;
class WindowDrag;

// Asks the user for one short value in a small modal dialog and returns it trimmed;
// an empty text when the dialog was cancelled (button, Escape, the window system) or
// the mode is unknown. The game asks for a high-score name with "PUNKTE". The dialog
// belongs to the window in front (DialogOwner).
QString ExecuteTextEntry(const QString &mode);

// What the dialog asks for. The mode text is compared trimmed and ignoring case.
enum class EntryMode { Punkte, DateiFilter, SelectFolder, Eingabe, Invalid };
EntryMode ParseEntryMode(const QString &mode);

// Most characters the entry field takes in a mode (0 where it is not used).
int EntryMaxLength(EntryMode mode);

// A character the high-score file can hold: one of Windows-1252, not a control
// character (which would break the file's lines).
bool IsHighScoreNameChar(QChar c);

// Where the drive list goes in the drive mode: centred across the dialog, its bottom
// edge at half the dialog's height.
QPoint DriveListPos(const QSize &dialog, const QSize &list);

// The root folders of the mounted file systems, in the order the system lists them.
QStringList DriveRoots();

// The text entry dialog. Protocol: create it, set the prompt, setMode(), exec(). When
// it is first activated (or its loop first runs) it applies the mode once: prompt,
// which field shows, the field's limits and the focus. OK hands back result(); in the
// mode "PUNKTE", an OK on a field left empty because every letter typed was one the
// list cannot store says so in a notice and keeps the dialog open. Enter and Escape act
// when released, and only when pressed while the dialog had the keyboard.
class TEingabeForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 284;
    static constexpr int ClientHeight = 169;
    static constexpr qreal Opacity = 200 / 255.0;

    explicit TEingabeForm(QWidget *parent = nullptr);

    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    // The entered text as OK took it; empty after a cancel.
    QString result() const { return m_result; }

    QFrame *p_hs;
    TShader *Shader0;
    TStaticText *lb_hs;
    QLineEdit *edt_name;
    QComboBox *drive_combo;
    TGradientButton *btn_ok;
    TGradientButton *btn_cancel;
    TStaticText *lb_1;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void applyMode();
    void btn_okClick();
    void btn_cancelClick();
    bool FormKeyDown(QKeyEvent *event);
    bool FormKeyUp(QKeyEvent *event);
    void FormMouseDown(QWidget *source, QMouseEvent *event);

    QString m_mode;
    QString m_result;
    bool m_modeApplied = false;
    // The field refused letters the high-score list cannot store since it last held a name.
    bool m_nameRefused = false;
    WindowDrag *m_drag;
    PressedKeys *m_keys;

    Q_DISABLE_COPY(TEingabeForm)
};
