// The name entry of a new high score, as the end of a game opens it, for orca.sh: the
// game asks for a name only after a score, which a game played by ear within a test's
// time does not reach. The program's language and accessibility as the game sets them
// up; prints the name entered (nothing when the entry was cancelled).
#include "components/accessibility.h"
#include "core/programlanguage.h"
#include "dialogs/entrydialog.h"
#include "services/programtexts.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallProgramTexts(DesktopProgramLanguage());
    InstallProgramAccessibility();
    const QString name = ExecuteTextEntry(QStringLiteral("PUNKTE"));
    std::printf("%s\n", name.toUtf8().constData());
    return 0;
}
