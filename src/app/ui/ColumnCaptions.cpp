#include "app/ui/ColumnCaptions.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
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

int ColumnTextWidth(const QTableView* table, int column) {
    if (table == nullptr || table->model() == nullptr) return 0;
    // The view's own measure of the texts it shows in the column (its rows, with the item margins and check marks).
    const QAbstractItemView* view = table;
    return std::max(view->sizeHintForColumn(column), CaptionWidth(table->horizontalHeader(), column));
}

void WidenColumnsToTexts(QTableView* table) {
    if (table == nullptr || table->model() == nullptr) return;
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        if (table->isColumnHidden(c) || table->columnWidth(c) <= kHiddenWidth) continue;
        const int wanted = ColumnTextWidth(table, c);
        if (table->columnWidth(c) < wanted) table->setColumnWidth(c, wanted);
    }
}

void KeepColumnsAsWideAsCaptions(QWidget* root) {
    if (root == nullptr) return;
    if (auto* header = qobject_cast<QHeaderView*>(root)) keep(header);
    for (QHeaderView* header : root->findChildren<QHeaderView*>()) keep(header);
}

}  // namespace app
