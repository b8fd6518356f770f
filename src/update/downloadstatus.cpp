/*
 * Maps the download's progress reports onto the progress bar and the cancel flag. ProgressPosition
 * turns a byte count into a percentage. OnProgress chooses, by status code, whether to move the
 * bar and whether the transfer goes on.
 */
#include "downloadstatus.h"
#include "internetupdate_p.h"

#include <QProgressBar>

#include <algorithm>

int ProgressPosition(qint64 progress, qint64 maximum)
{
    if (maximum == 0)
        return -1;
    const qint64 scaled = progress * 100;
    const bool negative = (scaled < 0) != (maximum < 0);
    const qint64 a = scaled < 0 ? -scaled : scaled;
    const qint64 b = maximum < 0 ? -maximum : maximum;
    // Rounds on the magnitudes, so halves go away from zero. Progress 1 and maximum 200 give a =
    // 100 and b = 200, so (100 + 100) / 200 = 1.
    const qint64 rounded = (a + b / 2) / b;
    return int(negative ? -rounded : rounded);
}

bool cDownloadStatusCallback::OnProgress(qint64 progress, qint64 maximum, int statusCode)
{
    // The transfer runs in a local event loop that lets pending window messages run
    // between reports, so the reports need not.
    switch (statusCode) {
    case 1:
        return !CancelRequested;
    case 4:
        if (ProgressControl)
            ProgressControl->setValue(0);
        break;
    case 5:
        if (ProgressControl) {
            const int position = ProgressPosition(progress, maximum);
            if (position < 0)
                ProgressControl->reset();
            else
                ProgressControl->setValue(std::min(position, ProgressControl->maximum()));
        }
        break;
    case 2:
        break;
    default:
        return true;
    }
    // Reached only for statuses 2, 4 and 5, so only these set CancelReason; status 1 returned
    // above without it.
    if (CancelRequested) {
        CancelReason = CancelledByUser();
        return false;
    }
    return true;
}
