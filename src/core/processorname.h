#pragma once

#include <QString>

// The processor's name as the system reports it, with every run of blanks reduced to one
// blank (also at the ends, which keep their one blank); "undefiniert" when nothing but
// blanks and control characters is left.
QString NormalizedProcessorName(const QString &raw);
