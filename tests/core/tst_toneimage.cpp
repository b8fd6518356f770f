#include "core/toneimage.h"

#include <QTest>
#include <QtEndian>

#include <algorithm>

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

        QTest::newRow("key tone 400 Hz 20 ms") << 400 << 20 << 20 << 220;
        QTest::newRow("drop tone 1800 Hz 10 ms") << 1800 << 10 << 15 << 110;
        QTest::newRow("landing tone 1900 Hz 10 ms") << 1900 << 10 << 60 << 110;
        QTest::newRow("no duration") << 400 << 0 << 20 << 0;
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

        QCOMPARE(image.size(), 46 + samples);
        QCOMPARE(image.left(4), QByteArray("RIFF"));
        QCOMPARE(qFromLittleEndian<quint32>(p + 4), quint32(38 + samples));
        QCOMPARE(image.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(p + 16), 18u);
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
        const QByteArray s = ToneImage::Samples(400, 20, 20);
        QCOMPARE(s.size(), 220);
        QCOMPARE(quint8(s[0]), quint8(127));
        const auto [lo, hi]
            = std::minmax_element(s.begin(), s.end(), [](char a, char b) { return quint8(a) < quint8(b); });
        QVERIFY2(quint8(*lo) >= 107 && quint8(*hi) <= 147, "samples stay within the volume");
        QVERIFY2(quint8(*hi) - quint8(*lo) >= 36, "the tone swings almost to its full volume");
        // A quarter period of 400 Hz is 6.89 samples: sample 7 is near the crest.
        QCOMPARE(quint8(s[7]), quint8(127 + int(20 * std::sin(7 * 400 * 2 * M_PI / 11025))));
    }

    void frequencyLimit_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<bool>("playable");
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
};

QTEST_GUILESS_MAIN(TestToneImage)
#include "tst_toneimage.moc"
