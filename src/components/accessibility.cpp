#include "accessibility.h"

#include "components/formcontrols.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <climits>
#include <optional>

namespace {

const char RoleProperty[] = "accessibleRole";
const char HiddenProperty[] = "accessibleHidden";
const char DefaultProperty[] = "accessibleDefault";
const char LabelForProperty[] = "accessibleLabelFor";

// A control's hint, the text its balloon shows.
QString HintOf(const QWidget *widget)
{
    return widget->property("hint").toString();
}

QString WithoutMnemonic(QString text)
{
    // "&&" stands for an ampersand; a single one marks the underlined letter.
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

std::optional<QAccessible::Role> GivenRole(const QWidget *widget)
{
    const QVariant role = widget->property(RoleProperty);
    if (!role.isValid())
        return std::nullopt;
    return QAccessible::Role(role.toInt());
}

// Frames drawn between the controls, and what the program hides because another
// control reads it already.
bool IsDecoration(const QObject *object)
{
    return qobject_cast<const TFrameShape *>(object) != nullptr || object->property(HiddenProperty).toBool();
}

// Shared by every interface here: the description comes from the hint, and the children
// leave out the frames drawn between the controls.
template <typename Base> class ProgramAccessible : public Base
{
public:
    using Base::Base;

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) {
            const QString given = Base::text(t);
            return given.isEmpty() ? HintOf(Base::widget()) : given;
        }
        return Base::text(t);
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        auto all = Base::relations(match);
        if (match & QAccessible::Labelled) {
            const auto labelled = Base::widget()->property(LabelForProperty).template value<QPointer<QWidget>>();
            if (QAccessibleInterface *iface = labelled ? QAccessible::queryAccessibleInterface(labelled) : nullptr)
                all.append({ iface, QAccessible::Labelled });
        }
        return all;
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> all = children();
        if (index < 0 || index >= all.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(all.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(children().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> children() const
    {
        QList<QWidget *> result;
        for (QObject *o : Base::widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && !IsDecoration(w))
                result.append(w);
        }
        return result;
    }
};

// The program's buttons: named by caption (without the underline mark) or accessible
// name, check boxes when checkable, the default one marked.
class ButtonAccessible : public ProgramAccessible<QAccessibleWidget>
{
public:
    // The role is read afresh each time (role()): a button may become checkable later.
    explicit ButtonAccessible(QAbstractButton *button)
        : ProgramAccessible(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
    bool isDefault() const { return widget()->property(DefaultProperty).toBool(); }

    QAccessible::Role role() const override
    {
        if (const auto given = GivenRole(button()))
            return *given;
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                name = WithoutMnemonic(button()->text());
            if (auto *flat = qobject_cast<const TFlatTextButton *>(widget()); flat && name.isEmpty())
                name = WithoutMnemonic(flat->caption());
            if (name.isEmpty())
                name = HintOf(widget());
            return name;
        }
        // Screen readers do not tell the default button as such: its description does.
        if (t == QAccessible::Description && isDefault()) {
            const QString given = ProgramAccessible::text(t);
            return given.isEmpty()
                ? QCoreApplication::translate("ProgramAccessibility", "Standard", "the default button")
                : given;
        }
        return ProgramAccessible::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = ProgramAccessible::state();
        s.checkable = button()->isCheckable();
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        s.defaultButton = isDefault();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList { button()->isCheckable() ? toggleAction() : pressAction() }
        + ProgramAccessible::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == pressAction() || action == toggleAction())
            button()->click();
        else
            ProgramAccessible::doAction(action);
    }
};

// Labels, pictures, painted surfaces and windows.
class ControlAccessible : public ProgramAccessible<QAccessibleWidget>, public QAccessibleValueInterface
{
public:
    ControlAccessible(QWidget *widget, QAccessible::Role role)
        : ProgramAccessible(widget, role)
    { }

    // A role given later than Qt first asked (a notice's role is known only when it is
    // filled) still counts.
    QAccessible::Role role() const override { return GivenRole(widget()).value_or(ProgramAccessible::role()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && label() && label()->presentsValue())
            return static_cast<QAccessibleValueInterface *>(this);
        return ProgramAccessible::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        const TTextLabel *l = label();
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty() && l && !l->presentsValue())
                name = l->text().replace(QLatin1String("\r\n"), QLatin1String("\n"));
            if (name.isEmpty() && !widget()->isWindow())
                name = HintOf(widget());
            if (name.isEmpty() && widget()->isWindow())
                name = widget()->windowTitle();
            return name;
        }
        if (t == QAccessible::Value && l && l->presentsValue())
            return l->text();
        return ProgramAccessible::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = ProgramAccessible::actionNames();
        if (clickable())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && clickable()) {
            emit static_cast<TClickableControl *>(widget())->clicked();
            return;
        }
        ProgramAccessible::doAction(action);
    }

    // The value of a label that shows a number.
    QVariant currentValue() const override { return label() ? label()->text().toInt() : 0; }
    void setCurrentValue(const QVariant &) override { } // the game sets it, nobody else
    QVariant maximumValue() const override { return INT_MAX; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    const TTextLabel *label() const { return qobject_cast<const TTextLabel *>(widget()); }
    bool clickable() const
    {
        const QAccessible::Role r = role();
        return qobject_cast<TClickableControl *>(widget())
            && (r == QAccessible::Button || r == QAccessible::Link || r == QAccessible::CheckBox);
    }
};

// The voice of a window: a notification named by its text, which it also offers as
// text with its language.
class SpokenTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit SpokenTextAccessible(TSpokenText *voice)
        : QAccessibleWidget(voice, QAccessible::Notification)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? spoken() : QString(); }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    // QAccessibleTextInterface: the text, read-only, one run in the program's language.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        return spoken().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(spoken().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QStringLiteral("language:%1;").arg(ProgramTextLanguage());
    }

private:
    QString spoken() const { return static_cast<const TSpokenText *>(object())->text(); }
};

// The Qt class a widget's class is built on: the first in its line of ancestors that is
// Qt's own.
QLatin1String QtBaseOf(const QMetaObject *meta)
{
    while (meta && !QLatin1String(meta->className()).startsWith(QLatin1Char('Q')))
        meta = meta->superClass();
    return QLatin1String(meta ? meta->className() : "");
}

QAccessibleInterface *ProgramAccessibleFactory(const QString &key, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Only the class a widget really is decides.
    if (!widget || key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *voice = qobject_cast<TSpokenText *>(widget))
        return new SpokenTextAccessible(voice);
    // The program's own controls are painted widgets and buttons; what is built on a
    // richer Qt class (a label, a line edit) keeps Qt's interface, unless given a role.
    const QLatin1String base = QtBaseOf(object->metaObject());
    const bool own = !key.startsWith(QLatin1Char('Q'))
        && (base == QLatin1String("QWidget") || base == QLatin1String("QAbstractButton")
            || base == QLatin1String("QDialog"));
    const std::optional<QAccessible::Role> given = GivenRole(widget);
    if (!own && !given)
        return nullptr;
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return own ? new ButtonAccessible(button) : nullptr;
    QAccessible::Role role = QAccessible::Client;
    if (qobject_cast<TTextLabel *>(widget))
        role = QAccessible::StaticText;
    else if (qobject_cast<TPicture *>(widget) || qobject_cast<TPaintBox *>(widget))
        role = QAccessible::Graphic;
    else if (qobject_cast<QDialog *>(widget))
        role = QAccessible::Dialog;
    else if (widget->isWindow())
        role = QAccessible::Window;
    return new ControlAccessible(widget, role);
}

} // namespace

void InstallProgramAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(ProgramAccessibleFactory);
}

void SetAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    widget->setProperty(RoleProperty, int(role));
}

void MarkDefaultButton(QAbstractButton *button, bool isDefault)
{
    button->setProperty(DefaultProperty, isDefault);
}

void MarkAsLabelOf(QWidget *label, QWidget *labelled)
{
    SetAccessibleRole(label, QAccessible::StaticText);
    label->setProperty(LabelForProperty, QVariant::fromValue(QPointer<QWidget>(labelled)));
}

void HideFromScreenReaders(QWidget *widget)
{
    widget->setProperty(HiddenProperty, true);
}

void AnnounceAlert(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

QString ProgramTextLanguage()
{
    //: The code of the language these texts are in, as screen readers take it (ISO 639-1).
    return QCoreApplication::translate("ProgramAccessibility", "de");
}

TSpokenText::TSpokenText(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void TSpokenText::say(const QString &text)
{
    if (!QAccessible::isActive() || text.isEmpty())
        return;
    m_text = text;
    // The change of name first: it clears the name the screen reader's side keeps, so
    // that the showing is read with the new one. Shown anew, the notification is read
    // whatever has the focus; it has no size, so nothing shows on the screen.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    hide();
    show();
}

TSpeaker::TSpeaker(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Speaker"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    // Eight texts in a second are more than a game makes, and more than a reader falls behind.
    constexpr int Lines = 8;
    for (int i = 0; i < Lines; ++i)
        m_lines.append(new TSpokenText(this));
}

void TSpeaker::say(const QString &text)
{
    if (!QAccessible::isActive() || text.isEmpty())
        return;
    m_last = (m_last + 1) % m_lines.size();
    m_lines.at(m_last)->say(text);
}

QString TSpeaker::text() const
{
    return m_last >= 0 ? m_lines.at(m_last)->text() : QString();
}

TSpokenText *TSpeaker::lastLine() const
{
    return m_last >= 0 ? m_lines.at(m_last) : nullptr;
}
