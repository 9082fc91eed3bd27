#pragma once
// The colour dialog every command that picks a colour opens: the desktop's Select Color dialog drawn by Qt (so that
// it answers F1 like every window of the program, with the page "Select Color").
#include <QColor>

class QWidget;

namespace app {

// The colour chosen, or an invalid colour when the dialog was cancelled.
QColor ChooseColour(const QColor& initial, QWidget* parent);

}  // namespace app
