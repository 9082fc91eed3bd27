#pragma once
// Window placement kept in QXWIN.INI: "Top", "Left", "Height", "Width" in twips (15 twips to a pixel) in a section
// named by the caller. A window that would lie off every monitor comes back to the screen's edge; a stored size
// that covers the screen maximises the window.
#include <QString>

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

// The primary screen's size in twips ("Screen.Width" and "Screen.Height").
int ScreenWidthTwips();
int ScreenHeightTwips();

}  // namespace app
