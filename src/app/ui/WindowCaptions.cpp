#include "app/ui/WindowCaptions.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/ui/FormPlacement.h"
#include "platform/UiService.h"

namespace app {

long TextWidthOf(const QWidget* window, const QString& text) {
    if (window == nullptr) return 0;
    return long(QFontMetrics(window->font()).horizontalAdvance(text)) * kTwipsPerPixel;
}

void FitFormCaption(QWidget* window, const QString& text) {
    if (window == nullptr) return;
    const QString name = GLOBAL.sEntityOrFamilyName.trimmed();
    if (name.isEmpty()) {
        window->setWindowTitle(QStringLiteral("  ") + text);
        return;
    }
    const QString year = app::ShortFiscalYearText(GLOBAL.sCalendar);
    const long width = long(window->width()) * kTwipsPerPixel;
    QString caption;
    for (int i = int(name.size()); i >= 0; --i) {
        caption = QStringLiteral("  ") + text + QStringLiteral(" - ") + name.left(i) + QStringLiteral(" - ") + year;
        if (TextWidthOf(window, caption) + 1400 <= width) break;
    }
    window->setWindowTitle(caption);
}

void ShowOpenWindowsList() {
    QStringList lines;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) lines << w->windowTitle();
    platform::ui().messageBox({lines.join(QStringLiteral("\r\n")), QStringLiteral("Forms Collection"),
                               platform::MB_OK, platform::MB_ICONNONE});
}

}  // namespace app
