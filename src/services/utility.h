#pragma once

#include "core/utilitycore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Small helpers that every window of the program shares.

// The whole file as bytes; an empty array when the file does not exist; std::nullopt
// when it exists but cannot be read (a folder in its place, no permission, too large).
std::optional<QByteArray> ReadTextFile(const QString &path);

// Writes the text followed by "\r\n"; replaces the old file only when everything was
// written (a crash or a full disk leaves the old content). False on any failure.
bool WriteTextFile(const QString &path, const QByteArray &text);

// Writes the bytes as they are, in the same way: the old file stays until the new one
// is wholly on disk, then the new one takes its place. False on any failure.
bool WriteFileAtomically(const QString &path, const QByteArray &content);

// The program file's name without folder and last extension ("Quaxel").
QString ProgramName();

// The edition made for the firm Morvel: the program's name contains "morvel".
bool IsMorvelEdition();

// The system's folder for temporary files, with a trailing '/'.
QString TempDirectory();

// The program's main window, once it exists; dialogs centre over it while it is visible.
void SetMainWindow(QWidget *window);
QWidget *MainWindow();

// Brings the main window to the front (restoring it when minimised).
void BringApplicationToFront();

// Scales the main window, its controls and fonts by the smaller of the ratios
// monitor size : window size (the whole monitor, not its work area), then maximises it.
// A window of fixed size is fixed at its scaled size. A font of a bitmap face is scaled
// from the size it shows and drawn in an outline face where the bitmap face lacks that
// size.
void FitMainWindowToMonitor();

// Folder of the internet update in the maker's download area; set by the main window.
extern QString DownloadCategory;
