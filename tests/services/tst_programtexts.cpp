/*
 * Checks that InstallProgramTexts sets Qt's strings and the program's strings together for the
 * chosen language. Each row installs a language, then translates one Qt string from QLineEdit and
 * one program string from TForm_Message. The returned flag tells whether Qt's catalogue was found.
 * The program's source texts are German, so English comes from translation, while German shows the
 * text as written.
 */
#include "services/programtexts.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

// Qt's texts and the program's in the language installed last; the rows run in order,
// each replacing the texts of the row before.
class TestProgramTexts : public QObject
{
    Q_OBJECT

private slots:
    // The first row points Qt's catalogue folder at this empty folder, so it must exist.
    void initTestCase() { QVERIFY(m_empty.isValid()); }

    void theLanguageSetsQtsTextsAndTheProgramsAlike_data()
    {
        QTest::addColumn<ProgramLanguage>("language");
        QTest::addColumn<QString>("qtFolder"); // empty for Qt's own translations
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("qtText"); // of the name field's context menu
        QTest::addColumn<QString>("programText");
        const QString qtOwn;
        // With no Qt catalogue in the folder the call returns false, yet the program's German text
        // still comes through.
        QTest::newRow("German without Qt's catalogue: Qt stays English")
            << ProgramLanguage::German << m_empty.path() << false << "&Undo"
            << "&Schließen";
        QTest::newRow("English: the program's texts, Qt's own") << ProgramLanguage::English << qtOwn << true << "&Undo"
                                                                << "&Close";
        QTest::newRow("German: the program's texts as written, Qt's in German")
            << ProgramLanguage::German << qtOwn << true << "&Rückgängig"
            << "&Schließen";
        // English must replace the German Qt text installed by the row before.
        QTest::newRow("English after German leaves no German") << ProgramLanguage::English << qtOwn << true << "&Undo"
                                                               << "&Close";
    }

    void theLanguageSetsQtsTextsAndTheProgramsAlike()
    {
        QFETCH(ProgramLanguage, language);
        QFETCH(QString, qtFolder);
        QFETCH(bool, installed);
        QFETCH(QString, qtText);
        QFETCH(QString, programText);

        // Rows with no folder use the one-argument form rather than passing an empty path.
        QCOMPARE(
            qtFolder.isEmpty() ? InstallProgramTexts(language) : InstallProgramTexts(language, qtFolder), installed);
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), qtText);
        QCOMPARE(QCoreApplication::translate("TForm_Message", "&Schließen"), programText);
    }

private:
    QTemporaryDir m_empty;
};

QTEST_GUILESS_MAIN(TestProgramTexts)
#include "tst_programtexts.moc"
