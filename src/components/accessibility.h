#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

class QAbstractButton;

// How the program's own controls present themselves to screen readers.
//
// Qt reads its own widgets well but sees the program's hand-painted controls as
// nameless fillers. Once installed, the program's interfaces answer for them:
// - buttons are push buttons (check boxes when checkable), named by their caption or
//   their accessible name, described by their hint, the default one marked;
// - text labels are static text named by their text; a label that shows a number
//   (setPresentsValue) is named by its accessible name and carries the number as its
//   value, announced whenever it changes;
// - pictures and painted surfaces are graphics, clickable ones take the press action;
// - frames drawn between the controls are left out: they carry nothing to read; so is
//   a control hidden with HideFromScreenReaders;
// - a widget given a role (SetAccessibleRole) takes it, whatever its class.
// A hint (the "hint" property, shown in a balloon) is the control's description.
//
// Nothing here runs while no screen reader listens: Qt asks for the interfaces only
// then, and the announcements return at once.
void InstallProgramAccessibility();

// Gives a widget the role screen readers see it in, e.g. Window for a borderless main
// window, Link for a picture that opens a web page, AlertMessage for a notice.
void SetAccessibleRole(QWidget *widget, QAccessible::Role role);

// Marks the button that Enter presses in its window.
void MarkDefaultButton(QAbstractButton *button, bool isDefault = true);

// Makes a text the label of another control (a window's text, of the window): screen
// readers then read it as that control's words, given as its description, and not once
// more as loose text inside it.
void MarkAsLabelOf(QWidget *label, QWidget *labelled);

// Leaves a control out of what screen readers read, where another control reads its
// text already.
void HideFromScreenReaders(QWidget *widget);

// Tells screen readers that a text wants the player's attention now: the notice or the
// label has just been shown.
void AnnounceAlert(QWidget *widget);

// The language code ("de", "en") of the program's texts as they are now translated;
// screen readers find it with every text the program hands them.
QString ProgramTextLanguage();

// One text handed to the screen reader: to it a notification, named by the text, which
// carries the program's language as its text attribute. It takes no room and paints
// nothing; say() shows it anew with its text (while no screen reader listens, it
// returns at once).
class TSpokenText : public QWidget
{
    Q_OBJECT

public:
    explicit TSpokenText(QWidget *parent);

    void say(const QString &text);
    // The text said last.
    QString text() const { return m_text; }

private:
    QString m_text;
};

// A window's voice: hands short texts to the screen reader as the game changes, read
// whatever has the focus. A screen reader reads a notification's text when it comes to
// it, which on a busy machine is a second or two after it showed, so the texts take a
// few notifications in turn: none is renamed while it may still wait to be read, and
// every text is heard, in order (a key the player presses cuts the reading short).
class TSpeaker : public QWidget
{
    Q_OBJECT

public:
    explicit TSpeaker(QWidget *parent);

    void say(const QString &text);
    // The text said last, and the notification that said it.
    QString text() const;
    TSpokenText *lastLine() const;

private:
    QList<TSpokenText *> m_lines;
    qsizetype m_last = -1;
};
