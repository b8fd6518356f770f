#pragma once

#include <QString>

class QProgressBar;

// The progress callback of the program download: moves the progress bar and turns an
// Escape pressed in the update window into an abort at the transfer's next report.
class cDownloadStatusCallback
{
public:
    bool CancelRequested = false;
    QString CancelReason;
    QProgressBar *ProgressControl = nullptr; // not owned

    // One report of the transfer; true to go on, false to abort it. Finding the resource
    // (1) aborts without a reason; connecting (2), beginning (4) and downloading (5)
    // abort with "Abbruch durch Benutzer". Beginning empties the bar; downloading sets it
    // to progress * 100 / maximum, rounded, and empties it while the length is unknown.
    // Other statuses go on whatever was asked.
    bool OnProgress(qint64 progress, qint64 maximum, int statusCode);
};

// progress * 100 / maximum, rounded half away from zero; -1 for a maximum of 0.
int ProgressPosition(qint64 progress, qint64 maximum);
