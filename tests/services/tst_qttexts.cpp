#include "services/qttexts.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts the language changes the application is told of: one per translator installed.
class LanguageChanges : public QObject
{
public:
    LanguageChanges() { QCoreApplication::instance()->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

QString undoText()
{
    return QCoreApplication::translate("QLineEdit", "&Undo");
}

} // namespace

// Runs in order: the German texts, once installed, stay.
class TestQtTexts : public QObject
{
    Q_OBJECT

private slots:
    void withoutTheCatalogueQtKeepsItsOwnTexts()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QCOMPARE(InstallGermanQtTexts(empty.path()), false);
        QCOMPARE(undoText(), QStringLiteral("&Undo"));
    }

    // Every entry dialog asks for them; the catalogue is read and installed only once.
    void theGermanTextsAreInstalledOnce()
    {
        LanguageChanges changes;
        QVERIFY(InstallGermanQtTexts());
        QCOMPARE(undoText(), QStringLiteral("&Rückgängig"));
        QCOMPARE(changes.count, 1);

        QVERIFY(InstallGermanQtTexts());
        QVERIFY(InstallGermanQtTexts());
        QCOMPARE(changes.count, 1);
        QCOMPARE(undoText(), QStringLiteral("&Rückgängig"));
    }
};

QTEST_GUILESS_MAIN(TestQtTexts)
#include "tst_qttexts.moc"
