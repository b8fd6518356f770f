#include "core/toneimage.h"
#include "playedtone.h"
#include "services/sound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

// The default device is one that a single client at a time may hold, like a sound card
// without a mixing server (fixtures/exclusivedevice.cpp). The test takes the device's
// lock itself to play another program that holds the card.
class TestSoundBusy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_lock = m_dir.filePath("device.lock");
        m_out = m_dir.filePath("out.raw");
        QFile conf(m_dir.filePath("asound.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("pcm_type.exclusive { lib \"%1\" }\n"
                                  "pcm.!default { type exclusive lock \"%2\" file \"%3\" }\n")
                       .arg(QStringLiteral(EXCLUSIVE_DEVICE_MODULE), m_lock, m_out)
                       .toUtf8());
        conf.close();
        qputenv("ALSA_CONFIG_PATH", conf.fileName().toLocal8Bit());
    }

    void init()
    {
        CloseSoundOutput();
        QFile::remove(m_out);
    }

    void busyDeviceIsSilentThisTimeAndPlaysLater()
    {
        const int holder = holdDevice();
        QVERIFY(holder >= 0);
        // Busy is not absent: a game started now keeps its sound switched on.
        QVERIFY(SoundDeviceAvailable());

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!PlayWaveImage(ToneImage::Build(400, 20, 20)));
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(QFile(m_out).size(), 0);

        ::close(holder);
        PlayTone(1900, 10, 60);
        CloseSoundOutput();
        QCOMPARE(readOut(), PlayedTone(ToneImage::Samples(1900, 10, 60)));
    }

    void deviceIsKeptBetweenTonesAndFreedWhenClosed()
    {
        PlayTone(400, 20, 20);
        PlayTone(1800, 10, 15);
        QVERIFY(!deviceFree());
        CloseSoundOutput();
        QCOMPARE(readOut(), PlayedTone(ToneImage::Samples(400, 20, 20)) + PlayedTone(ToneImage::Samples(1800, 10, 15)));
        QVERIFY(deviceFree());
    }

    void deviceIsFreedAfterAQuietSpell()
    {
        PlayTone(400, 20, 20);
        QVERIFY(!deviceFree());
        QTRY_VERIFY_WITH_TIMEOUT(deviceFree(), 20000);
    }

private:
    // The device as another program would take it; -1 while someone holds it.
    int holdDevice() const
    {
        const int fd = ::open(QFile::encodeName(m_lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    bool deviceFree() const
    {
        const int fd = holdDevice();
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }

    QByteArray readOut() const
    {
        QFile out(m_out);
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_lock;
    QString m_out;
};

QTEST_GUILESS_MAIN(TestSoundBusy)
#include "tst_soundbusy.moc"
