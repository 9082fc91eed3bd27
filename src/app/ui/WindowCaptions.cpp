#include "app/ui/WindowCaptions.h"

#include <QApplication>
#include <QFontMetrics>
#include <vector>
#include <QWidget>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/SelectionLists.h"
#include "app/ui/FormPlacement.h"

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
    std::vector<QString> texts{QStringLiteral("Forms Collection")};
    // The shown windows: Qt also keeps hidden top-level widgets (menus, tips, dialogs built once and kept), which
    // are no open window of the user's.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) texts.push_back(w->windowTitle());
    const auto count = int32_t(texts.size() - 1);
    std::vector<int32_t> index(texts.size());
    for (int32_t i = 0; i <= count; ++i) index[size_t(i)] = i;
    int16_t width = 0, top = 0, left = 0, bottom = 0;
    app::ShowListBox(texts, index, count, 1, width, top, left, bottom);
}

}  // namespace app
