/*
 * Checks that the program's font families resolve to the installed faces, that bold is simulated
 * only for the bitmap face without bold strokes, and that such bold widens both the font metrics
 * and the drawn strokes by one pixel in both text controls. initTestCase registers the program's
 * fonts first, because every test asks for its faces through ProgramFont. The data functions give
 * families, sizes and controls. rendered draws one string in the chosen control as black on white,
 * and the tests then measure that picture with inkedColumns and inkSpan.
 */
#include "components/fonts.h"
#include "components/formcontrols.h"
#include "components/statictext.h"

#include "inkcolumns.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

namespace {

// The controls of this layer that show text in the bitmap face, drawing one text in one
// font; the ink colour of each is returned with the picture. (The name field, a control
// of the dialogs, has tests of its own there.)
enum class Control { StaticText, FormLabel };

// Both branches draw in a 60x20 area, white behind black, and set the ink colour the caller
// measures with. The grab is converted to RGB32 so that its pixels compare directly with qRgb
// values.
QImage rendered(Control control, const QFont &font, const QString &text, QRgb *ink)
{
    switch (control) {
    case Control::StaticText: {
        TStaticText label;
        label.setFont(font);
        label.setText(text);
        // The label paints its white window colour behind the text, so every pixel that is not
        // text differs from the ink.
        label.setAutoFillBackground(true);
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(palette);
        label.resize(60, 20);
        *ink = qRgb(0, 0, 0);
        return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    case Control::FormLabel: {
        // The label is drawn on a white parent, and the parent is what gets grabbed, so the
        // picture holds the label on that white.
        QWidget background;
        background.resize(60, 20);
        background.setAutoFillBackground(true);
        QPalette palette = background.palette();
        palette.setColor(QPalette::Window, Qt::white);
        background.setPalette(palette);
        auto *label = new TTextLabel(&background, { 0, 0, 60, 20 }, font, Qt::black, TTextLabel::Sizing::Fixed);
        label->setText(text);
        *ink = qRgb(0, 0, 0);
        return background.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    }
    // Reached only for a value outside the two enum cases; the result is a null image.
    return {};
}

} // namespace

// Lets Control serve as a column type in QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Control)

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test row, so that ProgramFont finds the registered faces.
    void initTestCase() { RegisterProgramFonts(); }

    void familiesResolveToTheInstalledFaces_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("face");
        QTest::newRow("MS Sans Serif from fonts-wine")
            << QStringLiteral("MS Sans Serif") << QStringLiteral("MS Sans Serif");
        QTest::newRow("Tahoma from fonts-wine") << QStringLiteral("Tahoma") << QStringLiteral("Tahoma");
        // The outline families come out as the substitute faces named here, while the first two
        // rows keep their own names.
        QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans");
        QTest::newRow("Verdana") << QStringLiteral("Verdana") << QStringLiteral("DejaVu Sans");
    }
    void familiesResolveToTheInstalledFaces()
    {
        QFETCH(QString, family);
        QFETCH(QString, face);
        // QFontInfo reports the face that was actually matched, not the family asked for, and the
        // pixel size 13 must come through unchanged.
        const QFont font = ProgramFont(family, 13);
        QCOMPARE(QFontInfo(font).family(), face);
        QCOMPARE(font.pixelSize(), 13);
    }

    void onlyBoldOfAFaceWithoutBoldStrokesIsSimulated_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("simulated");
        // Only the bitmap face asked for in bold gives true; Tahoma has a bold style of its own,
        // and Arial resolves to an outline face.
        QTest::newRow("bitmap face, bold") << QStringLiteral("MS Sans Serif") << true << true;
        QTest::newRow("bitmap face, regular") << QStringLiteral("MS Sans Serif") << false << false;
        QTest::newRow("outline face with a bold style") << QStringLiteral("Tahoma") << true << false;
        QTest::newRow("substituted outline face") << QStringLiteral("Arial") << true << false;
    }
    void onlyBoldOfAFaceWithoutBoldStrokesIsSimulated()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, simulated);
        QCOMPARE(IsSimulatedBold(ProgramFont(family, 13, bold ? QFont::Bold : QFont::Normal)), simulated);
    }

    void simulatedBoldWidensEveryCharacterByOnePixel()
    {
        const QString text = QStringLiteral("Spiel beenden?");
        const int regular = QFontMetrics(ProgramFont(QStringLiteral("MS Sans Serif"), 13)).horizontalAdvance(text);
        const int bold
            = QFontMetrics(ProgramFont(QStringLiteral("MS Sans Serif"), 13, QFont::Bold)).horizontalAdvance(text);
        // "Spiel beenden?" has 14 characters, so the bold advance must be exactly the regular
        // advance plus 14.
        QCOMPARE(bold, regular + int(text.size()));
    }

    void simulatedBoldDrawsStrokesOnePixelWider_data()
    {
        QTest::addColumn<Control>("control");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("message text") << Control::StaticText << 13;
        QTest::newRow("heading of the main window") << Control::FormLabel << 11;
        QTest::newRow("game-over notice") << Control::FormLabel << 13;
    }
    void simulatedBoldDrawsStrokesOnePixelWider()
    {
        // A single vertical stroke: one column regular, two columns bold.
        QFETCH(Control, control);
        QFETCH(int, pixelSize);
        const QString family = QStringLiteral("MS Sans Serif");
        QRgb ink = 0;
        // "l" is a single vertical stroke, so the count of inked columns shows the stroke width
        // directly.
        const QImage regular = rendered(control, ProgramFont(family, pixelSize), QStringLiteral("l"), &ink);
        QCOMPARE(inkedColumns(regular, ink), 1);
        const QImage bold = rendered(control, ProgramFont(family, pixelSize, QFont::Bold), QStringLiteral("l"), &ink);
        QCOMPARE(inkedColumns(bold, ink), 2);
    }

    void boldTextOfEveryControlIsWiderByOnePixelPerCharacter_data()
    {
        QTest::addColumn<Control>("control");
        QTest::newRow("message text") << Control::StaticText;
        QTest::newRow("main window label") << Control::FormLabel;
    }
    void boldTextOfEveryControlIsWiderByOnePixelPerCharacter()
    {
        // Same left edge (the field draws where the line edit lays its text out), and the
        // extra pixel after each character: one between the characters, one for the
        // doubled last stroke.
        QFETCH(Control, control);
        const QString family = QStringLiteral("MS Sans Serif");
        const QString text = QStringLiteral("Punkte:");
        QRgb ink = 0;
        const QImage regular = rendered(control, ProgramFont(family, 13), text, &ink);
        const QImage bold = rendered(control, ProgramFont(family, 13, QFont::Bold), text, &ink);
        // The first and last inked columns of each picture; the left edges must match, and the
        // check that regularFirst is at least 0 confirms that the regular text left ink.
        const auto [regularFirst, regularLast] = inkSpan(regular, ink);
        const auto [boldFirst, boldLast] = inkSpan(bold, ink);
        QVERIFY(regularFirst >= 0);
        QCOMPARE(boldFirst, regularFirst);
        // "Punkte:" has 7 characters, so the last bold column lies 7 pixels right of the last
        // regular one.
        QCOMPARE(boldLast, regularLast + int(text.size()));
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
