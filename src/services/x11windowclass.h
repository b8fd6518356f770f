#pragma once

class QWidget;

// Sets the X11 window class (WM_CLASS) of a top-level window, by which other programs
// and a second start of this one find it. Does nothing on other platforms.
void SetX11WindowClass(QWidget *window, const char *className);
