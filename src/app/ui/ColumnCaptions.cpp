#include "app/ui/ColumnCaptions.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <QPointer>

namespace {
const char* const kKeptProperty = "ColumnsKeptToCaptions";

// A section narrower than this is the program's way of hiding a column, as a width of 0 is.
constexpr int kHiddenWidth = 2;

void widenSection(QHeaderView* header, int section) {
    if (header->isSectionHidden(section)) return;
    const int size = header->sectionSize(section);
    if (size <= kHiddenWidth) return;
    const int wanted = app::CaptionWidth(header, section);
    if (size < wanted) header->resizeSection(section, wanted);
}

void keep(QHeaderView* header) {
    if (header == nullptr || header->orientation() != Qt::Horizontal || header->property(kKeptProperty).toBool())
        return;
    header->setProperty(kKeptProperty, true);
    QPointer<QHeaderView> h(header);
    QObject::connect(header, &QHeaderView::sectionResized, header,
                     [h](int section, int, int) { if (h) widenSection(h, section); });
    QObject::connect(header, &QHeaderView::sectionCountChanged, header,
                     [h] { if (h) app::WidenColumnsToCaptions(h); });
    if (QAbstractItemModel* model = header->model())
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, header, [h](Qt::Orientation o, int first, int last) {
            if (!h || o != Qt::Horizontal) return;
            for (int section = first; section <= last; ++section) widenSection(h, section);
        });
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, header,
                     [h] { if (h) app::WidenColumnsToCaptions(h); });
    app::WidenColumnsToCaptions(header);
}

}  // namespace

namespace app {

int CaptionWidth(const QHeaderView* header, int section) {
    if (header == nullptr || header->model() == nullptr) return 0;
    // The header's own measure of its caption: text, margins, and room for the sort mark when marks are shown.
    return std::max(0, header->sectionSizeHint(section));
}

void WidenColumnsToCaptions(QHeaderView* header) {
    if (header == nullptr || header->model() == nullptr) return;
    for (int section = 0; section < header->count(); ++section) widenSection(header, section);
}

int ColumnTextWidth(const QTableView* table, int column, bool roomForBold) {
    if (table == nullptr || table->model() == nullptr) return 0;
    // The view's own measure of the texts it shows in the column (its rows, with the item margins and check marks).
    const QAbstractItemView* view = table;
    const QAbstractItemModel* model = table->model();
    int widest = std::max(view->sizeHintForColumn(column), CaptionWidth(table->horizontalHeader(), column));
    if (!roomForBold) return widest;
    // What a text gains in bold, added to the view's measure of it in its own font (a pixel more for the view's
    // rounding of fractional widths).
    auto gain = [](QFont font, const QString& text) {
        font.setBold(false);
        const qreal plain = QFontMetricsF(font).horizontalAdvance(text);
        font.setBold(true);
        return std::max(0, int(std::ceil(QFontMetricsF(font).horizontalAdvance(text) - plain)) + 1);
    };
    for (int row = 0; row < model->rowCount(); ++row) {
        if (table->isRowHidden(row)) continue;
        const QModelIndex index = model->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        const QVariant font = index.data(Qt::FontRole);
        widest = std::max(widest, view->sizeHintForIndex(index).width() +
                                      gain(font.isValid() ? font.value<QFont>() : table->font(), text));
    }
    const QHeaderView* header = table->horizontalHeader();
    const QVariant headerFont = model->headerData(column, Qt::Horizontal, Qt::FontRole);
    const QString caption = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return std::max(widest, CaptionWidth(header, column) +
                                gain(headerFont.isValid() ? headerFont.value<QFont>() : header->font(), caption));
}

void WidenColumnsToTexts(QTableView* table, bool roomForBold) {
    if (table == nullptr || table->model() == nullptr) return;
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        if (table->isColumnHidden(c) || table->columnWidth(c) <= kHiddenWidth) continue;
        const int wanted = ColumnTextWidth(table, c, roomForBold);
        if (table->columnWidth(c) < wanted) table->setColumnWidth(c, wanted);
    }
}

void KeepColumnsAsWideAsCaptions(QWidget* root) {
    if (root == nullptr) return;
    if (auto* header = qobject_cast<QHeaderView*>(root)) keep(header);
    for (QHeaderView* header : root->findChildren<QHeaderView*>()) keep(header);
}

}  // namespace app
