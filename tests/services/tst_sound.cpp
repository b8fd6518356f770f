#include "core/toneimage.h"
#include "playedtone.h"
#include "services/sound.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

// The real playback path: ALSA's default device is pointed at the file plugin, so
// every sample that reaches the device lands in a file we can read back.
class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_out = m_dir.filePath("out.raw");
        QFile conf(m_dir.filePath("asound.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("pcm.!default { type file slave.pcm { type null } file \"%1\" format \"raw\" }\n")
                       .arg(m_out)
                       .toUtf8());
        conf.close();
        qputenv("ALSA_CONFIG_PATH", conf.fileName().toLocal8Bit());
    }

    void init() { QFile::remove(m_out); }

    void deviceIsAvailable() { QVERIFY(SoundDeviceAvailable()); }

    void tonesReachTheDeviceSampleForSample_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("volume");
        QTest::newRow("key tone") << 400 << 20 << 20;
        QTest::newRow("landing tone") << 1900 << 10 << 60;
        QTest::newRow("highest frequency") << 6615 << 10 << 20;
    }

    void tonesReachTheDeviceSampleForSample()
    {
        QFETCH(int, frequency);
        QFETCH(int, duration);
        QFETCH(int, volume);
        PlayTone(frequency, duration, quint8(volume));
        CloseSoundOutput(); // the file plugin writes out what it holds
        const QByteArray out = readOut();
        QCOMPARE(out, PlayedTone(ToneImage::Samples(frequency, duration, quint8(volume))));
        // A tone starts at silence, and silence is zero: where a sound server fills the
        // gaps with zeros, nothing steps before or after the tone.
        QCOMPARE(qFromLittleEndian<qint16>(out.constData()), qint16(0));
    }

    void tonesInARowReachTheDeviceInOrder()
    {
        PlayTone(400, 20, 20);
        PlayTone(1800, 10, 15);
        PlayTone(1900, 10, 60);
        CloseSoundOutput();
        QCOMPARE(readOut(),
            PlayedTone(ToneImage::Samples(400, 20, 20)) + PlayedTone(ToneImage::Samples(1800, 10, 15))
                + PlayedTone(ToneImage::Samples(1900, 10, 60)));
    }

    // 8-bit sounds reach the device as 16-bit ones, their silence (128 by the format) as
    // zero and their extremes at the ends of the range.
    void eightBitImagesPlayAroundZero()
    {
        QByteArray wave8 = ToneImage::Build(400, 20, 20).left(46);
        wave8.replace(42, 4, QByteArray("\x04\x00\x00\x00", 4)); // 4 data bytes
        wave8 += QByteArray("\x80\x00\xff\x81", 4);
        QVERIFY(PlayWaveImage(wave8));
        CloseSoundOutput();
        QCOMPARE(readOut(), little16({ 0, -32768, 32512, 256 }) + SilenceAfterSound());
    }

    // The greeting is 16-bit at another rate; the device open for tones is set up for
    // the tones' rate.
    void aSoundInAnotherFormatGetsTheDeviceSetUpForIt()
    {
        const QByteArray samples16 = little16({ 0, 1000, -1000, 32767, -32768, 12345 });
        const QByteArray tone = ToneImage::Build(400, 20, 20);
        QByteArray wave16 = tone.left(46);
        wave16.replace(24, 8, QByteArray("\x22\x56\x00\x00\x44\xac\x00\x00", 8)); // 22050 per second
        wave16.replace(32, 4, QByteArray("\x02\x00\x10\x00", 4)); // block align 2, 16 bits
        wave16.replace(42, 4, QByteArray("\x0c\x00\x00\x00", 4)); // 12 data bytes
        wave16 += samples16;

        PlayTone(400, 20, 20);
        QVERIFY(PlayWaveImage(wave16));
        CloseSoundOutput();
        // The file device starts its file afresh when it is opened again.
        QCOMPARE(readOut(), samples16 + SilenceAfterSound(22050));
    }

    void tooHighAToneIsRefusedWithAPlainMessage()
    {
        QString shown;
        QTimer::singleShot(0, this, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            box->accept();
        });
        PlayTone(6616, 20, 20);
        QCOMPARE(shown, QStringLiteral("Sample rate of 11025 is too Low to play a tone of 6616Hz"));
        QVERIFY(!QFile::exists(m_out));
    }

    void waveImagesWithoutPcmDataAreNotPlayed_data()
    {
        QTest::addColumn<QByteArray>("image");
        QByteArray truncated = ToneImage::Build(400, 20, 20);
        truncated.chop(100);
        QByteArray float32 = ToneImage::Build(400, 20, 20);
        float32[20] = 3; // format tag: IEEE float
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not RIFF") << QByteArray("RIFX0000WAVE");
        QTest::newRow("data chunk runs past the end") << truncated;
        QTest::newRow("not PCM") << float32;
    }

    void waveImagesWithoutPcmDataAreNotPlayed()
    {
        QFETCH(QByteArray, image);
        QVERIFY(!PlayWaveImage(image));
        QVERIFY(!QFile::exists(m_out));
    }

private:
    static QByteArray little16(std::initializer_list<int> levels)
    {
        QByteArray out;
        for (const int v : levels) {
            const qint16 le = qToLittleEndian(qint16(v));
            out += QByteArray(reinterpret_cast<const char *>(&le), 2);
        }
        return out;
    }

    QByteArray readOut() const
    {
        QFile out(m_out);
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_out;
};

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
