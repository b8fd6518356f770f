/*
 * Checks how the program chooses German or English. One part covers DesktopProgramLanguage, which
 * reads the locale variables. The other covers FirstSpokenLanguage, which takes a list of language
 * names. The binary doubles as its own child: when ChildVariable is set, main prints "en" or "de"
 * for DesktopProgramLanguage and exits before any test runs. Each desktop row starts that child
 * with a cleaned environment holding only the row's variables, then compares the line it prints.
 * German is the answer whenever no English or German entry comes first.
 */
#include "core/programlanguage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

// Set in the environment of the test's own child: it prints its choice and ends.
constexpr char ChildVariable[] = "QUAXEL_TEST_PRINT_LANGUAGE";

// Turns the choice into the text the child prints and the rows expect. Any value other than
// English prints as "de".
const char *nameOf(ProgramLanguage language)
{
    return language == ProgramLanguage::English ? "en" : "de";
}

} // namespace

class TestProgramLanguage : public QObject
{
    Q_OBJECT

private slots:
    // The desktop's settings as a started program meets them. Qt reads them once per
    // process, so each row runs in a child of its own.
    void desktopSettingsChooseTheLanguage_data()
    {
        // Columns come in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG. A null string leaves that
        // variable out of the child's environment.
        QTest::addColumn<QString>("language"); // LANGUAGE
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        // A default QString is null, which set() skips. An empty "" is not null, so it would set
        // the variable to an empty value instead.
        const QString unset;
        QTest::newRow("nothing set") << unset << unset << unset << unset << "de";
        QTest::newRow("LANG=C") << unset << unset << unset << "C"
                                << "de";
        // LC_ALL=C overrides the English LANG, and the C locale names no language, so the result
        // is German.
        QTest::newRow("LC_ALL=C over English") << unset << "C" << unset << "en_US.UTF-8"
                                               << "de";
        QTest::newRow("LANG=C.UTF-8") << unset << unset << unset << "C.UTF-8"
                                      << "de";
        QTest::newRow("LANG=POSIX") << unset << unset << unset << "POSIX"
                                    << "de";
        QTest::newRow("LANG=de_DE.UTF-8") << unset << unset << unset << "de_DE.UTF-8"
                                          << "de";
        QTest::newRow("LANG=de_AT") << unset << unset << unset << "de_AT"
                                    << "de";
        QTest::newRow("LANG=en_GB") << unset << unset << unset << "en_GB"
                                    << "en";
        QTest::newRow("LANG=en_US.UTF-8") << unset << unset << unset << "en_US.UTF-8"
                                          << "en";
        // French is not spoken, so an unknown language falls back to German.
        QTest::newRow("LANG=fr_FR, not spoken") << unset << unset << unset << "fr_FR.UTF-8"
                                                << "de";
        // The LANGUAGE list is walked in order: fr is skipped and en is the first one spoken.
        QTest::newRow("LANGUAGE=fr:en") << "fr:en" << unset << unset << "fr_FR.UTF-8"
                                        << "en";
        // The first spoken entry wins, de before en, even though LANG is English.
        QTest::newRow("LANGUAGE=fr:de:en") << "fr:de:en" << unset << unset << "en_US.UTF-8"
                                           << "de";
        QTest::newRow("LANGUAGE=en over LANG=de_DE") << "en" << unset << unset << "de_DE.UTF-8"
                                                     << "en";
        QTest::newRow("LANGUAGE=de over LANG=en_US") << "de" << unset << unset << "en_US.UTF-8"
                                                     << "de";
        // LANGUAGE still counts when LANG is a C locale.
        QTest::newRow("LANGUAGE=en under C") << "en" << unset << unset << "C.UTF-8"
                                             << "en";
        // LC_MESSAGES takes precedence over LANG, and LC_ALL (next row) takes precedence over LANG
        // too.
        QTest::newRow("LC_MESSAGES=en_US over LANG=de_DE") << unset << unset << "en_US.UTF-8"
                                                           << "de_DE.UTF-8"
                                                           << "en";
        QTest::newRow("LC_ALL=de_DE over LANG=en_US") << unset << "de_DE.UTF-8" << unset << "en_US.UTF-8"
                                                      << "de";
    }

    void desktopSettingsChooseTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(QString, expected);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Inherited language variables are removed, so the machine running the tests cannot leak
        // its own locale into a row.
        for (const QString &key : environment.keys()) {
            if (key == QLatin1String("LANGUAGE") || key == QLatin1String("LANG")
                || key.startsWith(QLatin1String("LC_")))
                environment.remove(key);
        }
        const auto set = [&environment](const char *key, const QString &value) {
            if (!value.isNull())
                environment.insert(QLatin1String(key), value);
        };
        set("LANGUAGE", language);
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
        // Marks the child, so its main prints the choice instead of running the tests again.
        environment.insert(QLatin1String(ChildVariable), QStringLiteral("1"));

        QProcess child;
        child.setProcessEnvironment(environment);
        // Starts this same executable with no arguments.
        child.start(QCoreApplication::applicationFilePath(), {});
        // Allows up to 30 seconds. On failure, the process error text is reported.
        QVERIFY2(child.waitForFinished(30000), qPrintable(child.errorString()));
        QCOMPARE(child.exitCode(), 0);
        // trimmed() drops the newline that printf adds in the child.
        QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), expected);
    }

    // Entries as Qt lists them and as the variables spell them; only the language part
    // counts, and a word that merely begins with "en" is no English.
    void onlyTheLanguagePartCounts_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QStringList() << "de";
        QTest::newRow("script and region") << QStringList { "en-Latn-GB" } << "en";
        // A codeset and a modifier after the region do not hide the language part.
        QTest::newRow("variable spelling") << QStringList { "en_GB.UTF-8@euro" } << "en";
        QTest::newRow("upper case") << QStringList { "EN-US" } << "en";
        QTest::newRow("first spoken wins") << QStringList { "fr", "de-CH", "en" } << "de";
        // Neither "english" nor "eng" counts as English, although both begin with "en".
        QTest::newRow("not a language code") << QStringList { "english", "eng" } << "de";
        QTest::newRow("C alone") << QStringList { "C" } << "de";
    }

    void onlyTheLanguagePartCounts()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromLatin1(nameOf(FirstSpokenLanguage(languages))), expected);
    }
};

// A hand-written main is used so the child check can run before QTest takes over.
int main(int argc, char *argv[])
{
    // Checked before any QCoreApplication exists, so the child does no test work. It returns 0,
    // which the parent checks with exitCode.
    if (qEnvironmentVariableIsSet(ChildVariable)) {
        std::printf("%s\n", nameOf(DesktopProgramLanguage()));
        return 0;
    }
    // The parent needs the application object for applicationFilePath when it starts children.
    QCoreApplication app(argc, argv);
    TestProgramLanguage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programlanguage.moc"
