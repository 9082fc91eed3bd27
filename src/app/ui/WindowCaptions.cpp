#include "app/ui/WindowCaptions.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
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

int CaptionBarWidth(const QWidget* window, const QString& caption) {
    if (window == nullptr) return 0;
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The icon and three buttons, each about as wide as the bar is high, and a margin at each end.
    const int bar = metrics.height() + 8;
    const int width = metrics.horizontalAdvance(caption.trimmed()) + 4 * bar + 2 * metrics.averageCharWidth() + 16;
    // Measured in the program's pixels, which a scale factor enlarges; the window manager's are not.
    const qreal ratio = std::max<qreal>(1.0, window->devicePixelRatioF());
    return int(std::ceil(width / ratio));
}

void KeepCaptionWhole(QWidget* window) {
    if (window == nullptr || !window->isWindow()) return;
    int wanted = CaptionBarWidth(window, window->windowTitle());
    const QRect area = AvailableAreaFor(window);
    if (!area.isEmpty()) wanted = std::min(wanted, area.width() - WindowFrameSize(window).width());
    // A window its code never sized takes its layout's size first, as it would when shown.
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    if (window->width() < wanted && window->maximumWidth() >= wanted) window->resize(wanted, window->height());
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
