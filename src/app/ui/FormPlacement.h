#pragma once
// Window placement kept in QXWIN.INI: "Top", "Left", "Height", "Width" in twips (15 twips to a pixel) in a section
// named by the caller. A window that would lie off every monitor comes back onto the primary one; a stored size that
// covers the screen maximises the window.
#include <QString>

class QWidget;

inline constexpr int kTwipsPerPixel = 15;

void LoadFormSize(const QString& section, QWidget* window, bool screenSize, bool centre);
void SaveFormPlacement(const QString& section, QWidget* window);
