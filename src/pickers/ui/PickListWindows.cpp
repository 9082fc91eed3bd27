/*
 * Builds the modal windows that list accounts and payees in a table, let the user sort, hide,
 * filter, find and print rows, and hand one choice back. A common base owns the grid, buttons,
 * popup menu and column state; the account and payee windows add their own columns, filters and
 * Ctrl keys. A run loads the stored settings, fills the rows, selects a start row and blocks in
 * exec(). Each way out through finish() leaves a tag on the O&K button, which run() then turns
 * into the request's result. Rows are numbered from 1 in requests and in selectRow(), from 0 in
 * the grid.
 */
#include "pickers/ui/PickListWindows.h"

#include <QAction>
#include <QCursor>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/StringHelpers.h"
#include "app/ui/ColumnCaptions.h"
#include "app/ui/EditBoxDialog.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/ui/TableGridCopy.h"
#include "platform/ErrorBox.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"
#include "users/UserProfiles.h"

namespace pickers {
namespace {

// Widths are kept and stored in twips and become pixels only when they go to a widget. The
// division drops the remainder, so a width read back from the grid may come out a little smaller
// than the one set.
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// Names both the settings section of the payee list's columns and its stored window placement, so
// changing the text loses what users have saved.
const QString kPayeeSection = QStringLiteral("Select Payee/Payor");
// The name cell of a row given whole keeps the row's place among the rows given.
constexpr int kGivenRowRole = Qt::UserRole + 1;
using Kind = PickListWindow::Kind;

// The position of a column here is its meaning elsewhere: the filters read 2 for the class, 4 for
// the symbol, 6 for the format number, 12 and 13 for the active dates, and applyHoldingOrder()
// sorts by 8, 9 and 11. The investment flag changes only which columns start hidden, never their
// order, width or caption.
std::vector<PickListWindow::Column> AccountColumns(bool investment) {
    return {{"Account Name", 2700, false, Kind::Text, "&Account Name"},
            {"No", 500, false, Kind::Number, "&Number"},
            {"Class", 800, false, Kind::Text, "&Class"},
            {"Qualifier", 1200, false, Kind::Text, "&Qualifer"},
            {"Sym/id", 600, false, Kind::Text, "&Symbol/ID"},
            {"Format", 1200, false, Kind::Text, "&Format"},
            {"#", 300, true, Kind::Text, "Format &#"},
            {"COA", 600, true, Kind::Number, "C&OA"},
            {"Date Acq", 1000, !investment, Kind::Date, "&Date Acq"},
            {"Qty", 900, !investment, Kind::Amount, "Qt&y"},
            {"Tax Basis", 900, !investment, Kind::Amount, "Tax &Basis"},
            {"Avg Cost", 900, !investment, Kind::Amount, "A&vg Cost"},
            {"Active From", 1000, true, Kind::Text, "Active From"},
            {"Active To", 1000, true, Kind::Text, "Active To"},
            {"Cost Basis", 900, !investment, Kind::Amount, "Cost Basis"},
            {"Date Sold", 1000, !investment, Kind::Date, "Date Sold"}};
}

// The order matches the texts that PayeeListWindow::run() writes to each row. The number has to
// stay in column 1, as in the account list, because the shared chosenNumber() reads it there.
std::vector<PickListWindow::Column> PayeeColumns() {
    return {{"Payee/Payor Name", 3600, false, Kind::Text, "&Payee/Payor"},
            {"No", 500, false, Kind::Number, "&Number"},
            {"Type", 600, false, Kind::Text, "&Type"},
            {"Set#", 500, false, Kind::Number, "&Set#"}};
}

// Settings keys count columns from 1: column 0 with "ColWidth" gives "1ColWidth". Inserting a
// column in the middle would therefore attach the stored widths and sorts to other columns.
QString KeyName(int column, const char* key) { return QString::number(column + 1) + QString::fromLatin1(key); }

// Every pick list keeps its own find text and options for the program's run.
output::FindState& FindStateOf(const QString& window) {
    // A std::map keeps its entries in place when others are added, so a reference handed out
    // earlier stays valid after another window asks for its state.
    static std::map<QString, output::FindState> states;
    return states[window];
}

}  // namespace

// ---- the common part

PickListWindow::PickListWindow(const QString& objectName, const QString& gridName, const std::vector<Column>& columns,
                               QWidget* parent)
    : QDialog(parent), columns_(columns) {
    // The object name is also the key of the find state: findInList() looks it up again by
    // objectName(), so it must stay what was passed in here.
    setObjectName(objectName);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // The text and options of the last find stay; its place belonged to the rows of an earlier showing.
    FindStateOf(objectName).startRow = 0;
    FindStateOf(objectName).currentCol = -1;
    grid_ = new QTableWidget(0, int(columns.size()), this);
    grid_->setObjectName(gridName);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // Both objects are watched because Qt delivers keys to the table itself but mouse-driven
    // context menu and tooltip events to its viewport.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    QStringList headings;
    for (const Column& c : columns) headings << c.heading;
    grid_->setHorizontalHeaderLabels(headings);
    grid_->horizontalHeader()->setToolTip(QStringLiteral("Click headers to sort columns."));
    // widths_ holds twips per column and sorts_ one sort code per column, 0 meaning not sorted.
    // Both run parallel to columns_ and are indexed by the same column number throughout.
    widths_.resize(columns.size());
    sorts_.assign(columns.size(), 0);
    for (size_t i = 0; i < columns.size(); ++i) {
        widths_[i] = columns[i].defaultWidth;
        grid_->setColumnWidth(int(i), Px(widths_[i]));
        grid_->setColumnHidden(int(i), columns[i].hiddenByDefault);
    }
    grid_->horizontalHeader()->setStretchLastSection(true);
    app::KeepColumnsAsWideAsCaptions(grid_);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortByColumn(c); });
    // sliderMoved comes from dragging the slider, not from scrolling by key or wheel, so the tip
    // shows up while the user is looking for a place in the list.
    connect(grid_->verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int position) {
        const QString tip = scrollTip(position);
        if (!tip.isEmpty()) QToolTip::showText(QCursor::pos(), tip, grid_);
    });
    // Hiding a column makes Qt report a resize to 0. Skipping that size keeps the last shown width
    // in widths_, which toggleHidden() and saveColumnSettings() need later.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (size > 0 && c >= 0 && size_t(c) < widths_.size()) widths_[size_t(c)] = size * kTwipsPerPixel;
    });
    // A double click counts as O&K on the clicked row, which the click has already made the
    // current one.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0) finish(QStringLiteral("1"));
    });
    // The row starts with just a stretch, which pushes the buttons to the right. Derived
    // constructors fetch this layout as item 1 of the window's layout and add the buttons in their
    // own order, so it must stay the second item after the grid.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    connect(mnuPopup, &QMenu::aboutToShow, this, &PickListWindow::markMenuChecks);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    static const char* kCaptions[] = {"", "O&K", "Cancel", "&Help", "&Menu"};
    // Slots count from 1 to match the button names, so slot 0 gets no button; slots from 5 up
    // belong to the derived windows. Code that walks the whole array has to test for null.
    for (int i = 1; i <= 4; ++i) {
        cmdListBox[size_t(i)] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmdListBox[size_t(i)]->setObjectName(QStringLiteral("cmdListBox%1").arg(i));
        // Without auto-default a focused button does not take over as the default, so Enter keeps
        // going to O&K.
        cmdListBox[size_t(i)]->setAutoDefault(false);
        cmdListBox[size_t(i)]->installEventFilter(this);
    }
    cmdListBox[1]->setDefault(true);
    cmdListBox[4]->setToolTip(QStringLiteral("Opens Menu of Choices."));
    // The tag is the protocol between the buttons and run(): "1" takes the current row, "True"
    // cancels, and the negative numbers ask the caller for something else, such as a refresh with
    // "-3".
    connect(cmdListBox[1], &QPushButton::clicked, this, [this] { finish(QStringLiteral("1")); });
    connect(cmdListBox[2], &QPushButton::clicked, this, [this] { finish(QStringLiteral("True")); });
    connect(cmdListBox[3], &QPushButton::clicked, this, [this] {
        app::ShowHelp(helpTopic());
        cmdListBox[1]->setFocus();
    });
    connect(cmdListBox[4], &QPushButton::clicked, this, &PickListWindow::openMenu);
    resize(Px(9000), Px(5000));
}

// sortItems_ and hideItems_ gain one action per column, in column order, so markMenuChecks() can
// pair them with sorts_ and the widths by index. A column without a menu caption of its own uses
// its heading.
void PickListWindow::addSortAndHideMenus() {
    mnuSort = mnuPopup->addMenu(QStringLiteral("&Sort"));
    mnuHide = mnuPopup->addMenu(QStringLiteral("Hi&de"));
    for (size_t i = 0; i < columns_.size(); ++i) {
        const QString caption = columns_[i].menuCaption.isEmpty() ? columns_[i].heading : columns_[i].menuCaption;
        sortItems_.push_back(mnuSort->addAction(caption, this, [this, i] { sortByColumn(int(i)); }));
        hideItems_.push_back(mnuHide->addAction(caption, this, [this, i] { toggleHidden(int(i)); }));
        sortItems_.back()->setCheckable(true);
        hideItems_.back()->setCheckable(true);
    }
    mnuHide->addSeparator();
    mnuHide->addAction(QStringLiteral("&Reset"), this, &PickListWindow::resetColumns);
}

// The key names after the tab are display text and trigger nothing. The keys work through
// keyPressEvent(), which checks the two flags set here, so a list that never calls this method has
// neither find nor refresh keys.
void PickListWindow::addFindItems(bool withRefresh) {
    findable_ = true;
    refreshable_ = withRefresh;
    QAction* find = mnuPopup->addAction(QStringLiteral("&Find...\tCtrl+F"), this, [this] { findInList(false); });
    find->setObjectName(QStringLiteral("mnuFind"));
    QAction* next = mnuPopup->addAction(QStringLiteral("Find &Next\tF3"), this, [this] { findInList(true); });
    next->setObjectName(QStringLiteral("mnuFindNext"));
    if (withRefresh)
        mnuPopup->addAction(QStringLiteral("Refresh\tF5"), this, [this] { finish(QStringLiteral("-3")); });
}

void PickListWindow::addPrintItems() {
    mnuPopup->addAction(QStringLiteral("Print &List"), this, [this] { printList(); })
        ->setObjectName(QStringLiteral("mnuPrintList"));
    mnuPopup->addAction(QStringLiteral("&Print Screen"), this, [this] { app::PrintFormImage(this); })
        ->setObjectName(QStringLiteral("mnuPrintScreen"));
}

// The answer lives as a dynamic property on the O&K button; it is empty until finish() has run.
QString PickListWindow::tag() const { return cmdListBox[1]->property("tag").toString(); }

// Single way out for buttons, keys and menu items. The tag has to be set before done(), because
// done() ends exec() and run() reads the tag right after that.
void PickListWindow::finish(const QString& tag) {
    cmdListBox[1]->setProperty("tag", tag);
    hide();
    done(tag == QStringLiteral("True") ? QDialog::Rejected : QDialog::Accepted);
}

// Reads the number from column 1 of the current row with its commas removed, so "1,234" gives
// 1234. With no current row, an empty cell or text that is no number it gives 0, which run()
// passes on as the same result as a cancel.
long PickListWindow::chosenNumber() const {
    const int row = grid_->currentRow();
    if (row < 0) return 0;
    const QTableWidgetItem* item = grid_->item(row, 1);
    return item ? item->text().trimmed().remove(QLatin1Char(',')).toLong() : 0;
}

// Takes a row counted from 1. A number outside the list, 0 included, leaves the current selection
// alone, so callers may pass a start row they have not checked.
void PickListWindow::selectRow(long row) {
    if (row < 1 || row > grid_->rowCount()) return;
    grid_->setCurrentCell(int(row - 1), 0);
    grid_->scrollToItem(grid_->item(int(row - 1), 0));
}

// A column of 100 twips or less counts as hidden even when Qt still shows it, so one dragged down
// to a sliver is checked in the Hide menu and can be brought back from there.
bool PickListWindow::isHidden(int column) const {
    return grid_->isColumnHidden(column) || widths_[size_t(column)] <= 100;
}

// Gives the number a cell sorts by: the Julian day for a date, the plain value for anything else.
// Empty and unreadable cells give 0, so an ascending sort puts them ahead of dates and positive
// numbers.
double PickListWindow::cellValue(int row, int column) const {
    const QTableWidgetItem* item = grid_->item(row, column);
    const QString text = item ? item->text().trimmed() : QString();
    if (text.isEmpty()) return 0;
    if (columns_[size_t(column)].kind == Kind::Date) {
        QDate d = QLocale().toDate(text, QLocale::ShortFormat);
        if (!d.isValid()) d = QDate::fromString(text, Qt::ISODate);
        // Qt reads a two-digit year as 19xx, so "24" arrives as 1924 and becomes 2024, while "50"
        // stays 1950.
        if (d.isValid() && d.year() < 1950) d = d.addYears(100);  // two-digit years of the short form
        return d.isValid() ? double(d.toJulianDay()) : 0;
    }
    return QString(text).remove(QLatin1Char(',')).toDouble();
}

// Makes the column the sole sort key and flips its direction on a repeated call. A number column
// goes 0, 3, 4, 3 and so on, the other kinds 0, 1, 2, 1. A code of 5 to 7 from the settings turns
// into an ascending sort on the first click.
void PickListWindow::sortByColumn(int column) {
    if (column < 0 || size_t(column) >= sorts_.size()) return;
    const int before = sorts_[size_t(column)];
    const bool descending = before == 1 || before == 3;
    std::fill(sorts_.begin(), sorts_.end(), 0);
    const bool numeric = columns_[size_t(column)].kind == Kind::Number;
    sorts_[size_t(column)] = numeric ? (descending ? 4 : 3) : (descending ? 2 : 1);
    resort();
}

void PickListWindow::resort() {
    platform::StepRunner::withContext(stepContext("Sorting")).step([this] { resortRows(); });
}

// Sorts by the first column with a code other than 0. The items are taken out of the grid, an
// index vector is sorted, and the items are put back in that order, so fonts and data stored on an
// item travel with its row.
void PickListWindow::resortRows() {
    const auto key = std::find_if(sorts_.begin(), sorts_.end(), [](int s) { return s != 0; });
    QHeaderView* header = grid_->horizontalHeader();
    // With no sort key the rows stay as they are and just the arrow in the heading goes away.
    if (key == sorts_.end()) {
        header->setSortIndicatorShown(false);
        return;
    }
    const int column = int(key - sorts_.begin());
    const int code = *key;
    // Even codes up to 6 are descending. Code 7 falls through each of these tests and so means
    // ascending, by text, with case respected.
    const bool descending = code == 2 || code == 4 || code == 6;
    // The heading of the sorted column shows the direction.
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    const bool noCase = code == 5 || code == 6;
    // Numbers and dates by value; a generic sort of a text column compares the texts, and so do the text sorts
    // (5 to 7, kept in the settings file) on any column.
    const bool byValue = code == 3 || code == 4 || (code <= 2 && columns_[size_t(column)].kind != Kind::Text);
    // The selected row is remembered by its name item, since its row number is about to change.
    // takeItem() does not delete the item, so the pointer can be compared again after the move.
    const QTableWidgetItem* selected = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), 0) : nullptr;
    const int rows = grid_->rowCount(), cols = grid_->columnCount();
    // The values must be read before the items are taken out, because cellValue() looks them up in
    // the grid.
    std::vector<double> values(static_cast<size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) values[size_t(r)] = byValue ? cellValue(r, column) : 0;
    std::vector<std::vector<QTableWidgetItem*>> items(static_cast<size_t>(rows));
    std::vector<bool> hidden(static_cast<size_t>(rows));
    // takeItem() hands ownership to this function until setItem() gives it back, so every item
    // taken here has to be put back below. The hidden state belongs to the row position and not to
    // an item, and is carried along separately.
    for (int r = 0; r < rows; ++r) {
        hidden[size_t(r)] = grid_->isRowHidden(r);
        for (int c = 0; c < cols; ++c) items[size_t(r)].push_back(grid_->takeItem(r, c));
    }
    auto text = [&](size_t r) { return items[r][size_t(column)] ? items[r][size_t(column)]->text() : QString(); };
    std::vector<size_t> order(static_cast<size_t>(rows));
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The stable sort keeps rows of equal value in the order they had, so sorting by name and then
    // by class leaves the names in order within each class. Descending swaps the comparison
    // instead of reversing the result, which keeps that true in both directions.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int cmp = 0;
        if (byValue) cmp = values[a] < values[b] ? -1 : (values[b] < values[a] ? 1 : 0);
        else cmp = QString::compare(text(a), text(b), noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return descending ? cmp > 0 : cmp < 0;
    });
    grid_->setUpdatesEnabled(false);
    // order[r] is the old row that moves to row r: the values 30, 10, 20 sorted ascending give the
    // order 1, 2, 0, so old row 1 comes first.
    for (size_t r = 0; r < order.size(); ++r) {
        for (int c = 0; c < cols; ++c) grid_->setItem(int(r), c, items[order[r]][size_t(c)]);
        grid_->setRowHidden(int(r), hidden[order[r]]);
    }
    grid_->setUpdatesEnabled(true);
    // Selecting the remembered item's new row also scrolls it into view. Without a current row
    // before the sort nothing is selected afterwards.
    for (int r = 0; selected && r < rows; ++r)
        if (grid_->item(r, 0) == selected) selectRow(r + 1);
}

QString PickListWindow::stepContext(const char* what) const { return QString::fromLatin1(what) + windowTitle(); }

// Gives the text of the sorted column, or of the first column when nothing is sorted, for the
// first row not hidden at or after the slider position. When no such row is left the text is empty
// and the caller shows no tip.
QString PickListWindow::scrollTip(int position) const {
    const auto sorted = std::find_if(sorts_.begin(), sorts_.end(), [](int code) { return code != 0; });
    const int column = sorted == sorts_.end() ? 0 : int(sorted - sorts_.begin());
    const QHeaderView* rows = grid_->verticalHeader();
    for (int visual = std::max(0, position); visual < grid_->rowCount(); ++visual) {
        const int row = rows->logicalIndex(visual);
        if (grid_->isRowHidden(row)) continue;
        const QTableWidgetItem* item = grid_->item(row, column);
        return item ? item->text() : QString();
    }
    return {};
}

// Hides a shown column or brings a hidden one back. Hiding leaves widths_ untouched, because the
// resize handler ignores the size 0 that Qt reports.
void PickListWindow::toggleHidden(int column) {
    if (column < 0 || size_t(column) >= widths_.size()) return;
    // With hidesByMark_ set, as in the account list, a column hidden at 1500 twips returns at
    // 1500. Otherwise, or when the kept width is 100 or less, it returns at its default width
    // through the branch below.
    if (hidesByMark_ && grid_->isColumnHidden(column) && widths_[size_t(column)] > 100) {
        grid_->setColumnHidden(column, false);  // shown again at the width it had
        return;
    }
    if (isHidden(column)) {
        widths_[size_t(column)] = columns_[size_t(column)].defaultWidth;
        grid_->setColumnWidth(column, Px(widths_[size_t(column)]));
        grid_->setColumnHidden(column, false);
    } else {
        grid_->setColumnHidden(column, true);
    }
}

// Goes by the current columns_, so an account window that switched to the investment columns
// resets to those defaults. The sort is left as it is.
void PickListWindow::resetColumns() {
    for (size_t i = 0; i < columns_.size(); ++i) {
        widths_[i] = columns_[i].defaultWidth;
        grid_->setColumnWidth(int(i), Px(widths_[i]));
        grid_->setColumnHidden(int(i), columns_[i].hiddenByDefault);
    }
}

// Has to run after the rows are in, since it aligns the existing items and sizes the columns and
// the window by their contents.
void PickListWindow::fitColumnsToTexts() {
    // Numbers and amounts stand right-aligned, texts and dates left-aligned.
    for (size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].kind != Kind::Number && columns_[c].kind != Kind::Amount) continue;
        for (int r = 0; r < grid_->rowCount(); ++r)
            if (QTableWidgetItem* item = grid_->item(r, int(c))) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    app::WidenColumnsToTexts(grid_);
    // The window grows, within the screen, to show its shown columns whole: a column, or its caption, standing cut
    // at the right edge reads as a cut text rather than as a list that scrolls.
    app::SizeToShowTable(this, grid_, 1);
    app::FitWindowToScreen(this);
}

void PickListWindow::updateHeaderTip() {
    // The headings invite a sort only when there are rows to sort.
    grid_->horizontalHeader()->setToolTip(grid_->rowCount() > 0 ? QStringLiteral("Click headers to sort columns.")
                                                                : QString());
}

// Choosing a checkable action flips its check mark by itself, whatever the column's real state.
// The marks are therefore set again from sorts_ and isHidden() each time the menu is about to
// show.
void PickListWindow::markMenuChecks() {
    for (size_t i = 0; i < sortItems_.size(); ++i) {
        sortItems_[i]->setChecked(sorts_[i] != 0);
        hideItems_[i]->setChecked(isHidden(int(i)));
    }
}

void PickListWindow::openMenu() {
    markMenuChecks();
    mnuPopup->popup(cmdListBox[4]->mapToGlobal(cmdListBox[4]->rect().bottomRight()));
}

void PickListWindow::findInList(bool next) {
    if (!findable_) return;
    if (FindInTable(*grid_, FindStateOf(objectName()), next, this)) grid_->setFocus();
}

int PickListWindow::printList() { return PrintTable(*grid_, windowTitle(), this); }

// Called before the rows are filled. With hiddenKeys the hidden state has a key of its own;
// without it a stored width of 100 or less stands for hidden.
void PickListWindow::loadColumnSettings(const QString& section, bool hiddenKeys) {
    using app::settings::ReadSuiteIni;
    std::vector<int> stored(columns_.size(), 0);
    bool apply = false;
    for (size_t i = 0; i < columns_.size(); ++i) {
        stored[i] = ReadSuiteIni(section, KeyName(int(i), "ColWidth")).trimmed().toInt();
        apply = apply || stored[i] > 100;
    }
    // Stored widths count only if at least one is above 100. Without this test a missing section,
    // which reads as 0 for each column, would hide the whole list.
    if (apply) {
        for (size_t i = 0; i < columns_.size(); ++i) {
            // A stored 0 remains in widths_, since the resize handler skips it, so isHidden()
            // reports the column hidden and toggling it restores the default width.
            widths_[i] = stored[i];
            grid_->setColumnWidth(int(i), Px(stored[i]));
            if (!hiddenKeys) grid_->setColumnHidden(int(i), stored[i] <= 100);
        }
    }
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (hiddenKeys) {
            // A missing key leaves the column as its defaults had it, which is not the same as a
            // stored "0" that shows it.
            const QString h = ReadSuiteIni(section, KeyName(int(i), "ColHidden")).trimmed();
            if (!h.isEmpty()) grid_->setColumnHidden(int(i), h == QStringLiteral("1"));
            // A stored width of 100 or less hides the column even when its hidden key says "0",
            // since there would be nothing to see.
            if (apply && stored[i] <= 100) grid_->setColumnHidden(int(i), true);
        }
        // Nothing is sorted yet, as there are no rows at this point; the flag makes showEvent() do
        // it. If several columns have a stored code, resortRows() uses the leftmost.
        const int sort = ReadSuiteIni(section, KeyName(int(i), "ColSort")).trimmed().toInt();
        if (sort >= 1 && sort <= 7) {
            sorts_[i] = sort;
            sortOnShow_ = true;
        }
    }
}

// With hiddenKeys a hidden column keeps its real width next to a "1" in its hidden key. Without it
// the width is written as 0, so that column's width is lost and it later returns at the default.
// Sort codes of 0 are written too, to replace a sort stored earlier.
void PickListWindow::saveColumnSettings(const QString& section, bool hiddenKeys) {
    using app::settings::WriteSuiteIni;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const bool hidden = grid_->isColumnHidden(int(i));
        const int width = hiddenKeys ? widths_[i] : (hidden ? 0 : widths_[i]);
        WriteSuiteIni(section, KeyName(int(i), "ColWidth"), QString::number(width));
        if (hiddenKeys) WriteSuiteIni(section, KeyName(int(i), "ColHidden"), hidden ? QStringLiteral("1") : QStringLiteral("0"));
        WriteSuiteIni(section, KeyName(int(i), "ColSort"), QString::number(sorts_[i]));
    }
}

void PickListWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!cuesInstalled_) {
        // Every list's own buttons are there by now: each shows the focus and hover cues.
        cuesInstalled_ = true;
        app::InstallFocusCues(this);
    }
    if (sortOnShow_) {
        // Cleared first so that showing the window again does not sort again. The sort happens
        // after the start row was selected, and resortRows() moves that selection along with its
        // row.
        sortOnShow_ = false;
        resort();
    }
}

// Derived lists override this for their own Ctrl keys. Returning true means the key is used up;
// false lets keyPressEvent() go on with Ctrl+F and the rest.
bool PickListWindow::ctrlKey(int, bool) { return false; }

// Receives the keys the focused widget did not use. The order matters: a list's own Ctrl keys come
// before Ctrl+F, and the print key and QDialog's own handling get what is left.
void PickListWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (key == Qt::Key_Escape) {
        finish(QStringLiteral("True"));
        return;
    }
    if (key == Qt::Key_F1) {
        app::ShowHelp(helpTopic());
        return;
    }
    if (key == Qt::Key_F3 && findable_) {
        findInList(true);
        return;
    }
    if (key == Qt::Key_F5 && refreshable_) {
        finish(QStringLiteral("-3"));
        return;
    }
    if (key == Qt::Key_Menu) {
        openMenu();
        return;
    }
    // Alt is excluded because Windows delivers AltGr as Ctrl+Alt, and a character typed that way
    // should not set off a filter.
    if (ctrl && !(event->modifiers() & Qt::AltModifier)) {
        if (ctrlKey(key, event->modifiers() & Qt::KeypadModifier)) return;
        if (key == Qt::Key_F && findable_) {
            findInList(false);
            return;
        }
    }
    if (app::KeyDownPrintForm(event, this)) return;
    QDialog::keyPressEvent(event);
}

// Handles events of the grid, its viewport and the buttons before they do. Returning true stops
// the event there; whatever is not dealt with goes on to QDialog.
bool PickListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu && (watched == grid_ || watched == grid_->viewport())) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        markMenuChecks();
        // A right click opens the menu at the pointer. A menu asked for by keyboard has no useful
        // pointer position and opens at the Menu button instead.
        if (menuEvent->reason() == QContextMenuEvent::Mouse) mnuPopup->popup(menuEvent->globalPos());
        else openMenu();
        return true;
    }
    if (event->type() == QEvent::ToolTip && watched == grid_->viewport()) {
        // A cell whose text is wider than its column shows the text.
        auto* help = static_cast<QHelpEvent*>(event);
        const QTableWidgetItem* item = grid_->itemAt(help->pos());
        const int column = item ? grid_->column(item) : -1;
        // The 6 extra pixels allow for the space around the text: in a column 100 wide, a text of
        // 95 gets a tip (101 is more than 100) and one of 94 does not.
        if (item && grid_->fontMetrics().horizontalAdvance(item->text()) + 6 > grid_->columnWidth(column))
            QToolTip::showText(help->globalPos(), item->text(), grid_->viewport());
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so that Home and End on the number pad count as plain keys.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Home and End go to the first and last row the filters show: a row they hid is no choice for O&K.
    if (watched == grid_ && mods == Qt::NoModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
        // Walks from the chosen end towards the other until it meets a shown row: with 5 rows, End
        // tries 4, 3, 2 and so on. If all rows are hidden the selection stays put.
        const bool home = key->key() == Qt::Key_Home;
        for (int i = 0; i < grid_->rowCount(); ++i) {
            const int r = home ? i : grid_->rowCount() - 1 - i;
            if (!grid_->isRowHidden(r)) {
                selectRow(r + 1);
                break;
            }
        }
        // Used up even when no row was found, because the table's own Home and End would move
        // along the columns of the current row.
        return true;
    }
    // A letter typed on a button (or in a list whose letters press buttons) presses the shown button whose caption
    // marks it.
    const bool letterTarget = qobject_cast<QPushButton*>(watched) || (watched == grid_ && lettersInListPressButtons());
    if (letterTarget && (mods & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
        key->text().size() == 1 && key->text()[0].isLetter()) {
        const int code = key->text()[0].toUpper().unicode();
        // Slots without a button are null and are passed over. The first visible button whose
        // access key matches is clicked, so with a shared letter the lower slot wins.
        for (QPushButton* b : cmdListBox)
            if (b && b->isVisible() && app::AccessKeyOf(b->text(), b->isEnabled()) == code) {
                b->click();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- accounts

AccountListWindow::AccountListWindow(QWidget* parent)
    : PickListWindow(QStringLiteral("frmActList"), QStringLiteral("flexActList"), AccountColumns(false), parent) {
    // These two slots exist only in the account list; the base constructor has already made 1 to
    // 4.
    cmdListBox[5] = new QPushButton(QStringLiteral("&Qualifier..."), this);
    cmdListBox[6] = new QPushButton(QStringLiteral("S&ymbol..."), this);
    cmdListBox[5]->setObjectName(QStringLiteral("cmdListBox5"));
    cmdListBox[6]->setObjectName(QStringLiteral("cmdListBox6"));
    lblSymbol = new QLabel(this);
    lblSymbol->setObjectName(QStringLiteral("lblSymbol"));
    lblSymbol->hide();
    // Relies on the base constructor putting the button row second in a vertical layout. The casts
    // are not checked, so a change to that layout has to be followed here and in the payee window.
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout());
    // Sets the order on screen from left to right: Menu, Qualifier, Symbol, O&K, Cancel, Help.
    for (int i : {4, 5, 6, 1, 2, 3}) {
        row->addWidget(cmdListBox[size_t(i)]);
        cmdListBox[size_t(i)]->setAutoDefault(false);
        // Buttons 1 to 4 already have this filter. Installing it again just moves it in Qt's list,
        // so their keys are not handled twice.
        cmdListBox[size_t(i)]->installEventFilter(this);
    }
    connect(cmdListBox[5], &QPushButton::clicked, this, [this] { finish(QStringLiteral("-1")); });
    connect(cmdListBox[6], &QPushButton::clicked, this, [this] { finish(QStringLiteral("-2")); });
    addFindItems(true);
    addSortAndHideMenus();
    hidesByMark_ = true;
    // Uses mnuHide, which addSortAndHideMenus() creates, so that call has to come first.
    mnuHide->addAction(QStringLiteral("Show All"), this, [this] {
        // Every hidden column but the name's comes back at its default width.
        for (size_t i = 1; i < columns_.size(); ++i)
            if (isHidden(int(i))) {
                widths_[i] = columns_[i].defaultWidth;
                grid_->setColumnWidth(int(i), Px(widths_[i]));
                grid_->setColumnHidden(int(i), false);
            }
    });
    QMenu* only = mnuPopup->addMenu(QStringLiteral("Show &Only"));
    only->addAction(QStringLiteral("All &Classes\tCtrl+0"), this, [this] { showOnlyClass(0); });
    static const char* kClasses[] = {"&Assets", "&Liabilities", "E&quities", "&Income", "&Expenses"};
    // The number is the class filter's value, the same one Ctrl+1 to Ctrl+5 pass in ctrlKey(); 0
    // stands for all classes.
    for (int c = 1; c <= 5; ++c)
        only->addAction(QString::fromLatin1(kClasses[c - 1]) + QStringLiteral("\tCtrl+%1").arg(c), this,
                        [this, c] { showOnlyClass(c); });
    static const char* kClassGroups[] = {"Assets && Lia&bilities\tCtrl+B", "Assets, Liabilities && Eq&uities\tCtrl+U",
                                         "I&ncome && Expenses\tCtrl+N"};
    for (int g = 1; g <= 3; ++g)
        only->addAction(QString::fromLatin1(kClassGroups[g - 1]), this, [this, g] { showOnlyClassGroup(g); });
    static const char* kFormatGroups[] = {"Stoc&ks", "Bon&ds", "&Mutual Funds", "&Securities", "Securities + Broker Cas&h",
                                          "&Other Investments", "Long-&Term Investments", "In&vestments",
                                          "P&rivate Equity - FMV", "&Private Equity"};
    // The position in the array is the group number given to InFormatGroup(), and ctrlKey() uses
    // the same numbers, such as 1 for Ctrl+K and 8 for Ctrl+V. Reordering the captions would make
    // menu and keys pick the wrong group.
    for (int g = 1; g <= 10; ++g)
        only->addAction(QString::fromLatin1(kFormatGroups[g - 1]), this, [this, g] { showOnlyFormatGroup(g); });
    mnuIncludeSold = only->addAction(QStringLiteral("&+ Include Sold\tCtrl++"));
    mnuIncludeSold->setCheckable(true);
    // triggered fires for a user's choice and for trigger(), but not for setChecked(), so
    // setIncludeSold() can set the mark during fill() without filtering a grid that has no rows
    // yet.
    connect(mnuIncludeSold, &QAction::triggered, this, [this] { applyRowFilters(); });
    QMenu* view = mnuPopup->addMenu(QStringLiteral("&View"));
    static const char* kViews[] = {"", "Active Accounts Only For &Current Year",
                                   "&Inactive Accounts Only For Current Year", "&All Accounts For All Years"};
    // A change of view does not filter in place: it stores the choice and closes with "-3", the
    // same answer as Refresh, leaving it to the caller to ask again.
    for (int v = 1; v <= 3; ++v) {
        mnuView[size_t(v)] = view->addAction(QString::fromLatin1(kViews[v]));
        mnuView[size_t(v)]->setCheckable(true);
        connect(mnuView[size_t(v)], &QAction::triggered, this, [this, v] {
            setView(v);
            finish(QStringLiteral("-3"));
        });
    }
    mnuExporttoExcel = mnuPopup->addAction(QStringLiteral("Export to E&xcel"), this, [this] { ExportTableToExcel(*grid_); });
    mnuExporttoExcel->setObjectName(QStringLiteral("mnuExporttoExcel"));
    addPrintItems();
    mnuUseQualifier = mnuPopup->addAction(QStringLiteral("Use &Qualifier...\tCtrl+Q"), this,
                                          [this] { finish(QStringLiteral("-1")); });
    mnuPopup->addAction(QStringLiteral("Use S&ymbol...\tCtrl+Y"), this, [this] { finish(QStringLiteral("-2")); });
}

// Digits map straight to class filters, since Qt numbers the digit keys in sequence: Key_3 minus
// Key_0 is 3. The letters use the group numbers of the Show Only menu.
bool AccountListWindow::ctrlKey(int key, bool keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_5) {
        showOnlyClass(key - Qt::Key_0);
        return true;
    }
    // Only the plus of the number pad counts. trigger() flips the check mark and runs the filters
    // through the action's own signal.
    if (key == Qt::Key_Plus && keypad) {
        mnuIncludeSold->trigger();
        return true;
    }
    switch (key) {
    case Qt::Key_B: showOnlyClassGroup(1); return true;
    case Qt::Key_U: showOnlyClassGroup(2); return true;
    case Qt::Key_N: showOnlyClassGroup(3); return true;
    case Qt::Key_K: showOnlyFormatGroup(1); return true;
    case Qt::Key_D: showOnlyFormatGroup(2); return true;
    case Qt::Key_M: showOnlyFormatGroup(3); return true;
    case Qt::Key_S: showOnlyFormatGroup(4); return true;
    case Qt::Key_O: showOnlyFormatGroup(6); return true;
    case Qt::Key_T: showOnlyFormatGroup(7); return true;
    case Qt::Key_V: showOnlyFormatGroup(8); return true;
    case Qt::Key_Q:
        // Held back with its menu item: without right 407 no way leads to the qualifier.
        if (mnuUseQualifier->isEnabled()) finish(QStringLiteral("-1"));
        return true;
    case Qt::Key_Y: finish(QStringLiteral("-2")); return true;
    default: return false;
    }
}

bool AccountListWindow::includeSold() const { return mnuIncludeSold->isChecked(); }
void AccountListWindow::setIncludeSold(bool on) { mnuIncludeSold->setChecked(on); }

// Checks the chosen view and disables its item, so the view in force cannot be picked again, and
// stores the choice outside the window, where run() reads it back to save it.
void AccountListWindow::setView(int view) {
    for (int v = 1; v <= 3; ++v) {
        mnuView[size_t(v)]->setChecked(v == view);
        mnuView[size_t(v)]->setEnabled(v != view);
    }
    SetAccountViewChoice(view);
}

// 0 is All Classes: every row the sold, View and symbol rules let through shows again, with "+ Include Sold" checked
// or not, so no row an earlier class filter hid stays hidden.
void AccountListWindow::showOnlyClass(int accountClass) {
    classFilter_ = accountClass;
    // Class, class group and format group exclude one another: setting one clears the other two,
    // so filters never add up across menu choices.
    classGroupFilter_ = formatGroupFilter_ = 0;
    applyRowFilters();
}

void AccountListWindow::showOnlyClassGroup(int group) {
    classGroupFilter_ = group;
    classFilter_ = formatGroupFilter_ = 0;
    applyRowFilters();
}

void AccountListWindow::showOnlyFormatGroup(int group) {
    formatGroupFilter_ = group;
    classFilter_ = classGroupFilter_ = 0;
    applyRowFilters();
}

// Works out each row's visibility afresh from the sold, view and class rules, so rows hidden by an
// earlier filter can return. Hidden columns still hold their items, which is why the format number
// can be read from column 6 although that column starts hidden.
void AccountListWindow::applyRowFilters() {
    const bool anyFilter = classFilter_ > 0 || classGroupFilter_ > 0 || formatGroupFilter_ > 0;
    // The symbol counts only while no class or format filter is set. With a symbol given, Ctrl+4
    // lists the income accounts whatever their symbol, and Ctrl+0 brings the symbol's rows back.
    if (!anyFilter && !lblSymbol->text().isEmpty()) {
        applySymbolFilter(lblSymbol->text(), anySymbolMatch(lblSymbol->text()));
        return;
    }
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto text = [&](int c) { return grid_->item(r, c) ? grid_->item(r, c)->text() : QString(); };
        bool shown = PassesSoldFilter(text(6).toInt(), includeSold()) && PassesViewFilter(text(12), text(13));
        // The filter counts classes from 1 and AccountClassName() from 0, so filter 1 asks for
        // name 0.
        if (classFilter_ > 0) shown = shown && text(2) == app::AccountClassName(classFilter_ - 1);
        if (classGroupFilter_ > 0) shown = shown && InClassGroup(classGroupFilter_, text(2));
        if (formatGroupFilter_ > 0) shown = shown && InFormatGroup(formatGroupFilter_, text(6).toInt());
        grid_->setRowHidden(r, !shown);
    }
}

bool AccountListWindow::anySymbolMatch(const QString& symbol) const {
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const QString sym = grid_->item(r, 4) ? grid_->item(r, 4)->text().trimmed().toLower() : QString();
        const int fmt = grid_->item(r, 6) ? grid_->item(r, 6)->text().toInt() : 0;
        if (app::MatchPatternList(sym, symbol.toLower()) && PassesSoldFilter(fmt, includeSold())) return true;
    }
    return false;
}

// Rows are shown by the same pattern list that told whether any matched, so a list such as "MSFT,IBM" that
// matches shows its rows.
// The rows are matched as anySymbolMatch matches them, the symbol taken as a list ("IBM,MSFT"): read as one
// pattern, a list that found rows would show none of them.
void AccountListWindow::applySymbolFilter(const QString& symbol, bool anyMatch) {
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto text = [&](int c) { return grid_->item(r, c) ? grid_->item(r, c)->text() : QString(); };
        // When nothing matched the symbol, the symbol is ignored and the usual rows stay visible,
        // rather than leaving an empty list; fill() then says so in the title.
        const bool symbolPasses = !anyMatch || app::MatchPatternList(text(4).trimmed().toLower(), symbol.toLower());
        const bool shown = symbolPasses && PassesSoldFilter(text(6).toInt(), includeSold()) &&
                           PassesViewFilter(text(12), text(13));
        grid_->setRowHidden(r, !shown);
    }
}

// Sorts by one of five holding orders and moves startRow to where its row ends up. The table pairs
// a column with a sort code: order 1 is the date acquired ascending, order 3 the average cost
// descending. Any other order leaves rows and startRow alone.
void AccountListWindow::applyHoldingOrder(int order, long& startRow) {
    static const struct {
        int column;
        int sort;
    } kOrders[] = {{8, 1}, {8, 2}, {11, 4}, {11, 3}, {9, 1}};
    if (order < 1 || order > 5) return;
    // Replaces a sort read from the settings, and since run() saves sorts_ on closing, the holding
    // order becomes the stored sort.
    std::fill(sorts_.begin(), sorts_.end(), 0);
    sorts_[size_t(kOrders[order - 1].column)] = kOrders[order - 1].sort;
    // Remembers the start row by its item, because resort() changes the row numbers. An
    // out-of-range start gives null and is not looked for again.
    const QTableWidgetItem* start =
        startRow >= 1 && startRow <= grid_->rowCount() ? grid_->item(int(startRow - 1), 0) : nullptr;
    resort();
    for (int r = 0; start && r < grid_->rowCount(); ++r)
        if (grid_->item(r, 0) == start) startRow = r + 1;
    // A start row that is still visible is kept, and fill() selects it.
    if (startRow >= 1 && startRow <= grid_->rowCount() && !grid_->isRowHidden(int(startRow - 1))) return;
    // The rows stand in the holding order: the first one shown has the extreme value.
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (!grid_->isRowHidden(r)) {
            startRow = r + 1;
            selectRow(startRow);
            return;
        }
}

// The order of steps matters: settings first, then rows, then the fit to their texts, then the
// filters, which read the rows, and last the start row, which must be one the filters left
// visible.
void AccountListWindow::fill(AccountListRequest& request) {
    section_ = request.section.isEmpty() ? QStringLiteral("Select Account") : request.section;
    setWindowTitle(request.caption);
    LoadFormSize(section_, this, false, true);
    if (section_ == QStringLiteral("Select Investment")) {
        // The investment variant shows the holding columns unless its settings say otherwise.
        columns_ = AccountColumns(true);
        for (size_t i = 0; i < columns_.size(); ++i) grid_->setColumnHidden(int(i), columns_[i].hiddenByDefault);
    }
    loadColumnSettings(section_, true);
    const QString sold = app::settings::ReadSuiteIni(section_, QStringLiteral("IncludeSold")).trimmed();
    // With nothing stored, sold accounts are included in the "Select Account" section and left out
    // in the others. Any stored text but "1" means off.
    setIncludeSold(sold.isEmpty() ? section_ == QStringLiteral("Select Account") : sold == QStringLiteral("1"));
    // A stored View the menu does not have is reported and the view stays as it was. The value is set off by a
    // blank, as the chart selection window's same message has it (the stored text is trimmed, so it has none).
    const QString storedView = app::settings::ReadSuiteIni(section_, QStringLiteral("ViewActive")).trimmed();
    if (!storedView.isEmpty() && (storedView.toInt() < 1 || storedView.toInt() > 3))
        platform::ui().messageBox({QStringLiteral("Invalid ini settings for View Active ") + storedView, windowTitle()});
    else if (!storedView.isEmpty())
        SetAccountViewChoice(storedView.toInt());
    setView(AccountViewChoice());
    // One condition rules the button and the menu item, and Ctrl+Q follows the menu item's state
    // in ctrlKey(), so the three ways to the qualifier open and close together.
    const bool qualifierAllowed =
        !IsQualifierDialogShown() && !users::IsFunctionDenied(users::CurrentUserViewColumn(), 407);
    cmdListBox[5]->setEnabled(qualifierAllowed);
    mnuUseQualifier->setEnabled(qualifierAllowed);
    // The label is never shown here; it stores the symbol for applyRowFilters(), and so has to be
    // set before the filters run.
    lblSymbol->setText(request.symbol);
    grid_->setUpdatesEnabled(false);
    // Rows given whole (several entities' accounts) or the current entity's accounts of the numbers given.
    const bool givenRows = !request.rows.empty();
    const size_t count = givenRows ? request.rows.size() : request.accounts.size();
    // All rows exist before they are filled, so a row whose filling failed stays in the list with
    // empty cells. This is why the filters test an item for null before reading its text.
    grid_->setRowCount(int(count));
    // A run-time error while the rows fill shows its text in a message box; out of memory or out of string space
    // ends the filling (the window shows the rows filled so far), any other error goes on with the next row.
    for (size_t i = 0; i < count; ++i) try {
        const AccountListRow& row = givenRows ? request.rows[i] : CachedAccountRow(request.accounts[i]);
        for (int c = 0; c < kAccountListColumns; ++c) {
            QString text = row[size_t(c)];
            // Rows given whole bring their own number text; otherwise the number is the one the
            // request asked for, not the cached row's.
            if (c == 1) text = givenRows ? text.trimmed() : QString::number(request.accounts[i]);
            // Null characters become blanks and are trimmed off, so that padding does not end up
            // in the symbol.
            if (c == 4) text = QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
            auto* item = new QTableWidgetItem(text);
            if (c == 0) item->setData(kGivenRowRole, qlonglong(i) + 1);  // the row's place, whatever the sort
            if (c == 0 && IsAccountInactive(row[12], row[13])) {
                QFont f = item->font();
                f.setItalic(true);
                item->setFont(f);
            }
            grid_->setItem(int(i), c, item);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (platform::IsUnwinding(failure)) throw;
        const platform::RuntimeError error = platform::ToRuntimeError(failure);
        // Drawing is switched on while the message box is up, so the grid behind it can repaint,
        // and off again for the remaining rows.
        grid_->setUpdatesEnabled(true);
        platform::ui().messageBox({error.description(), windowTitle()});
        grid_->setUpdatesEnabled(false);
        if (error.number() == platform::kErrOutOfMemory || error.number() == platform::kErrOutOfStringSpace) break;
    }
    grid_->setUpdatesEnabled(true);
    fitColumnsToTexts();
    updateHeaderTip();
    applyRowFilters();
    if (!request.symbol.isEmpty() && !anySymbolMatch(request.symbol)) {
        setWindowTitle(request.caption + QStringLiteral(" not found"));
        // Setting the order to 0 makes applyHoldingOrder() below return at once, since no holding
        // was found to put in order. The caller's request is changed by this.
        request.holdingOrder = 0;
    }
    long start = request.startRow;
    applyHoldingOrder(request.holdingOrder, start);
    // A hidden start row gives way to the next shown row below, or failing that the nearest one
    // above. With 5 rows, a start of 4 and rows 4 and 5 hidden, the search runs to 6, turns back
    // and stops at 3. If all are hidden it ends at 0 and selectRow() does nothing.
    if (start >= 1 && start <= grid_->rowCount() && grid_->isRowHidden(int(start - 1))) {
        long next = start;
        while (next <= grid_->rowCount() && grid_->isRowHidden(int(next - 1))) ++next;
        if (next > grid_->rowCount()) {
            next = start;
            while (next >= 1 && grid_->isRowHidden(int(next - 1))) --next;
        }
        start = next;
    }
    selectRow(start);
    // Cleared so that closing the window by its title bar, which does not pass through finish(),
    // leaves an empty tag that run() reads as a cancel.
    cmdListBox[1]->setProperty("tag", QString());
}

// Placement, columns and filter settings are saved however the window was closed, a cancel
// included. The result is 0 for no choice, -1 for the qualifier, -2 for the symbol, -3 for a
// refresh, or else the chosen account's number.
void AccountListWindow::run(AccountListRequest& request) {
    fill(request);
    platform::ui().windowShown(windowTitle());
    exec();
    SaveFormPlacement(section_, this);
    saveColumnSettings(section_, true);
    app::settings::WriteSuiteIni(section_, QStringLiteral("IncludeSold"), includeSold() ? QStringLiteral("1") : QStringLiteral("0"));
    app::settings::WriteSuiteIni(section_, QStringLiteral("ViewActive"), QString::number(AccountViewChoice()));
    const QString t = tag();
    if (t.isEmpty() || t == QStringLiteral("True")) request.result = 0;
    else if (t == QStringLiteral("-1") || t == QStringLiteral("-2") || t == QStringLiteral("-3")) request.result = t.toInt();
    else request.result = int(chosenNumber());
    // The place among the given rows comes from the name item, so it holds after any sort. A
    // result above 0 means column 1 was filled, and fill() sets column 0 before it, so the item
    // exists.
    if (request.result > 0 && !request.rows.empty() && grid_->currentRow() >= 0)
        request.chosenRow = grid_->item(grid_->currentRow(), 0)->data(kGivenRowRole).toLongLong();
}

// ---- payees

PayeeListWindow::PayeeListWindow(QWidget* parent)
    : PickListWindow(QStringLiteral("frmPayList"), QStringLiteral("flexPayList"), PayeeColumns(), parent) {
    cmdListBox[5] = new QPushButton(QStringLiteral("&Use Set #..."), this);
    cmdListBox[5]->setObjectName(QStringLiteral("cmdListBox5"));
    // Finds the button row the same way as the account window and depends on the same layout from
    // the base constructor.
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout());
    for (int i : {4, 5, 1, 2, 3}) {
        row->addWidget(cmdListBox[size_t(i)]);
        cmdListBox[size_t(i)]->setAutoDefault(false);
        cmdListBox[size_t(i)]->installEventFilter(this);
    }
    connect(cmdListBox[5], &QPushButton::clicked, this, [this] { finish(QStringLiteral("-1")); });
    addFindItems(true);
    addSortAndHideMenus();
    QMenu* only = mnuPopup->addMenu(QStringLiteral("Show &Only"));
    // The numbers 1 to 3 are the type values that PayeeTypeLabel() turns into text and also the
    // digits of the Ctrl keys.
    only->addAction(QStringLiteral("Pay&ees\tCtrl+1"), this, [this] { showOnlyType(1); });
    only->addAction(QStringLiteral("Pay&ors\tCtrl+2"), this, [this] { showOnlyType(2); });
    only->addAction(QStringLiteral("Pa&yee/Payors\tCtrl+3"), this, [this] { showOnlyType(3); });
    only->addAction(QStringLiteral("&All Types\tCtrl+0"), this, [this] { showOnlyType(0); });
    addPrintItems();
    mnuPopup->addAction(QStringLiteral("&Use Set #...\tCtrl+U"), this, [this] { finish(QStringLiteral("-1")); });
}

// Some keys differ from the account list: Ctrl+M opens the menu here but filters mutual funds
// there, and Ctrl+U asks for a set number instead of choosing a class group.
bool PayeeListWindow::ctrlKey(int key, bool) {
    if (key >= Qt::Key_0 && key <= Qt::Key_3) {
        showOnlyType(key - Qt::Key_0);
        return true;
    }
    if (key == Qt::Key_M) {
        openMenu();
        return true;
    }
    if (key == Qt::Key_U) {
        finish(QStringLiteral("-1"));
        return true;
    }
    return false;
}

// Compares the labels that run() wrote into column 2. Rows of type 3 count as both payee and
// payor, so type 1 shows types 1 and 3, type 3 shows only its own rows, and 0 shows all.
void PayeeListWindow::showOnlyType(int type) {
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const QString label = grid_->item(r, 2) ? grid_->item(r, 2)->text() : QString();
        grid_->setRowHidden(r, type != 0 && label != PayeeTypeLabel(type) && label != PayeeTypeLabel(3));
    }
}

// Follows the same course as the account window: settings, rows, fit, start row, exec(), save,
// result. There is no symbol or holding order, and all given rows start out visible.
void PayeeListWindow::run(PayeeListRequest& request) {
    setWindowTitle(request.caption);
    LoadFormSize(kPayeeSection, this, false, true);
    loadColumnSettings(kPayeeSection, false);
    grid_->setUpdatesEnabled(false);  // the rows are drawn once they are all in
    grid_->setRowCount(int(request.rows.size()));
    // Each row is a step of its own, and the loop ends once the runner reports an abort. The
    // failure callback turns drawing back on, so the grid is not left frozen when a step fails.
    platform::StepRunner loading = platform::StepRunner::withContext(stepContext("Loading"));
    loading.onFailure([this] { grid_->setUpdatesEnabled(true); });
    for (size_t i = 0; i < request.rows.size() && !loading.aborted(); ++i) loading.step([&] {
        const PayeeListRow& r = request.rows[i];
        // The order of the texts has to match PayeeColumns(), and showOnlyType() depends on the
        // type label being the third.
        const QString texts[] = {r.nameAndFor, QString::number(r.number), PayeeTypeLabel(r.type), QString::number(r.setNo)};
        for (int c = 0; c < 4; ++c) grid_->setItem(int(i), c, new QTableWidgetItem(texts[c]));
    });
    grid_->setUpdatesEnabled(true);
    fitColumnsToTexts();
    updateHeaderTip();
    // startRow refers to the order of the request's rows. A stored sort is applied later, in
    // showEvent(), and takes the selection with it.
    selectRow(request.startRow);
    cmdListBox[1]->setProperty("tag", QString());
    platform::ui().windowShown(windowTitle());
    exec();
    SaveFormPlacement(kPayeeSection, this);
    saveColumnSettings(kPayeeSection, false);
    // An empty tag means the window was closed without an answer and counts as a cancel. "-1" asks
    // for a choice by set number, "-3" for a refresh; "1" leads to the number of the selected row.
    const QString t = tag();
    if (t.isEmpty() || t == QStringLiteral("True")) request.result = 0;
    else if (t == QStringLiteral("-1") || t == QStringLiteral("-3")) request.result = t.toInt();
    else request.result = int(chosenNumber());
}

// Registers the functions through which the pickers open these windows. Each call builds a new
// window on the stack, so settings are read afresh each time and no filter is carried over from
// the last showing; just the find state lasts longer.
void InstallPickListWindows() {
    SetAccountListWindow([](AccountListRequest& request) {
        AccountListWindow window(QApplication::activeWindow());
        window.run(request);
    });
    SetPayeeListWindow([](PayeeListRequest& request) {
        PayeeListWindow window(QApplication::activeWindow());
        window.run(request);
    });
    // The two texts serve as the starting values and as the answer. They are assigned only after
    // OK; any other way out returns false before the assignments, though the box's placement has
    // been saved by then.
    SetPayeeSetBox([](QString& fromText, QString& toText) {
        EditBoxDialog box(QApplication::activeWindow());
        box.setWindowTitle(QStringLiteral("Use Set Number"));
        box.addPair(QStringLiteral("&From Set#:"), QStringLiteral("Number"), fromText, 4);
        box.addPair(QStringLiteral("  &To Set#:"), QStringLiteral("Number"), toText, 4);
        LoadFormSize(QStringLiteral("Use Set Number"), &box, false, true);
        box.exec();
        SaveFormPlacement(QStringLiteral("Use Set Number"), &box);
        if (box.answerTag() != QStringLiteral("OK")) return false;
        fromText = box.txtEditField[0]->text();
        toText = box.txtEditField[1]->text();
        return true;
    });
}

}  // namespace pickers
