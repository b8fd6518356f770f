/*
 * Tests ToneImage, which turns a frequency, a duration and a volume into a WAV image of a sine
 * tone. Build is checked by reading each header field at its byte offset. Samples is recomputed
 * sample by sample from the SampleRate and SilenceLevel constants the class exposes, and must
 * match std::sin exactly. FrequencyPlayable is checked at its boundary, and Sine is compared with
 * std::sin at a few exact angles.
 */
#include "core/toneimage.h"

#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

class TestToneImage : public QObject
{
    Q_OBJECT

private slots:
    void imageLayout_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("samples");

        // The sample count is duration x 11025 / 1000 with the fraction dropped: 20 ms gives
        // 220.5, stored as 220, and 10 ms gives 110.25, stored as 110.
        QTest::newRow("key tone 400 Hz 20 ms") << 400 << 20 << 20 << 220;
        QTest::newRow("drop tone 1800 Hz 10 ms") << 1800 << 10 << 15 << 110;
        QTest::newRow("landing tone 1900 Hz 10 ms") << 1900 << 10 << 60 << 110;
        QTest::newRow("no duration") << 400 << 0 << 20 << 0;
        // 1 ms gives 11.025 samples, truncated to 11.
        QTest::newRow("truncated sample count") << 440 << 1 << 20 << 11;
    }

    void imageLayout()
    {
        QFETCH(int, frequency);
        QFETCH(int, duration);
        QFETCH(int, volume);
        QFETCH(int, samples);
        const QByteArray image = ToneImage::Build(frequency, duration, quint8(volume));
        const char *p = image.constData();

        // The 46 header bytes are 12 for RIFF, size and WAVE, then 8 for the fmt chunk header, 18
        // for its body, and 8 for the data chunk header.
        QCOMPARE(image.size(), 46 + samples);
        QCOMPARE(image.left(4), QByteArray("RIFF"));
        // The RIFF size counts everything after its own first 8 bytes: 46 + samples - 8.
        QCOMPARE(qFromLittleEndian<quint32>(p + 4), quint32(38 + samples));
        QCOMPARE(image.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(p + 16), 18u);
        // By the WAV format: format 1 is PCM with 1 channel at 11025 samples per second, 11025
        // bytes per second at one byte per frame, and 8 bits per sample. The fmt body of 18 ends
        // with an extension size of 0.
        QCOMPARE(qFromLittleEndian<quint16>(p + 20), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(p + 22), quint16(1));
        QCOMPARE(qFromLittleEndian<quint32>(p + 24), 11025u);
        QCOMPARE(qFromLittleEndian<quint32>(p + 28), 11025u);
        QCOMPARE(qFromLittleEndian<quint16>(p + 32), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(p + 34), quint16(8));
        QCOMPARE(qFromLittleEndian<quint16>(p + 36), quint16(0));
        QCOMPARE(image.mid(38, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(p + 42), quint32(samples));
    }

    void samplesSwingAroundTheSilenceLevel()
    {
        // 8-bit PCM samples are unsigned, so the bytes are read as quint8 around the silence level
        // 127.
        const QByteArray s = ToneImage::Samples(400, 20, 20);
        QCOMPARE(s.size(), 220);
        // sin(0) is 0, so the first sample is exactly the silence level.
        QCOMPARE(quint8(s[0]), quint8(127));
        const auto [lo, hi]
            = std::minmax_element(s.begin(), s.end(), [](char a, char b) { return quint8(a) < quint8(b); });
        // Volume 20 keeps every sample within 127 - 20 = 107 and 127 + 20 = 147.
        QVERIFY2(quint8(*lo) >= 107 && quint8(*hi) <= 147, "samples stay within the volume");
        // 36 of the possible 40 allows for truncation and for samples that fall beside the exact
        // crests.
        QVERIFY2(quint8(*hi) - quint8(*lo) >= 36, "the tone swings almost to its full volume");
        // A quarter period of 400 Hz is 6.89 samples: sample 7 is near the crest.
        QCOMPARE(quint8(s[7]), quint8(127 + int(20 * std::sin(7 * 400 * 2 * M_PI / 11025))));
    }

    void frequencyLimit_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<bool>("playable");
        // The playable range ends between 6615 and 6616.
        QTest::newRow("6615 Hz") << 6615 << true;
        QTest::newRow("6616 Hz") << 6616 << false;
        QTest::newRow("low") << 20 << true;
    }

    void frequencyLimit()
    {
        QFETCH(int, frequency);
        QFETCH(bool, playable);
        QCOMPARE(ToneImage::FrequencyPlayable(frequency), playable);
    }

    // The samples come from the program's own sine; they must be what the C library's
    // sin() gives, truncated, for every playable frequency: a difference of one ulp
    // would turn a sample on an integer boundary.
    void samplesAreTheLibrarySineTruncated_data()
    {
        QTest::addColumn<int>("firstFrequency");
        QTest::addColumn<int>("lastFrequency");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<int>("volume");
        // At 100 ms each frequency gives 1102 samples, so this row checks 6615 x 1102 samples at
        // each of two volumes.
        QTest::newRow("every frequency, full volume") << 1 << 6615 << 100 << 127;
        QTest::newRow("every frequency, low volume") << 1 << 6615 << 100 << 20;
        // 40 s gives 441000 samples. At 6615 Hz the last angle is about 40 x 6615 x 2 pi, roughly
        // 1.66e6 radians, so large arguments are covered.
        QTest::newRow("long tones, highest frequencies") << 6600 << 6615 << 40000 << 127;
    }

    void samplesAreTheLibrarySineTruncated()
    {
        QFETCH(int, firstFrequency);
        QFETCH(int, lastFrequency);
        QFETCH(int, durationMs);
        QFETCH(int, volume);
        for (int frequency = firstFrequency; frequency <= lastFrequency; ++frequency) {
            const QByteArray samples = ToneImage::Samples(frequency, durationMs, quint8(volume));
            // The angle is formed as i * w / SampleRate in this order; another order of the double
            // operations can change its last bit and thus the sine.
            const double w = double(frequency) * 2.0 * M_PI;
            for (int i = 0; i < samples.size(); ++i) {
                // std::trunc cuts toward zero, so a negative value loses its fraction upward:
                // -19.7 becomes -19.
                const int expected = int(std::trunc(volume * std::sin(double(i) * w / ToneImage::SampleRate)));
                // Both sides are cast to quint8, so the stored byte is compared, for example -19 +
                // 127 = 108.
                if (quint8(samples[i]) != quint8(expected + ToneImage::SilenceLevel))
                    QFAIL(qPrintable(QStringLiteral("%1 Hz, sample %2").arg(frequency).arg(i)));
            }
        }
    }

    void sineOfSpecialAngles_data()
    {
        QTest::addColumn<double>("x");
        QTest::newRow("zero") << 0.0;
        // The check compares differences, so sin(-0.0) = -0.0 and 0.0 both pass; the sign of zero
        // is not tested.
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("pi/4") << M_PI_4;
        QTest::newRow("pi/2") << M_PI_2;
        QTest::newRow("pi") << M_PI;
        QTest::newRow("-3 pi/2") << -3 * M_PI_2;
        QTest::newRow("just below the reduction's limit") << 1.6e6;
    }

    void sineOfSpecialAngles()
    {
        QFETCH(double, x);
        const double mine = ToneImage::Sine(x);
        const double library = std::sin(x);
        // The tolerance is one epsilon, about 2.2e-16, taken absolutely. For results below 1 that
        // allows more than one ulp, so exact agreement is left to the sample tests.
        QVERIFY2(std::fabs(mine - library) <= std::numeric_limits<double>::epsilon(),
            qPrintable(QStringLiteral("%1 against %2").arg(mine, 0, 'g', 17).arg(library, 0, 'g', 17)));
    }
};

QTEST_GUILESS_MAIN(TestToneImage)
#include "tst_toneimage.moc"
