#include "pickers/ui/QualifierDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/StringHelpers.h"
#include "app/ui/FormPlacement.h"
#include "pickers/AccountLookup.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/SymbolList.h"
#include "platform/UiService.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

QPushButton* Button(QWidget* parent, const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QualifierHistory& AccountQualifierHistory() {
    static QualifierHistory history;
    return history;
}

QualifierHistory& AddQualifierHistory() {
    static QualifierHistory history;
    return history;
}

void FillHistory(QComboBox* box, const QualifierHistory& history) {
    QStringList items;
    for (const QString& item : history.items)
        if (!item.isEmpty() && !items.contains(item)) items << item;
    items.sort();
    box->addItems(items);
}

QStringList ListEntries(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    return entries;
}

}  // namespace

// ---- Account Qualifier

AccountQualifierDialog::AccountQualifierDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAcctQual"));
    setWindowTitle(QStringLiteral("Account Qualifier"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    optAcctQual[1] = new QRadioButton(QStringLiteral("&Qualifier:"), this);
    optAcctQual[2] = new QRadioButton(QStringLiteral("Qualifier &Table:"), this);
    optAcctQual[1]->setObjectName(QStringLiteral("optAcctQual1"));
    optAcctQual[2]->setObjectName(QStringLiteral("optAcctQual2"));
    optAcctQual[1]->setToolTip(QStringLiteral("Select Account Qualifier"));
    optAcctQual[2]->setToolTip(QStringLiteral("Select Account Qualifier Table"));
    cboQualifier = new QComboBox(this);
    cboQualifier->setObjectName(QStringLiteral("cboAcctQual1"));
    cboQualifier->setEditable(true);
    cboQualifier->setInsertPolicy(QComboBox::NoInsert);
    cboTable = new ActionComboBox(this);
    cboTable->setObjectName(QStringLiteral("cboAcctQual2"));
    cboTable->onPopup = [this] { chooseTable(); };
    chkAcctQual = new QCheckBox(QStringLiteral("E&xclude"), this);
    chkAcctQual->setObjectName(QStringLiteral("chkAcctQual"));
    static const char* kCaptions[] = {"O&K", "Cancel", "&Help", "&Clear", "&Account List...", "&Edit..."};
    for (int i = 0; i < 6; ++i)
        cmdAcctQual[size_t(i)] = Button(this, QString::fromLatin1(kCaptions[i]), QStringLiteral("cmdAcctQual%1").arg(i));
    cmdAcctQual[0]->setDefault(true);
    cmdAcctQual[3]->setToolTip(QStringLiteral("Clear Current Qualifier and Current Qualifier Table"));
    cmdAcctQual[4]->setToolTip(QStringLiteral("Display List of Accounts for Qualifier"));
    cmdAcctQual[5]->setToolTip(QStringLiteral("Edit List of Tables for Qualifiers"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(optAcctQual[1], 0, 0);
    grid->addWidget(cboQualifier, 0, 1, 1, 3);
    grid->addWidget(optAcctQual[2], 1, 0);
    grid->addWidget(cboTable, 1, 1, 1, 2);
    grid->addWidget(cmdAcctQual[5], 1, 3);
    grid->addWidget(chkAcctQual, 2, 0);
    grid->addWidget(cmdAcctQual[4], 2, 1);
    auto* row = new QHBoxLayout;
    for (int i : {3, 0, 1, 2}) row->addWidget(cmdAcctQual[size_t(i)]);
    grid->addLayout(row, 3, 0, 1, 4);
    connect(optAcctQual[1], &QRadioButton::clicked, this, [this] { setTableMode(false); });
    connect(optAcctQual[2], &QRadioButton::clicked, this, [this] { setTableMode(true); });
    connect(cmdAcctQual[0], &QPushButton::clicked, this, &AccountQualifierDialog::ok);
    connect(cmdAcctQual[1], &QPushButton::clicked, this, [this] {
        cmdAcctQual[0]->setProperty("tag", QStringLiteral("Cancel"));
        reject();
    });
    connect(cmdAcctQual[2], &QPushButton::clicked, this, [this] {
        app::ShowHelp(QStringLiteral("Account Qualifier"));
        cmdAcctQual[0]->setFocus();
    });
    connect(cmdAcctQual[3], &QPushButton::clicked, this, &AccountQualifierDialog::clear);
    connect(cmdAcctQual[4], &QPushButton::clicked, this, &AccountQualifierDialog::accountList);
    connect(cmdAcctQual[5], &QPushButton::clicked, this, &AccountQualifierDialog::editTables);
    connect(cboQualifier->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString cased = app::ActNameCase(text);
        if (cased == text) return;
        const int at = cboQualifier->lineEdit()->cursorPosition();
        cboQualifier->lineEdit()->setText(cased);
        cboQualifier->lineEdit()->setCursorPosition(at);
    });
    cmdAcctQual[4]->setEnabled(!GLOBAL.lActIdx.empty() && GLOBAL.lActIdx[0] > 0);
    pendingTableQualifiers = GLOBAL.sAcctQual;
    cmdAcctQual[0]->setProperty("tag", QStringLiteral("Cancel"));
}

QString AccountQualifierDialog::tag() const { return cmdAcctQual[0]->property("tag").toString(); }

void AccountQualifierDialog::setTableMode(bool on) {
    optAcctQual[on ? 2 : 1]->setChecked(true);
    cboQualifier->setEnabled(!on);
    cboTable->setEnabled(on);
    cmdAcctQual[5]->setEnabled(on);
    (on ? static_cast<QWidget*>(cboTable) : cboQualifier)->setFocus();
}

void AccountQualifierDialog::ok() {
    hide();
    cmdAcctQual[0]->setProperty("tag", QStringLiteral("OK"));
    ApplyQualifierEntry(optAcctQual[2]->isChecked(), cboQualifier->currentText(), cboTable->currentText(),
                        pendingTableQualifiers, chkAcctQual->isChecked());
    accept();
}

void AccountQualifierDialog::clear() {
    cboQualifier->setEditText(QString());
    cboTable->setCurrentIndex(-1);
    pendingTableQualifiers.clear();
    chkAcctQual->setChecked(false);
    cmdAcctQual[0]->setFocus();
}

void AccountQualifierDialog::chooseTable() {
    QString name, qualifiers;
    SelectQualifierTable(name, qualifiers);
    if (name.isEmpty()) return;
    if (cboTable->findText(name) < 0) cboTable->addItem(name);
    cboTable->setCurrentIndex(cboTable->findText(name));
    pendingTableQualifiers = qualifiers;
}

void AccountQualifierDialog::accountList() {
    ApplyQualifierEntry(optAcctQual[2]->isChecked(), cboQualifier->currentText(), cboTable->currentText(),
                        pendingTableQualifiers, chkAcctQual->isChecked());
    long position = 0;
    const long chosen = SelectAccountList(position, QString());
    if (chosen > 0 && cboQualifier->isEnabled()) {
        cboQualifier->setEditText(AccountNameQualifier(GLOBAL.sActName));
        cboQualifier->setFocus();
    }
}

void AccountQualifierDialog::editTables() {
    ShowEditQualifierTable();
    pendingTableQualifiers = GLOBAL.sAcctQual;
}

void RunAccountQualifierDialog() {
    if (IsQualifierDialogShown()) return;
    SetQualifierDialogShown(true);
    QualifierHistory& history = AccountQualifierHistory();
    PrepareQualifierHistory(history);
    AccountQualifierDialog dialog(QApplication::activeWindow());
    FillHistory(dialog.cboQualifier, history);
    dialog.chkAcctQual->setChecked(GLOBAL.ICommon[45] != 0);
    if (GetQualifierTableName().isEmpty()) {
        dialog.cboQualifier->setEditText(GLOBAL.sAcctQual);
        dialog.setTableMode(false);
    } else {
        dialog.cboTable->addItem(GetQualifierTableName());
        dialog.cboTable->setCurrentIndex(0);
        dialog.setTableMode(true);
    }
    LoadFormSize(QStringLiteral("Account Qualifier"), &dialog, false, true);
    dialog.exec();
    SaveFormPlacement(QStringLiteral("Account Qualifier"), &dialog);
    if (dialog.tag() == QStringLiteral("OK")) SaveQualifierHistory(history, GLOBAL.sAcctQual, ListEntries(dialog.cboQualifier));
    SetQualifierDialogShown(false);
}

// ---- Add Qualifier

AddQualifierDialog::AddQualifierDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddQual"));
    setWindowTitle(QStringLiteral("Add Qualifier"));
    auto* label = new QLabel(QStringLiteral(" &Qualifier:"), this);
    label->setObjectName(QStringLiteral("lblAcctQual"));
    cboAcctQual = new QComboBox(this);
    cboAcctQual->setObjectName(QStringLiteral("cboAcctQual"));
    cboAcctQual->setEditable(true);
    cboAcctQual->setInsertPolicy(QComboBox::NoInsert);
    label->setBuddy(cboAcctQual);
    // Tables keep no Exclude: the box stays hidden.
    chkAcctQual = new QCheckBox(QStringLiteral("&Exclude"), this);
    chkAcctQual->setObjectName(QStringLiteral("chkAcctQual"));
    chkAcctQual->hide();
    static const char* kCaptions[] = {"O&K", "Cancel", "&Help", "&Clear", "&Account List..."};
    for (int i = 0; i < 5; ++i)
        cmdAcctQual[size_t(i)] = Button(this, QString::fromLatin1(kCaptions[i]), QStringLiteral("cmdAcctQual%1").arg(i));
    cmdAcctQual[0]->setDefault(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(cboAcctQual, 0, 1, 1, 4);
    grid->addWidget(cmdAcctQual[4], 1, 1);
    for (int i : {3, 0, 1, 2}) grid->addWidget(cmdAcctQual[size_t(i)], 2, i == 3 ? 0 : i + 1);
    connect(cmdAcctQual[0], &QPushButton::clicked, this, [this] {
        cmdAcctQual[0]->setProperty("tag", QStringLiteral("OK"));
        accept();
    });
    connect(cmdAcctQual[1], &QPushButton::clicked, this, [this] {
        cmdAcctQual[0]->setProperty("tag", QStringLiteral("Cancel"));
        reject();
    });
    connect(cmdAcctQual[2], &QPushButton::clicked, this, [] { app::ShowHelp(QStringLiteral("Add Qualifier")); });
    connect(cmdAcctQual[3], &QPushButton::clicked, this, [this] { cboAcctQual->setEditText(QString()); });
    connect(cmdAcctQual[4], &QPushButton::clicked, this, [this] {
        long position = 0;
        if (SelectAccountList(position, QString()) > 0) cboAcctQual->setEditText(AccountNameQualifier(GLOBAL.sActName));
    });
    cmdAcctQual[4]->setEnabled(!GLOBAL.lActIdx.empty() && GLOBAL.lActIdx[0] > 0);
    cmdAcctQual[0]->setProperty("tag", QStringLiteral("Cancel"));
}

QString AddQualifierDialog::tag() const { return cmdAcctQual[0]->property("tag").toString(); }

void ShowAddQualifierDialog(QString& qualifier) {
    QualifierHistory& history = AddQualifierHistory();
    if (history.busy) return;
    history.busy = true;
    PrepareQualifierHistory(history);
    AddQualifierDialog dialog(QApplication::activeWindow());
    FillHistory(dialog.cboAcctQual, history);
    dialog.cboAcctQual->setEditText(GLOBAL.sAcctQual);
    LoadFormSize(QStringLiteral("Add Qualifier"), &dialog, false, true);
    dialog.exec();
    SaveFormPlacement(QStringLiteral("Add Qualifier"), &dialog);
    if (dialog.tag() != QStringLiteral("OK")) {
        qualifier.clear();
    } else {
        QString entry = app::ActNameCase(dialog.cboAcctQual->currentText().trimmed());
        while (entry.startsWith(QLatin1Char('/'))) entry.remove(0, 1);
        GLOBAL.sAcctQual = entry;
        SaveQualifierHistory(history, entry, ListEntries(dialog.cboAcctQual));
        qualifier = entry;
    }
    history.busy = false;
}

// ---- Select Qualifier Table

SelectQualifierTableWindow::SelectQualifierTableWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelQualTable"));
    QualTableFilePath(path, baseName);
    setWindowTitle(QStringLiteral("Select Qualifier Table - ") + baseName);
    flexTableList = new QTableWidget(0, 3, this);
    flexTableList->setObjectName(QStringLiteral("flexTableList"));
    flexTableList->setHorizontalHeaderLabels({"Table Name", "Qualifier", "Family/Entity"});
    flexTableList->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexTableList->setSelectionMode(QAbstractItemView::SingleSelection);
    flexTableList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexTableList->verticalHeader()->hide();
    const int defaults[] = {2700, 2000, 2600};
    bool apply = false;
    int stored[3];
    for (int i = 0; i < 3; ++i) {
        stored[i] = app::settings::ReadSuiteIni(QStringLiteral("Select Qualifier Table"),
                                                QString::number(i + 1) + QStringLiteral("ColWidth"))
                        .trimmed()
                        .toInt();
        apply = apply || stored[i] >= 101;
    }
    for (int i = 0; i < 3; ++i) flexTableList->setColumnWidth(i, Px(apply ? stored[i] : defaults[i]));
    static const char* kCaptions[] = {"", "O&K", "Cancel", "&Help", "&Menu", "&Edit"};
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i : {5, 4, 1, 2, 3}) {
        cmdListBox[size_t(i)] = Button(this, QString::fromLatin1(kCaptions[i]), QStringLiteral("cmdListBox%1").arg(i));
        row->addWidget(cmdListBox[size_t(i)]);
    }
    cmdListBox[1]->setDefault(true);
    cmdListBox[4]->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(flexTableList);
    layout->addLayout(row);
    connect(cmdListBox[1], &QPushButton::clicked, this, &SelectQualifierTableWindow::ok);
    connect(cmdListBox[2], &QPushButton::clicked, this, [this] {
        cmdListBox[1]->setProperty("tag", QStringLiteral("True"));
        reject();
    });
    connect(cmdListBox[3], &QPushButton::clicked, this, [] { app::ShowHelp(QStringLiteral("Select Qualifier Table")); });
    connect(cmdListBox[5], &QPushButton::clicked, this, [this] {
        ShowEditQualifierTable();
        loadTableList();
    });
    connect(flexTableList, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (r >= 0) ok();
    });
    loadTableList();
}

void SelectQualifierTableWindow::loadTableList() {
    const std::vector<QualifierTable> tables = ReadQualifierTables(path);
    flexTableList->setRowCount(int(tables.size()));
    for (size_t i = 0; i < tables.size(); ++i) {
        flexTableList->setItem(int(i), 0, new QTableWidgetItem(tables[i].name));
        flexTableList->setItem(int(i), 1, new QTableWidgetItem(TableQualifiersText(tables[i])));
        flexTableList->setItem(int(i), 2, new QTableWidgetItem(baseName));
    }
    const int current = std::max(0, FindQualifierTable(tables, GetQualifierTableName()));
    if (!tables.empty()) flexTableList->setCurrentCell(current, 0);
}

void SelectQualifierTableWindow::ok() {
    const int r = flexTableList->currentRow();
    if (r < 0) return;
    if (!flexTableList->item(r, 1)->text().isEmpty()) {
        cmdListBox[1]->setProperty("tag", QStringLiteral("OK"));
        accept();
        return;
    }
    if (app::YesNoCancelBox(QStringLiteral("No qualifiers in selected table:") + kCrLf + flexTableList->item(r, 0)->text() +
                            kCrLf + kCrLf + QStringLiteral("Edit Qualifier Table?")) == platform::IDYES) {
        ShowEditQualifierTable();
        loadTableList();
    }
}

void SelectQualifierTable(QString& name, QString& qualifiers) {
    name.clear();
    qualifiers.clear();
    SelectQualifierTableWindow window(QApplication::activeWindow());
    LoadFormSize(QStringLiteral("Select Qualifier Table"), &window, false, true);
    window.exec();
    SaveFormPlacement(QStringLiteral("Select Qualifier Table"), &window);
    for (int i = 0; i < 3; ++i)
        app::settings::WriteSuiteIni(QStringLiteral("Select Qualifier Table"), QString::number(i + 1) + QStringLiteral("ColWidth"),
                                     QString::number(window.flexTableList->columnWidth(i) * kTwipsPerPixel));
    const QString tag = window.cmdListBox[1]->property("tag").toString();
    const int r = window.flexTableList->currentRow();
    if (tag.isEmpty() || tag == QStringLiteral("True") || r < 0) return;
    name = window.flexTableList->item(r, 0)->text();
    qualifiers = window.flexTableList->item(r, 1)->text();
}

// ---- Edit Qualifier Table

EditQualifierTableWindow::EditQualifierTableWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditQualTable"));
    editor.load();
    QString path, base;
    QualTableFilePath(path, base);
    setWindowTitle(QStringLiteral("Edit Qualifier Table - ") + base);
    grdTables = new QTableWidget(0, 1, this);
    grdTables->setObjectName(QStringLiteral("grdTables"));
    grdTables->setHorizontalHeaderLabels({"Tables"});
    grdQualifiers = new QTableWidget(0, 1, this);
    grdQualifiers->setObjectName(QStringLiteral("grdQualifiers"));
    for (QTableWidget* g : {grdTables, grdQualifiers}) {
        g->verticalHeader()->hide();
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    struct ButtonSpec {
        int index;
        const char* caption;
        const char* tip;
    };
    const ButtonSpec buttons[] = {{0, "&New...", "Add New Table for Qualifiers"},
                                  {1, "&Delete...", "Delete Current Qualifier Table"},
                                  {2, "Rena&me", "Rename Table Name (F2)"},
                                  {3, "Cop&y...", "Copy Current Table with a New Name"},
                                  {5, "&Add...", "Add Qualifier to Current Table"},
                                  {6, "&Remove", "Remove Current Qualifier from Table"},
                                  {16, "&Edit", "Change Qualifier Name in Table (F2)"},
                                  {7, "Move &Up", "Move Current Qualifier up in the Table"},
                                  {8, "Move Do&wn", "Move Current Qualifier down in the Table"},
                                  {9, "S&ort", "Sort Qualifiers in the Table"},
                                  {12, "&Save", "Save all Qualifier Tables"},
                                  {13, "&Close", "Exit Window"},
                                  {14, "&Help...", "Display Online Help About this Screen"}};
    auto* side = new QVBoxLayout;
    auto* bottom = new QHBoxLayout;
    for (const ButtonSpec& b : buttons) {
        QPushButton* button = Button(this, QString::fromLatin1(b.caption), QStringLiteral("cmdEditQualTable%1").arg(b.index));
        button->setToolTip(QString::fromLatin1(b.tip));
        cmdEditQualTable[size_t(b.index)] = button;
        if (b.index >= 12) bottom->addWidget(button);
        else side->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i = b.index] { command(i); });
    }
    cmdEditQualTable[12]->setDefault(true);
    auto* grids = new QHBoxLayout;
    grids->addWidget(grdTables);
    grids->addWidget(grdQualifiers);
    grids->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addLayout(bottom);
    connect(grdTables, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (filling_ || row < 0) return;
        editor.current = row;
        editor.currentRow = editor.QualifierCount(row) > 0 ? 1 : 0;
        showTables();
    });
    connect(grdQualifiers, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_ && row >= 0) editor.currentRow = row + 1;
    });
    showTables();
}

void EditQualifierTableWindow::showTables() {
    filling_ = true;
    grdTables->setRowCount(int(editor.tables.size()));
    for (size_t i = 0; i < editor.tables.size(); ++i) grdTables->setItem(int(i), 0, new QTableWidgetItem(editor.tables[i].name));
    if (editor.current >= 0) grdTables->setCurrentCell(editor.current, 0);
    const QStringList cells = editor.current >= 0 ? editor.tables[size_t(editor.current)].cells : QStringList();
    grdQualifiers->setRowCount(int(cells.size()));
    grdQualifiers->setHorizontalHeaderLabels({editor.current >= 0 ? editor.tables[size_t(editor.current)].name : QString()});
    for (int i = 0; i < cells.size(); ++i) {
        grdQualifiers->setItem(i, 0, new QTableWidgetItem(cells[i]));
        grdQualifiers->setRowHidden(i, cells[i].isEmpty());
    }
    if (editor.currentRow >= 1) grdQualifiers->setCurrentCell(editor.currentRow - 1, 0);
    filling_ = false;
    const bool tables = !editor.tables.empty();
    for (int i : {1, 2, 3}) cmdEditQualTable[size_t(i)]->setEnabled(tables);
    const int n = editor.QualifierCount(editor.current), r = editor.currentRow;
    cmdEditQualTable[5]->setEnabled(tables);
    cmdEditQualTable[6]->setEnabled(n > 0 && r > 0);
    cmdEditQualTable[16]->setEnabled(n > 0 && r > 0);
    cmdEditQualTable[7]->setEnabled(r > 1);
    cmdEditQualTable[8]->setEnabled(r >= 1 && r <= n - 1);
    cmdEditQualTable[9]->setEnabled(n > 1);
    cmdEditQualTable[12]->setEnabled(editor.changed);
}

QString EditQualifierTableWindow::askTableName(const QString& prompt, const QString& title) {
    return platform::ui().inputBox(prompt, title, QString()).trimmed();
}

void EditQualifierTableWindow::command(int index) {
    switch (index) {
    case 0: {
        const QString name = askTableName(QStringLiteral("Enter name for New Qualifier Table:"), QStringLiteral("New Qualifier Table"));
        if (!name.isEmpty()) editor.AddTable(name);
        break;
    }
    case 1:
        if (editor.current >= 0 &&
            app::YesNoCancelBoxDefNoOwnTitle(QStringLiteral("Delete Qualifier Table:") + kCrLf + QLatin1Char('\t') +
                                                 editor.tables[size_t(editor.current)].name,
                                             QStringLiteral("Delete Qualifer Table")) == platform::IDYES)
            editor.DeleteTable();
        break;
    case 2:
        if (editor.current >= 0) {
            const QString name = platform::ui().inputBox(QStringLiteral("Rename Qualifier Table:"), QStringLiteral("Rename"),
                                                         editor.tables[size_t(editor.current)].name);
            if (!name.trimmed().isEmpty()) editor.RenameTable(editor.current, name.trimmed());
        }
        break;
    case 3:
        if (editor.current >= 0) {
            const QString name = askTableName(QStringLiteral("Enter name to copy Qualifier Table:") + kCrLf + QLatin1Char('\t') +
                                                  editor.tables[size_t(editor.current)].name + kCrLf + QStringLiteral("to:"),
                                              QStringLiteral("Copy Qualifier Table"));
            if (!name.isEmpty()) editor.CopyTable(name);
        }
        break;
    case 5: {
        const QString saved = GLOBAL.sAcctQual;
        QString q;
        ShowAddQualifierDialog(q);
        GLOBAL.sAcctQual = saved;
        if (!q.isEmpty()) editor.AddQualifier(q);
        break;
    }
    case 6: editor.RemoveQualifier(); break;
    case 16: {
        if (editor.current < 0 || editor.currentRow < 1) break;
        const QString text = platform::ui().inputBox(QStringLiteral("Qualifier:"), QStringLiteral("Edit Qualifier"),
                                                     editor.tables[size_t(editor.current)].cells[editor.currentRow - 1]);
        editor.EditQualifier(text.trimmed());
        break;
    }
    case 7: editor.MoveUp(); break;
    case 8: editor.MoveDown(); break;
    case 9: editor.Sort(); break;
    case 12: editor.Save(); break;
    case 13: close(); return;
    case 14: app::ShowHelp(QStringLiteral("Edit Qualifier Table")); break;
    default: app::InfoBox(QStringLiteral("Invalid cmd button") + QString::number(index)); break;
    }
    showTables();
}

void EditQualifierTableWindow::closeEvent(QCloseEvent* event) {
    SaveFormPlacement(QStringLiteral("Edit Qualifier Table"), this);
    if (editor.changed) {
        const int answer = app::YesNoCancelBox(QStringLiteral("Save changes?"));
        if (answer == platform::IDCANCEL) {
            event->ignore();
            return;
        }
        if (answer == platform::IDYES && !editor.Save()) {
            event->ignore();
            return;
        }
        editor.changed = false;
    }
    event->accept();
    QDialog::closeEvent(event);
}

void ShowEditQualifierTable() {
    EditQualifierTableWindow window(QApplication::activeWindow());
    LoadFormSize(QStringLiteral("Edit Qualifier Table"), &window, false, true);
    window.exec();
}

// ---- Enter Symbol

EnterSymbolDialog::EnterSymbolDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEnterSym"));
    setWindowTitle(QStringLiteral("Enter Symbol"));
    auto* label = new QLabel(QStringLiteral(" &Symbol:"), this);
    label->setObjectName(QStringLiteral("lblSym"));
    cboSym = new QComboBox(this);
    cboSym->setObjectName(QStringLiteral("cboSym"));
    cboSym->setEditable(true);
    cboSym->setInsertPolicy(QComboBox::NoInsert);
    label->setBuddy(cboSym);
    vsbSym = new QScrollBar(Qt::Vertical, this);
    vsbSym->setObjectName(QStringLiteral("vsbSym"));
    vsbSym->setRange(0, 0);
    static const char* kCaptions[] = {"&List", "O&K ", "Cancel", "&Help"};
    for (int i = 0; i < 4; ++i) cmdSym[size_t(i)] = Button(this, QString::fromLatin1(kCaptions[i]), QStringLiteral("cmdSym%1").arg(i));
    cmdSym[1]->setDefault(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(cboSym, 0, 1);
    grid->addWidget(vsbSym, 0, 2);
    for (int i = 0; i < 4; ++i) grid->addWidget(cmdSym[size_t(i)], 1, i);
    connect(cmdSym[0], &QPushButton::clicked, this, [this] {
        loadList();
        cboSym->setFocus();
        cboSym->showPopup();
    });
    connect(cmdSym[1], &QPushButton::clicked, this, [this] {
        cmdSym[1]->setProperty("tag", QStringLiteral("OK"));
        accept();
    });
    connect(cmdSym[2], &QPushButton::clicked, this, [this] {
        cmdSym[1]->setProperty("tag", QStringLiteral("Cancel"));
        reject();
    });
    connect(cmdSym[3], &QPushButton::clicked, this, [this] {
        app::ShowHelp(QStringLiteral("Enter Symbol"));
        cmdSym[1]->setFocus();
    });
    connect(vsbSym, &QScrollBar::valueChanged, this, [this](int v) {
        if (v >= 0 && v < cboSym->count()) cboSym->setCurrentIndex(v);
    });
    connect(cboSym, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) vsbSym->setValue(i);
    });
    connect(cboSym->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text == text.toUpper()) return;
        const int at = cboSym->lineEdit()->cursorPosition();
        cboSym->lineEdit()->setText(text.toUpper());
        cboSym->lineEdit()->setCursorPosition(at);
    });
    cmdSym[1]->setProperty("tag", QStringLiteral("Cancel"));
}

QString EnterSymbolDialog::tag() const { return cmdSym[1]->property("tag").toString(); }

void EnterSymbolDialog::loadList() {
    if (loaded_) return;
    loaded_ = true;
    const QString text = cboSym->currentText();
    std::vector<QString> symbols;
    long count = 0;
    platform::ui().setWaitCursor(true);
    ReadSymbolFile(symbols, count);
    platform::ui().setWaitCursor(false);
    QStringList items;
    for (long i = 1; i < count; ++i) items << symbols[size_t(i)];
    items.sort();
    cboSym->clear();
    cboSym->addItems(items);
    cboSym->setEditText(text);
    vsbSym->setRange(0, std::max(0, cboSym->count() - 1));
}

bool EnterSymbol(QString& symbol) {
    EnterSymbolDialog dialog(QApplication::activeWindow());
    dialog.cboSym->setEditText(symbol);
    LoadFormSize(QStringLiteral("Enter Symbol"), &dialog, false, true);
    dialog.exec();
    SaveFormPlacement(QStringLiteral("Enter Symbol"), &dialog);
    if (dialog.tag() != QStringLiteral("OK")) return false;
    symbol = dialog.cboSym->currentText();
    return true;
}

void InstallQualifierDialogs() {
    SetAccountQualifierDialog(RunAccountQualifierDialog);
    SetEnterSymbolDialog(EnterSymbol);
}

}  // namespace pickers
