#pragma once

#include <QtGlobal>

#include <array>
#include <string_view>

// The fixed numbers and tables of the game: field size, timing, scoring, the seven
// shapes in their four orientations and the ten piece colours.

inline constexpr int FieldRows = 20; // visible rows 0..19
inline constexpr int FieldCols = 10;
inline constexpr int HiddenRows = 4; // rows -4..-1 above the field, where pieces start
inline constexpr int SpawnCol = 5;
inline constexpr int SpawnRow = -4;
inline constexpr int StartLevel = 1;
inline constexpr int StartDelay = 200; // ms
inline constexpr int ColourCount = 10;
inline constexpr int PieceKinds = 7;
inline constexpr int Orientations = 4;
inline constexpr int PointsPerLine = 10;
inline constexpr int PointsPerExtraLine = 20;
inline constexpr int LevelStep = 500; // points per level
inline constexpr int DelayStep = 5; // ms taken off the delay per level
inline constexpr int DelayFloor = 25; // ms
inline constexpr int LoopWait = 125; // ms waited at the end of every pass of the game loop
inline constexpr int CellSize = 21;
inline constexpr int PreviewSize = 4;
inline constexpr int PreviewCellSize = 18;
inline constexpr int WM_RUNGAME = 1025;

enum TMoveKind { mkLeft = 0, mkRight = 1, mkDown = 2, mkTurn = 3, mkDrop = 4 };

// A 4 x 4 box of cells; (i, j) is row i, column j inside the box.
class Shape
{
public:
    constexpr Shape() = default;
    // Rows from top to bottom separated by '/', 'X' filled, '.' empty: "X... / X... / XX.. / ....".
    constexpr explicit Shape(std::string_view picture)
    {
        int i = 0, j = 0;
        for (char c : picture) {
            if (c == 'X' || c == '.') {
                if (c == 'X')
                    m_bits |= quint16(1u << (i * 4 + j));
                if (++j == 4) {
                    j = 0;
                    ++i;
                }
            }
        }
    }
    constexpr bool operator()(int i, int j) const { return (m_bits >> (i * 4 + j)) & 1u; }
    constexpr bool operator==(const Shape &) const = default;

private:
    quint16 m_bits = 0;
};

using ShapeOrientations = std::array<Shape, Orientations>;

// clang-format off: one row per kind, like the table it comes from
inline constexpr std::array<ShapeOrientations, PieceKinds> ShapeTable = { {
    // 0: bar of four; orientation 3 lies in the box's second row
    { Shape("X... / X... / X... / X..."), Shape("XXXX / .... / .... / ...."), Shape("X... / X... / X... / X..."),
        Shape(".... / XXXX / .... / ....") },
    // 1: L
    { Shape("X... / X... / XX.. / ...."), Shape("..X. / XXX. / .... / ...."), Shape("XX.. / .X.. / .X.. / ...."),
        Shape("XXX. / X... / .... / ....") },
    // 2: J
    { Shape(".X.. / .X.. / XX.. / ...."), Shape("XXX. / ..X. / .... / ...."), Shape("XX.. / X... / X... / ...."),
        Shape("X... / XXX. / .... / ....") },
    // 3: S
    { Shape("X... / XX.. / .X.. / ...."), Shape(".XX. / XX.. / .... / ...."), Shape("X... / XX.. / .X.. / ...."),
        Shape(".XX. / XX.. / .... / ....") },
    // 4: Z
    { Shape(".X.. / XX.. / X... / ...."), Shape("XX.. / .XX. / .... / ...."), Shape(".X.. / XX.. / X... / ...."),
        Shape("XX.. / .XX. / .... / ....") },
    // 5: T
    { Shape(".X.. / XXX. / .... / ...."), Shape(".X.. / XX.. / .X.. / ...."), Shape("XXX. / .X.. / .... / ...."),
        Shape("X... / XX.. / X... / ....") },
    // 6: square
    { Shape("XX.. / XX.. / .... / ...."), Shape("XX.. / XX.. / .... / ...."), Shape("XX.. / XX.. / .... / ...."),
        Shape("XX.. / XX.. / .... / ....") },
} };

// Colour index 1..10 to a colour value 0x00BBGGRR (red in the low byte); index 0 is unused.
inline constexpr std::array<quint32, ColourCount + 1> ColourTable = {
    0,
    16776960, // aqua
    16711680, // blue
    65535, // yellow
    16711935, // fuchsia
    255, // red
    128, // maroon
    12632256, // silver
    8421376, // teal
    128, // maroon
    15780518, // light sky blue
};
// clang-format on

// The window colour shared by the main window, the field and the preview.
inline constexpr quint32 FieldColour = 11034163; // 0xA85E33
