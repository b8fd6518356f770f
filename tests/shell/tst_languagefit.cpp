/*
 * Lays every window text, in each program language, into its box and checks that the drawn ink
 * stays inside. inkIn draws a text with DrawProgramText onto a transparent canvas padded on all
 * sides and returns the bounding box of the inked pixels in logical coordinates.
 * captionOutOfButton and staticTextOutOfBox compare that box with a button's face or a label's
 * contents and window, and describe turns a miss into a message. Data functions install each
 * language and translate the sources into rows. Each test opens the main window, a message window,
 * the entry dialog or the update window, collects every problem and fails with all of them joined.
 */
#include "modaldriver.h"
#include "shell/quaxelform.h"

#include "components/fonts.h"
#include "components/formcontrols.h"
#include "components/programtext.h"
#include "components/statictext.h"
#include "core/programlanguage.h"
#include "dialogs/entrydialog.h"
#include "dialogs/glassbutton.h"
#include "dialogs/gradientbutton.h"
#include "dialogs/messagewindow.h"
#include "services/highscorefile.h"
#include "services/programtexts.h"
#include "update/internetupdate.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Every text of the windows, in each language the program speaks, inside its box on a
// screen of the scale the test runs at (QT_SCALE_FACTOR, set by the test's registration):
// no label or caption cut short, no heading out of its frame. Text is measured by its ink
// as the program draws it (DrawProgramText, the controls' own fonts), so a bold bitmap
// face's extra pixel counts too.

Q_DECLARE_METATYPE(ProgramLanguage)

namespace {

// Where a text's ink falls when drawn into a box of the given size, relative to the box;
// empty for a text without ink. Drawn on a wide canvas, so ink outside the box shows.
QRect inkIn(const QFont &font, const QSize &box, int flags, const QString &text)
{
    // The margin lets ink that spills past the box still land on the canvas, where the scan finds
    // it, instead of being clipped away.
    constexpr int Margin = 300;
    // The canvas is sized in device pixels. At a ratio of 1.5, a 100x20 box gives (700x620) * 1.5
    // = 1050x930 pixels.
    const qreal ratio = qApp->devicePixelRatio();
    QImage canvas((QSizeF(box.width() + 2 * Margin, box.height() + 2 * Margin) * ratio).toSize(),
        QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in logical coordinates while the scan below walks the
    // device pixels.
    canvas.setDevicePixelRatio(ratio);
    // The canvas starts fully transparent, so any pixel that later has alpha is ink.
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        DrawProgramText(painter, QRect(QPoint(Margin, Margin), box), flags, text);
    }
    // Starts as a null rectangle. Uniting a null QRect with another yields the other, so the first
    // ink pixel sets the box.
    QRect device;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            // Any nonzero alpha counts, including faint antialiased edges, so a glyph's softest
            // pixel still counts as ink.
            if (qAlpha(line[x]) != 0)
                device |= QRect(x, y, 1, 1);
        }
    }
    // Text without ink, such as an empty caption or only spaces, returns a null rectangle, and
    // callers treat that as fitting.
    if (device.isNull())
        return {};
    // Logical pixels that the ink touches.
    const int left = int(std::floor(device.left() / ratio)) - Margin;
    const int top = int(std::floor(device.top() / ratio)) - Margin;
    const int right = int(std::ceil((device.right() + 1) / ratio)) - Margin;
    const int bottom = int(std::ceil((device.bottom() + 1) / ratio)) - Margin;
    // right and bottom are exclusive ends, so the rectangle stops one pixel before them.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString describe(const QString &text, const QRect &ink, const QRect &room)
{
    QString printable = text;
    // Removes CR and shows LF as a bar, so a text of several lines stays on one line of test
    // output.
    printable.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char('|'));
    return QStringLiteral("\"%1\": ink %2,%3 %4x%5 outside %6,%7 %8x%9")
        .arg(printable)
        .arg(ink.x())
        .arg(ink.y())
        .arg(ink.width())
        .arg(ink.height())
        .arg(room.x())
        .arg(room.y())
        .arg(room.width())
        .arg(room.height());
}

// A caption drawn centred in its button stays within the button's face.
QString captionOutOfButton(const QAbstractButton *button, const QString &caption, int edge)
{
    // The face is the button minus edge pixels on each side. Callers pass 1 for the flat buttons'
    // hover border, 2 for gradient buttons and 3 for the message window's glass buttons.
    const QRect face = QRect(QPoint(0, 0), button->size()).adjusted(edge, edge, -edge, -edge);
    // Drawn over the button's whole size, centred, with its own font and the mnemonic flag, as a
    // caption containing an & is drawn.
    const QRect ink = inkIn(button->font(), button->size(), int(Qt::AlignCenter | Qt::TextShowMnemonic), caption);
    return ink.isNull() || face.contains(ink) ? QString() : describe(caption, ink, face);
}

// The text of a static text inside the label, and the label inside its window.
QString staticTextOutOfBox(const TStaticText *label)
{
    // The contents rectangle leaves out the label's frame and margins, so ink must fit where the
    // label really draws text.
    const QRect area = label->contentsRect();
    // Uses the label's own alignment, plus word wrap when the label wraps, so the text breaks into
    // lines as it does on screen.
    int flags = int(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    // inkIn returns coordinates relative to the box, so they are shifted to the contents' position
    // inside the label.
    const QRect ink = inkIn(label->font(), area.size(), flags, label->text()).translated(area.topLeft());
    if (!ink.isNull() && !area.contains(ink))
        return describe(label->text(), ink, area);
    // A second check, on the label itself: its rectangle in window coordinates must lie inside the
    // window. Only the first problem found is returned.
    const QRect inWindow(label->mapTo(label->window(), QPoint(0, 0)), label->size());
    if (!label->window()->rect().contains(inWindow))
        return describe(label->text(), inWindow, label->window()->rect());
    return {};
}

// Gives one row per language, for the tests whose data depends on nothing else.
void addLanguageRows()
{
    QTest::addColumn<ProgramLanguage>("language");
    QTest::newRow("German") << ProgramLanguage::German;
    QTest::newRow("English") << ProgramLanguage::English;
}

QStringList messageWindowProblems(QWidget *window)
{
    // A modal of another type becomes a reported problem, instead of a null pointer being used
    // below.
    auto *message = qobject_cast<TForm_Message *>(window);
    if (!message)
        return { QStringLiteral("not the message window: %1").arg(window->metaObject()->className()) };
    QStringList problems;
    if (const QString problem = staticTextOutOfBox(message->StaticText1); !problem.isEmpty())
        problems << problem;
    // Hidden buttons are skipped. Visible ones must have their caption inside the face and the
    // button itself inside the window.
    for (const TGlassButton *button : { message->btn_yes, message->btn_no, message->btn_ok }) {
        if (!button->isVisible())
            continue;
        if (const QString problem = captionOutOfButton(button, button->text(), 3); !problem.isEmpty())
            problems << problem;
        const QRect inWindow(button->mapTo(message, QPoint(0, 0)), button->size());
        if (!message->rect().contains(inWindow))
            problems << describe(button->text(), inWindow, message->rect());
    }
    return problems;
}

} // namespace

class TestLanguageFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        IgnoreOffscreenPlatformWarnings();
        RegisterProgramFonts();
        QVERIFY(m_dir.isValid());
        // Checks that the scale the test was registered with took effect. An unset QT_SCALE_FACTOR
        // counts as 1.
        QCOMPARE(qApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    }

    void mainWindowHeadingsStayInTheirFrames_data() { addLanguageRows(); }

    void mainWindowHeadingsStayInTheirFrames()
    {
        QFETCH(ProgramLanguage, language);
        // The language is installed before makeForm, so the form is built with that language's
        // texts already in place.
        QVERIFY(InstallProgramTexts(language));
        const auto form = makeForm();

        // Each label that sizes itself to its text, and the frame it sits in.
        const struct
        {
            const char *label;
            const char *frame;
            Qt::Alignment alignment;
        } placements[] = {
            { "lb_vorschau", "Shape3", Qt::AlignLeft },
            { "LabPunkte", "Shape6", Qt::AlignLeft },
            { "lb_linien", "Shape5", Qt::AlignLeft },
            { "lb_level", "Shape4", Qt::AlignLeft },
            { "labEnd", "Shape_right", Qt::AlignLeft },
            { "lb_bester", "Shape_right", Qt::AlignLeft },
            { "lb_punkte", "Shape_right", Qt::AlignRight },
        };
        // For each label, every line it shows must draw inside its frame's one-pixel border.
        for (const auto &placement : placements) {
            const auto *label = qobject_cast<TTextLabel *>(form->control(QLatin1String(placement.label)));
            const QWidget *frame = form->control(QLatin1String(placement.frame));
            QVERIFY2(label && frame, placement.label);
            const QString text = label->text();
            // CRLF is turned into LF before splitting. shownLines must equal the full lines, which
            // proves the label cut none of them short.
            QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
            QCOMPARE(label->shownLines(), lines);
            // Inside the frame's one-pixel border, line by line as the label draws them.
            const QRect inside = frame->geometry().adjusted(1, 1, -1, -1);
            // Line i starts i line heights below the label's top. With a font 13 pixels high, the
            // third line (i = 2) starts 26 pixels down.
            const int lineHeight = QFontMetrics(label->font()).height();
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QRect lineBox(label->x(), label->y() + int(i) * lineHeight, label->width(), lineHeight);
                // Each line is drawn alone with the placement's alignment. The right-aligned score
                // column is therefore measured from its right edge, as it is drawn.
                const QRect ink = inkIn(label->font(), lineBox.size(),
                    int(placement.alignment | Qt::AlignTop | Qt::TextSingleLine), lines.at(i))
                                      .translated(lineBox.topLeft());
                QVERIFY2(ink.isNull() || inside.contains(ink), qPrintable(describe(lines.at(i), ink, inside)));
            }
        }
    }

    // Every caption a button of the main window takes in a game, in that button.
    void mainWindowCaptionsFitTheirButtons_data()
    {
        // Rows are built per language. Installing a language switches what
        // QCoreApplication::translate returns, so each row carries a caption that is already
        // translated.
        QTest::addColumn<ProgramLanguage>("language");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        const struct
        {
            const char *button;
            const char *context;
            const char *source;
        } captions[] = {
            { "btn_neu", "TQuaxelForm", "Neues &Spiel" },
            { "btn_pause", "QuaxelGame", "&Pause" },
            { "btn_pause", "QuaxelGame", "&Weiter" },
            { "btn_gerausch", "QuaxelGame", "&Geräusche aus" },
            { "btn_gerausch", "QuaxelGame", "&Geräusche an" },
        };
        for (const ProgramLanguage language : { ProgramLanguage::German, ProgramLanguage::English }) {
            // The result is not checked here; the test function installs the language again and
            // checks it there.
            InstallProgramTexts(language);
            const char *languageName = language == ProgramLanguage::German ? "German" : "English";
            for (const auto &c : captions) {
                const QString caption = QCoreApplication::translate(c.context, c.source);
                // The caption is part of the row name, so the two captions of btn_pause and of
                // btn_gerausch get separate rows.
                QTest::addRow("%s %s %s", languageName, c.button, qPrintable(caption))
                    << language << QString::fromLatin1(c.button) << caption;
            }
        }
    }

    void mainWindowCaptionsFitTheirButtons()
    {
        QFETCH(ProgramLanguage, language);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QVERIFY(InstallProgramTexts(language));
        const auto form = makeForm();
        auto *control = qobject_cast<TFlatTextButton *>(form->control(button));
        QVERIFY(control);
        // Each caption is set by hand because the form shows only one at a time; "&Weiter", for
        // instance, appears only during a pause.
        control->setCaption(caption);
        // The hover border takes the outermost pixel.
        const QString problem = captionOutOfButton(control, caption, 1);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The information behind the heading and the help behind F1, as the player opens them.
    void helpAndInformationLieWithinTheMessageWindow_data()
    {
        QTest::addColumn<ProgramLanguage>("language");
        QTest::addColumn<bool>("help"); // F1's help; else the heading's information
        for (const ProgramLanguage language : { ProgramLanguage::German, ProgramLanguage::English }) {
            const char *name = language == ProgramLanguage::German ? "German" : "English";
            QTest::addRow("%s help", name) << language << true;
            QTest::addRow("%s information", name) << language << false;
        }
    }

    void helpAndInformationLieWithinTheMessageWindow()
    {
        QFETCH(ProgramLanguage, language);
        QFETCH(bool, help);
        QVERIFY(InstallProgramTexts(language));
        const auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Starts out as a failure, so a message window that never opens fails the test. The
        // handler replaces it with the real list.
        QStringList problems { QStringLiteral("no message window opened") };
        // The handler is registered before the key or click that opens the window. done(0) closes
        // the window, so control comes back to the test.
        WhenModalShown<TForm_Message>([&problems](TForm_Message *message) {
            problems = messageWindowProblems(message);
            message->done(0);
        });
        if (help)
            QTest::keyClick(form.get(), Qt::Key_F1);
        else
            QTest::mouseClick(form->control(QStringLiteral("lb_kopf")), Qt::LeftButton);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The notices and questions, each in a message window sized for it.
    void noticesLieWithinTheMessageWindow_data()
    {
        QTest::addColumn<ProgramLanguage>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("heading");
        // A long name and, below, a long package path put the widest values into the %1 notices.
        const QString longName = QStringLiteral("Maximilian-Alexander");
        const struct
        {
            const char *context;
            const char *source;
            bool question;
        } notices[] = {
            { "TQuaxelForm", "Spiel beenden?", true },
            { "OfferInternetUpdate", "Download erfolgreich ausgeführt.\r\nInstallation starten?", true },
            { "QuaxelGame", "Es ist Spielpause.\r\nKlicken Sie auf \"Weiter\"!", false },
            { "TQuaxelForm",
                "Es kann zur Zeit keine Verbindung\r\nzum Internet hergestellt werden.\r\n"
                "Prüfen Sie die Ursachen\r\nund versuchen Sie es erneut!",
                false },
            { "TQuaxelForm",
                "Die Bestenliste wurde inzwischen von einem anderen Spiel geändert.\r\n"
                "Für %1 ist darin leider kein Platz mehr frei.",
                false },
            { "TQuaxelForm",
                "Die Bestenliste konnte nicht gespeichert werden.\r\nDer Eintrag für %1 ist leider verloren.", false },
            { "TEingabeForm", "Der Name enthält keine Zeichen, die in der Bestenliste gespeichert werden können.",
                false },
            { "TEingabeForm", "Ungültiger Parameter!", false },
            { "SendMail", "Es kann keine E-Mail gesendet werden, da kein E-Mail Client installiert ist.", false },
            { "TForm_Vogel", "Ressourcenfehler!", false },
            { "TForm_InternetUpdate", "Es steht keine aktuellere Version als diese (%1) zur Verfügung.", false },
            { "TForm_InternetUpdate",
                "Die heruntergeladene Datei trägt keine gültige\r\nUnterschrift des Autors und wurde gelöscht.",
                false },
            { "OfferInternetUpdate",
                "Die Installation konnte nicht gestartet werden:\r\n"
                "Für Debian-Pakete ist kein Installationsprogramm eingerichtet.\r\n"
                "Das Paket liegt hier:\r\n%1",
                false },
            { "OfferInternetUpdate",
                "Das Installationsprogramm konnte nicht gestartet werden.\r\nDas Paket liegt hier:\r\n%1", false },
        };
        // Where the update keeps a package, for a user of a long name.
        const QString packagePath
            = QStringLiteral("/home/maximilian-alexander/.cache/Quaxel/updates/4294967295/quaxel_amd64.deb");
        for (const ProgramLanguage language : { ProgramLanguage::German, ProgramLanguage::English }) {
            InstallProgramTexts(language);
            const char *languageName = language == ProgramLanguage::German ? "German" : "English";
            for (const auto &n : notices) {
                QString text = QCoreApplication::translate(n.context, n.source);
                const QString source = QString::fromUtf8(n.source);
                // Only texts containing %1 take an argument. The notice about versions gets a
                // version number, those about packages get the package path, and all others get
                // the long name.
                if (text.contains(QLatin1String("%1")))
                    text = text.arg(source.contains(QLatin1String("Version")) ? QStringLiteral("1.0.9.0")
                            : source.contains(QLatin1String("Paket"))         ? packagePath
                                                                              : longName);
                // Questions carry the translated "Frage:" heading in the row's language; notices
                // carry none.
                const QString heading = n.question ? QCoreApplication::translate("TForm_Message", "Frage:") : QString();
                // The row is named after the first line of the German source, which keeps the
                // names readable and distinct.
                QTest::addRow("%s %s", languageName,
                    qPrintable(QString::fromUtf8(n.source).section(QStringLiteral("\r\n"), 0, 0)))
                    << language << text << (n.question ? MessageButton::Yes + MessageButton::No : MessageButton::Close)
                    << heading;
            }
        }
    }

    void noticesLieWithinTheMessageWindow()
    {
        QFETCH(ProgramLanguage, language);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        QFETCH(QString, heading);
        QVERIFY(InstallProgramTexts(language));
        TForm_Message window;
        window.prepare(text, buttons, heading, true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList problems = messageWindowProblems(&window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The name entry in each of its modes, as the program opens it, measured once the
    // mode's own texts have replaced those the dialog opens with.
    void entryDialogTextsFit_data()
    {
        QTest::addColumn<ProgramLanguage>("language");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("hint");
        const struct
        {
            const char *mode;
            const char *prompt;
            // True for the modes that show the escape hint in lb_1. For the other modes that label
            // must be empty.
            bool escapeHint;
        } modes[] = {
            { "punkte", "Du kannst dich in die\r\nBestenliste eintragen!", false },
            { "DATEIFILTER", "Geben Sie einen Dateifilter ein!", true },
            { "SELECTFOLDER", "Bitte wählen sie ein Laufwerk!", true },
            { "eingabe", "Gib einen gültigen Wert ein!", false },
        };
        for (const ProgramLanguage language : { ProgramLanguage::German, ProgramLanguage::English }) {
            InstallProgramTexts(language);
            const char *name = language == ProgramLanguage::German ? "German" : "English";
            for (const auto &m : modes) {
                // CRLF is replaced because the dialog's label holds LF line breaks, and the test
                // compares with that text.
                const QString prompt = QCoreApplication::translate("TEingabeForm", m.prompt)
                                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                const QString hint
                    = m.escapeHint ? QCoreApplication::translate("TEingabeForm", "Abbruch mit \"ESC\"") : QString();
                QTest::addRow("%s %s", name, m.mode) << language << QString::fromLatin1(m.mode) << prompt << hint;
            }
        }
    }

    void entryDialogTextsFit()
    {
        QFETCH(ProgramLanguage, language);
        QFETCH(QString, mode);
        QFETCH(QString, prompt);
        QFETCH(QString, hint);
        QVERIFY(InstallProgramTexts(language));
        QStringList problems { QStringLiteral("no entry dialog opened") };
        WhenModalShown<TEingabeForm>([&](TEingabeForm *dialog) {
            // The dialog applies its mode in its loop's first pass.
            QTRY_COMPARE(dialog->lb_hs->text(), prompt);
            QCOMPARE(dialog->lb_1->text(), hint);
            // The list is cleared only once the mode's texts are confirmed, so a dialog that never
            // reached its mode still counts as a problem.
            problems.clear();
            for (const TStaticText *label : { dialog->lb_hs, dialog->lb_1 }) {
                if (const QString problem = staticTextOutOfBox(label); !problem.isEmpty())
                    problems << problem;
            }
            for (const TGradientButton *button : { dialog->btn_ok, dialog->btn_cancel }) {
                if (const QString problem = captionOutOfButton(button, button->text(), 2); !problem.isEmpty())
                    problems << problem;
            }
            // Rejecting the dialog ends it, so ExecuteTextEntry returns and the test goes on to
            // check the list.
            dialog->reject();
        });
        ExecuteTextEntry(mode);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The heading the name entry opens with, shown until the mode has replaced it.
    void entryDialogOpeningHeadingFits_data() { addLanguageRows(); }

    void entryDialogOpeningHeadingFits()
    {
        QFETCH(ProgramLanguage, language);
        QVERIFY(InstallProgramTexts(language));
        // The dialog is never shown. Only the label's layout with the opening heading is measured.
        TEingabeForm dialog;
        dialog.lb_hs->setText(
            QCoreApplication::translate("TEingabeForm", "Eintrag in die Bestenliste\r\nBitte den Namen eingeben!")
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        const QString problem = staticTextOutOfBox(dialog.lb_hs);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The internet update's window: its status lines in the label, its button's caption.
    void updateWindowTextsFit_data() { addLanguageRows(); }

    void updateWindowTextsFit()
    {
        QFETCH(ProgramLanguage, language);
        QVERIFY(InstallProgramTexts(language));
        // Built without a parent, because this test needs only its layout, not a main window.
        TForm_InternetUpdate window(nullptr);
        auto *status = window.findChild<TStaticText *>(QStringLiteral("lb_update"));
        auto *cancel = window.findChild<QPushButton *>(QStringLiteral("btn_cancel"));
        QVERIFY(status && cancel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The cancel button is shown explicitly, so its width and size hint are those it has on
        // screen.
        cancel->show();
        // The size hint covers the whole caption, so a hint wider than the button means a
        // cut-short caption.
        QVERIFY2(cancel->sizeHint().width() <= cancel->width(), qPrintable(cancel->text()));

        const QString crlf = QStringLiteral("\r\n");
        const QString statuses[] = {
            QCoreApplication::translate("TForm_InternetUpdate", "Internetupdate"),
            QCoreApplication::translate("TForm_InternetUpdate", "Bitte warten!\r\nPrüfe auf neue Version ..."),
            QCoreApplication::translate(
                "TForm_InternetUpdate", "Neuere Version %1 gefunden.%2Download wird gestartet...")
                .arg(QStringLiteral("1.0.10.0"), crlf),
        };
        for (const QString &text : statuses) {
            // Each status goes into the same label in turn, with CRLF turned into LF as the label
            // shows it.
            status->setText(QString(text).replace(crlf, QStringLiteral("\n")));
            const QString problem = staticTextOutOfBox(status);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

private:
    // Every form shares the file in m_dir. LoadHighScore fills the list labels, and labEnd is
    // shown so its text is measured as well.
    std::unique_ptr<TQuaxelForm> makeForm()
    {
        auto form = std::make_unique<TQuaxelForm>();
        form->setHighScoreFile(HighScoreFile(m_dir.filePath(QStringLiteral("Quaxel.HSC"))));
        form->LoadHighScore();
        form->control(QStringLiteral("labEnd"))->show();
        return form;
    }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestLanguageFit)
#include "tst_languagefit.moc"
