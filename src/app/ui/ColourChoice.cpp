#include "app/ui/ColourChoice.h"

#include <QColorDialog>

#include "app/ui/HelpKey.h"

namespace app {

QColor ChooseColour(const QColor& initial, QWidget* parent) {
    QColorDialog dialog(initial, parent);
    // A dialog of the desktop's own (a platform theme's) would never see the program's F1.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setObjectName(QStringLiteral("SelectColor"));
    InstallHelpKey(&dialog, QStringLiteral("Select Color"));
    if (dialog.exec() != QDialog::Accepted) return QColor();
    return dialog.selectedColor();
}

}  // namespace app
