#include "securities/ui/EditSecuritiesWindow.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QClipboard>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>
#include <QHelpEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ui/HelpKey.h"
#include "app/FileServices.h"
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
#include "app/ui/ScrollTips.h"
#include "pickers/SymbolList.h"
#include "pickers/ui/TableGridCopy.h"
#include "platform/Clock.h"
#include "platform/DateValues.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"
#include "securities/ReferenceFiles.h"
#include "securities/SecuritiesImport.h"

using namespace securities;

namespace {

const QString kCaption = QStringLiteral("Edit Securities");
const QString CRLF = QStringLiteral("\r\n");
const QRegularExpression kNoBlanks(QStringLiteral("[^ ]*"));
const QRegularExpression kRateCharacters(QStringLiteral("[-.0-9]*"));

bool IsCusipSymbol(const QString& symbol) { return !symbol.isEmpty() && symbol.at(0).isDigit(); }

// The drop-down lists of the columns that have one: only their entries can be chosen.
// With "Symbol &List" checked the Symbol column gets an editable drop-down of the symbol list.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    explicit ChoiceDelegate(const EditSecuritiesWindow* window) : QStyledItemDelegate(window->grid()), window_(window) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (const QStringList symbols = index.column() == kKeySymbol ? window_->symbolDropDown() : QStringList();
            !symbols.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("cboSymbolList"));
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(symbols);
            combo->lineEdit()->setMaxLength(50);
            combo->lineEdit()->setValidator(new QRegularExpressionValidator(kNoBlanks, combo));
            return combo;
        }
        const QStringList choices = SecurityKeyChoices(index.column());
        if (choices.isEmpty()) {
            QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto* line = qobject_cast<QLineEdit*>(w); line && !IsDateKey(index.column())) {
                line->setMaxLength(50);
                // Typed characters are filtered: a symbol takes no blank, a rate only digits, "." and "-".
                // (Date cells take the dates of the desktop's short form, which need not be two, two and four
                // digits, so they get no fixed mask; what is no date is not written.)
                if (index.column() == kKeySymbol) line->setValidator(new QRegularExpressionValidator(kNoBlanks, line));
                if (IsNumericKey(index.column())) line->setValidator(new QRegularExpressionValidator(kRateCharacters, line));
            }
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
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && IsNumericKey(index.column())) {
            line->setText(RateValueText(index.data().toString()));  // the number without its "%"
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

    // Over a cell whose text is wider than its column the tooltip shows the whole text; otherwise none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data().toString();
        if (!text.isEmpty() && option.fontMetrics.horizontalAdvance(text) + 6 > option.rect.width())
            QToolTip::showText(event->globalPos(), text, view);
        else
            QToolTip::hideText();
        return true;
    }

    // "+" and "-" in an open date editor step the cell's date; the editor closes without its typed text.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            // Confirming a symbol that another row has: the box, and the edit stays open.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) &&
                window_->grid()->currentColumn() == kKeySymbol) {
                QString typed;
                if (auto* line = qobject_cast<QLineEdit*>(watched)) typed = line->text();
                else if (auto* combo = qobject_cast<QComboBox*>(watched)) typed = combo->currentText();
                if (window_->IsSymbolOfAnotherRow(typed.trimmed(), window_->grid()->currentRow())) {
                    app::InfoBox(QStringLiteral("Duplicate symbol") + CRLF + typed.trimmed() + CRLF + CRLF +
                                 QStringLiteral("Enter unique symbol."));
                    return true;
                }
            }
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

// A column position's setting: the suite's key, the position then the name ("1ColWidth", "1ColHidden", "1ColSort"),
// which the suite's other programs read in this shared section; a settings file written by an earlier version of
// this program holds the name then the position ("ColWidth1"), read when the suite's key is not there.
QString ColumnSetting(int position, const QString& name) {
    const QString value = app::settings::ReadSuiteIni(kCaption, QString::number(position) + name);
    return value.isEmpty() ? app::settings::ReadSuiteIni(kCaption, name + QString::number(position)) : value;
}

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
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);  // buttons, the filter box and its frame: bold while focused or under the mouse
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
    // The program's icon at the bottom left.
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    const QIcon programIcon = QApplication::windowIcon();
    if (!programIcon.isNull()) icon->setPixmap(programIcon.pixmap(32, 32));
    bottom->addWidget(icon);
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
    connect(cmdListBox_[3], &QPushButton::clicked, this, [this] {
        app::ShowFormHelp(kCaption);
        cmdListBox_[2]->setFocus();
    });
    connect(cmdListBox_[4], &QPushButton::clicked, this, &EditSecuritiesWindow::AddUserSecRow);
    connect(cmdListBox_[5], &QPushButton::clicked, this, &EditSecuritiesWindow::DeleteUserSecRow);
    connect(cmdListBox_[6], &QPushButton::clicked, txtShowSymbols_, &QLineEdit::clear);
    connect(txtShowSymbols_, &QLineEdit::textChanged, this, &EditSecuritiesWindow::FilterSymbols);
    connect(flexUserSec_, &QTableWidget::itemChanged, this, &EditSecuritiesWindow::cellChanged);
    connect(flexUserSec_, &QTableWidget::currentCellChanged, this, &EditSecuritiesWindow::currentCellMoved);
    connect(flexUserSec_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuPopup_->popup(flexUserSec_->viewport()->mapToGlobal(p)); });
    // The status bar opens the same menu.
    sbrStatusBar_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sbrStatusBar_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuPopup_->popup(sbrStatusBar_->mapToGlobal(p)); });
    connect(flexUserSec_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == kKeyType && editor_.canChange()) pickType(row);
    });
    connect(flexUserSec_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 1) SortByKey(logical);
    });
    connect(flexUserSec_->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { saveColumns(); });
    // While the scroll box is dragged: the row's value in the sorted column.
    app::InstallScrollTip(flexUserSec_, [this](int row) { return ScrollTip(row); });
}

QString EditSecuritiesWindow::ScrollTip(int row) const {
    const int column = sortKey_ >= 1 && sortKey_ <= kSecurityKeys ? sortKey_ : kKeySymbol;
    const QTableWidgetItem* item = flexUserSec_->item(row, column);
    return item ? item->text() : QString();
}

void EditSecuritiesWindow::PopupMenu() {
    QWidget* focus = focusWidget();
    QPoint at;
    if (focus == flexUserSec_ || focus == nullptr) {
        const QRect cell = flexUserSec_->visualItemRect(flexUserSec_->currentItem());
        at = flexUserSec_->viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0));
    } else {
        at = focus->mapToGlobal(focus->rect().center());
    }
    mnuPopup_->popup(at);
}

void EditSecuritiesWindow::buildMenu() {
    mnuPopup_ = new QMenu(this);
    mnuPopup_->setObjectName(QStringLiteral("mnuPopup"));
    mnuAdd_ = mnuPopup_->addAction(QStringLiteral("&Add"), this, &EditSecuritiesWindow::AddUserSecRow);
    mnuCopy_ = mnuPopup_->addAction(QStringLiteral("&Copy\tCtrl+C"), this, &EditSecuritiesWindow::CopyCells);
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
        mnuSortItems_ << sort->addAction(QStringLiteral("&") + SecurityKeyHeading(k), this, [this, k] { SortByKey(k); });
        mnuSortItems_.back()->setCheckable(true);
        mnuSortItems_.back()->setObjectName(QStringLiteral("mnuSort%1").arg(k));
        // A column of a usable width is hidden or shown again at that width; a narrow one comes back at its
        // default width. (A hidden column keeps its width out of sight: the header gives it back on showing.)
        mnuHideItems_ << hide->addAction(QStringLiteral("&") + SecurityKeyHeading(k), this, [this, k] {
            if (flexUserSec_->isColumnHidden(k)) {
                flexUserSec_->setColumnHidden(k, false);
                if (flexUserSec_->columnWidth(k) <= PixelsOf(100))
                    flexUserSec_->setColumnWidth(k, PixelsOf(SecurityKeyDefaultWidth(k)));
            } else if (flexUserSec_->columnWidth(k) > PixelsOf(100)) {
                flexUserSec_->setColumnHidden(k, true);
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
    named(mnuPopup_->addAction(QStringLiteral("Export to E&xcel"), this, &EditSecuritiesWindow::ExportToExcel), "mnuExporttoExcel");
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
    mnuPaste_->setEnabled(editor_.canChange() && CanPasteUserSecCell());
    // Each Sort and Hide item carries the heading it stands for (the Symbol heading follows Show Only) and is
    // checked when its column is sorted, or hidden or too narrow to read.
    for (int k = 1; k <= kSecurityKeys && k <= mnuSortItems_.size() && k <= mnuHideItems_.size(); ++k) {
        const QString caption = QStringLiteral("&") + (k == kKeySymbol ? symbolHeading() : SecurityKeyHeading(k));
        mnuSortItems_[k - 1]->setText(caption);
        mnuSortItems_[k - 1]->setChecked(k == sortKey_);
        mnuHideItems_[k - 1]->setText(caption);
        mnuHideItems_[k - 1]->setCheckable(true);
        mnuHideItems_[k - 1]->setObjectName(QStringLiteral("mnuHide%1").arg(k));
        mnuHideItems_[k - 1]->setChecked(flexUserSec_->isColumnHidden(k) || flexUserSec_->columnWidth(k) <= PixelsOf(100));
    }
}

// The selected block as tab- and line-separated text, or the current cell's text when one cell is selected.
void EditSecuritiesWindow::CopyCells() {
    const QList<QTableWidgetSelectionRange> ranges = flexUserSec_->selectedRanges();
    QString text;
    if (ranges.size() == 1 && (ranges[0].rowCount() > 1 || ranges[0].columnCount() > 1)) {
        const QTableWidgetSelectionRange& r = ranges[0];
        QHeaderView* header = flexUserSec_->horizontalHeader();
        for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
            if (flexUserSec_->isRowHidden(row)) continue;
            QStringList cells;
            for (int visual = 0; visual < header->count(); ++visual) {
                const int col = header->logicalIndex(visual);
                if (col < r.leftColumn() || col > r.rightColumn() || flexUserSec_->isColumnHidden(col)) continue;
                const QTableWidgetItem* item = flexUserSec_->item(row, col);
                cells << (item ? item->text() : QString());
            }
            text += cells.join(QLatin1Char('\t')) + CRLF;
        }
    } else if (const QTableWidgetItem* item = flexUserSec_->currentItem()) {
        text = item->text();
    }
    QApplication::clipboard()->setText(text);
}

void EditSecuritiesWindow::applyRights() {
    const bool change = editor_.canChange();
    const bool add = editor_.canAdd();
    // Each cell's flag says whether it may be typed into: with the Add right alone, only a new row's symbol.
    flexUserSec_->setEditTriggers(change || add ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                      QAbstractItemView::AnyKeyPressed
                                                : QAbstractItemView::NoEditTriggers);
    mnuPaste_->setEnabled(change);
    mnuCalendar_->setEnabled(change);
    cmdListBox_[4]->setEnabled(add);
    mnuAdd_->setEnabled(add);
    mnuImport_->setEnabled(add);
    const bool del = editor_.canDelete();
    cmdListBox_[5]->setEnabled(del);
    mnuDelete_->setEnabled(del);
}

// Opened from the allocation options for every symbol: the filter it passes is empty. The grid scrolls as a whole
// (no columns frozen left of the Symbol column) and a click elsewhere ends an open edit by keeping its text: the
// toolkit's table behaviour.
void EditSecuritiesWindow::ShowEditSecurities(QWidget* parent) {
    if (!UserSecuritiesExists()) {
        app::InfoBox(QStringLiteral("User Securities data base:") + CRLF + UserSecuritiesPath() + CRLF +
                     QStringLiteral("does not exist.") + CRLF + CRLF);
        return;
    }
    if (!MasterSecuritiesExists()) {
        // Named by what it holds, as everywhere in the program (securities/ReferenceFiles.cpp).
        app::InfoBox(QStringLiteral("Securities Reference data base:") + CRLF + MasterSecuritiesPath() + CRLF +
                     QStringLiteral("does not exist.") + CRLF + CRLF);
        return;
    }
    platform::ui().setWaitCursor(true);
    app::FillSecTypeTables();
    EditSecuritiesWindow window(parent);
    const bool loaded = window.LoadUserSecuritiesGrid();
    platform::ui().setWaitCursor(false);
    // Securities that could not be read are not shown as none: a symbol already stored would pass as new.
    if (!loaded) return;
    window.ShowUserSecWindow(QString());
    platform::ui().windowShown(window.windowTitle());
    window.exec();
}

bool EditSecuritiesWindow::ShowUserSecWindow(const QString& filter) {
    setWindowTitle(kCaption);
    const QString pattern = filter.trimmed().toUpper();
    bool found = false;
    if (!pattern.isEmpty())
        for (int r = 0; r < editor_.rowCount() && !found; ++r)
            found = app::MatchPatternList(editor_.row(r).cell[kKeySymbol].toUpper(), pattern);
    if (!pattern.isEmpty() && !found) setWindowTitle(kCaption + QStringLiteral(" not found"));
    // A filter that matches shows only its rows; one that matches nothing shows every row.
    for (int r = 0; r < editor_.rowCount(); ++r)
        flexUserSec_->setRowHidden(
            r, found && !app::MatchPatternList(editor_.row(r).cell[kKeySymbol].toUpper(), pattern));
    if (editor_.rowCount() > 0) {
        int first = 0;
        while (first < editor_.rowCount() - 1 && flexUserSec_->isRowHidden(first)) ++first;
        flexUserSec_->setCurrentCell(first, kKeySymbol);
        flexUserSec_->scrollToItem(flexUserSec_->item(first, kKeySymbol));
    }
    return found;
}

bool EditSecuritiesWindow::LoadUserSecuritiesGrid() {
    ready_ = false;
    ReloadReferenceLists();
    const bool loaded = editor_.Load();
    if (sortKey_ > 0) editor_.SortRows(sortKey_, sortOrder_ == Qt::AscendingOrder);
    // No spare empty row under the securities: a new one comes from Add (button, menu or Ins), which checks the Add
    // right first and gives the row its defaults, where typing into a spare row would skip both.
    flexUserSec_->setRowCount(editor_.rowCount());
    for (int r = 0; r < editor_.rowCount(); ++r) showRow(r);
    // A column narrower than what it holds (a bond's CUSIP in the Symbol column) widens to show it whole, in bold
    // too, as the current cell and its column's caption read; the others keep their widths.
    app::WidenColumnsToTexts(flexUserSec_, true);
    applySymbolFilter(txtShowSymbols_->text());
    if (editor_.rowCount() > 0) {
        // The first shown row becomes current, in the Symbol column, and is highlighted.
        int first = 0;
        while (first < editor_.rowCount() - 1 && flexUserSec_->isRowHidden(first)) ++first;
        flexUserSec_->setCurrentCell(first, kKeySymbol);
        HighlightUserSecRow(first);
    }
    ready_ = true;
    return loaded;
}

void EditSecuritiesWindow::showRow(int row) {
    const bool wasReady = ready_;
    ready_ = false;
    const auto& r = editor_.row(row);
    for (int k = 0; k <= kSecurityKeys; ++k) {
        const QString text = k == 0 ? (r.id > 0 ? QString::number(r.id) : QString()) : r.cell[k];
        QTableWidgetItem* item = flexUserSec_->item(row, k);
        if (!item) {
            item = new QTableWidgetItem;
            flexUserSec_->setItem(row, k, item);
        }
        item->setText(text);
        // The rates are figures and stand to the right; every other column reads from the left.
        if (IsNumericKey(k)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The Type cell is edited through the type dialog, never as text.
        const bool editable = k != kKeyType && isUpdateSecCOLEditable(row, k);
        item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    }
    paintRow(row);
    ready_ = wasReady;
}

bool EditSecuritiesWindow::isUpdateSecCOLEditable(int row, int key) const {
    return key != 0 && key != kKeyTypeCode && editor_.CanEditCell(row, key);
}

// White rows, the read-only columns shaded, the current row yellow across columns 1 to 16.
void EditSecuritiesWindow::paintRow(int row) {
    if (row < 0 || row >= flexUserSec_->rowCount()) return;
    const QBrush readOnly = palette().brush(QPalette::Midlight);
    for (int k = 0; k <= kSecurityKeys; ++k) {
        QTableWidgetItem* item = flexUserSec_->item(row, k);
        if (!item) continue;
        if (k > 0 && row == highlightRow_) item->setBackground(QColor(255, 255, 0));
        else item->setBackground(isUpdateSecCOLEditable(row, k) ? QBrush(Qt::white) : readOnly);
    }
}

void EditSecuritiesWindow::HighlightUserSecRow(int row) {
    const bool wasReady = ready_;
    ready_ = false;
    const int previous = highlightRow_;
    highlightRow_ = row;
    paintRow(previous);
    paintRow(row);
    ready_ = wasReady;
}

// The current cell's text and its column's heading are bold; a new row is highlighted; the status is cleared.
void EditSecuritiesWindow::currentCellMoved(int row, int column, int previousRow, int previousColumn) {
    if (editor_.rowCount() == 0) return;
    const bool wasReady = ready_;
    ready_ = false;
    auto bold = [this](int r, int c, bool on) {
        if (QTableWidgetItem* item = r >= 0 && c >= 0 ? flexUserSec_->item(r, c) : nullptr) {
            QFont f = item->font();
            f.setBold(on);
            item->setFont(f);
        }
        if (QTableWidgetItem* heading = c >= 0 ? flexUserSec_->horizontalHeaderItem(c) : nullptr) {
            QFont f = heading->font();
            f.setBold(on);
            heading->setFont(f);
        }
    };
    bold(previousRow, previousColumn, false);
    bold(row, column, true);
    ready_ = wasReady;
    if (row != previousRow) HighlightUserSecRow(row);
    setStatus(QString());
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
    if (editor_.rowCount() < before) {
        flexUserSec_->removeRow(row);
        highlightRow_ = -1;
        HighlightUserSecRow(flexUserSec_->currentRow());
    } else {
        showRow(row);
        // A cell of a row not stored yet was refused: the symbol comes first.
        if (editor_.row(row).id < 1 && key != kKeySymbol) flexUserSec_->setCurrentCell(row, kKeySymbol);
    }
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
    // The Delete right alone deletes: the question and the write are the editor's, and the cell is not edited.
    if (editor_.DeleteUserSecRow(row)) {
        const bool wasReady = ready_;
        ready_ = false;
        flexUserSec_->removeRow(row);
        highlightRow_ = -1;
        HighlightUserSecRow(flexUserSec_->currentRow());
        ready_ = wasReady;
    }
    flexUserSec_->setFocus();
}

// The clipboard's text suits the current cell: an editable cell of a data row, a number for a rate, a date for a
// date, an entry of its list for a column with a drop-down. A whole entry, in any capitals: the start of one would
// put a part of a name into a column that holds only its list's names. The Symbol column takes any symbol, as
// typing into it does, even with the symbol list shown: a new security's symbol is in no list yet.
bool EditSecuritiesWindow::CanPasteUserSecCell() const {
    const QTableWidgetItem* item = flexUserSec_->currentItem();
    const QString text = QApplication::clipboard()->text().trimmed();
    if (!item || text.isEmpty() || !(item->flags() & Qt::ItemIsEditable) || item->row() >= editor_.rowCount()) return false;
    const int key = item->column();
    const QStringList choices = SecurityKeyChoices(key);
    if (IsNumericKey(key)) {
        bool ok = false;
        RateValueText(text).toDouble(&ok);
        return ok;
    }
    if (IsDateKey(key)) return platform::IsDateText(text);
    return choices.isEmpty() || choices.contains(text, Qt::CaseInsensitive);
}

void EditSecuritiesWindow::pasteCell() {
    if (!CanPasteUserSecCell()) return;
    flexUserSec_->currentItem()->setText(QApplication::clipboard()->text().trimmed());
}

void EditSecuritiesWindow::ImportSecurities(const QString& file) {
    if (!editor_.canAdd()) return;
    QString path = file;
    if (path.isEmpty())
        path = platform::ui().chooseOpenFile(QStringLiteral("Open"), app::FileDialogStartPath(lastImported_),
                                             QStringLiteral("Comma delimited *.csv|*.csv|All files *.*|*.*"));
    if (path.isEmpty()) return;
    lastImported_ = path;
    // A name typed without its extension is the comma-delimited file of that name.
    if (!QFileInfo::exists(path) && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    setStatus(QStringLiteral("Importing securites from ") + path);
    ready_ = false;
    const ImportSummary s = ImportSecuritiesFile(
        editor_, path, [this](const QString& t) { setStatus(t); }, symbolHeading(), [this](const ImportSummary& done) {
            if (done.imported || done.errors > 0) {
                flexUserSec_->setRowCount(0);
                LoadUserSecuritiesGrid();
            }
        });
    setStatus(s.summary);
    ready_ = true;
}

QString EditSecuritiesWindow::symbolHeading() const {
    return showOnly_ == 1 ? QStringLiteral("CUSIP") : showOnly_ == 2 ? QStringLiteral("Ticker") : QStringLiteral("Symbol");
}

void EditSecuritiesWindow::ShowOnly(int item) {
    if (item < 0 || item > 2) {
        app::PlainBox(QStringLiteral("Invalid Show Only menu") + platform::SignedNumberText(item));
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
    applySymbolFilter(txtShowSymbols_->text());
}

void EditSecuritiesWindow::FilterSymbols(const QString& text) {
    cmdListBox_[6]->setEnabled(!text.isEmpty());
    const int shown = applySymbolFilter(text);
    if (shown < 0) {
        setStatus(QStringLiteral("Enter ']' to show symbols"));
        return;
    }
    // Every change of the box reports the rows shown, also when it was emptied.
    setStatus(shown == 0 ? QStringLiteral("no symbols shown") : QString::number(shown) + QStringLiteral(" symbols shown"));
}

int EditSecuritiesWindow::applySymbolFilter(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('[')) && !t.endsWith(QLatin1Char(']'))) return -1;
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
    return shown;
}

void EditSecuritiesWindow::SortByKey(int key) {
    if (key < 1 || key > kSecurityKeys) return;
    sortOrder_ = (sortKey_ == key && sortOrder_ == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortKey_ = key;
    // The security that was current stays current, wherever the sort puts it: known by its id, or by its symbol
    // while it is not stored yet.
    const int current = flexUserSec_->currentRow();
    const bool hadCurrent = current >= 0 && current < editor_.rowCount();
    const SecuritiesEditor::Row marked = hadCurrent ? editor_.row(current) : SecuritiesEditor::Row{};
    editor_.SortRows(key, sortOrder_ == Qt::AscendingOrder);
    const bool wasReady = ready_;
    ready_ = false;
    highlightRow_ = -1;
    for (int r = 0; r < editor_.rowCount(); ++r) showRow(r);
    flexUserSec_->horizontalHeader()->setSortIndicator(key, sortOrder_);
    flexUserSec_->horizontalHeader()->setSortIndicatorShown(true);
    applySymbolFilter(txtShowSymbols_->text());
    if (hadCurrent) {
        int row = 0;
        for (int r = 0; r < editor_.rowCount(); ++r)
            if (editor_.row(r).id == marked.id && editor_.row(r).cell[kKeySymbol] == marked.cell[kKeySymbol]) {
                row = r;
                break;
            }
        const int column = flexUserSec_->currentColumn() >= 1 ? flexUserSec_->currentColumn() : int(kKeySymbol);
        flexUserSec_->setCurrentCell(row, column);
        HighlightUserSecRow(row);
        flexUserSec_->scrollToItem(flexUserSec_->item(row, column));
    }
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
    platform::ui().setWaitCursor(true);
    setStatus(caption + QStringLiteral("..."));
    pickers::ExportTableToExcel(*flexUserSec_);
    setStatus(caption + QStringLiteral(" done."));
    platform::ui().setWaitCursor(false);
}

int EditSecuritiesWindow::PrintList() {
    // Landscape, no side margins, a quarter inch (360 twips) above and below.
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(0, 18, 0, 18),
                             QPageLayout::Point);
    platform::ui().setWaitCursor(true);
    // A page of the columns that did not fit begins with the row's number, Symbol and Security again.
    const int pages = pickers::PrintTable(*flexUserSec_, windowTitle(), this, &layout, securities::kKeySecurity);
    platform::ui().setWaitCursor(false);
    return pages;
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
            app::InfoBox(QStringLiteral("New column position (") + platform::SignedNumberText(key) +
                         QStringLiteral(") exceeds number of columns (") + platform::SignedNumberText(kSecurityKeys) +
                         QStringLiteral(") for Column (") + platform::SignedNumberText(i + 1) + QStringLiteral(") ") +
                         SecurityKeyHeading(header->logicalIndex(i + 1)));
            continue;
        }
        header->moveSection(header->visualIndex(key), i + 1);
    }
    bool widths = false;
    for (int n = 1; n <= kSecurityKeys; ++n)
        if (ColumnSetting(n, QStringLiteral("ColWidth")).toInt() > 100) widths = true;
    for (int n = 1; n <= kSecurityKeys; ++n) {
        const int key = header->logicalIndex(n);
        if (widths) flexUserSec_->setColumnWidth(key, PixelsOf(ColumnSetting(n, QStringLiteral("ColWidth")).toInt()));
        const QString hidden = ColumnSetting(n, QStringLiteral("ColHidden"));
        if (!hidden.isEmpty()) flexUserSec_->setColumnHidden(key, hidden.toInt() > 0);
        const int sort = ColumnSetting(n, QStringLiteral("ColSort")).toInt();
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
    flexUserSec_->setUpdatesEnabled(false);
    for (int n = 1; n <= kSecurityKeys; ++n) {
        const int key = header->logicalIndex(n);
        // A hidden column's width is the one it had before it was hidden (and has again when it is shown); the
        // header tells it only while the column is shown.
        const bool hidden = flexUserSec_->isColumnHidden(key);
        if (hidden) flexUserSec_->setColumnHidden(key, false);
        const int width = flexUserSec_->columnWidth(key);
        if (hidden) flexUserSec_->setColumnHidden(key, true);
        app::settings::WriteSuiteIni(kCaption, QString::number(n) + QStringLiteral("ColWidth"),
                                     QString::number(TwipsOf(width)));
        app::settings::WriteSuiteIni(kCaption, QString::number(n) + QStringLiteral("ColHidden"),
                                     hidden ? QStringLiteral("1") : QStringLiteral("0"));
        const int sort = key == sortKey_ ? (sortOrder_ == Qt::AscendingOrder ? 1 : 2) : 0;
        app::settings::WriteSuiteIni(kCaption, QString::number(n) + QStringLiteral("ColSort"), QString::number(sort));
    }
    flexUserSec_->setUpdatesEnabled(true);
    SaveFormPlacement(kCaption, this);
    QDialog::done(result);
}

bool EditSecuritiesWindow::windowKey(QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_F) return FindInGrid(false), true;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F3) return FindInGrid(true), true;
    if (mods == Qt::ControlModifier && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_2)
        return ShowOnly(event->key() - Qt::Key_0), true;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Menu) return PopupMenu(), true;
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
        const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (mods == Qt::NoModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            // The first or the last shown row, in the Symbol column.
            int row = key->key() == Qt::Key_Home ? 0 : editor_.rowCount() - 1;
            const int step = key->key() == Qt::Key_Home ? 1 : -1;
            while (row >= 0 && row < editor_.rowCount() && flexUserSec_->isRowHidden(row)) row += step;
            if (row >= 0 && row < editor_.rowCount()) {
                flexUserSec_->setCurrentCell(row, kKeySymbol);
                flexUserSec_->scrollToItem(flexUserSec_->item(row, kKeySymbol));
            }
            return true;
        }
        // Del with no editor open empties an editable cell (and the change is written as any other); the grid
        // would otherwise take the key as a search letter.
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Delete) {
            if (QTableWidgetItem* item = flexUserSec_->currentItem(); item && (item->flags() & Qt::ItemIsEditable))
                item->setText(QString());
            return true;
        }
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_C) {
            QApplication::clipboard()->clear();
            if (QTableWidgetItem* item = flexUserSec_->currentItem()) QApplication::clipboard()->setText(item->text());
            return true;
        }
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_V) {
            if (editor_.canChange()) pasteCell();
            return true;
        }
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_Tab) {
            txtShowSymbols_->setFocus();
            return true;
        }
        if (mods == Qt::NoModifier && (key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return) &&
            flexUserSec_->currentColumn() == kKeyType && flexUserSec_->currentRow() >= 0) {
            if (editor_.canChange()) pickType(flexUserSec_->currentRow());
            return true;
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
    // A letter typed while a button has the focus: the visible button with that access letter is clicked.
    if (qobject_cast<QPushButton*>(focusWidget()) && event->modifiers() == Qt::NoModifier && event->text().size() == 1 &&
        event->text().at(0).isLetterOrNumber()) {
        const QChar letter = event->text().at(0).toUpper();
        for (int i = 1; i <= 6; ++i) {
            QPushButton* b = cmdListBox_[i];
            const qsizetype amp = b->text().indexOf(QLatin1Char('&'));
            if (b->isVisible() && b->isEnabled() && amp >= 0 && amp + 1 < b->text().size() &&
                b->text().at(amp + 1).toUpper() == letter) {
                b->click();
                return;
            }
        }
    }
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
