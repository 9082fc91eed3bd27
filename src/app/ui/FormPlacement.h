#pragma once
// Window placement kept in QXWIN.INI: "Top", "Left", "Height", "Width" in twips (15 twips to a pixel) in a section
// named by the caller. A window that would lie off every monitor comes back to the screen's edge; a stored size
// that covers the screen maximises the window. Positions and sizes are the screen's logical pixels (at scale 2 a
// 1600 x 1000 screen is 800 x 500), so a window comes back where it was left at any scale; a maximised window is
// stored as covering the screen at every scale. Every restored placement is then fitted to the work area of the
// screen the window opens on (FitWindowToScreen), so a placement saved at another screen size or scale never puts
// a window, or a part of it, off the screen. A window its code never sized opens at the least size of its layout.
#include <QRect>
#include <QSize>
#include <QString>

class QTableView;
class QWidget;

inline constexpr int kTwipsPerPixel = 15;

void LoadFormSize(const QString& section, QWidget* window, bool screenSize, bool centre);
void SaveFormPlacement(const QString& section, QWidget* window);

namespace app {

using ::LoadFormSize;
using ::SaveFormPlacement;

// Border styles as windows report them: 0 none, 1 fixed single, 2 sizable, 3 fixed dialog. A window states its
// style in the dynamic property "BorderStyle"; one without it counts as sizable (2).
inline constexpr int kBorderFixedSingle = 1;
inline constexpr int kBorderSizable = 2;
inline constexpr int kBorderFixedDialog = 3;
int FormBorderStyleOf(const QWidget* window);

// Whether a position and extent in twips lies on some monitor (False with fewer than two monitor numbers).
bool IsOnSomeMonitorX(int left, int width);
bool IsOnSomeMonitorY(int top, int height);

// A window's outside (frame included) fitted to a screen's work area: a window wider or taller than the area
// shrinks to it, and a window reaching past an edge moves in; a window that fits stays where it is.
QRect FitGeometryToArea(const QRect& outer, const QRect& area);
// The work area of the screen a window opens on (the screen under its centre, else the primary screen), in
// pixels; with a monitor layout set (tests), the work area of its monitor under the centre, else of the primary.
QRect AvailableAreaFor(const QWidget* window);
// What a window's frame adds to its inside: the frame the window manager drew once it is shown, else the title
// bar and borders the style draws.
QSize WindowFrameSize(const QWidget* window);
// Fits the window, with its frame (before it is shown: the style's title bar and borders), to that area. A
// maximised window is left as it is.
void FitWindowToScreen(QWidget* window);

// Gives a window whose table is its content a designed size (before LoadFormSize) that shows the table's shown
// columns whole and the given number of rows, within the work area of the screen; never a smaller one. A window
// placed already (a list filled after its placement) stays centred (KeepPlacementCentred).
void SizeToShowTable(QWidget* window, QTableView* table, int rows);

// After a window placed by LoadFormSize changed its size from `before`: centred on the screen again when the
// placement centred it (no placement stored) and nothing but the placement's centring and fitting moved it since;
// else its top-left corner stays where its placement put it. A window so centred is centred again at the size it
// shows at.
void KeepPlacementCentred(QWidget* window, const QSize& before);

// The primary screen's size in twips ("Screen.Width" and "Screen.Height").
int ScreenWidthTwips();
int ScreenHeightTwips();

}  // namespace app
