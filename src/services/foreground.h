#pragma once

class QWidget;

// Restores a minimised window and brings it to the front. True when it is the active
// window afterwards (as far as the window system tells).
bool ForceForegroundWindow(QWidget *window);

// Whether the system is one the program runs on. On Linux: always.
bool WindowsVersionSupported();
