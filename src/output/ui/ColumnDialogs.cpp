/*
 * Shows a report's columns as a table of check boxes, a column of the table for each report column
 * and a row for each choice, and hands the checks to the output functions that change the report.
 * The base dialog owns the table, its buttons and the layout, and the four dialogs below add their
 * rows, checks and buttons. Each constructor sets the checks from an output::Fill... function,
 * adds its controls and calls fitToPicker last, since that measures them. The confirming button
 * reads the checks back by 1-based column and passes them to the matching output::Apply...
 * function.
 */
#include "output/ui/ColumnDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <algorithm>

#include "app/ui/HelpKey.h"
#include "app/Help.h"
#include "app/ui/ColumnCaptions.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "output/ColumnPicks.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace {
// Pixel sizes count 15 twips to a pixel: 300 / 15 = 20 and 510 / 15 = 34.
constexpr int kRowHeightPx = 20;   // 300 twips
constexpr int kMarginPx = 34;      // 510 twips
constexpr int kButtonGapPx = 10;
constexpr int kBottomGapPx = 5;
}  // namespace

// With exclusive set, checking a cell unchecks the other row of its column. That rule knows rows 0
// and 1 only, so an exclusive dialog passes exactly two row captions.
ColumnPickerDialog::ColumnPickerDialog(const QString& caption, const QStringList& rowCaptions, bool exclusive,
                                       QWidget* parent)
    : QDialog(parent), exclusive_(exclusive), rowCaptions_(rowCaptions) {
    setWindowTitle(caption);
    app::InstallHelpKey(this);  // F1: the help on the caption
    // Grid column 0 is not offered, so a grid of 6 columns gives a picker of 5. A grid without
    // columns would give -1, which is raised to 0.
    const int cols = std::max(0, report::Grid().cols() - 1);
    picker = new QTableWidget(static_cast<int>(rowCaptions.size()), cols, this);
    picker->setObjectName(QStringLiteral("picker"));
    picker->setVerticalHeaderLabels(rowCaptions);
    filling_ = true;
    for (int c = 1; c <= cols; ++c) {
        picker->setHorizontalHeaderItem(c - 1, new QTableWidgetItem(output::PickerHeading(c)));
        for (int r = 0; r < rowCaptions.size(); ++r) {
            auto* item = new QTableWidgetItem();
            // Without the editable and selectable flags a cell can be ticked but not typed in.
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
            picker->setItem(r, c - 1, item);
        }
    }
    filling_ = false;
    picker->verticalHeader()->setMinimumSectionSize(kRowHeightPx);
    // itemChanged comes for a change of text as well as of check state. Texts set by this class
    // are written with filling_ on, so they return at the first test.
    connect(picker, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_) return;
        showCaption(item);
        if (!exclusive_ || item->checkState() != Qt::Checked) return;
        // Checking one row of a column unchecks the other.
        const int other = item->row() == 0 ? 1 : 0;
        // This raises itemChanged again for the other cell, whose caption is then cleared. The
        // nested call ends at the Checked test, so the two rows do not keep switching each other.
        if (QTableWidgetItem* o = picker->item(other, item->column())) o->setCheckState(Qt::Unchecked);
    });
}

// A checked cell shows its row's caption where captions are wanted in cells; otherwise its text is
// empty.
void ColumnPickerDialog::showCaption(QTableWidgetItem* item) {
    const QString text =
        captionsInCells_ && item->checkState() == Qt::Checked ? rowCaptions_.value(item->row()) : QString();
    if (item->text() == text) return;
    // The flag is put back to what it was, not to false, because fitToPicker calls this with
    // filling_ already on and needs it to stay on.
    const bool filling = filling_;
    filling_ = true;
    item->setText(text);
    filling_ = filling;
}

void ColumnPickerDialog::setCornerCaption(const QString& caption) {
    corner_ = caption;
    // The table's corner button is a QAbstractButton inside the picker and draws no text, so its
    // painting is taken over in eventFilter.
    if (QWidget* button = picker->findChild<QAbstractButton*>()) {
        button->installEventFilter(this);
        button->update();
    }
}

// Answering true for the paint event keeps the button's own painting from covering the caption.
// Other events, and painting without a caption, go on to QDialog.
bool ColumnPickerDialog::eventFilter(QObject* watched, QEvent* event) {
    // The corner paints as a header cell holding the corner caption.
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && event->type() == QEvent::Paint && !corner_.isEmpty()) {
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.text = corner_;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        // A widget may be painted only during its paint event, which is the case here as the
        // filter runs while that event is delivered.
        QPainter painter(corner);
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The order of the calls counts: it is the order of the buttons from left to right and of the
// numbers nameButtons gives them.
QPushButton* ColumnPickerDialog::addButton(const QString& caption) {
    auto* button = new QPushButton(caption, this);
    buttons_.push_back(button);
    return button;
}

// Numbers run from 1, so the stem "cmdSort" names three buttons cmdSort1, cmdSort2 and cmdSort3.
// Buttons added after this call get no name.
void ColumnPickerDialog::nameButtons(const QString& stem) {
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setObjectName(stem + QString::number(i + 1));
}

// The width that shows every visible column without scrolling: the row headings, both frame edges
// and the columns not hidden.
int ColumnPickerDialog::columnsWidth() const {
    int width = picker->verticalHeader()->sizeHint().width() + 2 * picker->frameWidth();
    for (int c = 0; c < picker->columnCount(); ++c)
        if (!picker->isColumnHidden(c)) width += picker->columnWidth(c);
    return width;
}

// Hides the picker columns of report columns that are not shown. They stay in the table, so column
// numbers still match the report's. Call it before fitToPicker, which leaves hidden columns out of
// the width.
void ColumnPickerDialog::showReportColumnsOnly() {
    const std::vector<bool> shown = output::FillShowColsGrid();
    int place = 0;
    for (int c = 1; c <= pickerColumns() && c <= static_cast<int>(shown.size()); ++c) {
        picker->setColumnHidden(c - 1, !shown[c - 1]);
        if (!shown[c - 1]) continue;
        ++place;
        // A column with a blank heading is named by its place among the visible ones: with column
        // 2 hidden, a blank column 3 reads "Column 2".
        if (report::Grid().text(0, c).trimmed().isEmpty())
            picker->horizontalHeaderItem(c - 1)->setText(QStringLiteral("Column ") + QString::number(place));
    }
}

// The least client size: the check box and buttons side by side, and headingRows_ heading heights
// plus two button heights.
QSize ColumnPickerDialog::minimumLayoutSize() const {
    int width = extraWidth_ + (check_ ? check_->x() + check_->sizeHint().width() : 0);
    int buttonHeight = 0;
    for (const QPushButton* b : buttons_) {
        width += b->sizeHint().width();
        buttonHeight = std::max(buttonHeight, b->sizeHint().height());
    }
    const int heading = picker->horizontalHeader()->sizeHint().height();
    return QSize(width, headingRows_ * heading + 2 * buttonHeight);
}

void ColumnPickerDialog::layOut() {
    const QSize least = minimumLayoutSize();
    // Raising the minimum can resize the window and so call layOut again; the comparison lets that
    // nested call pass without setting it once more.
    if (minimumSize() != least) setMinimumSize(least);  // the frame is the window system's
    const int w = std::max(width(), least.width()), h = std::max(height(), least.height());
    int buttonHeight = 0;
    for (const QPushButton* b : buttons_) buttonHeight = std::max(buttonHeight, b->sizeHint().height());
    // The button line is placed up from the bottom edge: at a height of 300 with buttons 24 high,
    // top is 300 - 5 - 24 = 271, and the picker below gets 271 - 6 = 265.
    const int top = h - kBottomGapPx - buttonHeight;
    int right = w - kButtonGapPx;
    // Placed from the right edge inwards, last button first. At a width of 400 with buttons 75
    // wide, the last starts at 390 - 75 = 315 and the one before it at 305 - 75 = 230.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        const int bw = (*it)->sizeHint().width();
        (*it)->setGeometry(right - bw, top, bw, buttonHeight);
        right -= bw + kButtonGapPx;
    }
    if (check_) {
        const QSize size = check_->sizeHint();
        // At least as tall as the buttons, so that its text lines up with theirs.
        check_->setGeometry(kButtonGapPx, top, size.width(), std::max(size.height(), buttonHeight));
    }
    // With few columns the picker ends beside its last column instead of stretching over the whole
    // window.
    const int gridWidth = std::min(w, columnsWidth() + kMarginPx);
    picker->setGeometry(0, 0, gridWidth, std::max(0, top - buttonHeight / 4));
}

void ColumnPickerDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!isMinimized()) layOut();
}

// Sizes the columns and then the window. Hidden columns, buttons and the check box must be in
// place before it, as all of them count in the sizes.
void ColumnPickerDialog::fitToPicker() {
    // Every column as wide as the widest text it can show: its heading, and (where checked cells show their row's
    // caption) the widest caption, so that checking a cell later never cuts its caption ("Descend...").
    filling_ = true;
    QString widest;
    if (captionsInCells_)
        for (const QString& caption : rowCaptions_)
            if (picker->fontMetrics().horizontalAdvance(caption) > picker->fontMetrics().horizontalAdvance(widest))
                widest = caption;
    // One row is enough to hold the widest caption, because a column is fitted to its widest cell.
    // The loop after the measuring gives each cell its own text again.
    for (int c = 0; c < picker->columnCount(); ++c)
        if (QTableWidgetItem* item = picker->item(0, c)) item->setText(widest);
    picker->resizeColumnsToContents();
    for (int r = 0; r < picker->rowCount(); ++r)
        for (int c = 0; c < picker->columnCount(); ++c)
            if (QTableWidgetItem* item = picker->item(r, c)) showCaption(item);
    filling_ = false;
    app::KeepColumnsAsWideAsCaptions(picker);
    const QSize least = minimumLayoutSize();
    int width = std::max(columnsWidth() + kMarginPx, least.width());
    int buttonHeight = 0;
    for (const QPushButton* b : buttons_) buttonHeight = std::max(buttonHeight, b->sizeHint().height());
    // The parts layOut stacks, added up: with a heading of 24, two rows, a frame of 1 and buttons
    // of 24 this is 24 + 40 + 2 + 24 + 6 + 5 + 4 = 105.
    int height = std::max(least.height(), picker->horizontalHeader()->sizeHint().height() +
                                              picker->rowCount() * kRowHeightPx + 2 * picker->frameWidth() +
                                              buttonHeight + buttonHeight / 4 + kBottomGapPx + 4);
    // Within the screen's work area, frame included; the picker scrolls across when its columns need more.
    const QRect area = app::AvailableAreaFor(this);
    if (!area.isEmpty()) {
        // resize() takes the size without the window frame, so the frame is taken off the work
        // area.
        const QSize frame = app::WindowFrameSize(this);
        const int bar = picker->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, picker);
        // Tested before the width is cut, as afterwards it would never exceed the limit. The bar's
        // height is added before the height is limited, so the total still fits the area.
        if (width > area.width() - frame.width()) height += bar;  // the picker's scroll bar across
        width = std::min(width, area.width() - frame.width());
        height = std::min(height, area.height() - frame.height());
    }
    resize(width, height);
    app::FitWindowToScreen(this);
    // A window not yet shown gets its resize event only when it appears, so the controls are
    // placed here directly.
    layOut();
}

// Row and column count from 1, the table's from 0. A cell that does not exist counts as unchecked.
bool ColumnPickerDialog::isChecked(int row, int col) const {
    const QTableWidgetItem* item = picker->item(row - 1, col - 1);
    return item && item->checkState() == Qt::Checked;
}

// A cell outside the table is ignored. The change goes through the itemChanged handler like a
// click, so captions and the exclusive rule follow it.
void ColumnPickerDialog::setChecked(int row, int col, bool on) {
    if (QTableWidgetItem* item = picker->item(row - 1, col - 1)) item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Hidden columns are counted too, which keeps lists of picks in step with the report's columns.
int ColumnPickerDialog::pickerColumns() const { return picker->columnCount(); }

// ---- Sort Report

SortColumnsDialog::SortColumnsDialog(QWidget* parent)
    : ColumnPickerDialog(QStringLiteral("Sort Report"), {QStringLiteral("Ascending"), QStringLiteral("Descending")}, true,
                      parent) {
    setObjectName(QStringLiteral("frmSortRept"));
    setCornerCaption(QStringLiteral("Sort"));
    setLayoutRules(40, 4);
    showReportColumnsOnly();
    // Entry c - 1 belongs to report column c; row 1 is ascending and row 2 descending, in the
    // order of the captions above.
    const std::vector<int> picks = output::FillSortGrid();
    for (int c = 1; c <= static_cast<int>(picks.size()); ++c) {
        if (picks[c - 1] == output::SortPickAscending) setChecked(1, c, true);
        if (picks[c - 1] == output::SortPickDescending) setChecked(2, c, true);
    }
    cmdSort = addButton(QStringLiteral("&Sort"));
    cmdCancel = addButton(QStringLiteral("&Cancel"));
    cmdHelp = addButton(QStringLiteral("&Help"));
    cmdSort->setDefault(true);
    nameButtons(QStringLiteral("cmdSort"));
    app::InstallFocusCues(this);
    connect(cmdSort, &QPushButton::clicked, this, [this] {
        // One entry for every column, hidden ones included: column 1 unchecked and column 2
        // descending begin the list with SortPickNone, SortPickDescending.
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
    showReportColumnsOnly();
    // Row 1 marks a subtotal break and row 2 a total; a column can be one of them but not both.
    const std::vector<int> picks = output::FillTotalsGrid();
    for (int c = 1; c <= static_cast<int>(picks.size()); ++c) {
        if (picks[c - 1] == output::TotalsPickBreak) setChecked(1, c, true);
        if (picks[c - 1] == output::TotalsPickTotal) setChecked(2, c, true);
    }
    chkShowTotals = new QCheckBox(QStringLiteral("Show T&otals"), this);
    chkShowTotals->setObjectName(QStringLiteral("chkSubtotal1"));
    chkShowTotals->setChecked(true);  // checked whatever the menu says
    setCheckBox(chkShowTotals);
    setLayoutRules(30, 4);
    cmdTotal = addButton(QStringLiteral("&Total"));
    cmdCancel = addButton(QStringLiteral("&Cancel"));
    cmdHelp = addButton(QStringLiteral("&Help"));
    cmdTotal->setDefault(true);
    nameButtons(QStringLiteral("cmdSubtotal"));
    app::InstallFocusCues(this);
    connect(cmdTotal, &QPushButton::clicked, this, [this] {
        std::vector<int> picks;
        for (int c = 1; c <= pickerColumns(); ++c)
            picks.push_back(isChecked(1, c) ? output::TotalsPickBreak
                            : isChecked(2, c) ? output::TotalsPickTotal : output::TotalsPickNone);
        // When ApplyTotals answers false the dialog stays open with its checks as they are.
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
    // The row's heading says what a check means; the cells hold the check alone, so that a report's many columns
    // stay narrow.
    setCaptionsInCells(false);
    // Hidden columns are not left out here, since this is where they are checked to be shown
    // again.
    const std::vector<bool> shown = output::FillShowColsGrid();
    for (int c = 1; c <= static_cast<int>(shown.size()); ++c) setChecked(1, c, shown[c - 1]);
    chkShowAll = new QCheckBox(QStringLiteral("&Show All"), this);
    chkShowAll->setObjectName(QStringLiteral("chkShowAll"));
    chkShowAll->setToolTip(QStringLiteral("Show All Columns"));
    setCheckBox(chkShowAll);
    setLayoutRules(50, 3);
    cmdOK = addButton(QStringLiteral("O&K"));
    cmdCancel = addButton(QStringLiteral("&Cancel"));
    cmdApply = addButton(QStringLiteral("&Apply"));
    cmdHelp = addButton(QStringLiteral("&Help"));
    cmdOK->setDefault(true);
    nameButtons(QStringLiteral("cmdShowCols"));
    app::InstallFocusCues(this);
    // The checks above were set before the handler below is connected, so the box needs this first
    // update.
    UpdateShowAll();
    connect(picker, &QTableWidget::itemChanged, this, [this] { UpdateShowAll(); });
    // clicked comes from the user only, not from the setChecked call in UpdateShowAll, so updating
    // the box never checks all the columns.
    connect(chkShowAll, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        // Each newly checked column runs UpdateShowAll, which clears the box while any column is
        // still unchecked; it ends up ticked after the last one.
        for (int c = 1; c <= pickerColumns(); ++c) setChecked(1, c, true);
        UpdateShowAll();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        output::ApplyShowCols(choice());
        accept();
    });
    // Applies the same choice as OK but leaves the dialog open, so it can be changed and applied
    // again.
    connect(cmdApply, &QPushButton::clicked, this, [this] { output::ApplyShowCols(choice()); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
    fitToPicker();
}

// The box is ticked exactly when every column is checked, and is then disabled: the way back is to
// uncheck a column. The loop stops at the first unchecked column.
void ShowColumnsDialog::UpdateShowAll() {
    bool all = true;
    for (int c = 1; c <= pickerColumns() && all; ++c) all = isChecked(1, c);
    chkShowAll->setChecked(all);
    chkShowAll->setEnabled(!all);
}

// Entry c - 1 is true when report column c is to be shown.
std::vector<bool> ShowColumnsDialog::choice() const {
    std::vector<bool> shown;
    for (int c = 1; c <= pickerColumns(); ++c) shown.push_back(isChecked(1, c));
    return shown;
}

// ---- Set Merged Columns

MergeColumnsDialog::MergeColumnsDialog(QWidget* parent)
    : ColumnPickerDialog(QStringLiteral("Set Merged Columns"), {QStringLiteral("Merge")}, false, parent) {
    setObjectName(QStringLiteral("frmMerge"));
    setLayoutRules(40, 3);
    // Columns hidden in the report are offered as well, as showReportColumnsOnly is not called
    // here.
    const std::vector<bool> merged = output::FillMergeGrid();
    for (int c = 1; c <= static_cast<int>(merged.size()); ++c) setChecked(1, c, merged[c - 1]);
    cmdOK = addButton(QStringLiteral("O&K"));
    cmdCancel = addButton(QStringLiteral("&Cancel"));
    cmdHelp = addButton(QStringLiteral("&Help"));
    cmdOK->setDefault(true);
    nameButtons(QStringLiteral("cmdMerge"));
    app::InstallFocusCues(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        std::vector<bool> merged;
        for (int c = 1; c <= pickerColumns(); ++c) merged.push_back(isChecked(1, c));
        // Closes only when ApplyMerge answers true; otherwise the checks stay for another try.
        if (output::ApplyMerge(merged)) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
    fitToPicker();
}
