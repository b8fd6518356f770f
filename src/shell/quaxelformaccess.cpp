#include "quaxelform.h"

#include "components/accessibility.h"
#include "components/formcontrols.h"
#include "services/utility.h"

#include <QAccessible>

namespace {

// "Punkte:" names the value beside it as "Punkte".
QString HeadingName(const QString &heading)
{
    QString name = heading.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

} // namespace

// What a screen reader reads of the window: the window by the program's name (not the
// scrolling title), every control by name and role, the counters as values, the field
// with the game's state, and the end of a game as an alert. The texts are those the
// window shows wherever it shows one. Beyond the controls, the window speaks: what
// changes in the game, and where the falling piece is and would land, told by the
// field's narrator.
void TQuaxelForm::setUpAccessibility()
{
    InstallProgramAccessibility();
    SetAccessibleRole(this, QAccessible::Window);
    setAccessibleName(ProgramName());
    // The client area is a plain widget; with a role it takes the program's interface,
    // which leaves out the frames drawn between the controls.
    SetAccessibleRole(m_client, QAccessible::Client);

    const struct
    {
        TTextLabel *value;
        const char *heading;
    } counters[] = { { LabScore, "LabPunkte" }, { LabLine, "lb_linien" }, { lablevel, "lb_level" } };
    for (const auto &counter : counters) {
        counter.value->setPresentsValue(true);
        counter.value->setAccessibleName(HeadingName(caption(QLatin1String(counter.heading))));
    }
    PreviewGrid->setAccessibleName(HeadingName(caption(QStringLiteral("lb_vorschau"))));
    GameGrid->setAccessibleName(tr("Spielfeld"));
    SetAccessibleRole(labEnd, QAccessible::AlertMessage);

    SetAccessibleRole(i_logo, QAccessible::Link);
    SetAccessibleRole(lb_kopf, QAccessible::Button);
    const char *const arrowNames[] = {
        QT_TR_NOOP("Nach links"),
        QT_TR_NOOP("Drehen"),
        QT_TR_NOOP("Nach rechts"),
        QT_TR_NOOP("Fallen lassen"),
    };
    for (size_t i = 0; i < m_arrows.size(); ++i) {
        SetAccessibleRole(m_arrows[i], QAccessible::Button);
        m_arrows[i]->setAccessibleName(tr(arrowNames[i]));
    }
    // The switch's caption names what a click does; to a screen reader it is a check box
    // that is checked while the sounds are on.
    btn_gerausch->setCheckable(true);
    btn_gerausch->setAccessibleName(tr("Spielgeräusche"));
    // The scores are read with their names (HighScoreTable), not as a column of their own.
    HideFromScreenReaders(lb_punkte);

    // Tab goes from the field through the game's buttons and arrows down the right side,
    // then down the left side, to the logo and the line beside it; Shift+Tab goes back.
    GameGrid->setKeyboardReachable(true);
    for (TPicture *arrow : m_arrows)
        arrow->setKeyboardReachable(true);
    i_logo->setKeyboardReachable(true);
    lb_kopf->setKeyboardReachable(true);
    QWidget *const order[] = { GameGrid, btn_neu, btn_gerausch, btn_pause, m_arrows[0], m_arrows[1], m_arrows[2],
        m_arrows[3], bt_ende, bt_minimize, bt_mail, bt_download, btn_help, i_logo, lb_kopf };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_voice = new TSpeaker(this);
    // The narrator's first look only takes note: it is this one, so that a screen reader
    // that listens from the start hears the first game begin.
    m_narrator.follow(m_game.state(), false);
    updateAccessibleState();
}

void TQuaxelForm::narrate(bool placeAsked)
{
    if (!QAccessible::isActive())
        return;
    m_voice->say(m_narrator.follow(m_game.state(), labEnd->isVisibleTo(m_client), placeAsked));
}

bool TQuaxelForm::sayHeights()
{
    if (!QAccessible::isActive())
        return false;
    m_voice->say(FieldNarrator::HeightsText(m_game.state()));
    return true;
}

void TQuaxelForm::updateAccessibleState()
{
    const GameState &state = m_game.state();
    QString description;
    if (labEnd->isVisibleTo(m_client))
        description = tr("Spiel vorbei");
    else if (state.Paused)
        description = tr("Spielpause", "the state of the game");
    else if (!state.Stopped)
        description = tr("Spiel läuft");
    else
        description = tr("Kein Spiel");
    GameGrid->setAccessibleDescription(description);
    if (btn_gerausch->isChecked() != state.SoundOn)
        btn_gerausch->setChecked(state.SoundOn);
}
