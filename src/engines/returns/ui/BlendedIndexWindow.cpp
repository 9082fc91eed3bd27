/*
 * Lets the user put together a named index as a weighted mix of existing ones, and save, change,
 * test or delete it. The grid has one row for each known index, and a blend is simply the rows
 * that carry a percent, so loading fills rows and saving collects them. Edits pass through one
 * handler that marks the window unsaved and recomputes the percent panel; code that fills cells
 * itself raises loading_ to keep that handler quiet. Saving demands a total of 100 percent, and
 * each way of leaving the window goes through the same question about unsaved changes.
 */
#include "engines/returns/ui/BlendedIndexWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/HelpKey.h"
#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MessageBoxes.h"
#include "app/ui/ColumnCaptions.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/BlendedIndexFile.h"
#include "platform/Clock.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCaption = QStringLiteral("Blended Indexes");

// Percents to two decimals at most, without trailing zeros or a point left alone: "100", "50", "33.33", "0.5".
QString amountText(double value) {
    QString text = platform::Format(value, QStringLiteral("#,##0.00"));
    // Only zeros behind a point may go; without this test a plain 100 would shrink to 1.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text;
}
// Twelve significant digits hide binary residue, so 0.1 + 0.2 reads 0.3. Thousands are not
// grouped, which keeps the text fit to be read back as a number from its cell.
QString generalNumber(double value) { return QString::number(value, 'g', 12); }

// The problem with a typed percent ("" when it is one the blend can take).
QString PercentProblem(const QString& text) {
    const double v = platform::Val(text);
    return v < 0 ? QStringLiteral("Percent cannot be less than 0.")
         : v > 100 ? QStringLiteral("Percent cannot be greater than 100.")
                   : QString();
}

// A percent out of range is refused where it is typed: the cell keeps the percent it had, and the editor opens
// again on what was typed, so that it can be corrected.
class PercentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && index == refused_) {
            line->setText(typed_);
            // Good for one reopening only; a later edit of the same cell starts from the percent
            // in the model again.
            refused_ = QPersistentModelIndex();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The box takes the focus from the editor, which would hand its text in once more: that is the same edit.
        if (refusing_) return;
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Only the percent column has limits. Factors and additives pass as typed, so they may be
        // negative or above 100.
        const QString problem = line && index.column() == BlendedIndexWindow::colPercent ? PercentProblem(line->text())
                                                                                          : QString();
        if (problem.isEmpty()) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        refused_ = index;
        typed_ = line->text();
        refusing_ = true;
        app::WarnBox(problem);
        refusing_ = false;
        auto* view = qobject_cast<QAbstractItemView*>(parent());
        // The reopening waits for the event loop, because the view still has to close the present
        // editor after this method returns. The persistent index turns invalid if the row goes
        // away meanwhile, and the timer does not fire once the view is gone. The delegate's parent
        // must therefore be the view itself.
        QTimer::singleShot(0, view, [view, at = QPersistentModelIndex(index)] {
            if (at.isValid()) {
                view->setCurrentIndex(at);
                view->edit(at);
            }
        });
    }

private:
    // The cell and text of the last refusal, and the mark that its box is open. They are mutable
    // because Qt declares both editor methods const.
    mutable QPersistentModelIndex refused_;
    mutable QString typed_;
    mutable bool refusing_ = false;
};

}  // namespace

// Builds the controls and their connections only. The rows, the blend names and the starting mode
// come from Form_Load, which has to run before the window is shown.
BlendedIndexWindow::BlendedIndexWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBlendIndex"));
    setWindowTitle(kCaption);
    app::InstallHelpKey(this);  // F1: the help on the caption
    auto* top = new QVBoxLayout(this);

    auto* fraIndex = new QGroupBox(QStringLiteral("&Index Name"), this);
    fraIndex->setObjectName(QStringLiteral("fraIndex"));
    auto* nameGrid = new QGridLayout(fraIndex);
    optAddChg = {new QRadioButton(QStringLiteral("&Add"), fraIndex), new QRadioButton(QStringLiteral("Chan&ge"), fraIndex)};
    optAddChg[0]->setToolTip(QStringLiteral("Select to Add  New Blended Index"));
    optAddChg[1]->setToolTip(QStringLiteral("Select to Change an Existing Blended Index"));
    // Seven places, so that a label's number is also its position; element 0 stays null. The
    // buttons in cmdIndex follow the same scheme.
    lblPercent.assign(7, nullptr);
    auto* lblNew = new QLabel(QStringLiteral("&New Name:"), fraIndex);
    lblNew->setObjectName(QStringLiteral("lblIndex1"));
    txtName = new QLineEdit(fraIndex);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setToolTip(QStringLiteral("Enter Name of New Index to Create"));
    lblNew->setBuddy(txtName);
    auto* lblExisting = new QLabel(QStringLiteral("&Existing:"), fraIndex);
    lblExisting->setObjectName(QStringLiteral("lblIndex2"));
    cboName = new QComboBox(fraIndex);
    cboName->setObjectName(QStringLiteral("cboName"));
    cboName->setEditable(true);
    // Enter in the box must not put a typed name into the list: the list stands for saved blends,
    // and SaveIndex looks a name up there to tell a new one from an existing one.
    cboName->setInsertPolicy(QComboBox::NoInsert);
    cboName->setToolTip(QStringLiteral("Select Existing Index to Change or Delete"));
    cboName->setMaxVisibleItems(25);  // a tall drop-down
    lblExisting->setBuddy(cboName);
    for (int i = 0; i < 2; ++i) {
        optAddChg[size_t(i)]->setObjectName(QStringLiteral("optAddChg") + QString::number(i));
        // clicked, unlike toggled, is silent when code checks a button. Whoever calls setChecked
        // therefore has to call optAddChg_Click as well, as Form_Load and the key handling do.
        connect(optAddChg[size_t(i)], &QRadioButton::clicked, this, [this, i] { optAddChg_Click(i); });
    }
    nameGrid->addWidget(optAddChg[0], 0, 0);
    nameGrid->addWidget(lblNew, 0, 1);
    nameGrid->addWidget(txtName, 0, 2);
    nameGrid->addWidget(optAddChg[1], 1, 0);
    nameGrid->addWidget(lblExisting, 1, 1);
    nameGrid->addWidget(cboName, 1, 2);
    top->addWidget(fraIndex);

    auto* fraProperties = new QGroupBox(QStringLiteral("&Properties"), this);
    fraProperties->setObjectName(QStringLiteral("fraProperties"));
    auto* propLayout = new QHBoxLayout(fraProperties);
    flexIndex = new QTableWidget(0, 5, fraProperties);
    flexIndex->setObjectName(QStringLiteral("flexIndex"));
    flexIndex->setHorizontalHeaderLabels({QStringLiteral("Percent"), QStringLiteral("Index"), QStringLiteral("x Factor"),
                                          QStringLiteral("+ Additive"), QStringLiteral("Index Id")});
    flexIndex->verticalHeader()->hide();
    flexIndex->setColumnWidth(colIndex, 1900 / 15);
    // The hidden column holds the symbol that ties a row to its index. LoadIndex finds rows by it
    // and writeComponents stores it, so it must stay filled although nobody sees it.
    flexIndex->setColumnHidden(colIndexId, true);
    flexIndex->setItemDelegate(new PercentDelegate(flexIndex));
    // Two filters are needed: key presses arrive at the table itself, tool tip requests at its
    // viewport.
    flexIndex->installEventFilter(this);
    flexIndex->viewport()->installEventFilter(this);
    flexIndex->horizontalHeader()->setToolTip(QStringLiteral("Click headers to sort columns"));
    propLayout->addWidget(flexIndex, 1);
    top->addWidget(fraProperties, 1);

    // The percent panel with "&Remaining" and "&Test..." above the command row; the commands at the bottom right,
    // ending with "&Help".
    cmdIndex.assign(7, nullptr);
    // The position in these arrays is the button number that cmdIndex_Click switches on, so
    // captions, tips and cases must be changed together. An empty tip means that no tool tip is
    // set.
    const char* const buttons[] = {"", "&Save", "&Close", "&Help", "&Delete", "&Remaining", "&Test..."};
    const char* const tips[] = {"", "Save Settings for Current Blended Index", "Exit Window", "", "Delete Current Blended Index",
                                "Put Remaining Percent for Current Index", "Show Return % for Current Blended Index"};
    auto makeButton = [&](int i, QWidget* parent) {
        auto* b = new QPushButton(QString::fromLatin1(buttons[i]), parent);
        b->setObjectName(QStringLiteral("cmdIndex") + QString::number(i));
        if (*tips[i]) b->setToolTip(QString::fromLatin1(tips[i]));
        // Otherwise a button would become the default one on receiving the focus, and Enter would
        // press it instead of Save.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdIndex_Click(i); });
        cmdIndex[size_t(i)] = b;
        return b;
    };
    auto* fraPercent = new QGroupBox(this);
    fraPercent->setObjectName(QStringLiteral("fraPercent"));
    auto* panel = new QGridLayout(fraPercent);
    // Labels 1 to 3 are the figures and 4 to 6 the words beside them, so each row below pairs
    // label row + 4 with label row + 1. The total is a fixed 100; updatePercentPanel fills the
    // other two figures.
    const char* captions[] = {"", "", "", "100", "Percent Allocated", "Percent Remaining", "Percent Total"};
    for (int i = 1; i <= 6; ++i) {
        lblPercent[size_t(i)] = new QLabel(QString::fromLatin1(captions[i]), fraPercent);
        lblPercent[size_t(i)]->setObjectName(QStringLiteral("lblPercent") + QString::number(i));
    }
    for (int row = 0; row < 3; ++row) {
        panel->addWidget(lblPercent[size_t(row + 4)], row, 0);
        panel->addWidget(lblPercent[size_t(row + 1)], row, 1, Qt::AlignRight);
    }
    panel->addWidget(makeButton(5, fraPercent), 0, 2);
    panel->addWidget(makeButton(6, fraPercent), 1, 2);
    auto* percentRow = new QHBoxLayout;
    percentRow->addStretch(1);
    percentRow->addWidget(fraPercent);
    top->addLayout(percentRow);

    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    for (int i : {4, 1, 2, 3}) commands->addWidget(makeButton(i, this));
    cmdIndex[1]->setDefault(true);
    top->addLayout(commands);

    txtName->installEventFilter(this);
    for (QRadioButton* option : optAddChg) option->installEventFilter(this);
    // textEdited reports the user's typing only, so the cleaned text that refuseBracket puts back
    // does not come through here a second time.
    connect(txtName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!refuseBracket(text)) setDirty(true);
    });
    connect(cboName->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!refuseBracket(text)) setDirty(true);
    });
    // activated comes only from a choice by the user. Changes of the current entry made by addName
    // or deleteIndex do not load anything.
    connect(cboName, &QComboBox::activated, this, [this](int i) { LoadIndex(cboName->itemText(i)); });
    // This signal also fires when code sets a cell. Code that leaves loading_ down, as remaining
    // and checkAdd do, relies on that to get the changes flag and the panel updated.
    connect(flexIndex, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (loading_) return;
        if (item->column() == colPercent) {
            // A percent set other than through the editor (which refuses its own) is refused here.
            const QString problem = PercentProblem(item->text());
            if (!problem.isEmpty()) {
                app::WarnBox(problem);
                // Emptying the cell would call this handler again from within itself.
                loading_ = true;
                item->setText(QString());
                loading_ = false;
                flexIndex->editItem(item);  // the edit stays open
                return;
            }
        }
        setDirty(true);
        updatePercentPanel();
    });
    app::InstallFocusCues(this);
}

void BlendedIndexWindow::ShowBlendedIndexes(QWidget* parent) {
    BlendedIndexWindow window(parent);
    window.Form_Load();
    // Announced before exec, which does not return until the window has closed.
    platform::ui().windowShown(window.windowTitle());
    window.exec();
}

// A day inside the month before: the date less its day of the month, less one more day.
QDate BlendedIndexWindow::PrevMonth(const QDate& date) { return date.addDays(-date.day() - 1); }

// Fills the grid and the name list, then starts in Add mode with Save disabled. Every value cell
// gets an item here, even an empty one, because LoadIndex, checkAdd and remaining use the items
// without testing for null.
void BlendedIndexWindow::Form_Load() {
    LoadFormSize(windowTitle(), this, false, true);
    app::cmd_FontBold(this);
    loading_ = true;
    QStringList symbols;
    int count = 0;
    returns::AllIndexList(symbols, count);
    flexIndex->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        auto* description = new QTableWidgetItem(returns::IndexDescription(symbols[row]));
        // Without the editable flag the name can be selected but not typed over. The three value
        // cells made below keep the default flags and so can be edited.
        description->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        description->setBackground(palette().button());
        flexIndex->setItem(row, colIndex, description);
        auto* id = new QTableWidgetItem(symbols[row]);
        id->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        flexIndex->setItem(row, colIndexId, id);
        for (int col : {colPercent, colFactor, colAdditive}) flexIndex->setItem(row, col, new QTableWidgetItem);
    }
    loading_ = false;
    fitGrid();
    // An empty grid has two causes, each with its own text: the index file is there but lists
    // nothing, or it is missing. The window opens in both cases.
    if (count == 0)
        app::WarnBox(returns::RoiIndexFileExists()
                         ? QStringLiteral("No indexes exist.")
                         : returns::RoiIndexFileTitle() + QStringLiteral(" does not exist.\r\nPlease reinstall ") +
                               GLOBAL.sTitle);
    if (returns::UserRoiFileExists()) {
        QStringList names;
        int n = 0;
        returns::BlendedIndexList(names, n);
        names.sort(Qt::CaseInsensitive);
        cboName->addItems(names);
    }
    // Adding entries to an empty combo box selects the first one. Left that way, switching to
    // Change would load a blend nobody had chosen.
    cboName->setCurrentIndex(-1);
    optAddChg[1]->setEnabled(cboName->count() > 0);
    optAddChg[0]->setChecked(true);
    optAddChg_Click(0);
    setDirty(false);
}

void BlendedIndexWindow::fitGrid() {
    // Every column as wide as its caption and its widest text (the index names), and the window large enough to show
    // them and a dozen rows, within the screen.
    flexIndex->setColumnWidth(colIndex, std::max(flexIndex->columnWidth(colIndex), 1900 / 15));
    app::WidenColumnsToTexts(flexIndex);
    app::KeepColumnsAsWideAsCaptions(flexIndex);
    // The size for the table is set first and the limit of the screen last, so that the limit wins
    // when both cannot be met.
    app::SizeToShowTable(this, flexIndex, 12);
    app::FitWindowToScreen(this);
}

bool BlendedIndexWindow::changeMode() const { return optAddChg[1]->isChecked(); }

// The combo box can be typed in, so in Change mode this may be a name that is not in the list.
QString BlendedIndexWindow::currentName() const {
    return (changeMode() ? cboName->currentText() : txtName->text()).trimmed();
}

// Save is enabled exactly while there are changes, and MayClose asks its question by the same
// flag. Both are set here so that they cannot drift apart.
void BlendedIndexWindow::setDirty(bool dirty) {
    bDirty = dirty;
    cmdIndex[1]->setEnabled(dirty);
}

double BlendedIndexWindow::cellNumber(int row, int col) const {
    const QTableWidgetItem* item = flexIndex->item(row, col);
    return item ? platform::Val(item->text()) : 0;
}

// Empties percent, factor and additive in every row and leaves the index names and symbols alone.
// The panel is recomputed once at the end instead of once per cell, and the unsaved flag is not
// touched. loading_ is down on return, whatever it was before.
void BlendedIndexWindow::clearValues() {
    loading_ = true;
    for (int row = 0; row < flexIndex->rowCount(); ++row)
        for (int col : {colPercent, colFactor, colAdditive})
            if (flexIndex->item(row, col)) flexIndex->item(row, col)->setText(QString());
    loading_ = false;
    updatePercentPanel();
}

double BlendedIndexWindow::PercentAllocated() const {
    double total = 0;
    for (int row = 0; row < flexIndex->rowCount(); ++row) total += cellNumber(row, colPercent);
    return total;
}

void BlendedIndexWindow::updatePercentPanel() {
    const double allocated = PercentAllocated();
    // Hundredths: weights typed with two places must total exactly 100 (33.33 + 33.33 + 33.34).
    const qint64 remaining = 10000 - qRound64(allocated * 100);
    lblPercent[1]->setText(amountText(allocated));
    lblPercent[2]->setText(amountText(double(remaining) / 100));
    // With 60 and 25 entered, allocated is 85 and remaining 1500 hundredths, shown as 15. Too much
    // counts as a remainder too: 120 leaves -20 and the button stays enabled to take it off again.
    // Test needs a remainder of exactly zero.
    cmdIndex[5]->setEnabled(remaining != 0);
    cmdIndex[6]->setEnabled(remaining == 0);
}

// Add (0) empties the value columns, whatever they held, and shuts off the list and Delete. Change
// (1) reads the chosen blend from the file again; with none chosen, the grid stays as it is.
void BlendedIndexWindow::optAddChg_Click(int index) {
    const bool add = index == 0;
    optAddChg[size_t(index)]->setChecked(true);
    txtName->setEnabled(add);
    cboName->setEnabled(!add);
    flexIndex->setEnabled(true);
    cmdIndex[4]->setEnabled(!add);
    if (add) {
        clearValues();
        if (flexIndex->rowCount() > 0) flexIndex->setCurrentCell(0, colPercent);
    } else if (cboName->currentIndex() >= 0) {
        LoadIndex(cboName->currentText());
    }
}

// Shows a saved blend in the grid. Components are numbered from 1 without gaps, and the first
// number that yields no symbol ends the reading; if that is number 1, the blend has no values at
// all and a box says so.
void BlendedIndexWindow::LoadIndex(const QString& name) {
    clearValues();
    // This has to follow clearValues, which lowers the flag before it returns.
    loading_ = true;
    for (int k = 1;; ++k) {
        QString symbol;
        double percent = 0, factor = 0, additive = 0;
        returns::ReadBlendedComponent(name, k, symbol, percent, factor, additive);
        if (symbol.isEmpty()) {
            if (k == 1) app::WarnBox(QStringLiteral("No values for index ") + name);
            break;
        }
        int row = -1;
        for (int r = 0; r < flexIndex->rowCount() && row < 0; ++r)
            if (flexIndex->item(r, colIndexId)->text() == symbol) row = r;
        // A component whose index is no longer among the rows is reported and left out. The others
        // are still loaded, so the allocated total then lacks its percent and has to be brought to
        // 100 before saving.
        if (row < 0) {
            app::WarnBox(QStringLiteral("Index not found for ") + symbol + QStringLiteral(" from blended index ") + name);
            continue;
        }
        flexIndex->item(row, colPercent)->setText(generalNumber(percent));
        // A factor or additive of 0 means that there is none, so its cell stays blank. testIndex
        // reads a blank factor the same way.
        if (factor != 0) flexIndex->item(row, colFactor)->setText(generalNumber(factor));
        if (additive != 0) flexIndex->item(row, colAdditive)->setText(generalNumber(additive));
    }
    loading_ = false;
    if (flexIndex->rowCount() > 0) flexIndex->setCurrentCell(0, colPercent);
    updatePercentPanel();
}

// Answers true when the text held a bracket and was replaced. Both kinds are removed in one go, so
// a text with several brackets brings up a single box.
bool BlendedIndexWindow::refuseBracket(const QString& text) {
    for (QChar c : {QLatin1Char('['), QLatin1Char(']')}) {
        if (!text.contains(c)) continue;
        app::WarnBox(QStringLiteral("The character ") + c + QStringLiteral(" is not allowed in an index name."));
        QString clean = text;
        clean.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (changeMode()) cboName->setEditText(clean);
        else txtName->setText(clean);
        return true;
    }
    return false;
}

// Checks a new blend before anything is written: first the name, then rows without a percent, and
// the total last. The total has to come last because the step before it can still fill in
// percents. Each refusal has shown its box or question by the time false is returned.
bool BlendedIndexWindow::checkAdd() {
    const QString name = txtName->text().trimmed();
    if (name.isEmpty()) {
        app::WarnBox(QStringLiteral("New index must not be blank.\r\n\r\nEnter name."));
        txtName->setFocus();
        return false;
    }
    for (int row = 0; row < flexIndex->rowCount(); ++row) {
        const QString description = flexIndex->item(row, colIndex)->text();
        // The name must differ from both the description and the symbol of every index, without
        // regard to case.
        if (name.compare(description, Qt::CaseInsensitive) == 0 ||
            name.compare(flexIndex->item(row, colIndexId)->text(), Qt::CaseInsensitive) == 0) {
            app::WarnBox(QStringLiteral("New index:") + kCrLf + name + kCrLf +
                         QStringLiteral("same name as existing index.") + kCrLf + description + kCrLf + kCrLf +
                         QStringLiteral("Enter different name."));
            return false;
        }
    }
    for (int i = 0; i < cboName->count(); ++i)
        if (name.compare(cboName->itemText(i), Qt::CaseInsensitive) == 0) {
            app::WarnBox(QStringLiteral("New index:") + kCrLf + name + kCrLf +
                         QStringLiteral("same name as existing blended index.") + kCrLf + cboName->itemText(i) + kCrLf +
                         kCrLf + QStringLiteral("Enter different name."));
            return false;
        }
    // A row with a factor or an additive but no percent would be skipped by writeComponents, and
    // its figures would be lost without a word. The user is offered the open percent for it
    // instead.
    for (int row = 0; row < flexIndex->rowCount(); ++row) {
        if (!flexIndex->item(row, colPercent)->text().trimmed().isEmpty()) continue;
        if (flexIndex->item(row, colFactor)->text().trimmed().isEmpty() &&
            flexIndex->item(row, colAdditive)->text().trimmed().isEmpty())
            continue;
        // Read afresh for each such row: setting the cell below updates the panel through
        // itemChanged. If 40 is open, the first row is offered 40 and the next one 0.
        const QString rest = lblPercent[2]->text();
        // 1 is Yes. No and Cancel both stop the save, so that the user can enter a percent.
        if (app::YesNoCancelBox(QStringLiteral("No percent entered for index ") +
                                flexIndex->item(row, colIndex)->text() + kCrLf + QStringLiteral("Use ") + rest +
                                QStringLiteral("%?")) != 1)
            return false;
        flexIndex->item(row, colPercent)->setText(rest);
    }
    return checkTotal();
}

// Compares in whole hundredths, as the panel does. Three times 33.333 makes 99.999, which rounds
// to 10000 and passes; 99.99 does not.
bool BlendedIndexWindow::checkTotal() {
    if (qRound64(PercentAllocated() * 100) == 10000) return true;
    app::WarnBox(QStringLiteral("Total percent:") + kCrLf + amountText(PercentAllocated()) + kCrLf +
                 QStringLiteral("does not equal 100%.") + kCrLf + kCrLf +
                 QStringLiteral("Enter percentage to add up to 100%."));
    flexIndex->setFocus();
    return false;
}

// Writes the rows that carry a percent as components 1, 2, 3 and so on, and gathers the text of
// the closing box on the way. It stops at the first error and answers false; the unsaved flag then
// stays up, so Save remains available.
bool BlendedIndexWindow::writeComponents(const QString& name) {
    int error = 0, k = 0;
    QString summary = QStringLiteral("Saved Index:") + kCrLf + name;
    for (int row = 0; row < flexIndex->rowCount(); ++row) {
        const double percent = cellNumber(row, colPercent);
        // Skipped before k is raised, so that the numbers stay without gaps; LoadIndex would stop
        // reading at a gap.
        if (!(percent > 0)) continue;
        const double factor = cellNumber(row, colFactor), additive = cellNumber(row, colAdditive);
        returns::WriteBlendedComponent(name, ++k, flexIndex->item(row, colIndexId)->text(), percent, factor, additive,
                                       error);
        if (error != 0) return false;
        summary += kCrLf + (k == 1 ? QStringLiteral(" = ") : QStringLiteral(" + ")) + generalNumber(percent) +
                   QStringLiteral(" % of ") + flexIndex->item(row, colIndex)->text();
        if (factor != 0) summary += QStringLiteral(" x ") + generalNumber(factor);
        if (additive != 0) summary += QStringLiteral(" + ") + generalNumber(additive);
    }
    app::InfoBoxOwnTitle(summary, QStringLiteral("Save Blended Index"));
    setDirty(false);
    return true;
}

// A new name takes its place in the list, which reads in alphabetical order without regard to case, as it is
// filled at loading; the name shown stays.
void BlendedIndexWindow::addName(const QString& name) {
    QStringList names{name};
    for (int i = 0; i < cboName->count(); ++i) names << cboName->itemText(i);
    names.sort(Qt::CaseInsensitive);
    // Refilling the list upsets both selection and text, so both are noted before clear. In Add
    // mode with nothing selected the box goes back to no selection.
    const bool chosen = cboName->currentIndex() >= 0 || changeMode();
    const QString shown = cboName->currentText();
    cboName->clear();
    cboName->addItems(names);
    cboName->setCurrentIndex(chosen ? cboName->findText(shown, Qt::MatchExactly) : -1);
    // The shown text can be one that findText does not find, such as a name typed with blanks
    // around it. Setting it again keeps it in the box.
    if (chosen) cboName->setEditText(shown);
}

// Answers true only when the whole blend has been written; MayClose relies on this to keep the
// window open after a failed or refused save.
bool BlendedIndexWindow::SaveIndex() {
    int error = 0;
    if (!changeMode()) {
        if (!checkAdd()) return false;
        const QString name = txtName->text().trimmed();
        returns::AddBlendedIndexName(name, error);
        if (error != 0 || !writeComponents(name)) return false;
        addName(name);
        // There is now at least one blend to change, even if the list was empty at loading.
        optAddChg[1]->setEnabled(true);
        txtName->clear();
        clearValues();
        setDirty(false);
        return true;
    }
    const QString name = cboName->currentText().trimmed();
    if (name.isEmpty()) {
        app::WarnBox(QStringLiteral("No index selected to change.\r\n\r\nSelect index to change."));
        return false;
    }
    if (!checkTotal()) return false;
    // An exact match, case included, is needed to count as an existing blend. Any other typed name
    // is treated as a new one, and only after the user agrees.
    if (cboName->findText(name, Qt::MatchExactly) < 0) {
        if (app::YesNoCancelBox(QStringLiteral("Add new index:") + kCrLf + name) != 1) return false;
        returns::AddBlendedIndexName(name, error);
        if (error != 0) return false;
        addName(name);
    }
    // The old components go first, because writeComponents covers only the numbers it uses. If a
    // blend shrank from five components to three, numbers 4 and 5 would stay behind and be loaded
    // with it next time.
    returns::DeleteBlendedSection(name, error);
    if (error != 0) return false;
    return writeComponents(name);
}

// Brings the total to 100 by adding what is open to the current row's percent. With 20 in the row
// and 85 in total the row becomes 35. If the total is 120, a row holding 50 drops to 30.
void BlendedIndexWindow::remaining() {
    const int row = flexIndex->currentRow();
    if (row < 0) {
        app::WarnBox(QStringLiteral("Select row for percent remaining."));
        return;
    }
    const qint64 rest = 10000 - qRound64(PercentAllocated() * 100);
    if (rest == 0) {
        app::WarnBox(QStringLiteral("Percent Remaining is already 0."));
        return;
    }
    flexIndex->item(row, colPercent)->setText(generalNumber(cellNumber(row, colPercent) + double(rest) / 100));
}

// Works out the blend's return for one month from the grid as it stands, so a blend can be tried
// before it is saved. The button is enabled only at 100 percent, which is why the sum is not
// divided by the total of the weights.
void BlendedIndexWindow::testIndex() {
    // Applied twice, this lands in the month before last. From 15 March 2023 the first step gives
    // 27 February and the second 30 January, so January is tested.
    const QDate month = PrevMonth(PrevMonth(platform::CurrentDate()));
    QString text = QStringLiteral("For Index:") + kCrLf + currentName() + kCrLf + QStringLiteral("% return during ") +
                   month.toString(QStringLiteral("MM/yyyy"));
    double total = 0;
    bool first = true;
    returns::IndexMonthValues values;  // blends met more than once are valued once
    for (int row = 0; row < flexIndex->rowCount(); ++row) {
        const double percent = cellNumber(row, colPercent);
        if (percent == 0) continue;
        const QString symbol = flexIndex->item(row, colIndexId)->text();
        const double value = platform::Val(values.Value(symbol, month.year(), month.month()));
        const double factor = cellNumber(row, colFactor), additive = cellNumber(row, colAdditive);
        text += kCrLf + (first ? QStringLiteral(" = ") : QStringLiteral(" + ")) + generalNumber(percent) +
                QStringLiteral(" % of ( ") + symbol + QLatin1Char(' ') +
                platform::Format(value, QStringLiteral("###.##"));
        if (factor != 0) text += QStringLiteral(" x ") + generalNumber(factor);
        if (additive > 0) text += QStringLiteral(" + ") + generalNumber(additive);
        // A negative additive brings its own minus sign, so no plus is put before it.
        if (additive < 0) text += QLatin1Char(' ') + generalNumber(additive);
        text += QStringLiteral(" ) ");
        first = false;
        // Example: 60 percent of an index that returned 2, with factor 1.5 and additive 0.1, adds
        // 0.6 * (2 * 1.5 + 0.1) = 1.86. A factor of 0 leaves the value as it is instead of wiping
        // it out.
        total += percent / 100.0 * ((factor != 0 ? value * factor : value) + additive);
    }
    text += kCrLf + QStringLiteral(" = ") + platform::Format(total, QStringLiteral("###.##"));
    app::InfoBoxOwnTitle(text, QStringLiteral("Test Blended Index"));
}

// Works on the text in the box, which must match a list entry exactly; a name merely typed there
// cannot be deleted.
void BlendedIndexWindow::deleteIndex() {
    const QString name = cboName->currentText().trimmed();
    const int at = cboName->findText(name, Qt::MatchExactly);
    if (name.isEmpty() || at < 0) {
        app::WarnBox(QStringLiteral("No existing index selected to delete.\r\n\r\nSelect an existing index to delete."));
        return;
    }
    if (app::YesNoCancelBoxDefNoOwnTitle(QStringLiteral("Delete index?") + kCrLf + name,
                                         QStringLiteral("Delete Blended Index")) != platform::IDYES)
        return;
    int error = 0;
    returns::DeleteBlendedIndex(name, error);
    cboName->removeItem(at);
    // Removing the current entry makes the combo box move to a neighbour. Its name would then
    // stand over an emptied grid, so the selection and the text are both cleared.
    cboName->setCurrentIndex(-1);
    cboName->setEditText(QString());
    clearValues();
    optAddChg[1]->setEnabled(cboName->count() > 0);
    // With no blend left, Change is disabled, and the window must not remain in that mode.
    if (cboName->count() == 0) optAddChg_Click(0);
    setDirty(false);
}

void BlendedIndexWindow::cmdIndex_Click(int index) {
    switch (index) {
    case 1: SaveIndex(); break;
    // close() leads to closeEvent, so this button asks about unsaved changes just as the title bar
    // does.
    case 2: close(); break;
    case 3: app::ShowFormHelp(windowTitle()); break;
    case 4: deleteIndex(); break;
    case 5: remaining(); break;
    case 6: testIndex(); break;
    }
}

// Answers whether the window may go. Yes (1) lets it go only if the save succeeds, No (2) drops
// the changes, and Cancel keeps it open. The placement is saved first, even when the window then
// stays.
bool BlendedIndexWindow::MayClose() {
    SaveFormPlacement(windowTitle(), this);
    if (!bDirty) return true;
    const int answer = app::YesNoCancelBox(QStringLiteral("Save changes?"));
    return answer == 2 || (answer == 1 && SaveIndex());
}

void BlendedIndexWindow::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent calls reject() on a visible dialog. The flag tells reject() that the
    // question has been settled; after the answer No the changes flag is still up, and the user
    // would be asked twice.
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

void BlendedIndexWindow::keyPressEvent(QKeyEvent* event) {
    if (app::KeyDownPrintForm(event, this)) return;  // Ctrl+Alt+P prints the window
    QDialog::keyPressEvent(event);
}

// Esc leaves the window as its close box does: unsaved edits are asked about first.
void BlendedIndexWindow::reject() {
    if (closing_ || MayClose()) QDialog::reject();
}

// A text cut off by its column takes precedence over the hint for that column. The 6 pixels leave
// some room for the cell's margins. Positions outside the grid and the symbol column have no hint.
QString BlendedIndexWindow::CellTip(int row, int col) const {
    if (row < 0 || col < 0 || col >= flexIndex->columnCount()) return {};
    const QTableWidgetItem* item = flexIndex->item(row, col);
    const QString text = item ? item->text() : QString();
    // A text wider than its column shows whole in the tip.
    if (!text.isEmpty() && flexIndex->fontMetrics().horizontalAdvance(text) + 6 > flexIndex->columnWidth(col))
        return text;
    switch (col) {
    case colPercent: return QStringLiteral("Enter amount for weighted percent to use for index on this row");
    case colIndex: return QStringLiteral("Select index to use");
    case colFactor: return QStringLiteral("Enter optional amount to multiply return by");
    case colAdditive: return QStringLiteral("Enter optional amount to add to return");
    default: return {};
    }
}

bool BlendedIndexWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexIndex->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = flexIndex->indexAt(help->pos());
        const QString tip = at.isValid() ? CellTip(at.row(), at.column()) : QString();
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), tip, flexIndex->viewport());
        // Handled even when there is no tip, so that the view does not go on to show one of its
        // own.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys on the numeric pad carry the keypad modifier; it is masked out so that they work
        // like the others.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // In the name box Down goes to "Chan&ge" and Up to "&Help"; on the options Home chooses "&Add", End
        // "Chan&ge", and Right does nothing.
        if (watched == txtName && plain && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            (key->key() == Qt::Key_Down ? static_cast<QWidget*>(optAddChg[1]) : cmdIndex[3])->setFocus();
            return true;
        }
        const bool option = watched == optAddChg[0] || watched == optAddChg[1];
        if (option && plain && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            const int chosen = key->key() == Qt::Key_Home ? 0 : 1;
            // While there is no blend to change, End is swallowed without effect, since Change is
            // disabled.
            if (optAddChg[size_t(chosen)]->isEnabled()) {
                optAddChg[size_t(chosen)]->setChecked(true);
                optAddChg[size_t(chosen)]->setFocus();
                optAddChg_Click(chosen);
            }
            return true;
        }
        if (option && key->key() == Qt::Key_Right) return true;
    }
    if (watched == flexIndex && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Delete empties the selected percents, factors and additives; names and symbols in the
        // selection are passed over. Each cell is emptied with the handler held back, so the
        // changes flag and the panel are brought up to date once, after the loop.
        const QList<QTableWidgetItem*> items = flexIndex->selectedItems();
        bool cleared = false;
        for (QTableWidgetItem* item : items)
            if (item->column() == colPercent || item->column() == colFactor || item->column() == colAdditive) {
                loading_ = true;
                item->setText(QString());
                loading_ = false;
                cleared = true;
            }
        if (cleared) {
            setDirty(true);
            updatePercentPanel();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
