#include "fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <algorithm>

namespace {

// Debian's fonts-wine.
const QString WineFontFolder = QStringLiteral("/usr/share/wine/fonts/");

} // namespace

void RegisterProgramFonts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    // A missing file leaves the family to fontconfig's nearest match; the windows still
    // work, only their text measures a little differently.
    const QStringList files { QStringLiteral("ms_sans_serif.ttf"), QStringLiteral("tahoma.ttf"),
        QStringLiteral("tahomabd.ttf") };
    for (const QString &file : files)
        QFontDatabase::addApplicationFont(WineFontFolder + file);

    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // The text engine draws "MS Sans Serif" only at its first strike, 13 pixels; a size
    // it lacks (the fit to the monitor) is drawn with outlines forced, and then in the
    // face of Arial's shapes, as the bitmap face's outline successor has them. (Wine's
    // Tahoma would look as wide and draws its bold as thin as its regular.)
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

QFont ProgramFont(const QString &family, int pixelSize, QFont::Weight weight)
{
    RegisterProgramFonts();
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    if (IsSimulatedBold(font))
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

bool IsBitmapFace(const QFont &font)
{
    return !QFontDatabase::isSmoothlyScalable(QFontInfo(font).family());
}

bool IsSimulatedBold(const QFont &font)
{
    if (font.weight() < QFont::DemiBold || !IsBitmapFace(font))
        return false;
    const QString family = QFontInfo(font).family();
    const QStringList styles = QFontDatabase::styles(family);
    return std::none_of(styles.cbegin(), styles.cend(),
        [](const QString &style) { return style.contains(QLatin1String("Bold"), Qt::CaseInsensitive); });
}
