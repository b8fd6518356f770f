#include "components/fonts.h"
#include "dialogs/entrydialog.h"

#include "inkcolumns.h"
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

// The name field draws its text itself, in the program's bitmap face: its simulated bold
// and its caret must come out as the labels' do.
class TestNameField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterProgramFonts();
        IgnoreOffscreenPlatformWarnings();
    }

    void simulatedBoldDrawsStrokesOnePixelWider()
    {
        // A single vertical stroke: one column regular, two columns bold.
        const QString family = QStringLiteral("MS Sans Serif");
        QCOMPARE(inkedColumns(field(ProgramFont(family, 13), QStringLiteral("l"), false), Navy), 1);
        QCOMPARE(inkedColumns(field(ProgramFont(family, 13, QFont::Bold), QStringLiteral("l"), false), Navy), 2);
    }

    void boldTextIsWiderByOnePixelPerCharacter_data()
    {
        QTest::addColumn<bool>("caretAtStart");
        QTest::newRow("caret at the end") << false;
        QTest::newRow("caret at the start") << true;
    }
    void boldTextIsWiderByOnePixelPerCharacter()
    {
        // Same left edge (the field draws where the line edit lays its text out), and the
        // extra pixel after each character: one between the characters, one for the
        // doubled last stroke.
        QFETCH(bool, caretAtStart);
        const QString family = QStringLiteral("MS Sans Serif");
        const QString text = QStringLiteral("Punkte:");
        const auto [regularFirst, regularLast] = inkSpan(field(ProgramFont(family, 13), text, caretAtStart), Navy);
        const auto [boldFirst, boldLast]
            = inkSpan(field(ProgramFont(family, 13, QFont::Bold), text, caretAtStart), Navy);
        QVERIFY(regularFirst >= 0);
        QCOMPARE(boldFirst, regularFirst);
        QCOMPARE(boldLast, regularLast + int(text.size()));
    }

    void nameFieldShowsItsCaretWhereTypingGoes()
    {
        // The line edit's own caret is as transparent as its text, so the field draws one:
        // after the typed text, and at its start after Home.
        const QString typed = QStringLiteral("ANNA");
        int atEnd = -1;
        int atStart = -1;
        int lineHeight = 0;
        WhenModalShown<TEingabeForm>([&](TEingabeForm *dialog) {
            QLineEdit *edit = dialog->edt_name;
            QTRY_VERIFY(edit->hasFocus());
            lineHeight = QFontMetrics(edit->font()).height();
            QTest::keyClicks(edit, typed);
            const QList<int> end = fullHeightColumns(edit->grab().toImage(), Navy, lineHeight);
            QTest::keyClick(edit, Qt::Key_Home);
            const QList<int> start = fullHeightColumns(edit->grab().toImage(), Navy, lineHeight);
            QTest::keyClick(edit, Qt::Key_Escape);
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

private:
    static constexpr QRgb Navy = qRgb(0, 0, 0x80);

    static QImage field(const QFont &font, const QString &text, bool caretAtStart)
    {
        TEingabeForm dialog;
        dialog.edt_name->setFont(font);
        dialog.edt_name->setText(text);
        if (caretAtStart)
            dialog.edt_name->setCursorPosition(0);
        return dialog.edt_name->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

QTEST_MAIN(TestNameField)
#include "tst_namefield.moc"
