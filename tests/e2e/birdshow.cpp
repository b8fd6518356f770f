// The bird as the start-up shows it, over a plain window of one colour, for bird.sh:
// shows the background, then the bird saying "Hallo" with the greeting, then a second
// text, then destroys the bird. Each step is announced by an empty file of the step's
// name in the folder given as the argument, and held until the test has taken its
// screenshots and says so with a file "go-<step>".
// A press on the background is announced as "clicked".
#include "mascot/vogel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QScreen>

#include <memory>

namespace {

void announce(const QDir &folder, const QString &step)
{
    QFile marker(folder.filePath(step));
    if (marker.open(QIODevice::WriteOnly))
        marker.close();
}

// Holds a step on the screen until the test has looked at it ("go-<step>" appears; on a
// loaded machine that takes a while), at most a minute.
void holdFor(const QDir &folder, const QString &step)
{
    for (int waited = 0; waited < 60000 && !QFile::exists(folder.filePath(QStringLiteral("go-") + step)); waited += 50)
        TForm_Vogel::DelayMs(50);
}

// A plain window of one colour that tells when it was pressed.
class Background : public QWidget
{
public:
    explicit Background(const QDir &folder)
        : m_folder(folder)
    { }

protected:
    void mousePressEvent(QMouseEvent *) override { announce(m_folder, QStringLiteral("clicked")); }

private:
    QDir m_folder;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int hold = 2500;

    Background background(folder);
    QPalette pal = background.palette();
    pal.setColor(QPalette::Window, QColor(0x2E, 0x8B, 0x57));
    background.setPalette(pal);
    background.setAutoFillBackground(true);
    background.setWindowFlags(Qt::FramelessWindowHint);
    background.setGeometry(QGuiApplication::primaryScreen()->geometry());
    background.show();
    TForm_Vogel::DelayMs(hold);
    announce(folder, QStringLiteral("background"));
    holdFor(folder, QStringLiteral("background"));

    auto bird = std::make_unique<TForm_Vogel>();
    bird->Update();
    bird->show();
    bird->SayText(QStringLiteral("Hallo"), true);
    TForm_Vogel::DelayMs(500);
    announce(folder, QStringLiteral("hallo"));
    holdFor(folder, QStringLiteral("hallo"));

    bird->SayText(QStringLiteral("Debian GNU/Linux 12 (bookworm)\r\nBitte warten!"), false);
    TForm_Vogel::DelayMs(500);
    announce(folder, QStringLiteral("second"));
    holdFor(folder, QStringLiteral("second"));

    bird.reset();
    TForm_Vogel::DelayMs(300);
    announce(folder, QStringLiteral("gone"));
    holdFor(folder, QStringLiteral("gone"));
    return 0;
}
