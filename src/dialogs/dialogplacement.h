#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Top-left corner that centres a window of the given size over area, halves rounded
// towards zero. With clampAtZero a left or top coordinate below 0 becomes 0.
QPoint CentredPos(const QRect &area, const QSize &size, bool clampAtZero);

// Where the program's dialogs appear: centred over the main window while it exists and
// is visible (never left of or above 0), otherwise centred on the primary screen.
QPoint DialogPos(const QSize &size);

// The window a dialog shown now belongs to: the modal window that is up (a dialog that
// asks in turn), else the program's active window (the main window, the bird), else the
// main window while it is visible; null while the program shows no window.
QWidget *DialogOwner();
