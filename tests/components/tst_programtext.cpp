#include "components/fonts.h"
#include "components/programtext.h"

#include "inkcolumns.h"
#include "modaldriver.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

// Text of the bitmap face on screens of every scale: at scale 1 the strikes as the text
// engine draws them; at any other scale the same layout, drawn at the screen's
// resolution rather than enlarged from scale 1.

namespace {

const QSize Box(120, 40);

// The text drawn through DrawProgramText into a box on a white surface of the given
// device pixel ratio, in black.
QImage drawn(const QFont &font, qreal ratio, int flags, const QString &text)
{
    QImage picture((QSizeF(Box) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    if (!text.isEmpty()) {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::black);
        DrawProgramText(painter, QRect(QPoint(0, 0), Box), flags, text);
    }
    return picture;
}

QRect inkBounds(const QImage &picture)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The ink, each pixel counted by how dark it is: a smoothed edge counts in part.
double inkAmount(const QImage &picture)
{
    double amount = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            amount += (255 - qGray(picture.pixel(x, y))) / 255.0;
    }
    return amount;
}

QFont bitmapFont(bool bold)
{
    return ProgramFont(QStringLiteral("MS Sans Serif"), 13, bold ? QFont::Bold : QFont::Normal);
}

} // namespace

class TestProgramText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterProgramFonts();
        IgnoreOffscreenPlatformWarnings();
        if (!IsBitmapFace(bitmapFont(false)))
            QSKIP("the bitmap face is not installed");
    }

    void scaleOneDrawsTheStrikesAsTheTextEngineDoes_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::newRow("regular") << false;
        QTest::newRow("bold, drawn twice a pixel apart") << true;
    }
    void scaleOneDrawsTheStrikesAsTheTextEngineDoes()
    {
        QFETCH(bool, bold);
        const QFont font = bitmapFont(bold);
        const QString text = QStringLiteral("Spiel beenden?");
        const int flags = Qt::AlignCenter;
        QImage expected(Box, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QRect(QPoint(0, 0), Box), flags, text);
            if (bold)
                painter.drawText(QRect(QPoint(1, 0), Box), flags, text);
        }
        QCOMPARE(drawn(font, 1, flags, text), expected);
    }

    void otherScalesKeepTheLayoutAtTheScreensResolution_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        const struct
        {
            const char *name;
            bool bold;
            int flags;
            QString text;
        } texts[] = {
            { "heading", true, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("Vorschau:") },
            { "name, right-aligned", true, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ANNA MÜLLER") },
            { "caption with its underlined letter", false, Qt::AlignCenter | Qt::TextShowMnemonic,
                QStringLiteral("&Abbruch") },
            { "two centred lines", true, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Frage:\nSpiel beenden?") },
        };
        for (qreal ratio : { 1.25, 1.5, 1.75, 2.0, 3.0 }) {
            for (const auto &text : texts)
                QTest::addRow("%s at %g", text.name, ratio) << ratio << text.bold << text.flags << text.text;
        }
    }
    void otherScalesKeepTheLayoutAtTheScreensResolution()
    {
        QFETCH(qreal, ratio);
        QFETCH(bool, bold);
        QFETCH(int, flags);
        QFETCH(QString, text);
        const QFont font = bitmapFont(bold);
        const QImage plain = drawn(font, 1, flags, text);
        const QImage scaled = drawn(font, ratio, flags, text);
        const QRect plainInk = inkBounds(plain);
        const QRect scaledInk = inkBounds(scaled);
        QVERIFY(!plainInk.isEmpty());

        // Where scale 1 puts the text, times the scale: within a logical pixel and the
        // rounding of the scale.
        const qreal slack = ratio + 1;
        const QRectF expected(
            plainInk.x() * ratio, plainInk.y() * ratio, plainInk.width() * ratio, plainInk.height() * ratio);
        const QString where = QStringLiteral("ink %1,%2 %3x%4, expected %5,%6 %7x%8")
                                  .arg(scaledInk.x())
                                  .arg(scaledInk.y())
                                  .arg(scaledInk.width())
                                  .arg(scaledInk.height())
                                  .arg(expected.x())
                                  .arg(expected.y())
                                  .arg(expected.width())
                                  .arg(expected.height());
        QVERIFY2(std::abs(scaledInk.left() - expected.left()) <= slack, qPrintable(where));
        QVERIFY2(std::abs(scaledInk.top() - expected.top()) <= slack, qPrintable(where));
        QVERIFY2(std::abs(scaledInk.right() + 1 - expected.right()) <= slack, qPrintable(where));
        QVERIFY2(std::abs(scaledInk.bottom() + 1 - expected.bottom()) <= slack, qPrintable(where));
        // As dark a text: letters as large and as heavy, not scale 1's on a larger grid.
        const double weight = inkAmount(scaled) / inkAmount(plain) / (ratio * ratio);
        QVERIFY2(weight > 0.6 && weight < 1.5, qPrintable(QString::number(weight)));

        // Letters drawn at this size, not scale 1's pixels enlarged: at a whole scale an
        // enlargement repeats each pixel in a square, while the smooth edges of letters
        // drawn at the screen's resolution cross the squares, and show shades between
        // ink and paper.
        const int whole = int(std::lround(ratio));
        if (std::abs(ratio - whole) < 1e-9) {
            const double share = enlargedShare(scaled, drawn(font, ratio, flags, QString()), whole);
            QVERIFY2(share < 0.5, qPrintable(QStringLiteral("%1 of the squares enlarged").arg(share)));
        }
        int shades = 0;
        for (int y = 0; y < scaled.height(); ++y) {
            for (int x = 0; x < scaled.width(); ++x) {
                const int grey = qGray(scaled.pixel(x, y));
                shades += grey > 0 && grey < 255 ? 1 : 0;
            }
        }
        QVERIFY(shades > 0);

        // An underlined letter keeps its line.
        if (flags & Qt::TextShowMnemonic) {
            const QImage bare = drawn(font, ratio, flags, QString(text).remove(QLatin1Char('&')));
            QVERIFY(inkBounds(bare).bottom() < scaledInk.bottom());
        }
    }
};

QTEST_MAIN(TestProgramText)
#include "tst_programtext.moc"
