/*
 * Drives InfoMessage, HelpMessage and AskQuestion through their modal TForm_Message windows. The
 * tests check TrimmedText, the heading, text and buttons each call shows, which keys answer a
 * question yes, and the keyboard queue from InstallKeyboardQueue. That queue is expected to drop
 * key presses stamped before a notice or question closed, while HelpMessage keeps them. Every test
 * arms WhenModalShown before the blocking call, so its action runs inside the window's loop and
 * ends by closing the window.
 */
#include "modaldriver.h"

#include "components/statictext.h"
#include "core/texttrim.h"
#include "dialogs/dialogcalls.h"
#include "dialogs/glassbutton.h"
#include "dialogs/messagewindow.h"
#include "services/waits.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// Counts the key presses that reach it.
class KeyCounter : public QObject
{
public:
    // Read by the last test after each round of delivery to see which presses got through.
    int presses = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            ++presses;
            // Accepting the press ends its delivery here, so each press that arrives is counted
            // once.
            return true;
        }
        return QObject::event(e);
    }
};

// Returns a heap event: postEvent takes ownership of it, and for sendEvent the caller wraps it in
// a unique_ptr.
QKeyEvent *keyPress(quint64 stamp)
{
    auto *e = new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // The stamp is the time the keyboard queue compares with the moment a window closed.
    e->setTimestamp(stamp);
    return e;
}

enum class Call { Info, Help, Ask };

// Runs the call; what it answers, or false for the calls without an answer.
bool runCall(Call call, const QString &text)
{
    switch (call) {
    case Call::Info:
        InfoMessage(text);
        return false;
    case Call::Help:
        HelpMessage(text);
        return false;
    case Call::Ask:
        return AskQuestion(text);
    }
    // Reached only by a value outside the three enumerators.
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Call)

class TestDialogCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed once for all rows. The last test needs the queue active before its first key
        // is sent.
        IgnoreOffscreenPlatformWarnings();
        InstallKeyboardQueue();
    }

    void trimmingRemovesEveryControlCharacterAndBlank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        // Control characters and blanks, including \r\n, go from both ends.
        QTest::newRow("blank lines") << QStringLiteral("\r\n\r\n Hallo \r\n\r\n") << QStringLiteral("Hallo");
        QTest::newRow("tabs and control characters") << QStringLiteral("\t\x01x y\x1f\t") << QStringLiteral("x y");
        // Breaks inside the text are kept.
        QTest::newRow("inner line breaks stay") << QStringLiteral(" a\r\nb ") << QStringLiteral("a\r\nb");
        // Text made only of blanks becomes an empty string.
        QTest::newRow("only blanks") << QStringLiteral(" \r\n\t ") << QString();
        // U+00A0 survives even though QChar::isSpace counts it as space, so QString::trimmed,
        // which would strip it, gives a different answer.
        QTest::newRow("no-break space is kept") << QStringLiteral("\u00A0x\u00A0") << QStringLiteral("\u00A0x\u00A0");
    }
    void trimmingRemovesEveryControlCharacterAndBlank()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(TrimmedText(text), trimmed);
    }

    void eachCallShowsItsHeadingButtonsAndText_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("firstLines");
        QTest::addColumn<bool>("yesNo");
        QTest::addColumn<int>("width");
        const QString padded = QStringLiteral("\r\n\r\n   Es ist Spielpause.   \r\n\r\n");
        // A notice shows an empty heading line, so the first line is empty.
        QTest::newRow("notice") << Call::Info << padded
                                << QStringList { QString(), QStringLiteral("Es ist Spielpause.") } << false << 290;
        QTest::newRow("help") << Call::Help << padded
                              << QStringList { QStringLiteral("Hilfestellung"), QStringLiteral("Es ist Spielpause.") }
                              << false << 290;
        QTest::newRow("question") << Call::Ask << QStringLiteral("Spiel beenden?")
                                  << QStringList { QStringLiteral("Frage:"), QStringLiteral("Spiel beenden?") } << true
                                  << 290;
    }
    void eachCallShowsItsHeadingButtonsAndText()
    {
        QFETCH(Call, call);
        QFETCH(QString, text);
        QFETCH(QStringList, firstLines);
        QFETCH(bool, yesNo);
        QFETCH(int, width);
        // The checks run inside the window's own loop, and Escape then closes it for every kind of
        // call.
        WhenModalShown<TForm_Message>([&](TForm_Message *w) {
            // The shown text is split at \n into heading, text and what follows the closing break.
            const QStringList lines = w->StaticText1->text().split(QLatin1Char('\n'));
            QCOMPARE(lines.mid(0, 2), firstLines);
            // The trimmed text leaves one line after the text: the closing break.
            QCOMPARE(lines.size(), 3);
            QCOMPARE(w->width(), width);
            // 13 x 4 + 30 = 82 pixels for every call.
            QCOMPARE(w->height(), 13 * 4 + 30);
            // isHidden reads each button's own hidden flag, regardless of the window's visibility.
            QCOMPARE(!w->btn_yes->isHidden(), yesNo);
            QCOMPARE(!w->btn_no->isHidden(), yesNo);
            QCOMPARE(!w->btn_ok->isHidden(), !yesNo);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        runCall(call, text);
    }

    void questionAnswersYesOnlyForJaOrEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        // Only Return and J answer yes; N and Escape both close with no.
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("J") << int(Qt::Key_J) << true;
        QTest::newRow("N") << int(Qt::Key_N) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void questionAnswersYesOnlyForJaOrEnter()
    {
        QFETCH(int, key);
        QFETCH(bool, answer);
        WhenModalShown<TForm_Message>([key](TForm_Message *w) { QTest::keyClick(w, Qt::Key(key)); });
        QCOMPARE(AskQuestion(QStringLiteral("Spiel beenden?")), answer);
    }

    void keysPressedBeforeANoticeOrQuestionClosesAreThrownAway_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("keysAfterwards");
        // keysAfterwards is the number of extra presses expected from the repeat posted after the
        // close: none for a notice or a question, one for help.
        QTest::newRow("notice") << Call::Info << 0;
        QTest::newRow("question") << Call::Ask << 0;
        QTest::newRow("help keeps them") << Call::Help << 1;
    }
    void keysPressedBeforeANoticeOrQuestionClosesAreThrownAway()
    {
        QFETCH(Call, call);
        QFETCH(int, keysAfterwards);

        // Time stamps well beyond what earlier rows flushed.
        static quint64 now = 0;
        // The counter is static, so it keeps growing from row to row.
        now += 100'000'000;

        KeyCounter receiver;
        WhenModalShown<TForm_Message>([&receiver](TForm_Message *w) {
            // A key handled while the window is open tells the queue the input time.
            QCoreApplication::sendEvent(&receiver, std::unique_ptr<QKeyEvent>(keyPress(now)).get());
            QTest::keyClick(w, Qt::Key_Escape);
        });
        runCall(call, QStringLiteral("Hinweis"));
        // sendEvent delivers at once from inside the open window, so this press counts in every
        // row.
        QCOMPARE(receiver.presses, 1);

        // A repeat the window system stamped before the window closed, still queued.
        QCoreApplication::postEvent(&receiver, keyPress(now));
        // processEvents delivers the posted press now, where the queue may drop it for its early
        // stamp.
        QCoreApplication::processEvents();
        QCOMPARE(receiver.presses, 1 + keysAfterwards);

        // Keys pressed later are handled again.
        QCoreApplication::postEvent(&receiver, keyPress(now + 50'000'000));
        QCoreApplication::processEvents();
        QCOMPARE(receiver.presses, 2 + keysAfterwards);
    }
};

// QTEST_MAIN creates a full QApplication, which the modal windows need.
QTEST_MAIN(TestDialogCalls)
#include "tst_dialogcalls.moc"
