#include "highscoretable.h"

#include "components/formcontrols.h"
#include "core/shellrules.h"

#include <QFontMetrics>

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
    // as wide as they need, each name cut short only where it would run into the score
    // on its own line.
    constexpr int Gap = 4;
    lb_punkte->setWidthLimit(-1);
    const QRect scores = lb_punkte->geometry();
    const HighScoreColumns columns
        = FitHighScoreColumns(lb_bester->x(), scores.right() + 1, lb_punkte->sizeHint().width(), Gap);
    lb_punkte->setWidthLimit(columns.scores);
    const QFontMetrics metrics(lb_punkte->font());
    QList<int> scoreLines;
    for (const QString &line : lb_punkte->shownLines())
        scoreLines.append(line.isEmpty() ? 0 : metrics.horizontalAdvance(line));
    lb_bester->setWidthLimit(-1);
    lb_bester->setLineWidthLimits(HighScoreNameRooms(lb_bester->x(), scores.right() + 1, scoreLines, Gap));
    // A screen reader reads the list whole, each name with its score, and the scores'
    // own column not again.
    lb_bester->setAccessibleName(HighScoreReading(lb_bester->text(), lb_punkte->text()));
}

QString HighScoreReading(const QString &names, const QString &scores)
{
    const auto lines = [](QString text) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text.split(QLatin1Char('\n'));
    };
    const QStringList nameLines = lines(names);
    const QStringList scoreLines = lines(scores);
    QStringList rows;
    for (qsizetype i = 0; i < std::max(nameLines.size(), scoreLines.size()); ++i) {
        const QString row = (nameLines.value(i) + QLatin1Char(' ') + scoreLines.value(i)).trimmed();
        if (!row.isEmpty())
            rows.append(row);
    }
    return rows.join(QLatin1Char('\n'));
}
