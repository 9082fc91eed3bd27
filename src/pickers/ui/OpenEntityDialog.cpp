#include "pickers/ui/OpenEntityDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/HelpKey.h"
#include "app/ui/ScrollTips.h"
#include "families/EntityServices.h"
#include "pickers/ui/TableGridCopy.h"
#include "platform/UiService.h"

namespace {
const QString kSection = QStringLiteral("Open Entity");

// The list's help is the Open Entity page whatever its caller titles it: "Open" behind the Add Family dialog's
// List button, "Delete" for a deletion, and neither is a page of the help.
void ShowOpenEntityHelp() { app::ShowHelp(kSection); }

// The built-in column widths in twips (1/1440 inch), and the narrowest the Year column may become.
constexpr int kBuiltInWidths[OpenEntityDialog::ColumnCount] = {540, 400, 4000, 800, 720, 1440, 960, 840, 1320};
constexpr int kYearMinTwips = 795;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

// The Year cell is edited through a drop-down list of the entity's years.
class YearDelegate : public QStyledItemDelegate {
public:
    YearDelegate(std::function<QStringList(int)> years, QObject* parent)
        : QStyledItemDelegate(parent), years_(std::move(years)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cboYear"));
        combo->addItems(years_(index.row()));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        combo->setCurrentIndex(std::max(0, combo->findText(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    std::function<QStringList(int)> years_;
};

// The Deleted column shows a check mark alone; its "True" / "False" text stays in the cell for Print List, the scroll
// tip and the sort.
class CheckMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.clear();
    }
};

bool isNumericColumn(int col) {
    return col == OpenEntityDialog::ColType || col == OpenEntityDialog::ColNo || col == OpenEntityDialog::ColYear;
}

// A column sorted ascending turns descending; any other turns ascending (the numeric codes for numeric columns).
int nextColSortSetting(int setting, int col) {
    const bool numeric = isNumericColumn(col);
    if (setting == 1 || setting == 3) return numeric ? 4 : 2;
    return numeric ? 3 : 1;
}

// The order of a column: numbers and dates by value, texts without regard to case.
int compareRows(const pickers::OpenEntityListRow& a, const pickers::OpenEntityListRow& b, int col) {
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (col) {
    case OpenEntityDialog::ColType: return cmp(a.row.entityType, b.row.entityType);
    case OpenEntityDialog::ColNo: return cmp(a.entityNo, b.entityNo);
    case OpenEntityDialog::ColEntity: return a.row.name.compare(b.row.name, Qt::CaseInsensitive);
    case OpenEntityDialog::ColYear: return 0;  // by the year shown in the cell (sortRows)
    case OpenEntityDialog::ColInUse:
        return cmp(a.row.logon == families::kEntityInUse ? a.row.logonUser + QLatin1Char('~') : QString(),
                   b.row.logon == families::kEntityInUse ? b.row.logonUser + QLatin1Char('~') : QString());
    case OpenEntityDialog::ColLastAccessed: return cmp(a.row.lastAccessed, b.row.lastAccessed);
    case OpenEntityDialog::ColPassword: return cmp(int(a.row.passwordSet), int(b.row.passwordSet));
    case OpenEntityDialog::ColDeleted: return cmp(int(a.row.deleted), int(b.row.deleted));
    case OpenEntityDialog::ColDeletedDate: return cmp(a.row.deletedDate, b.row.deletedDate);
    default: return 0;
    }
}
}  // namespace

QStringList OpenEntityDialog::YearsOf(const db::entity::OpenEntityRow& row) {
    QStringList years;
    for (const QString& part : row.yearList.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty()) years << part.trimmed();
    if (years.isEmpty() && row.lastYearAccessed != 0) years << QString::number(row.lastYearAccessed);
    return years;
}

QString OpenEntityDialog::OfferedYear(const db::entity::OpenEntityRow& row) {
    const QStringList years = YearsOf(row);
    const QString last = QString::number(row.lastYearAccessed);
    if (years.contains(last)) return last;
    return years.isEmpty() ? QString() : years.first();
}

QString OpenEntityDialog::CellTip(int row, int col) const {
    const QTableWidgetItem* item = grid_->item(row, col);
    if (item == nullptr || item->text().isEmpty()) return QString();
    const int room = grid_->columnWidth(col) - 2 * grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 4;
    return QFontMetrics(item->font()).horizontalAdvance(item->text()) > room ? item->text() : QString();
}

QString OpenEntityDialog::ScrollTip(int row) const {
    const int* sorted = std::find_if(std::begin(sort_), std::end(sort_), [](int s) { return s != 0; });
    const int col = sorted == std::end(sort_) ? ColType : static_cast<int>(sorted - std::begin(sort_));
    const QTableWidgetItem* item = grid_->item(row, col);
    return item ? item->text() : QString();
}

QString OpenEntityDialog::shownYear(const pickers::OpenEntityListRow& row) const {
    const auto kept = shownYears_.constFind(row.entityNo);
    return kept != shownYears_.constEnd() ? *kept : OfferedYear(row.row);
}

int OpenEntityDialog::compareYears(const QString& a, const QString& b) {
    const int x = a.toInt();
    const int y = b.toInt();
    return x < y ? -1 : (y < x ? 1 : 0);
}

int OpenEntityDialog::UserColumns() { return IsTestMode() ? ColumnCount : ColumnCount - 1; }

OpenEntityDialog::OpenEntityDialog(const QString& caption, QWidget* parent)
    : QDialog(parent), deleteMode_(caption == QLatin1String("Delete")), today_(QDate::currentDate()) {
    setObjectName(QStringLiteral("frmOpenEntity"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Open Entity") : caption);
    grid_ = new QTableWidget(0, ColumnCount, this);
    grid_->setObjectName(QStringLiteral("vsOpenEntity"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("No"), QStringLiteral("Entity"),
                                      QStringLiteral("Year"), QStringLiteral("In Use"),
                                      QStringLiteral("Last Accessed"), QStringLiteral("Password"),
                                      QStringLiteral("Deleted"), QStringLiteral("Deleted Date")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the Year cell takes an editor: a drop-down list of the row's years.
    grid_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    grid_->setItemDelegateForColumn(
        ColYear, new YearDelegate([this](int r) { return r >= 0 && r < rows_.size() ? YearsOf(rows_.at(r).row)
                                                                                    : QStringList(); },
                                  grid_));
    grid_->setItemDelegateForColumn(ColDeleted, new CheckMarkDelegate(grid_));
    for (int c = 0; c < ColumnCount; ++c) {
        widths_[c] = kBuiltInWidths[c];
        grid_->setColumnWidth(c, px(kBuiltInWidths[c]));
    }
    grid_->setColumnHidden(ColNo, !IsTestMode());
    grid_->verticalHeader()->hide();
    grid_->viewport()->installEventFilter(this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { OpenCurrent(); });
    // The cursor keeps to the Year column; the Open button follows the current row.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (row >= 0 && col != ColYear && !keepingColumn_) {
            keepingColumn_ = true;
            grid_->setCurrentCell(row, ColYear);
            keepingColumn_ = false;
        }
        updateOpenButton();
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col == ColYear && size > 0 && size < px(kYearMinTwips)) {
            grid_->setColumnWidth(ColYear, px(kYearMinTwips));
            return;
        }
        if (size > 0) widths_[col] = size * kTwipsPerPixel;
    });
    grid_->horizontalHeader()->setToolTip(QStringLiteral("Click headers to sort columns."));
    app::InstallScrollTip(grid_, [this](int row) { return ScrollTip(row); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (col < UserColumns()) SortBy(col);
    });
    connect(grid_, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        FillPopup(menu);
        menu.exec(grid_->viewport()->mapToGlobal(at));
    });

    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    connect(txtSearch_, &QLineEdit::textChanged, this, &OpenEntityDialog::Reload);
    chkShowDeleted_ = new QCheckBox(QStringLiteral("Show De&leted"), this);
    chkShowDeleted_->setObjectName(QStringLiteral("chkShowDeleted"));
    connect(chkShowDeleted_, &QCheckBox::toggled, this, &OpenEntityDialog::applyShowDeleted);
    cmdOpen_ = new QPushButton(deleteMode_ ? QStringLiteral("&Delete") : QStringLiteral("&Open"), this);
    cmdOpen_->setObjectName(QStringLiteral("cmdOpenEntity0"));
    cmdOpen_->setDefault(true);
    connect(cmdOpen_, &QPushButton::clicked, this, [this] { OpenCurrent(); });
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdOpenEntity1"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        result_ = Cancelled;
        reject();
    });

    cboSortby_ = new QComboBox(this);
    cboSortby_->setObjectName(QStringLiteral("cboSortby"));
    for (int c = 0; c < UserColumns(); ++c) cboSortby_->addItem(grid_->horizontalHeaderItem(c)->text());
    cboSortby_->setCurrentIndex(-1);
    connect(cboSortby_, &QComboBox::activated, this, [this](int index) { SortBy(index); });
    auto* sortLabel = new QLabel(QStringLiteral("&Sort by:"), this);
    sortLabel->setBuddy(cboSortby_);

    // The search row, and below it the sort row with the buttons at its right.
    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("S&earch:"), this);
    searchLabel->setBuddy(txtSearch_);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(txtSearch_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(sortLabel);
    bottom->addWidget(cboSortby_);
    bottom->addWidget(chkShowDeleted_);
    bottom->addStretch();
    bottom->addWidget(cmdOpen_);
    bottom->addWidget(cancel);
    auto* help = new QToolButton(this);
    help->setObjectName(QStringLiteral("imgHelp"));
    help->setToolTip(QStringLiteral("Help"));
    help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    help->setAutoRaise(true);
    help->setFocusPolicy(Qt::NoFocus);
    connect(help, &QToolButton::clicked, this, [] { ShowOpenEntityHelp(); });
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_);
    layout->addLayout(searchRow);
    layout->addLayout(bottom);
    resize(760, 420);
    app::LoadFormSize(kSection, this, false, true);
    // Remembered widths (twips) replace the built-in ones only when one of them is wider than 100 and the last
    // user column has a width; the Year column never narrower than its minimum.
    const int n = UserColumns();
    int stored[ColumnCount] = {};
    bool apply = false;
    for (int c = 0; c < n; ++c) {
        stored[c] = app::settings::ReadSuiteIni(kSection, QStringLiteral("ColWidth") + QString::number(c + 1)).toInt();
        apply = apply || stored[c] > 100;
    }
    stored[ColYear] = std::max(stored[ColYear], kYearMinTwips);
    if (apply && stored[n - 1] != 0) {
        for (int c = 0; c < n; ++c) {
            grid_->setColumnWidth(c, px(stored[c]));
            widths_[c] = stored[c];
        }
    }
    // The remembered sort column (a value of 1 to 10; the last one wins), passed twice through the next-order
    // rule so that a stored order comes back as it was.
    for (int c = 0; c < n; ++c) {
        const int storedSort =
            app::settings::ReadSuiteIni(kSection, QStringLiteral("ColSort") + QString::number(c + 1)).toInt();
        if (storedSort < 1 || storedSort >= 11) continue;
        std::fill(std::begin(sort_), std::end(sort_), 0);
        sort_[c] = nextColSortSetting(nextColSortSetting(storedSort, c), c);
        cboSortby_->setCurrentIndex(c);
    }
    chkShowDeleted_->setChecked(app::settings::ReadSuiteIni(kSection, QStringLiteral("ShowDeleted")) ==
                                QLatin1String("1"));
    for (QWidget* w : std::initializer_list<QWidget*>{grid_, cboSortby_, chkShowDeleted_, cmdOpen_, cancel})
        w->installEventFilter(this);
    app::InstallFocusCues(this);
    // F1 wherever the focus is (the search box, the sort box, a year being chosen in the list): the dialog's page.
    app::InstallHelpKey(this, kSection);
    Reload();
}

void OpenEntityDialog::FillPopup(QMenu& menu) {
    menu.setObjectName(QStringLiteral("mnuPopup"));
    QMenu* sortMenu = menu.addMenu(QStringLiteral("&Sort"));
    const char* sortItems[] = {"&Type", "&No", "&Entity", "&Year", "&In Use", "&Last Accessed", "&Password"};
    for (int c = 0; c < 7; ++c) {
        QAction* item = sortMenu->addAction(QLatin1String(sortItems[c]));
        item->setObjectName(QStringLiteral("mnuSortCol") + QString::number(c + 1));
        item->setCheckable(true);
        item->setChecked(sort_[c] != 0);
        connect(item, &QAction::triggered, this, [this, c] { SortBy(c); });
    }
    QAction* print = menu.addAction(QStringLiteral("Print &List..."));
    print->setObjectName(QStringLiteral("mnuPrintList"));
    connect(print, &QAction::triggered, this, [this] { PrintList(); });
    // Kept hidden as in the rest of the suite's lists; Ctrl+Alt+P prints the dialog.
    QAction* printScreen = menu.addAction(QStringLiteral("&Print Screen"));
    printScreen->setObjectName(QStringLiteral("mnuPrintScreen"));
    printScreen->setVisible(false);
    connect(printScreen, &QAction::triggered, this, [this] { app::PrintFormImage(this); });
    QAction* refresh = menu.addAction(QStringLiteral("&Refresh\tF5"));
    refresh->setObjectName(QStringLiteral("mnuRefresh"));
    connect(refresh, &QAction::triggered, this, &OpenEntityDialog::Reload);
    if (pickers::MayRestoreOrClearInUse()) {
        menu.addSeparator();
        QAction* clear = menu.addAction(QStringLiteral("Clear In &Use..."));
        clear->setObjectName(QStringLiteral("mnuClearInUse"));
        clear->setEnabled(CanClearInUse());
        connect(clear, &QAction::triggered, this, &OpenEntityDialog::ClearInUseOfCurrent);
    }
}

bool OpenEntityDialog::CanClearInUse() const {
    // A mark that no live session holds: the one a session that ended without closing the entity leaves behind,
    // the bare mark ("Y") or a user's name alike. An entity a session holds keeps its mark (its user can be asked
    // to close it).
    const int r = grid_->currentRow();
    if (r < 0 || r >= rows_.size()) return false;
    const QTableWidgetItem* cell = grid_->item(r, ColInUse);
    return cell != nullptr && !cell->text().isEmpty() &&
           families::ProbeEntityInUse(rows_.at(r).entityNo) != families::kEntityInUse;
}

bool OpenEntityDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::ToolTip) {
        // A cell whose text is wider than its column shows the text; elsewhere no tip.
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = grid_->indexAt(help->pos());
        const QString tip = at.isValid() ? CellTip(at.row(), at.column()) : QString();
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), tip, grid_->viewport());
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    const int key = e->key();
    if (key == Qt::Key_F1) {
        ShowOpenEntityHelp();
        return true;
    }
    if (key == Qt::Key_F5) {
        Reload();
        return true;
    }
    if (key == Qt::Key_Menu) {
        const QRect cell = grid_->visualItemRect(grid_->currentItem());
        Q_EMIT grid_->customContextMenuRequested(cell.isValid() ? cell.center() : QPoint(0, 0));
        return true;
    }
    if (watched == grid_ && (key == Qt::Key_Home || key == Qt::Key_End) && !(e->modifiers() & Qt::ControlModifier)) {
        const bool home = key == Qt::Key_Home;
        for (int i = 0; i < grid_->rowCount(); ++i) {
            const int r = home ? i : grid_->rowCount() - 1 - i;
            if (grid_->isRowHidden(r)) continue;
            grid_->setCurrentCell(r, ColYear);
            grid_->scrollToItem(grid_->item(r, ColEntity));
            break;
        }
        return true;
    }
    if (qobject_cast<QPushButton*>(watched) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString typed = e->text().toUpper();
        if (typed == QLatin1String("O")) {
            OpenCurrent();
            return true;
        }
        if (typed == QLatin1String("H")) {
            ShowOpenEntityHelp();
            return true;
        }
    }
    if (app::KeyDownPrintForm(e, this)) return true;
    return QDialog::eventFilter(watched, event);
}

void OpenEntityDialog::done(int result) {
    app::SaveFormPlacement(kSection, this);
    for (int c = 0; c < UserColumns(); ++c)
        app::settings::WriteSuiteIni(kSection, QStringLiteral("ColWidth") + QString::number(c + 1),
                                     QString::number(widths_[c]));
    for (int c = 0; c < UserColumns(); ++c)
        app::settings::WriteSuiteIni(kSection, QStringLiteral("ColSort") + QString::number(c + 1),
                                     QString::number(sort_[c]));
    app::settings::WriteSuiteIni(kSection, QStringLiteral("ShowDeleted"),
                                 chkShowDeleted_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(result);
}

// The list is read in one step with no error box of the dialog's own: the Entity table's readers answer a failed
// read with their own box naming what failed (a second box here would ask again about the same failure), and the
// sort is a sort of the rows in memory that cannot fail.
void OpenEntityDialog::Reload() {
    rows_ = pickers::OpenEntityRows(txtSearch_->text());
    // A new list offers each entity's year afresh.
    shownYears_.clear();
    // An in-use mark that is neither free nor in use is named, and the entity shows as free. 0 is the mark of
    // entities made by this program, which keeps its in-use locks elsewhere (EntityLock), so it passes silently.
    for (const auto& row : rows_) {
        const int16_t logon = row.row.logon;
        if (logon == 0 || logon == families::kEntityNotInUse || logon == families::kEntityInUse) continue;
        platform::MessageBoxRequest request;
        request.text = QStringLiteral("Invalid Logon value ") + QString::number(logon) + QStringLiteral(" for Entity: ") +
                       row.row.name;
        request.title = windowTitle();
        platform::ui().messageBox(request);
    }
    // A new list keeps the chosen order (the "Sort by:" box keeps naming the order the list has).
    sortRows();
    fill();
    if (rows_.isEmpty()) return;
    // The current entity is preselected at the top; when its row is hidden (a deleted entity with Show Deleted off)
    // or not listed, the first shown row: a hidden row can be neither seen nor opened.
    if (!SelectEntity(static_cast<int16_t>(GLOBAL.IEntityNo))) {
        for (int r = 0; r < rows_.size(); ++r)
            if (!grid_->isRowHidden(r)) {
                grid_->setCurrentCell(r, ColYear);
                break;
            }
    }
    if (QTableWidgetItem* item = grid_->currentItem()) grid_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void OpenEntityDialog::sortRows() {
    const int* found = std::find_if(std::begin(sort_), std::end(sort_), [](int s) { return s != 0; });
    if (found == std::end(sort_)) return;
    const int col = static_cast<int>(found - std::begin(sort_));
    const bool descending = *found == 2 || *found == 4;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
        // Equal keys keep the entity numbers' order, whatever order the list came in. The Year column sorts by
        // the year the cell shows (a blank year as 0).
        const int order = col == ColYear ? compareYears(shownYear(a), shownYear(b)) : compareRows(a, b, col);
        if (order == 0) return a.entityNo < b.entityNo;
        return descending ? order > 0 : order < 0;
    });
}

void OpenEntityDialog::SortBy(int col) {
    if (col < 0 || col >= UserColumns()) return;
    const int next = nextColSortSetting(sort_[col], col);
    std::fill(std::begin(sort_), std::end(sort_), 0);
    sort_[col] = next;
    cboSortby_->setCurrentIndex(col);
    const int r = grid_->currentRow();
    const int16_t current = r >= 0 && r < rows_.size() ? rows_.at(r).entityNo : 0;
    // A sort moves the rows with their cells: a year picked in a Year drop-down stays picked.
    for (int i = 0; i < rows_.size(); ++i)
        if (const QTableWidgetItem* year = grid_->item(i, ColYear)) shownYears_[rows_.at(i).entityNo] = year->text();
    sortRows();
    fill();
    if (current) SelectEntity(current);
}

int OpenEntityDialog::PrintList() {
    platform::ui().setWaitCursor(true);
    int pages = 0;
    try {
        pages = pickers::PrintTable(*grid_, windowTitle(), this);
    } catch (const std::exception& e) {
        platform::ui().setWaitCursor(false);
        platform::MessageBoxRequest request;
        request.text = QString::fromUtf8(e.what());
        request.title = windowTitle();
        platform::ui().messageBox(request);
        return 0;
    }
    platform::ui().setWaitCursor(false);
    return pages;
}

void OpenEntityDialog::fill() {
    grid_->setRowCount(0);
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const auto& row = rows_.at(r);
        auto set = [&](int c, const QString& text) { grid_->setItem(r, c, new QTableWidgetItem(text)); };
        // Books made here leave the type unset: anything but a business reads as an individual, without a box.
        // The type, in-use and password markers are letters, not pictures, so that Print List and the scroll tip
        // carry them as the grid shows them.
        set(ColType, row.row.entityType == 'B' ? QStringLiteral("B") : QStringLiteral("I"));
        set(ColNo, QString::number(row.entityNo));
        set(ColEntity, row.row.name);
        set(ColYear, shownYear(row));
        const bool inUse = row.row.logon == families::kEntityInUse;
        set(ColInUse, inUse ? (row.row.logonUser.isEmpty() ? QStringLiteral("Y") : row.row.logonUser) : QString());
        set(ColLastAccessed, row.row.lastAccessed.isValid() ? row.row.lastAccessed.toString(QStringLiteral("MM/dd/yyyy"))
                                                            : QString());
        set(ColPassword, row.row.passwordSet ? QStringLiteral("X") : QString());
        set(ColDeleted, row.row.deleted ? QStringLiteral("True") : QStringLiteral("False"));
        grid_->item(r, ColDeleted)->setCheckState(row.row.deleted ? Qt::Checked : Qt::Unchecked);
        set(ColDeletedDate, row.row.deletedDate.isValid() ? row.row.deletedDate.toString(QStringLiteral("MM/dd/yyyy"))
                                                          : QString());
        for (int c = 0; c < ColumnCount; ++c) {
            QTableWidgetItem* item = grid_->item(r, c);
            item->setFlags(c == ColYear ? item->flags() | Qt::ItemIsEditable
                                        : item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
            if (c == ColType || c == ColPassword || (c == ColInUse && row.row.logonUser.isEmpty()))
                item->setTextAlignment(Qt::AlignCenter);
        }
        if (row.row.deleted) {
            QFont f = grid_->item(r, ColEntity)->font();
            f.setItalic(true);
            grid_->item(r, ColEntity)->setFont(f);
        }
    }
    // A user's name in the In Use column is read whole: the column widens to the widest name (never narrower than
    // it was chosen).
    int inUseWidth = grid_->columnWidth(ColInUse);
    const QFontMetrics metrics(grid_->font());
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (const QTableWidgetItem* cell = grid_->item(r, ColInUse); cell && !cell->text().isEmpty())
            inUseWidth = std::max(inUseWidth, metrics.horizontalAdvance(cell->text()) +
                                                  2 * grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8);
    if (inUseWidth > grid_->columnWidth(ColInUse)) grid_->setColumnWidth(ColInUse, inUseWidth);
    applyShowDeleted();
}

void OpenEntityDialog::applyShowDeleted() {
    const bool show = chkShowDeleted_->isChecked();
    grid_->setColumnHidden(ColDeleted, !show);
    grid_->setColumnHidden(ColDeletedDate, !show || !IsTestMode());
    for (int r = 0; r < rows_.size(); ++r) grid_->setRowHidden(r, !show && rows_.at(r).row.deleted);
    updateOpenButton();
}

void OpenEntityDialog::updateOpenButton() {
    const int r = grid_->currentRow();
    cmdOpen_->setEnabled(!rows_.isEmpty() && r >= 0 && r < rows_.size() && !grid_->isRowHidden(r));
}

bool OpenEntityDialog::SelectEntity(int16_t entityNo) {
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_.at(r).entityNo == entityNo && !grid_->isRowHidden(r)) {
            grid_->setCurrentCell(r, ColYear);
            grid_->selectRow(r);
            grid_->scrollToItem(grid_->item(r, ColEntity));
            updateOpenButton();
            return true;
        }
    return false;
}

bool OpenEntityDialog::OpenCurrent() {
    const int r = grid_->currentRow();
    if (r < 0 || r >= rows_.size() || grid_->isRowHidden(r)) {
        platform::MessageBoxRequest request;
        request.text = QStringLiteral("Select an entity?\r\n\r\nSelect No to exit.");
        request.title = windowTitle();
        request.buttons = platform::MB_YESNOCANCEL;
        if (platform::ui().messageBox(request) == platform::IDNO) {
            result_ = Cancelled;
            reject();
        }
        return false;
    }
    const auto& row = rows_.at(r);
    const auto decision = pickers::DecideOpenEntity(row.entityNo, row.row.name, row.row.deleted, row.row.deletedDate,
                                                    deleteMode_, today_);
    if (decision == pickers::OpenEntityDecision::Stay) return false;
    chosenEntity = row.entityNo;
    chosenName = row.row.name;
    chosenYear = grid_->item(r, ColYear)->text().toInt();
    result_ = decision == pickers::OpenEntityDecision::OpenDeleted ? ChosenDeleted : Chosen;
    accept();
    return true;
}

void OpenEntityDialog::ClearInUseOfCurrent() {
    const int r = grid_->currentRow();
    if (r < 0 || r >= rows_.size()) return;
    if (pickers::ClearEntityInUse(rows_.at(r).entityNo, rows_.at(r).row.name)) grid_->item(r, ColInUse)->setText(QString());
}

// Nothing here can fail once the dialog is built (the reads answer their own failures inside it), so there is no
// "File on:" Retry/Cancel box around the dialog.
int OpenEntityDialog::Run(const QString& caption, int16_t& entityNo, QString& name, int& year, QWidget* parent) {
    OpenEntityDialog dialog(caption, parent);
    platform::ui().windowShown(dialog.windowTitle());
    dialog.exec();
    if (dialog.result_ != Cancelled) {
        entityNo = dialog.chosenEntity;
        name = dialog.chosenName;
        year = dialog.chosenYear;
    }
    return dialog.result_;
}
