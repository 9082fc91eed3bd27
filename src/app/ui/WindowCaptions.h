#pragma once
// Window captions and the list of open windows.
#include <QString>

class QWidget;

namespace app {

// "  " + text, or with an entity or family: "  " + text + " - " + name + " - " + fiscal year, the name shortened
// from its end until the caption fits the window's width less 1,400 twips.
void FitFormCaption(QWidget* window, const QString& text);
// The text's width in the window's font, in twips; 0 without a window.
long TextWidthOf(const QWidget* window, const QString& text);
// A box titled "Forms Collection" with the caption of every open window, one a line.
void ShowOpenWindowsList();

// The width (the window's pixels) its title bar needs to show the caption whole: the caption in bold, and the
// window's icon and three title-bar buttons. The window manager draws the bar in its own font, at its own size
// whatever the program's scale, so this measures the caption at scale 1 and on the generous side.
int CaptionBarWidth(const QWidget* window, const QString& caption);
// Widens the window, when it is narrower, so that its title bar shows its caption whole (within its screen; not a
// window of a fixed width).
void KeepCaptionWhole(QWidget* window);

}  // namespace app
