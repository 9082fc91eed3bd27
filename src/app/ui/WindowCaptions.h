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

}  // namespace app
