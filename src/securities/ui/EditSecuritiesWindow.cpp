#include "securities/ui/EditSecuritiesWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ui/HelpKey.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/ProgramStarter.h"
#include "app/SecurityTypes.h"
#include "app/StringHelpers.h"
#include "app/ui/CalendarDialog.h"
#include "app/ui/FocusCues.h"
#include "app/ui/ColumnCaptions.h"
#include "app/ui/FormPlacement.h"
#include "pickers/SymbolList.h"
#include "pickers/ui/TableGridCopy.h"
#include "platform/Clock.h"
#include "platform/DateValues.h"
#include "platform/UiService.h"
#include "securities/ReferenceFiles.h"
#include "securities/SecuritiesImport.h"

using namespace securities;

namespace {

const QString kCaption = QStringLiteral("Edit Securities");
const QString CRLF = QStringLiteral("\r\n");

bool IsCusipSymbol(const QString& symbol) { return !symbol.isEmpty() && symbol.at(0).isDigit(); }

// The drop-down lists of the columns that have one: only their entries can be chosen.
// With "Symbol &List" checked the Symbol column gets an editable drop-down of the symbol list.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    explicit ChoiceDelegate(const EditSecuritiesWindow* window) : QStyledItemDelegate(window->grid()), window_(window) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() == kKeySymbol) {
            const QStringList symbols = window_->symbolDropDown();
            if (symbols.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
            auto* combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("cboSymbolList"));
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(symbols);
            combo->lineEdit()->setMaxLength(50);
            return combo;
        }
        const QStringList choices = SecurityKeyChoices(index.column());
        if (choices.isEmpty()) {
            QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto* line = qobject_cast<QLineEdit*>(w); line && !IsDateKey(index.column())) line->setMaxLength(50);
            return w;
        }
        auto* combo = new QComboBox(parent);
        combo->addItems(choices);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->isEditable()) {
                combo->setEditText(index.data().toString());
                return;
            }
            const int i = combo->findText(index.data().toString(), Qt::MatchFixedString);
            combo->setCurrentIndex(i < 0 ? 0 : i);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText().trimmed());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // "+" and "-" in an open date editor step the cell's date; the editor closes without its typed text.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if ((text == QStringLiteral("+") || text == QStringLiteral("-")) && IsDateKey(window_->grid()->currentColumn())) {
                auto* editor = qobject_cast<QWidget*>(watched);
                const int days = text == QStringLiteral("+") ? 1 : -1;
                if (editor && window_->cellHoldsDate()) {
                    Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                    const_cast<EditSecuritiesWindow*>(window_)->StepCellDate(days);
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    const EditSecuritiesWindow* window_;
};

// Our quote page; the symbol goes in as its query value.
const QString kMakerQuotePage = QStringLiteral("https://www.quexal.example/quote?symbol=");
const QString kGoogleFinancePage = QStringLiteral("https://www.google.com/finance?q=");

int TwipsOf(int pixels) { return pixels * kTwipsPerPixel; }
int PixelsOf(int twips) { return twips / kTwipsPerPixel; }

}  // namespace

EditSecuritiesWindow::EditSecuritiesWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUpdateUserSec"));
    setWindowTitle(kCaption);
    app::InstallHelpKey(this);  // F1: the help on the caption
    platform::ui().setWaitCursor(true);
    symbols_ = pickers::SortedSymbols();
    platform::ui().setWaitCursor(false);
    build();
    app::KeepColumnsAsWideAsCaptions(flexUserSec_);
    app::SizeToShowTable(this, flexUserSec_, 15);  // the size it opens at until the user sizes it
    LoadFormSize(kCaption, this, false, true);
    restoreColumns();
    applyRights();
}

EditSecuritiesWindow::~EditSecuritiesWindow() = default;

void EditSecuritiesWindow::build() {
    auto* layout = new QVBoxLayout(this);
    flexUserSec_ = new QTableWidget(this);
    flexUserSec_->setObjectName(QStringLiteral("flexUserSec"));
    flexUserSec_->setColumnCount(kSecurityKeys + 1);
    QStringList headings{QString()};
    for (int k = 1; k <= kSecurityKeys; ++k) headings << SecurityKeyHeading(k);
    flexUserSec_->setHorizontalHeaderLabels(headings);
    flexUserSec_->verticalHeader()->hide();
    flexUserSec_->horizontalHeader()->setSectionsMovable(true);
    flexUserSec_->horizontalHeader()->setToolTip(QStringLiteral("Click headers to sort columns."));
    flexUserSec_->setItemDelegate(new ChoiceDelegate(this));
    flexUserSec_->installEventFilter(this);
    flexUserSec_->setContextMenuPolicy(Qt::CustomContextMenu);
    flexUserSec_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    for (int k = 0; k <= kSecurityKeys; ++k) {
        flexUserSec_->setColumnWidth(k, PixelsOf(SecurityKeyDefaultWidth(k)));
        flexUserSec_->setColumnHidden(k, SecurityKeyDefaultHidden(k));
    }
    layout->addWidget(flexUserSec_, 1);

    auto* bottom = new QHBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral("&Show Symbols"), this);
    frame->setObjectName(QStringLiteral("fraShowSymbols"));
    auto* frameLayout = new QHBoxLayout(frame);
    txtShowSymbols_ = new QLineEdit(frame);
    txtShowSymbols_->setObjectName(QStringLiteral("txtShowSymbols"));
    txtShowSymbols_->setToolTip(QStringLiteral("Enter text for symbols to show"));
    frameLayout->addWidget(txtShowSymbols_);
    cmdListBox_[6] = new QPushButton(QStringLiteral("Clea&r"), frame);
    cmdListBox_[6]->setToolTip(QStringLiteral("Show all symbols"));
    frameLayout->addWidget(cmdListBox_[6]);
    bottom->addWidget(frame);
    chkSymbolList_ = new QCheckBox(QStringLiteral("Symbol &List"), this);
    chkSymbolList_->setObjectName(QStringLiteral("chkSymbolList"));
    chkSymbolList_->setToolTip(QStringLiteral("Show dropdown list of symbols"));
    bottom->addWidget(chkSymbolList_);
    bottom->addStretch();
    const char* captions[6] = {"", "&Menu", "&Close", "&Help", "&Add", "&Delete..."};
    const char* tips[6] = {"", "Display menu of additional options", "Close Edit Securities", "", "Add new symbol",
                           "Delete symbol"};
    for (int i : {1, 4, 5, 2, 3}) {
        cmdListBox_[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdListBox_[i]->setToolTip(QString::fromLatin1(tips[i]));
        bottom->addWidget(cmdListBox_[i]);
    }
    for (int i = 1; i <= 6; ++i) {
        cmdListBox_[i]->setObjectName(QStringLiteral("cmdListBox%1").arg(i));
        cmdListBox_[i]->setAutoDefault(false);
    }
    layout->addLayout(bottom);
    sbrStatusBar_ = new QStatusBar(this);
    sbrStatusBar_->setObjectName(QStringLiteral("sbrStatusBar"));
    sbrStatusBar_->setSizeGripEnabled(false);
    layout->addWidget(sbrStatusBar_);
    cmdListBox_[6]->setEnabled(false);
    buildMenu();

    connect(cmdListBox_[1], &QPushButton::clicked, this,
            [this] { mnuPopup_->popup(cmdListBox_[1]->mapToGlobal(cmdListBox_[1]->rect().bottomRight())); });
    connect(cmdListBox_[2], &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdListBox_[3], &QPushButton::clicked, this, [] { app::ShowFormHelp(kCaption); });
    connect(cmdListBox_[4], &QPushButton::clicked, this, &EditSecuritiesWindow::AddUserSecRow);
    connect(cmdListBox_[5], &QPushButton::clicked, this, &EditSecuritiesWindow::DeleteUserSecRow);
    connect(cmdListBox_[6], &QPushButton::clicked, txtShowSymbols_, &QLineEdit::clear);
    connect(txtShowSymbols_, &QLineEdit::textChanged, this, &EditSecuritiesWindow::FilterSymbols);
    connect(flexUserSec_, &QTableWidget::itemChanged, this, &EditSecuritiesWindow::cellChanged);
    connect(flexUserSec_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuPopup_->popup(flexUserSec_->viewport()->mapToGlobal(p)); });
    connect(flexUserSec_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == kKeyType && editor_.canChange()) pickType(row);
    });
    connect(flexUserSec_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 1) SortByKey(logical);
    });
    connect(flexUserSec_->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { saveColumns(); });
}

void EditSecuritiesWindow::buildMenu() {
    mnuPopup_ = new QMenu(this);
    mnuPopup_->setObjectName(QStringLiteral("mnuPopup"));
    mnuAdd_ = mnuPopup_->addAction(QStringLiteral("&Add"), this, &EditSecuritiesWindow::AddUserSecRow);
    mnuCopy_ = mnuPopup_->addAction(QStringLiteral("&Copy\tCtrl+C"), this, [this] {
        if (auto* item = flexUserSec_->currentItem()) QApplication::clipboard()->setText(item->text());
    });
    mnuPaste_ = mnuPopup_->addAction(QStringLiteral("&Paste\tCtrl+V"), this, &EditSecuritiesWindow::pasteCell);
    mnuDelete_ = mnuPopup_->addAction(QStringLiteral("&Delete..."), this, &EditSecuritiesWindow::DeleteUserSecRow);
    mnuPopup_->addSeparator();
    auto named = [](QAction* action, const char* name) {
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    rowCommands_ << named(mnuPopup_->addAction(QStringLiteral("&Find...\tCtrl+F"), this, [this] { FindInGrid(false); }), "mnuFind");
    rowCommands_ << named(mnuPopup_->addAction(QStringLiteral("Find &Next\tF3"), this, [this] { FindInGrid(true); }), "mnuFindNext");
    mnuPopup_->addSeparator();
    rowCommands_ << named(mnuPopup_->addAction(QStringLiteral("Count Ro&ws..."), this, &EditSecuritiesWindow::CountRows), "mnuCountRows");
    mnuPopup_->addSeparator();
    QMenu* sort = mnuPopup_->addMenu(QStringLiteral("&Sort"));
    rowCommands_ << sort->menuAction();
    QMenu* hide = mnuPopup_->addMenu(QStringLiteral("&Hide"));
    for (int k = 1; k <= kSecurityKeys; ++k) {
        sort->addAction(QStringLiteral("&") + SecurityKeyHeading(k), this, [this, k] { SortByKey(k); });
        // A column of a usable width is hidden or shown again; a narrow one comes back at its default width.
        hide->addAction(QStringLiteral("&") + SecurityKeyHeading(k), this, [this, k] {
            if (flexUserSec_->columnWidth(k) > PixelsOf(100)) {
                flexUserSec_->setColumnHidden(k, !flexUserSec_->isColumnHidden(k));
            } else {
                flexUserSec_->setColumnWidth(k, PixelsOf(SecurityKeyDefaultWidth(k)));
                flexUserSec_->setColumnHidden(k, false);
            }
        });
    }
    hide->addSeparator();
    hide->addAction(QStringLiteral("&Reset"), this, [this] {
        for (int k = 1; k <= kSecurityKeys; ++k) {
            flexUserSec_->setColumnWidth(k, PixelsOf(SecurityKeyDefaultWidth(k)));
            flexUserSec_->setColumnHidden(k, SecurityKeyDefaultHidden(k));
        }
    });
    hide->addSeparator();
    hide->addAction(QStringLiteral("Show A&ll"), this, [this] {
        for (int k = 1; k <= kSecurityKeys; ++k) {
            if (!flexUserSec_->isColumnHidden(k)) continue;
            flexUserSec_->setColumnWidth(k, PixelsOf(SecurityKeyDefaultWidth(k)));
            flexUserSec_->setColumnHidden(k, false);
        }
    });
    mnuPopup_->addSeparator();
    QMenu* only = mnuPopup_->addMenu(QStringLiteral("Show &Only"));
    const char* onlyCaptions[3] = {"&All Symbols\tCtrl+0", "&CUSIPs (Bonds)\tCtrl+1", "&Tickers (Stocks)\tCtrl+2"};
    for (int i = 0; i < 3; ++i) {
        mnuShowOnly_[i] = only->addAction(QString::fromLatin1(onlyCaptions[i]), this, [this, i] { ShowOnly(i); });
        mnuShowOnly_[i]->setCheckable(true);
    }
    mnuShowOnly_[0]->setChecked(true);
    mnuShowOnly_[0]->setEnabled(false);
    mnuPopup_->addSeparator();
    named(mnuPopup_->addAction(QStringLiteral("Export to E&xcel"), this, &EditSecuritiesWindow::ExportToExcel), "mnuExportExcel");
    named(mnuPopup_->addAction(QStringLiteral("Print &List..."), this, [this] { PrintList(); }), "mnuPrintList");
    named(mnuPopup_->addAction(QStringLiteral("&Print Screen"), this, [this] { app::PrintFormImage(this); }), "mnuPrintScreen");
    mnuPopup_->addSeparator();
    mnuCalendar_ = named(mnuPopup_->addAction(QStringLiteral("&Calendar..."), this, [this] { PickCellDate(); }), "mnuCalendar");
    mnuPopup_->addSeparator();
    mnuImport_ = mnuPopup_->addAction(QStringLiteral("&Import Securities..."), this, [this] { ImportSecurities(); });
    mnuPopup_->addSeparator();
    rowCommands_ << named(mnuPopup_->addAction(QStringLiteral("Pel&mora Lookup..."), this, [this] {
        const QString url = MakerLookupUrl();
        if (!url.isEmpty()) app::BrowseTo(url);
    }), "mnuMakerLookup");
    rowCommands_ << named(mnuPopup_->addAction(QStringLiteral("&Google Lookup..."), this, [this] {
        const QString url = GoogleLookupUrl();
        if (!url.isEmpty()) app::BrowseTo(url);
    }), "mnuGoogleLookup");
    connect(mnuPopup_, &QMenu::aboutToShow, this, &EditSecuritiesWindow::refreshMenu);
}

void EditSecuritiesWindow::refreshMenu() {
    QTableWidgetItem* item = flexUserSec_->currentItem();
    mnuCopy_->setEnabled(item && !item->text().isEmpty());
    const bool rows = editor_.rowCount() > 0;
    for (QAction* action : rowCommands_) action->setEnabled(rows);
    mnuDelete_->setEnabled(rows && editor_.canDelete());
}

void EditSecuritiesWindow::applyRights() {
    const bool change = editor_.canChange();
    flexUserSec_->setEditTriggers(change ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::AnyKeyPressed
                                         : QAbstractItemView::NoEditTriggers);
    mnuPaste_->setEnabled(change);
    mnuCalendar_->setEnabled(change);
    const bool add = editor_.canAdd();
    cmdListBox_[4]->setEnabled(add);
    mnuAdd_->setEnabled(add);
    mnuImport_->setEnabled(add);
    const bool del = editor_.canDelete();
    cmdListBox_[5]->setEnabled(del);
    mnuDelete_->setEnabled(del);
}

void EditSecuritiesWindow::ShowEditSecurities(QWidget* parent) {
    if (!UserSecuritiesExists()) {
        app::InfoBox(QStringLiteral("User Securities data base:") + CRLF + UserSecuritiesPath() + CRLF +
                     QStringLiteral("does not exist.") + CRLF + CRLF);
        return;
    }
    if (!MasterSecuritiesExists()) {
        app::InfoBox(QStringLiteral("Securities Reference data base:") + CRLF + MasterSecuritiesPath() + CRLF +
                     QStringLiteral("does not exist.") + CRLF + CRLF);
        return;
    }
    platform::ui().setWaitCursor(true);
    app::FillSecTypeTables();
    EditSecuritiesWindow window(parent);
    window.LoadUserSecuritiesGrid();
    platform::ui().setWaitCursor(false);
    platform::ui().windowShown(window.windowTitle());
    window.exec();
}

void EditSecuritiesWindow::LoadUserSecuritiesGrid() {
    ready_ = false;
    ReloadReferenceLists();
    editor_.Load();
    if (sortKey_ > 0) editor_.SortRows(sortKey_, sortOrder_ == Qt::AscendingOrder);
    flexUserSec_->setRowCount(editor_.rowCount());
    for (int r = 0; r < editor_.rowCount(); ++r) showRow(r);
    FilterSymbols(txtShowSymbols_->text());
    if (editor_.rowCount() > 0) flexUserSec_->setCurrentCell(0, kKeySymbol);
    ready_ = true;
}

void EditSecuritiesWindow::showRow(int row) {
    const bool wasReady = ready_;
    ready_ = false;
    const auto& r = editor_.row(row);
    const QBrush readOnly = palette().brush(QPalette::Midlight);
    for (int k = 0; k <= kSecurityKeys; ++k) {
        const QString text = k == 0 ? (r.id > 0 ? QString::number(r.id) : QString()) : r.cell[k];
        QTableWidgetItem* item = flexUserSec_->item(row, k);
        if (!item) {
            item = new QTableWidgetItem;
            flexUserSec_->setItem(row, k, item);
        }
        item->setText(text);
        const bool editable = k != 0 && k != kKeyTypeCode && k != kKeyType && editor_.canChange();
        item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
        if (!editable) item->setBackground(readOnly);
    }
    ready_ = wasReady;
}

void EditSecuritiesWindow::cellChanged(QTableWidgetItem* item) {
    if (!ready_ || !item || item->column() < 1) return;
    const int row = item->row(), key = item->column();
    if (row >= editor_.rowCount()) return;
    const QString old = editor_.row(row).cell[key];
    const QString text = item->text().trimmed();
    if (text == old) return;
    ready_ = false;
    const int before = editor_.rowCount();
    editor_.CellChanged(row, key, old, text);
    if (editor_.rowCount() < before) flexUserSec_->removeRow(row);
    else showRow(row);
    setStatus(editor_.status());
    ready_ = true;
}

void EditSecuritiesWindow::pickType(int row) {
    if (row < 0 || row >= editor_.rowCount()) return;
    const QString old = editor_.row(row).cell[kKeyTypeCode];
    const platform::SelectTypeResult r = platform::ui().selectSecurityType(old);
    if (r.cancelled || r.code == old) return;
    ready_ = false;
    editor_.CellChanged(row, kKeyTypeCode, old, r.code);
    showRow(row);
    ready_ = true;
}

void EditSecuritiesWindow::AddUserSecRow() {
    if (!editor_.canAdd()) return;
    int row = editor_.rowCount() - 1;
    if (row < 0 || !editor_.row(row).cell[kKeySymbol].isEmpty() || editor_.row(row).id > 0) {
        row = editor_.AppendRow();
        flexUserSec_->setRowCount(editor_.rowCount());
        showRow(row);
    }
    flexUserSec_->setRowHidden(row, false);
    flexUserSec_->setCurrentCell(row, kKeySymbol);
    if (!txtShowSymbols_->text().trimmed().isEmpty())
        flexUserSec_->item(row, kKeySymbol)->setText(txtShowSymbols_->text().trimmed());
    flexUserSec_->scrollToItem(flexUserSec_->item(row, kKeySymbol));
    flexUserSec_->setFocus();
}

void EditSecuritiesWindow::DeleteUserSecRow() {
    const int row = flexUserSec_->currentRow();
    if (row < 0 || row >= editor_.rowCount() || !editor_.canDelete()) return;
    const auto& r = editor_.row(row);
    if (r.id < 1 || r.cell[kKeySymbol].isEmpty()) return;
    // Emptying the symbol asks and deletes through the one rule of the editor.
    flexUserSec_->item(row, kKeySymbol)->setText(QString());
    flexUserSec_->setFocus();
}

void EditSecuritiesWindow::pasteCell() {
    QTableWidgetItem* item = flexUserSec_->currentItem();
    const QString text = QApplication::clipboard()->text().trimmed();
    if (!item || text.isEmpty() || !(item->flags() & Qt::ItemIsEditable)) return;
    const int key = item->column();
    const QStringList choices = SecurityKeyChoices(key);
    if (IsNumericKey(key)) {
        bool ok = false;
        text.toDouble(&ok);
        if (!ok) return;
    } else if (IsDateKey(key)) {
        if (!platform::IsDateText(text)) return;
    } else if (!choices.isEmpty() && !choices.contains(text, Qt::CaseInsensitive)) {
        return;
    }
    item->setText(text);
}

void EditSecuritiesWindow::ImportSecurities(const QString& file) {
    if (!editor_.canAdd()) return;
    QString path = file;
    if (path.isEmpty())
        path = platform::ui().chooseOpenFile(QStringLiteral("Open"), QString(),
                                             QStringLiteral("Comma delimited *.csv|*.csv|All files *.*|*.*"));
    if (path.isEmpty()) return;
    setStatus(QStringLiteral("Importing securites from ") + path);
    ready_ = false;
    const ImportSummary s = ImportSecuritiesFile(editor_, path, [this](const QString& t) { setStatus(t); }, symbolHeading());
    if (s.imported || s.errors > 0) {
        flexUserSec_->setRowCount(0);
        LoadUserSecuritiesGrid();
    }
    setStatus(s.summary);
    ready_ = true;
}

QString EditSecuritiesWindow::symbolHeading() const {
    return showOnly_ == 1 ? QStringLiteral("CUSIP") : showOnly_ == 2 ? QStringLiteral("Ticker") : QStringLiteral("Symbol");
}

void EditSecuritiesWindow::ShowOnly(int item) {
    if (item < 0 || item > 2) {
        app::InfoBox(QStringLiteral("Invalid Show Only menu") + QString::number(item));
        return;
    }
    showOnly_ = item;
    for (int i = 0; i < 3; ++i) {
        mnuShowOnly_[i]->setChecked(i == item);
        mnuShowOnly_[i]->setEnabled(i != item);
    }
    flexUserSec_->horizontalHeaderItem(kKeySymbol)->setText(symbolHeading());
    for (int k : {kKeySector, kKeyIndustry, kKeyCapitalization, kKeyBenchmark}) flexUserSec_->setColumnHidden(k, item == 1);
    for (int k = kKeyState; k <= kKeyYieldToMaturity; ++k) flexUserSec_->setColumnHidden(k, item == 2);
    FilterSymbols(txtShowSymbols_->text());
}

void EditSecuritiesWindow::FilterSymbols(const QString& text) {
    cmdListBox_[6]->setEnabled(!text.isEmpty());
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('[')) && !t.endsWith(QLatin1Char(']'))) {
        setStatus(QStringLiteral("Enter ']' to show symbols"));
        return;
    }
    QString pattern;
    if (!t.isEmpty()) {
        QStringList parts = t.split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
        for (auto& p : parts)
            if (!p.endsWith(QLatin1Char('*'))) p += QLatin1Char('*');
        pattern = parts.join(QLatin1Char(','));
    }
    int shown = 0;
    for (int r = 0; r < editor_.rowCount(); ++r) {
        const QString symbol = editor_.row(r).cell[kKeySymbol];
        bool show = pattern.isEmpty() || app::MatchPatternList(symbol.toUpper(), pattern.toUpper());
        if (showOnly_ == 1) show = show && IsCusipSymbol(symbol);
        if (showOnly_ == 2) show = show && !IsCusipSymbol(symbol);
        flexUserSec_->setRowHidden(r, !show);
        shown += show;
    }
    if (!text.isEmpty())
        setStatus(shown == 0 ? QStringLiteral("no symbols shown") : QString::number(shown) + QStringLiteral(" symbols shown"));
}

void EditSecuritiesWindow::SortByKey(int key) {
    if (key < 1 || key > kSecurityKeys) return;
    sortOrder_ = (sortKey_ == key && sortOrder_ == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortKey_ = key;
    editor_.SortRows(key, sortOrder_ == Qt::AscendingOrder);
    const bool wasReady = ready_;
    ready_ = false;
    for (int r = 0; r < editor_.rowCount(); ++r) showRow(r);
    flexUserSec_->horizontalHeader()->setSortIndicator(key, sortOrder_);
    flexUserSec_->horizontalHeader()->setSortIndicatorShown(true);
    FilterSymbols(txtShowSymbols_->text());
    ready_ = wasReady;
}

QString EditSecuritiesWindow::lookupUrl(const QString& address) const {
    const int row = flexUserSec_->currentRow();
    if (row < 0 || row >= editor_.rowCount()) return {};
    const QString symbol = editor_.row(row).cell[kKeySymbol].trimmed();
    if (symbol.isEmpty()) return {};
    // The symbol goes into the query percent-encoded: whatever it holds, it is one query value.
    return address + QString::fromLatin1(QUrl::toPercentEncoding(symbol));
}

QString EditSecuritiesWindow::GoogleLookupUrl() const { return lookupUrl(kGoogleFinancePage); }

QString EditSecuritiesWindow::MakerLookupUrl() const { return lookupUrl(kMakerQuotePage); }

bool EditSecuritiesWindow::FindInGrid(bool next) {
    if (editor_.rowCount() == 0) return false;
    const bool found = pickers::FindInTable(*flexUserSec_, findState_, next, this);
    if (found) flexUserSec_->setFocus();
    return found;
}

void EditSecuritiesWindow::CountRows() { pickers::CountTableRows(*flexUserSec_, QStringLiteral("Count Rows")); }

void EditSecuritiesWindow::ExportToExcel() {
    const QString caption = QStringLiteral("Export to Excel");
    setStatus(caption + QStringLiteral("..."));
    pickers::ExportTableToExcel(*flexUserSec_);
    setStatus(caption + QStringLiteral(" done."));
}

int EditSecuritiesWindow::PrintList() {
    // Landscape, no side margins, a quarter inch (360 twips) above and below.
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(0, 18, 0, 18),
                             QPageLayout::Point);
    return pickers::PrintTable(*flexUserSec_, windowTitle(), this, &layout);
}

bool EditSecuritiesWindow::PickCellDate() {
    QTableWidgetItem* item = flexUserSec_->currentItem();
    if (!item || !IsDateKey(item->column()) || item->row() >= editor_.rowCount() || !editor_.canChange()) return false;
    const QDate shown = platform::DateFromText(item->text().trimmed());
    const QDate start = shown.isValid() ? shown : platform::CurrentDate();
    int16_t month = int16_t(start.month()), day = int16_t(start.day()), year = int16_t(start.year());
    if (!app::calendar_dialog::PickDateFromCalendar(month, day, year)) return false;
    const QDate chosen(year, month, day);
    if (!chosen.isValid()) return false;
    // The cell's change writes the date as any typed date is written.
    item->setText(platform::FormatDate(chosen, QStringLiteral("Short Date")));
    return true;
}

bool EditSecuritiesWindow::cellHoldsDate() const {
    const QTableWidgetItem* item = flexUserSec_->currentItem();
    return item && IsDateKey(item->column()) && item->row() < editor_.rowCount() &&
           platform::DateFromText(item->text().trimmed()).isValid();
}

bool EditSecuritiesWindow::StepCellDate(int days) {
    if (!cellHoldsDate() || !editor_.canChange()) return false;
    QTableWidgetItem* item = flexUserSec_->currentItem();
    const QDate date = platform::DateFromText(item->text().trimmed()).addDays(days);
    item->setText(platform::FormatDate(date, QStringLiteral("Short Date")));
    return true;
}

QStringList EditSecuritiesWindow::symbolDropDown() const {
    return chkSymbolList_ && chkSymbolList_->isChecked() ? symbols_ : QStringList();
}

QString EditSecuritiesWindow::statusText() const { return sbrStatusBar_->currentMessage(); }

void EditSecuritiesWindow::setStatus(const QString& text) { sbrStatusBar_->showMessage(text); }

void EditSecuritiesWindow::restoreColumns() {
    QHeaderView* header = flexUserSec_->horizontalHeader();
    const QStringList order = app::settings::ReadSuiteIni(kCaption, QStringLiteral("ColOrder")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < order.size() && i < kSecurityKeys; ++i) {
        const int key = order[i].toInt();
        if (key <= 0) continue;
        if (key > kSecurityKeys) {
            app::InfoBox(QStringLiteral("New column position (") + QString::number(key) + QStringLiteral(") exceeds number of columns (") +
                         QString::number(kSecurityKeys) + QStringLiteral(") for Column (") + QString::number(i + 1) +
                         QStringLiteral(") ") + SecurityKeyHeading(header->logicalIndex(i + 1)));
            continue;
        }
        header->moveSection(header->visualIndex(key), i + 1);
    }
    bool widths = false;
    for (int n = 1; n <= kSecurityKeys; ++n)
        if (app::settings::ReadSuiteIni(kCaption, QStringLiteral("ColWidth") + QString::number(n)).toInt() > 100) widths = true;
    for (int n = 1; n <= kSecurityKeys; ++n) {
        const int key = header->logicalIndex(n);
        if (widths) flexUserSec_->setColumnWidth(key, PixelsOf(app::settings::ReadSuiteIni(kCaption, QStringLiteral("ColWidth") + QString::number(n)).toInt()));
        const QString hidden = app::settings::ReadSuiteIni(kCaption, QStringLiteral("ColHidden") + QString::number(n));
        if (!hidden.isEmpty()) flexUserSec_->setColumnHidden(key, hidden.toInt() > 0);
        const int sort = app::settings::ReadSuiteIni(kCaption, QStringLiteral("ColSort") + QString::number(n)).toInt();
        if (sort >= 1 && sort <= 7) {
            sortKey_ = key;
            sortOrder_ = (sort == 2 || sort == 4) ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
    }
}

void EditSecuritiesWindow::saveColumns() {
    QHeaderView* header = flexUserSec_->horizontalHeader();
    QString order;
    for (int n = 1; n <= kSecurityKeys; ++n) order += QLatin1Char(' ') + QString::number(header->logicalIndex(n));
    app::settings::WriteSuiteIni(kCaption, QStringLiteral("ColOrder"), order);
}

void EditSecuritiesWindow::done(int result) {
    saveColumns();
    QHeaderView* header = flexUserSec_->horizontalHeader();
    for (int n = 1; n <= kSecurityKeys; ++n) {
        const int key = header->logicalIndex(n);
        app::settings::WriteSuiteIni(kCaption, QStringLiteral("ColWidth") + QString::number(n), QString::number(TwipsOf(flexUserSec_->columnWidth(key))));
        app::settings::WriteSuiteIni(kCaption, QStringLiteral("ColHidden") + QString::number(n),
                           flexUserSec_->isColumnHidden(key) ? QStringLiteral("1") : QStringLiteral("0"));
        const int sort = key == sortKey_ ? (sortOrder_ == Qt::AscendingOrder ? 1 : 2) : 0;
        app::settings::WriteSuiteIni(kCaption, QStringLiteral("ColSort") + QString::number(n), QString::number(sort));
    }
    SaveFormPlacement(kCaption, this);
    QDialog::done(result);
}

bool EditSecuritiesWindow::windowKey(QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_F) return FindInGrid(false), true;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F3) return FindInGrid(true), true;
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_L) {
        QTableWidgetItem* item = flexUserSec_->currentItem();
        if (item && IsDateKey(item->column())) {
            if (mnuCalendar_->isEnabled()) PickCellDate();
        } else {
            app::OpenCalculator();
        }
        return true;
    }
    return app::KeyDownPrintForm(event, this);
}

bool EditSecuritiesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexUserSec_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) {
            QTableWidgetItem* item = flexUserSec_->currentItem();
            if (item && IsDateKey(item->column())) {
                if (mnuCalendar_->isEnabled()) PickCellDate();
                return true;
            }
        }
        if ((key->text() == QStringLiteral("+") || key->text() == QStringLiteral("-")) &&
            StepCellDate(key->text() == QStringLiteral("+") ? 1 : -1))
            return true;
        if (windowKey(key)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void EditSecuritiesWindow::keyPressEvent(QKeyEvent* event) {
    if (windowKey(event)) return;
    if (event->modifiers() == Qt::ControlModifier && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_2) {
        ShowOnly(event->key() - Qt::Key_0);
        return;
    }
    if (event->key() == Qt::Key_Delete && flexUserSec_->hasFocus()) {
        if (QTableWidgetItem* item = flexUserSec_->currentItem(); item && (item->flags() & Qt::ItemIsEditable)) item->setText(QString());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
