// The parts of the utility unit that are pure logic: the scrambler, the program's name
// and edition, and the arithmetic of fitting the main window to its monitor.

#include "utilitycore.h"

#include "core/texttrim.h"

#include <cmath>

namespace {

// The scrambler's generator. Changing these numbers makes every existing high-score
// file unreadable.
constexpr quint32 ScrambleMultiplier = 134775813u;
constexpr quint32 ScrambleIncrement = 1u;

} // namespace

QByteArray ScrambleText(const QByteArray &text)
{
    QByteArray t = TrimmedText(text);
    const qsizetype length = t.size();
    quint32 state = quint32(length);
    const qsizetype count = length % 256;
    for (qsizetype i = 0; i < count; ++i) {
        state = state * ScrambleMultiplier + ScrambleIncrement;
        const uchar mask = uchar((state >> 25) | 0x80);
        const uchar scrambled = uchar(t.at(i)) ^ mask;
        // The ends of t are above 32 on the way in and must stay so on the way out, or
        // the trim of the reader would shorten the text and change its seed. The test
        // depends only on the pair {character, scrambled}, so it decides alike in both
        // directions.
        const bool atEnd = i == 0 || i == length - 1;
        if (atEnd && IsBlankOrControl(char(scrambled)))
            continue;
        t[i] = char(scrambled);
    }
    // Both ends are still above 32, so unlike the first trim a second one would change nothing.
    return t;
}

QString ProgramNameFromPath(const QString &filePath)
{
    const QString fileName = filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

bool IsMorvelName(const QString &programName)
{
    return programName.toLower().contains(QLatin1String("morvel"));
}

ScaleRatio FitRatio(QSize monitor, QSize window)
{
    if (window.width() <= 0 || window.height() <= 0)
        return {};
    const double a = double(monitor.width()) / window.width();
    const double b = double(monitor.height()) / window.height();
    if (a >= b)
        return { monitor.height(), window.height() };
    return { monitor.width(), window.width() };
}

int ScaleValue(int value, ScaleRatio ratio)
{
    if (ratio.denominator == 0)
        return value;
    return int(std::lround(double(qint64(value) * ratio.numerator) / ratio.denominator));
}

QRect ScaleRect(const QRect &rect, ScaleRatio ratio)
{
    const int left = ScaleValue(rect.x(), ratio);
    const int top = ScaleValue(rect.y(), ratio);
    const int right = ScaleValue(rect.x() + rect.width(), ratio);
    const int bottom = ScaleValue(rect.y() + rect.height(), ratio);
    return QRect(left, top, right - left, bottom - top);
}
