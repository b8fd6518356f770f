#pragma once

#include <QtGlobal>
#include <qnamespace.h>

class QKeyEvent;

// Key events as the game knows them: a virtual-key code and the modifier bits of
// game/quaxelgame.h. Codes: digits 48..57 of the main keyboard (also with Shift, whatever
// the layout puts on the keys), 96..105 of the keypad with Num Lock on, arrows 37..40
// (also from the keypad with Num Lock off), letters 65..90, F1 112 ... F12 123. Keys the
// game has no code for give 255.
quint16 VirtualKey(const QKeyEvent &event);
int ShiftState(Qt::KeyboardModifiers modifiers);
