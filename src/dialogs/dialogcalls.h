#pragma once

#include <QString>

// The three ways the program talks to the user. Each shows one message window
// modally, waits until it is closed and destroys it.

// A notice with the button "&Schließen". The text is trimmed; key presses still queued
// when the notice closes are thrown away.
void InfoMessage(const QString &text, const QString &heading = {}, bool centred = true);

// A help text under the heading "Hilfestellung" with the button "&Schließen". The text
// is trimmed; queued key presses stay.
void HelpMessage(const QString &text, bool centred = true);

// A yes/no question under the heading "Frage:". True for "&Ja" (or Enter). Key presses
// still queued when it closes are thrown away.
bool AskQuestion(const QString &text, bool centred = true);
