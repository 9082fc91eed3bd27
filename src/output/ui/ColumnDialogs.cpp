#include "output/ui/ColumnDialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/Help.h"
#include "output/ColumnPicks.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace {
constexpr int kRowHeightPx = 20;  // 300 twips
}

ColumnPickerDialog::ColumnPickerDialog(const QString& caption, const QStringList& rowCaptions, bool exclusive,
                                 QWidget* parent)
    : QDialog(parent), exclusive_(exclusive) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    const int cols = std::max(0, report::Grid().cols() - 1);
    picker = new QTableWidget(static_cast<int>(rowCaptions.size()), cols, this);
    picker->setObjectName(QStringLiteral("picker"));
    picker->setVerticalHeaderLabels(rowCaptions);
    filling_ = true;
    for (int c = 1; c <= cols; ++c) {
        picker->setHorizontalHeaderItem(c - 1, new QTableWidgetItem(output::PickerHeading(c)));
        for (int r = 0; r < rowCaptions.size(); ++r) {
            auto* item = new QTableWidgetItem();
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
            picker->setItem(r, c - 1, item);
        }
    }
    filling_ = false;
    picker->verticalHeader()->setMinimumSectionSize(kRowHeightPx);
    picker->resizeColumnsToContents();
    layout->addWidget(picker);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(picker, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || !exclusive_ || item->checkState() != Qt::Checked) return;
        // Checking one row of a column unchecks the other.
        const int other = item->row() == 0 ? 1 : 0;
        if (QTableWidgetItem* o = picker->item(other, item->column())) o->setCheckState(Qt::Unchecked);
    });
}

QPushButton* ColumnPickerDialog::addButton(const QString& caption) {
    auto* button = new QPushButton(caption, this);
    static_cast<QHBoxLayout*>(layout()->itemAt(1)->layout())->addWidget(button);
    return button;
}

void ColumnPickerDialog::fitToPicker() {
    int width = picker->verticalHeader()->width() + 40;
    for (int c = 0; c < picker->columnCount(); ++c) width += picker->columnWidth(c);
    resize(std::min(std::max(width, 320), 1200), sizeHint().height());
}

bool ColumnPickerDialog::isChecked(int row, int col) const {
    const QTableWidgetItem* item = picker->item(row - 1, col - 1);
    return item && item->checkState() == Qt::Checked;
}

void ColumnPickerDialog::setChecked(int row, int col, bool on) {
    if (QTableWidgetItem* item = picker->item(row - 1, col - 1)) item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int ColumnPickerDialog::pickerColumns() const { return picker->columnCount(); }

// ---- Sort Report

SortColumnsDialog::SortColumnsDialog(QWidget* parent)
    : ColumnPickerDialog(QStringLiteral("Sort Report"), {QStringLiteral("Ascending"), QStringLiteral("Descending")}, true,
                      parent) {
    setObjectName(QStringLiteral("frmSortRept"));
    const std::vector<int> picks = output::FillSortGrid();
    for (int c = 1; c <= static_cast<int>(picks.size()); ++c) {
        if (picks[c - 1] == output::SortPickAscending) setChecked(1, c, true);
        if (picks[c - 1] == output::SortPickDescending) setChecked(2, c, true);
    }
    cmdSort = addButton(QStringLiteral("&Sort"));
    cmdCancel = addButton(QStringLiteral("&Cancel"));
    cmdHelp = addButton(QStringLiteral("&Help"));
    cmdSort->setDefault(true);
    connect(cmdSort, &QPushButton::clicked, this, [this] {
        std::vector<int> picks;
        for (int c = 1; c <= pickerColumns(); ++c)
            picks.push_back(isChecked(1, c) ? output::SortPickAscending
                            : isChecked(2, c) ? output::SortPickDescending : output::SortPickNone);
        output::ApplySort(picks);
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
    fitToPicker();
}

// ---- Totals

SubtotalDialog::SubtotalDialog(QWidget* parent)
    : ColumnPickerDialog(QStringLiteral("Totals"), {QStringLiteral("Subtotal Breaks"), QStringLiteral("Totals")}, true,
                      parent) {
    setObjectName(QStringLiteral("frmSubtotal"));
    const std::vector<int> picks = output::FillTotalsGrid();
    for (int c = 1; c <= static_cast<int>(picks.size()); ++c) {
        if (picks[c - 1] == output::TotalsPickBreak) setChecked(1, c, true);
        if (picks[c - 1] == output::TotalsPickTotal) setChecked(2, c, true);
    }
    chkShowTotals = new QCheckBox(QStringLiteral("Show T&otals"), this);
    chkShowTotals->setChecked(true);  // checked whatever the menu says
    static_cast<QHBoxLayout*>(layout()->itemAt(1)->layout())->insertWidget(0, chkShowTotals);
    cmdTotal = addButton(QStringLiteral("&Total"));
    cmdCancel = addButton(QStringLiteral("&Cancel"));
    cmdHelp = addButton(QStringLiteral("&Help"));
    cmdTotal->setDefault(true);
    connect(cmdTotal, &QPushButton::clicked, this, [this] {
        std::vector<int> picks;
        for (int c = 1; c <= pickerColumns(); ++c)
            picks.push_back(isChecked(1, c) ? output::TotalsPickBreak
                            : isChecked(2, c) ? output::TotalsPickTotal : output::TotalsPickNone);
        if (output::ApplyTotals(picks, chkShowTotals->isChecked())) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
    fitToPicker();
}

// ---- Show/Hide Columns

ShowColumnsDialog::ShowColumnsDialog(QWidget* parent)
    : ColumnPickerDialog(QStringLiteral("Show/Hide Columns"), {QStringLiteral("Show Column")}, false, parent) {
    setObjectName(QStringLiteral("frmShowCols"));
    const std::vector<bool> shown = output::FillShowColsGrid();
    for (int c = 1; c <= static_cast<int>(shown.size()); ++c) setChecked(1, c, shown[c - 1]);
    chkShowAll = new QCheckBox(QStringLiteral("&Show All"), this);
    chkShowAll->setToolTip(QStringLiteral("Show All Columns"));
    static_cast<QHBoxLayout*>(layout()->itemAt(1)->layout())->insertWidget(0, chkShowAll);
    cmdOK = addButton(QStringLiteral("O&K"));
    cmdCancel = addButton(QStringLiteral("&Cancel"));
    cmdApply = addButton(QStringLiteral("&Apply"));
    cmdHelp = addButton(QStringLiteral("&Help"));
    cmdOK->setDefault(true);
    UpdateShowAll();
    connect(picker, &QTableWidget::itemChanged, this, [this] { UpdateShowAll(); });
    connect(chkShowAll, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        for (int c = 1; c <= pickerColumns(); ++c) setChecked(1, c, true);
        UpdateShowAll();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        output::ApplyShowCols(choice());
        accept();
    });
    connect(cmdApply, &QPushButton::clicked, this, [this] { output::ApplyShowCols(choice()); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
    fitToPicker();
}

void ShowColumnsDialog::UpdateShowAll() {
    bool all = true;
    for (int c = 1; c <= pickerColumns() && all; ++c) all = isChecked(1, c);
    chkShowAll->setChecked(all);
    chkShowAll->setEnabled(!all);
}

std::vector<bool> ShowColumnsDialog::choice() const {
    std::vector<bool> shown;
    for (int c = 1; c <= pickerColumns(); ++c) shown.push_back(isChecked(1, c));
    return shown;
}

// ---- Set Merged Columns

MergeColumnsDialog::MergeColumnsDialog(QWidget* parent)
    : ColumnPickerDialog(QStringLiteral("Set Merged Columns"), {QStringLiteral("Merge")}, false, parent) {
    setObjectName(QStringLiteral("frmMerge"));
    const std::vector<bool> merged = output::FillMergeGrid();
    for (int c = 1; c <= static_cast<int>(merged.size()); ++c) setChecked(1, c, merged[c - 1]);
    cmdOK = addButton(QStringLiteral("O&K"));
    cmdCancel = addButton(QStringLiteral("&Cancel"));
    cmdHelp = addButton(QStringLiteral("&Help"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        std::vector<bool> merged;
        for (int c = 1; c <= pickerColumns(); ++c) merged.push_back(isChecked(1, c));
        if (output::ApplyMerge(merged)) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
    fitToPicker();
}
