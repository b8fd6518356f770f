#pragma once

#include "core/toneimage.h"

#include <QByteArray>
#include <QtEndian>

// The silence the output plays after every sound, in bytes of 16-bit mono at a rate.
inline QByteArray SilenceAfterSound(int rate = ToneImage::SampleRate)
{
    return QByteArray(qsizetype(rate) * 25 / 1000 * 2, '\0');
}

// A tone's 8-bit samples as the playback device gets them: 16-bit, little-endian, the
// tone's silence at zero, and the silence after it.
inline QByteArray PlayedTone(const QByteArray &tone)
{
    QByteArray out;
    for (const char c : tone) {
        const int v = qBound(-32768, (int(quint8(c)) - ToneImage::SilenceLevel) * 256, 32767);
        const qint16 le = qToLittleEndian(qint16(v));
        out += QByteArray(reinterpret_cast<const char *>(&le), 2);
    }
    return out + SilenceAfterSound();
}
