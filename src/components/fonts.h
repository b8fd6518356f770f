#pragma once

#include <QFont>
#include <QString>

// The program's windows are designed around "MS Sans Serif" and "Tahoma" (shipped by
// fonts-wine in a folder that fontconfig does not scan), "Arial" and "Verdana".
// Registers the first two with the application and maps the others to their
// metric-compatible stand-ins; "MS Sans Serif" drawn with outlines forced is "Liberation Sans". Safe to call more than
// once; needs a QGuiApplication.
void RegisterProgramFonts();

// A font of the given family with its height in pixels, as the window descriptions
// give it (13 pixels is "10 points" at 96 dots per inch). A bold font of a bitmap face
// is widened by one pixel per character, as the window system widens its emboldened
// bitmap faces; DrawProgramText draws its strokes that pixel wider.
QFont ProgramFont(const QString &family, int pixelSize, QFont::Weight weight = QFont::Normal);

// Whether the font resolves to a face without outlines, drawn from fixed-size strikes.
bool IsBitmapFace(const QFont &font);

// Whether the font asks for bold from a face that has neither a bold style nor outlines
// ("MS Sans Serif" is a bitmap face): the text engine then draws it regular.
bool IsSimulatedBold(const QFont &font);
