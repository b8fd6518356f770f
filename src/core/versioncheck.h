#pragma once

#include <QString>

// Whether the number a version file offers is an update for the running program.
// currentDigits: the running version's digits without the dots ("1.0.9.0" gives
// "1090"); a text that is no number counts as 0. offered: the file's number, -1 when
// it has none that can be read. Newer means greater than the running number by less
// than 999; a number further ahead is no version this program can take.
bool IsNewerVersion(const QString &currentDigits, int offered);
