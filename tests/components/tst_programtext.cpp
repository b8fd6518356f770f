#include "dialogs/entrydialog.h"
#include "components/fonts.h"
#include "components/programtext.h"

#include "modaldriver.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

// The columns of the picture in which the ink runs unbroken over the given height: only
// the caret does, the letters of the face are shorter than its line.
QList<int> fullHeightColumns(const QImage &image, QRgb ink, int height)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = image.pixel(x, y) == ink ? run + 1 : 0;
            if (run == height) {
                columns.append(x);
                break;
            }
        }
    }
    return columns;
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
    }

    void enlargingKeepsWholeScalesCrisp_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("crisp");
        QTest::newRow("1") << 1.0 << QSize(3, 2) << true;
        QTest::newRow("1.25") << 1.25 << QSize(4, 3) << false;
        QTest::newRow("1.5") << 1.5 << QSize(5, 3) << false;
        QTest::newRow("2") << 2.0 << QSize(6, 4) << true;
        QTest::newRow("3") << 3.0 << QSize(9, 6) << true;
    }
    void enlargingKeepsWholeScalesCrisp()
    {
        // A stroke one pixel wide, as the bitmap face draws them.
        QFETCH(qreal, ratio);
        QFETCH(QSize, size);
        QFETCH(bool, crisp);
        QImage stroke(3, 2, QImage::Format_ARGB32_Premultiplied);
        stroke.fill(Qt::transparent);
        for (int y = 0; y < stroke.height(); ++y)
            stroke.setPixel(1, y, qRgb(0, 0, 0x80));

        const QImage enlarged = EnlargedText(stroke, ratio);
        QCOMPARE(enlarged.size(), size);
        if (!crisp)
            return;
        // Each pixel becomes a square of whole pixels of its own colour, nothing between.
        const int whole = int(ratio);
        for (int y = 0; y < enlarged.height(); ++y) {
            for (int x = 0; x < enlarged.width(); ++x)
                QCOMPARE(enlarged.pixel(x, y), stroke.pixel(x / whole, y / whole));
        }
    }

    void nameFieldShowsItsCaretWhereTypingGoes()
    {
        // The line edit's own caret is as transparent as its text, so the field draws one:
        // after the typed text, and at its start after Home.
        const QRgb navy = qRgb(0, 0, 0x80);
        const QString typed = QStringLiteral("ANNA");
        int atEnd = -1;
        int atStart = -1;
        int lineHeight = 0;
        WhenModalShown<TEingabeForm>([&](TEingabeForm *dialog) {
            QLineEdit *field = dialog->edt_name;
            QTRY_VERIFY(field->hasFocus());
            lineHeight = QFontMetrics(field->font()).height();
            QTest::keyClicks(field, typed);
            const QList<int> end = fullHeightColumns(field->grab().toImage(), navy, lineHeight);
            QTest::keyClick(field, Qt::Key_Home);
            const QList<int> start = fullHeightColumns(field->grab().toImage(), navy, lineHeight);
            QTest::keyClick(field, Qt::Key_Escape);
            QCOMPARE(end.size(), 1);
            QCOMPARE(start.size(), 1);
            atEnd = end.first();
            atStart = start.first();
        });
        TEingabeForm dialog;
        dialog.setMode(QStringLiteral("PUNKTE"));
        dialog.exec();
        QVERIFY(atEnd >= 0);
        QCOMPARE(atEnd - atStart, QFontMetrics(dialog.edt_name->font()).horizontalAdvance(typed));
    }
};

QTEST_MAIN(TestProgramText)
#include "tst_programtext.moc"
