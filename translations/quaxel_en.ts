<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>FieldNarrator</name>
    <message>
        <source>Balken</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>J</source>
        <translation>J</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Quadrat</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Spalte %1</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>Spalte %1 bis %2</source>
        <translation>columns %1 to %2</translation>
    </message>
    <message>
        <source>Reihe %1</source>
        <comment>where the piece would land, counted from the bottom</comment>
        <translation>row %1</translation>
    </message>
    <message>
        <source>1 Lücke</source>
        <translation>1 gap</translation>
    </message>
    <message>
        <source>%1 Lücken</source>
        <translation>%1 gaps</translation>
    </message>
    <message>
        <source>1 Reihe voll</source>
        <translation>1 row full</translation>
    </message>
    <message>
        <source>%1 Reihen voll</source>
        <translation>%1 rows full</translation>
    </message>
    <message>
        <source>Höhen %1</source>
        <comment>the heights of the ten columns, left to right</comment>
        <translation>Heights %1</translation>
    </message>
    <message>
        <source>1 Reihe abgebaut, %1 Punkte, Punktestand %2</source>
        <translation>1 row cleared, %1 points, score %2</translation>
    </message>
    <message>
        <source>%1 Reihen abgebaut, %2 Punkte, Punktestand %3</source>
        <translation>%1 rows cleared, %2 points, score %3</translation>
    </message>
    <message>
        <source>Spiel vorbei, %1 Punkte</source>
        <translation>Game over, %1 points</translation>
    </message>
    <message>
        <source>Neues Spiel</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Spiel abgebrochen</source>
        <translation>Game stopped</translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>the game waits</comment>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Weiter</source>
        <comment>the game goes on</comment>
        <translation>Resumed</translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>Geräusche an</source>
        <translation>Sounds on</translation>
    </message>
    <message>
        <source>Geräusche aus</source>
        <translation>Sounds off</translation>
    </message>
</context>
<context>
    <name>HighScoreList</name>
    <message>
        <source>Bestenliste:</source>
        <translation>High scores:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Punkte:</source>
        <translation>Score:</translation>
    </message>
</context>
<context>
    <name>HintBalloonWatcher</name>
    <message>
        <source>Hallo!</source>
        <translation>Hello!</translation>
    </message>
</context>
<context>
    <name>OfferInternetUpdate</name>
    <message>
        <source>Download erfolgreich ausgeführt.<byte value="xd"/>
Installation starten?</source>
        <translation>Download complete.<byte value="xd"/>
Install the new version now?</translation>
    </message>
    <message>
        <source>Die Installation konnte nicht gestartet werden:<byte value="xd"/>
Für Debian-Pakete ist kein Installationsprogramm eingerichtet.<byte value="xd"/>
Das Paket liegt hier:<byte value="xd"/>
%1</source>
        <translation>The installation could not be started:<byte value="xd"/>
no installer is set up for Debian packages.<byte value="xd"/>
The package has been kept here:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Das Installationsprogramm konnte nicht gestartet werden.<byte value="xd"/>
Das Paket liegt hier:<byte value="xd"/>
%1</source>
        <translation>The installer could not be started.<byte value="xd"/>
The package has been kept here:<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>ProgramAccessibility</name>
    <message>
        <source>Standard</source>
        <comment>the default button</comment>
        <translation>default</translation>
    </message>
    <message>
        <source>de</source>
        <extracomment>The code of the language these texts are in, as screen readers take it (ISO 639-1).</extracomment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>ProgramStart</name>
    <message>
        <source>Hallo</source>
        <translation>Hello</translation>
    </message>
    <message>
        <source>Bitte warten!</source>
        <translation>Please wait...</translation>
    </message>
</context>
<context>
    <name>QuaxelGame</name>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Weiter</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>&amp;Geräusche aus</source>
        <translation>Sound off</translation>
    </message>
    <message>
        <source>&amp;Geräusche an</source>
        <translation>Sound on</translation>
    </message>
    <message>
        <source>Es ist Spielpause.<byte value="xd"/>
Klicken Sie auf &quot;Weiter&quot;!</source>
        <translation>The game is paused.<byte value="xd"/>
Click &quot;Resume&quot; to continue!</translation>
    </message>
    <message>
        <source>Ein Spiel zum süchtig werden. Jeder kennt Kaskol.</source>
        <translation>A seriously addictive game. Everybody knows Kaskol.</translation>
    </message>
    <message>
        <source>Hier die klassische Version mit Bestenliste der drei Besten.</source>
        <translation>This is the classic version, with a top-three high score list.</translation>
    </message>
    <message>
        <source>Versuchen Sie mit den herabfallenden Steinen eine komplette</source>
        <translation>Use the falling blocks to fill complete rows across</translation>
    </message>
    <message>
        <source>Querlinie zu füllen. Die komplette Linie löst sich dann auf.</source>
        <translation>the field. Every complete row disappears</translation>
    </message>
    <message>
        <source>Daraus ergibt sich die Punktzahl.</source>
        <translation>and earns you points.</translation>
    </message>
    <message>
        <source>Spielen können Sie mit den Pfeiltasten, den numerischen Tasten</source>
        <translation>Play with the arrow keys, the number keys</translation>
    </message>
    <message>
        <source>oder mit der Maus durch Klick auf die Pfeile.</source>
        <translation>or the mouse, by clicking the arrows.</translation>
    </message>
    <message>
        <source>Eine Pausenfunktion ist integriert.</source>
        <translation>You can pause the game at any time.</translation>
    </message>
    <message>
        <source>Das Hintergrundbild wechselt zu jedem Level.</source>
        <translation>The background changes with every level.</translation>
    </message>
    <message>
        <source>Kurztasten: S = Neues Spiel, P = Pause, W = Weiter, G = Geräusche an/aus</source>
        <translation>Keys: S = Start game, P = Pause, W = Resume, G = Sound on/off</translation>
    </message>
    <message>
        <source>Informationen zu %1%2</source>
        <translation>About %1%2</translation>
    </message>
    <message>
        <source>Viel Spaß beim Spielen!</source>
        <translation>Have fun playing!</translation>
    </message>
    <message>
        <source>Die Benutzung erfolgt auf eigene Gefahr; für Schäden wird keine Haftung übernommen.</source>
        <translation>Use at your own risk; no liability is accepted for any damage.</translation>
    </message>
    <message>
        <source>Fragen und Anregungen an: </source>
        <translation>Questions and suggestions: </translation>
    </message>
</context>
<context>
    <name>SendMail</name>
    <message>
        <source>Es kann keine E-Mail gesendet werden, da kein E-Mail Client installiert ist.</source>
        <translation>No e-mail can be sent, because no e-mail program is installed.</translation>
    </message>
    <message>
        <source>Die E-Mail konnte nicht an das E-Mail-Programm übergeben werden.</source>
        <translation>The e-mail could not be passed on to your e-mail program.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Schreiben Sie bitte direkt an %1.</source>
        <translation><byte value="xd"/>
Please write to %1 directly.</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>Das Programm läuft optimal bei einer DPI-Einstellung von &quot;96&quot;!<byte value="xd"/>
Ändern Sie die Einstellung, wie nachfolgend beschrieben und<byte value="xd"/>
starten sie anschließend Ihren Rechner sowie das Pogramm erneut!<byte value="xd"/>
(Rechtsklick auf dem Desktop - im Menü &quot;Eigenschaften&quot; - Reiter &quot;Einstellungen&quot; - Schalter &quot;Erweitert&quot; - dpi-einstellung)</source>
        <translation>The program works best with a DPI setting of &quot;96&quot;!<byte value="xd"/>
Change the setting as described below, then<byte value="xd"/>
restart your computer and the program!<byte value="xd"/>
(Right-click the desktop - &quot;Properties&quot; - &quot;Settings&quot; tab - &quot;Advanced&quot; button - DPI setting)</translation>
    </message>
    <message>
        <source>Diese Anwendung erfordert mindestens eine Windowsversion 32 Bit!</source>
        <translation>This program needs at least a 32-bit version of Windows!</translation>
    </message>
    <message>
        <source>Sie benötigen eine Bildschirmauflösung <byte value="xd"/>
von mindestens 800 x 600 Bildpunkten!<byte value="xd"/>
Bitte ändern Sie diese in den Einstellungen der Systemsteuerung!</source>
        <translation>This program needs a screen resolution<byte value="xd"/>
of at least 800 x 600 pixels!<byte value="xd"/>
Please change it in the Control Panel.</translation>
    </message>
    <message>
        <source>Programm wird nicht ausgeführt.</source>
        <translation>The program will not start.</translation>
    </message>
</context>
<context>
    <name>SystemSummary</name>
    <message>
        <source>Computer (Notebook): </source>
        <translation>Computer (laptop): </translation>
    </message>
    <message>
        <source>Computer (PC-System): </source>
        <translation>Computer (desktop PC): </translation>
    </message>
    <message>
        <source>undefiniert</source>
        <translation>unknown</translation>
    </message>
</context>
<context>
    <name>TEingabeForm</name>
    <message>
        <source>Eintrag in die Bestenliste<byte value="xd"/>
Bitte den Namen eingeben!</source>
        <translation>New high score!<byte value="xd"/>
Please enter your name!</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ungültiger Parameter!</source>
        <translation>Invalid parameter!</translation>
    </message>
    <message>
        <source>Abbruch mit &quot;ESC&quot;</source>
        <translation>Press &quot;Esc&quot; to cancel</translation>
    </message>
    <message>
        <source>Du kannst dich in die<byte value="xd"/>
Bestenliste eintragen!</source>
        <translation>You made it onto<byte value="xd"/>
the high score list!</translation>
    </message>
    <message>
        <source>Geben Sie einen Dateifilter ein!</source>
        <translation>Enter a file filter:</translation>
    </message>
    <message>
        <source>Bitte wählen sie ein Laufwerk!</source>
        <translation>Choose a drive:</translation>
    </message>
    <message>
        <source>Gib einen gültigen Wert ein!</source>
        <translation>Enter a valid value:</translation>
    </message>
    <message>
        <source>Der Name enthält keine Zeichen, die in der Bestenliste gespeichert werden können.</source>
        <translation>None of the characters in this name can be stored in the high score list.</translation>
    </message>
</context>
<context>
    <name>TForm_InternetUpdate</name>
    <message>
        <source>Es kann zur Zeit keine Verbindung<byte value="xd"/>
zum Internet hergestellt werden.<byte value="xd"/>
Prüfen sie die Ursachen<byte value="xd"/>
und versuchen Sie es erneut!</source>
        <translation>The game cannot connect<byte value="xd"/>
to the internet at the moment.<byte value="xd"/>
Please check your connection<byte value="xd"/>
and try again!</translation>
    </message>
    <message>
        <source>Es besteht keine Verbindung zum Internet.</source>
        <translation>You are not connected to the internet.</translation>
    </message>
    <message>
        <source>Für dieses Programm ist keine Kategorie qualifiziert.<byte value="xd"/>
Bitte wenden Sie sich an den Autor!</source>
        <translation>No update category is set for this program.<byte value="xd"/>
Please contact the author!</translation>
    </message>
    <message>
        <source>Bitte warten!<byte value="xd"/>
Prüfe auf neue Version ...</source>
        <translation>Please wait...<byte value="xd"/>
Checking for a new version...</translation>
    </message>
    <message>
        <source>Neuere Version %1 gefunden.%2Download wird gestartet...</source>
        <translation>New version %1 found.%2Starting the download...</translation>
    </message>
    <message>
        <source>Es steht keine aktuellere Version als diese (%1) zur Verfügung.</source>
        <translation>You already have the latest version (%1).</translation>
    </message>
    <message>
        <source>Es steht keine Information über eine aktuellere%1Version als diese (%2) zur Verfügung.</source>
        <translation>Could not find out whether there is%1a newer version than this one (%2).</translation>
    </message>
    <message>
        <source>Die neue Version konnte nicht heruntergeladen werden.<byte value="xd"/>
Bitte versuchen Sie es später erneut.</source>
        <translation>The new version could not be downloaded.<byte value="xd"/>
Please try again later.</translation>
    </message>
    <message>
        <source>Die heruntergeladene Datei trägt keine gültige<byte value="xd"/>
Unterschrift des Autors und wurde gelöscht.</source>
        <translation>The downloaded file does not carry a valid signature<byte value="xd"/>
from the author and has been deleted.</translation>
    </message>
    <message>
        <source>Abbruch durch Benutzer</source>
        <translation>The update was cancelled.</translation>
    </message>
    <message>
        <source>Abbrechen (ESC)</source>
        <translation>Cancel (Esc)</translation>
    </message>
    <message>
        <source>Internetupdate</source>
        <translation>Online update</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
</context>
<context>
    <name>TForm_Message</name>
    <message>
        <source>Hilfestellung</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Frage:</source>
        <translation>Question:</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>ESC - Schließen</source>
        <translation>Esc - Close</translation>
    </message>
    <message>
        <source>Informationen zu %1 Version %2</source>
        <translation>About %1 version %2</translation>
    </message>
</context>
<context>
    <name>TForm_Vogel</name>
    <message>
        <source>Hallo!</source>
        <translation>Hello!</translation>
    </message>
    <message>
        <source>Ressourcenfehler!</source>
        <translation>Resource error!</translation>
    </message>
</context>
<context>
    <name>TQuaxelForm</name>
    <message>
        <source>Vorschau:</source>
        <translation>Next:</translation>
    </message>
    <message>
        <source>Punkte:</source>
        <translation>Score:</translation>
    </message>
    <message>
        <source>Linien abgebaut:</source>
        <translation>Lines cleared:</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>Level:</translation>
    </message>
    <message>
        <source>verloren!!!</source>
        <translation>Game over!</translation>
    </message>
    <message>
        <source>Neues &amp;Spiel</source>
        <translation>&amp;Start game</translation>
    </message>
    <message>
        <source>Neues Spiel beginnen</source>
        <translation>Start a new game</translation>
    </message>
    <message>
        <source>E-Mail an Autor</source>
        <translation>E-mail the author</translation>
    </message>
    <message>
        <source>Internetupdate</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Anwendung minimieren</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Programmende</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>&amp;Geräusche aus</source>
        <translation>Sound off</translation>
    </message>
    <message>
        <source>Spielgeräusche ein- oder ausschalten</source>
        <translation>Turn the sound on or off</translation>
    </message>
    <message>
        <source>Informationen zu Quaxel</source>
        <translation>About Quaxel</translation>
    </message>
    <message>
        <source>Bester:</source>
        <translation>Best:</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Spielpause</source>
        <translation>Pause the game</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Spiel beenden?</source>
        <translation>Quit the game?</translation>
    </message>
    <message>
        <source>Es kann zur Zeit keine Verbindung<byte value="xd"/>
zum Internet hergestellt werden.<byte value="xd"/>
Prüfen Sie die Ursachen<byte value="xd"/>
und versuchen Sie es erneut!</source>
        <translation>The game cannot connect<byte value="xd"/>
to the internet at the moment.<byte value="xd"/>
Please check your connection<byte value="xd"/>
and try again!</translation>
    </message>
    <message>
        <source>Das Spiel mit den fallenden Steinen.</source>
        <translation>The falling blocks game.</translation>
    </message>
    <message>
        <source>Fragen und Anregungen an: </source>
        <translation>Questions and suggestions: </translation>
    </message>
    <message>
        <source>Die Bestenliste wurde inzwischen von einem anderen Spiel geändert.<byte value="xd"/>
Für %1 ist darin leider kein Platz mehr frei.</source>
        <translation>In the meantime, another game has changed the high score list.<byte value="xd"/>
Sorry, there is no longer a place on it for %1.</translation>
    </message>
    <message>
        <source>Die Bestenliste konnte nicht gespeichert werden.<byte value="xd"/>
Der Eintrag für %1 ist leider verloren.</source>
        <translation>The high score list could not be saved.<byte value="xd"/>
Sorry, the entry for %1 has been lost.</translation>
    </message>
    <message>
        <source>Spielfeld</source>
        <translation>Playing field</translation>
    </message>
    <message>
        <source>Nach links</source>
        <translation>Move left</translation>
    </message>
    <message>
        <source>Drehen</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Nach rechts</source>
        <translation>Move right</translation>
    </message>
    <message>
        <source>Fallen lassen</source>
        <translation>Drop</translation>
    </message>
    <message>
        <source>Spielgeräusche</source>
        <translation>Game sounds</translation>
    </message>
    <message>
        <source>Spiel vorbei</source>
        <translation>Game over</translation>
    </message>
    <message>
        <source>Spiel läuft</source>
        <translation>Game in progress</translation>
    </message>
    <message>
        <source>Kein Spiel</source>
        <translation>No game in progress</translation>
    </message>
    <message>
        <source>Spielpause</source>
        <comment>the state of the game</comment>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Vers.</source>
        <translation>v</translation>
    </message>
</context>
</TS>
