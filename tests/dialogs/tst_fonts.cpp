/*
 * Checks how the program picks and draws its fonts. RegisterProgramFonts runs once for the whole
 * case, and the tests then expect three things. ProgramFont should resolve each family name to a
 * particular installed face at an unchanged pixel size. IsSimulatedBold should report true only
 * for a bold request on a face without bold strokes of its own. That simulated bold should show
 * both in text advance and in pixels painted by a TStaticText that is grabbed into an image.
 */
#include "dialogs/fonts.h"
#include "dialogs/statictext.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

namespace {

// Columns of the image that hold at least one pixel of the given colour.
int inkedColumns(const QImage &image, QRgb ink)
{
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Only an exact match with the ink counts, so grey edge pixels are ignored. The break
            // makes a column count once, however many of its pixels are inked.
            if (image.pixel(x, y) == ink) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// Paints the text in black on a white 60 by 20 label and returns the grab as RGB32, so pixel()
// gives plain values that can be compared with qRgb.
QImage rendered(const QFont &font, const QString &text)
{
    TStaticText label;
    label.setFont(font);
    label.setText(text);
    // Without the fill, the palette's white Window colour would not be painted behind the glyphs
    // in the grab.
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.resize(60, 20);
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test, so every ProgramFont call in the rows below finds the registered
    // faces.
    void initTestCase() { RegisterProgramFonts(); }

    void familiesResolveToTheInstalledFaces_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("face");
        QTest::newRow("MS Sans Serif from fonts-wine")
            << QStringLiteral("MS Sans Serif") << QStringLiteral("MS Sans Serif");
        QTest::newRow("Tahoma from fonts-wine") << QStringLiteral("Tahoma") << QStringLiteral("Tahoma");
        // Rows whose family and face differ expect a substitute face for a family that isn't
        // installed under its own name.
        QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans");
        QTest::newRow("Verdana") << QStringLiteral("Verdana") << QStringLiteral("DejaVu Sans");
    }
    void familiesResolveToTheInstalledFaces()
    {
        QFETCH(QString, family);
        QFETCH(QString, face);
        const QFont font = ProgramFont(family, 13);
        QCOMPARE(QFontInfo(font).family(), face);
        // The pixel size must come back as 13, whichever face the family resolved to.
        QCOMPARE(font.pixelSize(), 13);
    }

    void onlyBoldOfAFaceWithoutBoldStrokesIsSimulated_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("simulated");
        QTest::newRow("bitmap face, bold") << QStringLiteral("MS Sans Serif") << true << true;
        QTest::newRow("bitmap face, regular") << QStringLiteral("MS Sans Serif") << false << false;
        // The two outline rows ask for bold too but expect no simulation, so the simulated flag
        // depends on the face as well as on the weight.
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
        // Worked example: "Spiel beenden?" has 14 characters, so the bold advance must be the
        // regular advance plus exactly 14 pixels.
        QCOMPARE(bold, regular + int(text.size()));
    }

    void simulatedBoldDrawsStrokesOnePixelWider()
    {
        // A single vertical stroke: one column regular, two columns bold.
        const QRgb black = qRgb(0, 0, 0);
        // At 13 pixels the "l" of this face is one pixel wide, so exactly one inked column is
        // expected; any anti-aliasing or scaling would change the count.
        QCOMPARE(
            inkedColumns(rendered(ProgramFont(QStringLiteral("MS Sans Serif"), 13), QStringLiteral("l")), black), 1);
        QCOMPARE(
            inkedColumns(
                rendered(ProgramFont(QStringLiteral("MS Sans Serif"), 13, QFont::Bold), QStringLiteral("l")), black),
            2);
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
