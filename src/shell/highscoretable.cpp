#include "highscoretable.h"

#include "components/formcontrols.h"
#include "core/shellrules.h"

void HighScoreTable::showIn(TTextLabel *names, TTextLabel *scores)
{
    lb_bester = names;
    lb_punkte = scores;
}

void HighScoreTable::load()
{
    m_highScoreFile.load(m_highScores);
    lb_bester->setText(bestenCaption(m_highScores));
    lb_punkte->setText(punkteCaption(m_highScores));
    fit();
}

void HighScoreTable::fit()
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
