#pragma once

#include <QtGlobal>

class QWidget;

// Restores a minimised window and brings it to the front. True when it is the active
// window afterwards (as far as the window system tells). A null window gives false.
bool ForceForegroundWindow(QWidget *window);

// Whether the system is one the program runs on. On Linux: always, since the program
// runs wherever Qt does.
bool WindowsVersionSupported();

// The rule for a Windows version record: Windows 2000 or later of either family
// (major version 5 or more, platform 1 = 9x or 2 = NT).
bool VersionRecordSupported(quint32 major, quint32 platform);
