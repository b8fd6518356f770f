#include "versioncheck.h"

bool IsNewerVersion(const QString &currentDigits, int offered)
{
    bool isNumber = false;
    int current = currentDigits.toInt(&isNumber);
    if (!isNumber)
        current = 0;
    // In 64 bits, so that a running number near the top of int cannot overflow.
    return qint64(current) < offered && qint64(offered) < qint64(current) + 999;
}
