#include "utility.h"

#include "services/foreground.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QWidget>

#include <vector>

#include <unistd.h>

QString DownloadCategory;

namespace {

// The program's text files hold a few lines; a larger file is not one of ours.
constexpr qint64 MaxTextFileSize = 1024 * 1024;

QPointer<QWidget> &mainWindowPointer()
{
    static QPointer<QWidget> window;
    return window;
}

QFont scaledFont(QFont font, ScaleRatio ratio)
{
    if (font.pixelSize() > 0) {
        const QFontInfo shown(font);
        if (QFontDatabase::isSmoothlyScalable(shown.family())) {
            font.setPixelSize(qMax(1, ScaleValue(font.pixelSize(), ratio)));
            return font;
        }
        // A bitmap face draws the size it has nearest to the one asked for, so a scaled
        // request alone would leave its text pixel for pixel as it was. The size it shows
        // is scaled instead, rounded down so that the text stays inside its scaled box;
        // where the face has no strike of that size, an outline face draws it (the
        // family's substitute). Such a face has its own bold, so the pixel that widens a
        // simulated bold goes.
        const int wanted = qMax(1, shown.pixelSize() * ratio.numerator / ratio.denominator);
        font.setPixelSize(wanted);
        if (QFontInfo(font).pixelSize() != wanted) {
            font.setStyleStrategy(QFont::ForceOutline);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        }
    } else if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * ratio.numerator / ratio.denominator);
    }
    return font;
}

} // namespace

std::optional<QByteArray> ReadTextFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArray();
    if (!info.isFile() || info.size() > MaxTextFileSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.read(MaxTextFileSize + 1);
    if (file.error() != QFileDevice::NoError || content.size() > MaxTextFileSize)
        return std::nullopt;
    return content;
}

bool WriteTextFile(const QString &path, const QByteArray &text)
{
    return WriteFileAtomically(path, text + "\r\n");
}

bool WriteFileAtomically(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile buffers the bytes, and commit() renames the new file into place even
    // when flushing that buffer or syncing it failed (a full disk): it would replace
    // the old file with an empty one. So the bytes must be on disk before commit().
    if (file.write(content) != content.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit() && file.error() == QFileDevice::NoError;
}

QString ProgramName()
{
    return ProgramNameFromPath(QCoreApplication::applicationFilePath());
}

bool IsMorvelEdition()
{
    return IsMorvelName(ProgramName());
}

QString TempDirectory()
{
    QString path = QDir::tempPath();
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void SetMainWindow(QWidget *window)
{
    mainWindowPointer() = window;
}

QWidget *MainWindow()
{
    return mainWindowPointer();
}

void BringApplicationToFront()
{
    if (QWidget *window = MainWindow())
        ForceForegroundWindow(window);
}

void FitMainWindowToMonitor()
{
    QWidget *window = MainWindow();
    if (!window || !window->screen())
        return;
    // The whole monitor, panels and task bars included.
    const ScaleRatio ratio = FitRatio(window->screen()->geometry().size(), window->size());

    // Fonts are taken before anything changes, so that a control that inherits its
    // parent's font is not scaled twice. The window's own font is always scaled; the
    // controls that inherit it follow.
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    struct OwnFont
    {
        QPointer<QWidget> widget;
        QFont font;
    };
    std::vector<OwnFont> fonts { { window, window->font() } };
    for (QWidget *child : children)
        if (!child->isWindow() && child->testAttribute(Qt::WA_SetFont))
            fonts.push_back({ child, child->font() });

    for (QWidget *child : children)
        if (!child->isWindow())
            child->setGeometry(ScaleRect(child->geometry(), ratio));
    for (const OwnFont &own : fonts)
        if (own.widget)
            own.widget->setFont(scaledFont(own.font, ratio));
    const QSize scaled(ScaleValue(window->width(), ratio), ScaleValue(window->height(), ratio));
    // A window of fixed size stays fixed, at its new size.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(scaled);
    else
        window->resize(scaled);
    // Where a maximised window stands: at the monitor's top left, clear of its panels
    // where it fits beside them. A window of fixed size is not maximised by the window
    // manager, so it is put there here.
    const QRect monitor = window->screen()->geometry();
    const QRect area = window->screen()->availableGeometry();
    window->move(scaled.width() <= area.width() ? area.left() : monitor.left(),
        scaled.height() <= area.height() ? area.top() : monitor.top());
    window->showMaximized();
}
