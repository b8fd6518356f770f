// Draws every picture of the program into the resource folder. The animated GIFs
// are put together afterwards by tools/make_art.sh, from the frames written here.

#include "appicon.h"
#include "backgrounds.h"
#include "bird.h"
#include "canvas.h"
#include "glyphs.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quaxel_artgen <resource folder> <frame folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir frames(QString::fromLocal8Bit(argv[2]));
    try {
        for (const char *folder : { "jpeg", "buttons", "arrows", "icons", "appicon" })
            out.mkpath(QString::fromLatin1(folder));

        // The backgrounds keep the look of the JPEGs (quality 85) they were first made
        // as, but are stored as PNG: Qt reads PNG itself, so showing one loads no JPEG
        // decoder into the game. The JPEG's quantisation also keeps the PNG small.
        const auto background = [&](const QImage &image, const char *name) {
            writePicture(throughJpeg(image, 85), out.filePath(QStringLiteral("jpeg/%1.png").arg(QLatin1String(name))),
                BackgroundWidth, BackgroundHeight, 0);
        };
        background(drawNightSky(), "jpg_hg1");
        background(drawUnderwater(), "jpg_hg2");
        background(drawDuskMountains(), "jpg_hg3");
        background(drawChristmasNight(), "jpg_weihnacht");

        const auto button = [&](ToolGlyph glyph, const char *name) {
            writePicture(
                drawToolButton(glyph), out.filePath(QStringLiteral("buttons/%1.png").arg(QLatin1String(name))), 21, 21);
        };
        button(ToolGlyph::Power, "bt_ende");
        button(ToolGlyph::Minimise, "bt_minimize");
        button(ToolGlyph::Mail, "bt_mail");
        button(ToolGlyph::Update, "bt_download");
        button(ToolGlyph::Help, "btn_help");

        const auto arrow = [&](ArrowDirection direction, const char *name, int size) {
            writePicture(drawArrowButton(direction, size),
                out.filePath(QStringLiteral("arrows/%1.png").arg(QLatin1String(name))), size, size);
        };
        arrow(ArrowDirection::Left, "i_left", 24);
        arrow(ArrowDirection::Right, "i_right", 24);
        arrow(ArrowDirection::Down, "i_down", 24);
        arrow(ArrowDirection::Up, "i_up", 25);

        const auto icon = [&](BalloonIcon kind, const char *name) {
            writePicture(
                drawBalloonIcon(kind), out.filePath(QStringLiteral("icons/%1.png").arg(QLatin1String(name))), 16, 16);
        };
        icon(BalloonIcon::Info, "INFO");
        icon(BalloonIcon::Error, "ERROR");
        icon(BalloonIcon::Warning, "WARNING");

        // The icon the desktop shows for the installed program, one picture per size.
        for (const int size : { 16, 24, 32, 48, 64, 128, 256 })
            writePicture(
                drawAppIcon(size), out.filePath(QStringLiteral("appicon/quaxel-%1.png").arg(size)), size, size);

        // Greeting: at rest, grinning as it speaks, at rest again.
        const BirdPose rest;
        const BirdPose grin { true, 10.0 };
        writePicture(drawGreetingBird(rest), frames.filePath(QStringLiteral("vogel_1.png")), 57, 80);
        writePicture(drawGreetingBird(grin), frames.filePath(QStringLiteral("vogel_2.png")), 57, 80);
        writePicture(drawGreetingBird(rest), frames.filePath(QStringLiteral("vogel_3.png")), 57, 80);

        // Logo: a short flutter of the wings.
        const BirdPose flap { false, 35.0 };
        writePicture(drawLogoBird(rest), frames.filePath(QStringLiteral("logo_1.png")), 23, 32);
        writePicture(drawLogoBird(flap), frames.filePath(QStringLiteral("logo_2.png")), 23, 32);
        writePicture(drawLogoBird(rest), frames.filePath(QStringLiteral("logo_3.png")), 23, 32);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "quaxel_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
