// The pickers' windows offscreen, driven as a user would: the account box, the account and payee lists and the
// set range box on the small book of PickerBook.h.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/ui/ColumnCaptions.h"
#include "app/MainSettingsFile.h"
#include "app/ui/EditBoxDialog.h"
#include "chart/AccountIndexTable.h"
#include "chart/PayeeIndexTable.h"
#include "output/ui/FindDialog.h"
#include "output/xlsx/GridXlsxExport.h"
#include "output/ui/ReplaceDialog.h"
#include "pickers/AccountLookup.h"
#include "pickers/PayeeLookup.h"
#include "pickers/ui/PickListWindows.h"
#include "pickers/ui/PickerBoxes.h"
#include "pickers/ui/TableGridCopy.h"
#include "platform/ReportGrid.h"
#include "pickers/ui/QualifierDialogs.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/QualifierTables.h"
#include "pickers/SymbolList.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "users/UserProfiles.h"
#include "PickerBook.h"

using namespace pickers;
using ledgertest::LedgerBook;

namespace {


// Catches what would open in the desktop's program (the exported workbook).
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
};

QStringList ShownRows(const QTableWidget* grid, int column = 0) {
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->isRowHidden(r)) rows << grid->item(r, column)->text();
    return rows;
}

QString CurrentText(const QTableWidget* grid) {
    const QTableWidgetItem* item = grid->item(grid->currentRow(), grid->currentColumn() < 0 ? 0 : grid->currentColumn());
    return item ? item->text() : QString();
}

void Click(QWidget* window, const QString& button) {
    auto* b = window->findChild<QAbstractButton*>(button);
    ASSERT_NE(b, nullptr) << button.toStdString();
    b->click();
}

class PickerWindows : public testing::Test {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(pickertest::PickerBookRows());
        GLOBAL.IEntityNo = 1;
        GLOBAL.IYear = 2005;
        chart::account_index::LoadAccountIndex();
        chart::payee_index::LoadPayeeIndex();
        MarkAccountListStale();
        MarkPayeeListStale();
        SetAccountViewChoice(1);
        InstallPickerWindows();
    }
    void TearDown() override {
        SetAccountListWindow({});
        SetPayeeListWindow({});
        SetPayeeSetBox({});
        SetAccountQualifierDialog({});
        SetEnterSymbolDialog({});
    }
    // Types the text into the account box and presses O&K; the account box's result.
    bool typeAccount(const QString& text) {
        WhenWindow(QStringLiteral("frmActBox"), [text](QWidget* box) {
            box->findChild<QComboBox*>(QStringLiteral("cboActBox"))->setEditText(text);
            Click(box, QStringLiteral("cmdActBox4"));
        });
        QString account;
        return ShowAccountBox(account, QStringLiteral("Select Account"), 0);
    }
    LedgerBook book{platform::Backend::Access};
};

}  // namespace

// A focus event sent straight to a widget, as a Tab into or out of it gives.
static void SendFocusEvent(QWidget* w, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

TEST_F(PickerWindows, AccountBoxResolvesNumbersAndNames) {
    EXPECT_TRUE(typeAccount(QStringLiteral("12")));
    EXPECT_EQ(GLOBAL.lActNo, 12);
    EXPECT_TRUE(typeAccount(QStringLiteral("SMI/S")));
    EXPECT_EQ(GLOBAL.lActNo, 31);
    EXPECT_EQ(GLOBAL.sActName.trimmed(), QStringLiteral("SMITH BANK/SAV"));
    EXPECT_TRUE(book.boxes().isEmpty());
}

// "CASH" matches CASH/A and CASH/AB: the account list opens; the user picks CASH/AB and the box closes with it.
// The closed list leaves its column settings in "Select Account".
TEST_F(PickerWindows, AmbiguousNameOpensTheAccountList) {
    QString title;
    int rows = 0;
    WhenWindow(QStringLiteral("frmActList"), [&](QWidget* list) {
        title = list->windowTitle();
        auto* grid = list->findChild<QTableWidget*>(QStringLiteral("flexActList"));
        rows = grid->rowCount();
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == QStringLiteral("CASH/AB")) grid->setCurrentCell(r, 0);
        Click(list, QStringLiteral("cmdListBox1"));
    });
    EXPECT_TRUE(typeAccount(QStringLiteral("CASH")));
    EXPECT_EQ(title, QStringLiteral("Select Account"));
    EXPECT_EQ(rows, 12);
    EXPECT_EQ(GLOBAL.lActNo, 13);
    using app::settings::ReadSuiteIni;
    const QString section = QStringLiteral("Select Account");
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("1ColWidth")), QStringLiteral("2700"));
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("7ColHidden")), QStringLiteral("1"));
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("1ColHidden")), QStringLiteral("0"));
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("1ColSort")), QStringLiteral("0"));
    EXPECT_EQ(ReadSuiteIni(section, QStringLiteral("IncludeSold")), QStringLiteral("1"));
}

TEST_F(PickerWindows, PayeeListOfASetRange) {
    GLOBAL.ICommon[47] = 5;
    GLOBAL.ICommon[48] = 9;
    QString title;
    QStringList names;
    WhenWindow(QStringLiteral("frmPayList"), [&](QWidget* list) {
        title = list->windowTitle();
        auto* grid = list->findChild<QTableWidget*>(QStringLiteral("flexPayList"));
        for (int r = 0; r < grid->rowCount(); ++r) names << grid->item(r, 0)->text();
        Click(list, QStringLiteral("cmdListBox2"));
    });
    long position = 0;
    EXPECT_EQ(SelectPayeeList(position, 1, QString(), QString()), 0);
    EXPECT_EQ(title, QStringLiteral("Select Payee - Set# 5 thru 9"));
    EXPECT_EQ(names, (QStringList{"Baker", "Smith/B", "Zed"}));
    // Whatever the caption, the payee list keeps its settings in one section.
    EXPECT_EQ(app::settings::ReadSuiteIni(QStringLiteral("Select Payee/Payor"), QStringLiteral("1ColWidth")),
              QStringLiteral("3600"));
}

TEST_F(PickerWindows, SetRangeBoxFromFiveToThreeGivesFiveToFive) {
    WhenWindow(QStringLiteral("frmEditBox"), [](QWidget* w) {
        auto* box = static_cast<EditBoxDialog*>(w);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Use Set Number"));
        box->txtEditField[0]->setText(QStringLiteral("5"));
        box->txtEditField[1]->setText(QStringLiteral("3"));
        box->cmdEditBox[1]->click();
    });
    int from = 0, to = 0;
    AskPayeeSetRange(from, to);
    EXPECT_EQ(from, 5);
    EXPECT_EQ(to, 5);
}

// A name typed over the one the box opened with, the For left as it was, read from the name box: the For belonged
// to the first payee and is not taken. Read with the focus elsewhere, or with the For changed too, it is.
TEST_F(PickerWindows, PayeeBoxDropsTheOpeningForOfAnotherName) {
    PayeeBox box;
    box.cboPayBox->setEditText(QStringLiteral("Smith"));
    box.txtPayFor->setText(QStringLiteral("Rent"));
    box.rememberOpening();
    box.show();
    box.activateWindow();
    box.cboPayBox->setEditText(QStringLiteral("Jones"));
    box.cboPayBox->setFocus();
    QString name, forText;
    ASSERT_TRUE(box.readFields(name, forText));
    EXPECT_EQ(name, QStringLiteral("Jones"));
    EXPECT_TRUE(forText.isEmpty());
    box.cmdPayBox[4]->setFocus();
    ASSERT_TRUE(box.readFields(name, forText));
    EXPECT_EQ(forText, QStringLiteral("Rent"));
    box.cboPayBox->setFocus();
    box.txtPayFor->setText(QStringLiteral("Lease"));
    ASSERT_TRUE(box.readFields(name, forText));
    EXPECT_EQ(forText, QStringLiteral("Lease"));
    box.cboPayBox->setEditText(QStringLiteral("Smith"));
    box.txtPayFor->setText(QStringLiteral("Rent"));
    ASSERT_TRUE(box.readFields(name, forText));
    EXPECT_EQ(forText, QStringLiteral("Rent"));
}

TEST_F(PickerWindows, PayeeBoxSplitsNameAndForAndLimitsLength) {
    PayeeBox box;
    box.cboPayBox->setEditText(QStringLiteral("SMITH/RENT"));
    QString name, forText;
    ASSERT_TRUE(box.readFields(name, forText));
    EXPECT_EQ(name, QStringLiteral("Smith"));
    EXPECT_EQ(forText, QStringLiteral("Rent"));
    AccountBox account;
    account.cboActBox->setEditText(QString(255, QLatin1Char('A')));
    account.cboActBox->lineEdit()->setCursorPosition(255);
    account.cboActBox->lineEdit()->insert(QStringLiteral("B"));
    EXPECT_EQ(account.cboActBox->currentText().size(), 255);
    // A typed key over a part of a full account box is refused (no beep); over the whole text it replaces it.
    account.cboActBox->lineEdit()->setSelection(0, 5);
    PressKey(account.cboActBox, Qt::Key_B, QStringLiteral("B"));
    EXPECT_EQ(account.cboActBox->currentText(), QString(255, QLatin1Char('A')));
    PressKey(account.cboActBox, Qt::Key_Backspace);
    EXPECT_EQ(account.cboActBox->currentText().size(), 250);
    account.cboActBox->setEditText(QString(255, QLatin1Char('A')));
    account.cboActBox->lineEdit()->selectAll();
    PressKey(account.cboActBox, Qt::Key_B, QStringLiteral("B"));
    EXPECT_EQ(account.cboActBox->currentText(), QStringLiteral("B"));
}

// The name box's drop-down opens the account list (a chosen account runs O&K) or the payee list (nothing chosen
// gives the name box the focus). The labels of the focused boxes and the focused buttons carry the focus cue.
TEST_F(PickerWindows, BoxesDropDownOpensTheListAndShowsTheFocusCues) {
    AccountBox box;
    box.show();
    WhenWindow(QStringLiteral("frmActList"), [](QWidget* list) {
        auto* grid = list->findChild<QTableWidget*>(QStringLiteral("flexActList"));
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == QStringLiteral("CASH/AB")) grid->setCurrentCell(r, 0);
        Click(list, QStringLiteral("cmdListBox1"));
    });
    box.cboActBox->showPopup();
    EXPECT_EQ(box.result(), QStringLiteral("OK"));
    EXPECT_EQ(GLOBAL.lActNo, 13);

    PayeeBox payee;
    payee.payeeType = 1;
    payee.show();
    payee.activateWindow();
    payee.cmdPayBox[1]->setFocus();
    WhenWindow(QStringLiteral("frmPayList"), [](QWidget* list) { Click(list, QStringLiteral("cmdListBox2")); });
    payee.cboPayBox->showPopup();
    EXPECT_EQ(payee.result(), QStringLiteral("Cancel"));
    EXPECT_TRUE(payee.isVisible());
    EXPECT_TRUE(payee.focusWidget() == payee.cboPayBox || payee.focusWidget() == payee.cboPayBox->lineEdit());

    const bool cues = GLOBAL.FocusCueOn;
    const auto focus = SendFocusEvent;
    for (const bool on : {false, true}) {
        GLOBAL.FocusCueOn = on;
        const std::pair<QWidget*, QWidget*> cases[] = {{payee.txtPayFor, payee.lblPayFor},
                                                      {payee.cboPayBox, payee.lblPayBox},
                                                      {payee.cmdPayBox[3], payee.cmdPayBox[3]},
                                                      {box.cboActBox, box.lblActBox},
                                                      {box.cmdActBox[6], box.cmdActBox[6]}};
        for (const auto& [focused, cued] : cases) {
            focus(focused, QEvent::FocusIn);
            EXPECT_EQ(cued->font().bold(), on) << cued->objectName().toStdString();
            focus(focused, QEvent::FocusOut);
            EXPECT_FALSE(cued->font().bold()) << cued->objectName().toStdString();
        }
    }
    GLOBAL.FocusCueOn = cues;
}

// Table mode: the table box opens Select Qualifier Table; choosing MAIN (A, B) and OK stores "A;B" and the table's
// name, and the history keeps "A;B". Cancel the second time changes nothing.
TEST_F(PickerWindows, AccountQualifierDialogInTableMode) {
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("Alder Books");
    QString path, base;
    QualTableFilePath(path, base);
    TempFolders::write(path, "OTHER;C;;\rMAIN;A;B;\r");
    QStringList listed;
    WhenWindow(QStringLiteral("frmSelQualTable"), [&](QWidget* w) {
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("flexTableList"));
        for (int r = 0; r < grid->rowCount(); ++r) listed << grid->item(r, 0)->text() + "=" + grid->item(r, 1)->text();
        grid->setCurrentCell(0, 0);
        Click(w, QStringLiteral("cmdListBox1"));
    });
    WhenWindow(QStringLiteral("frmAcctQual"), [](QWidget* w) {
        Click(w, QStringLiteral("optAcctQual2"));
        w->findChild<QComboBox*>(QStringLiteral("cboAcctQual2"))->showPopup();
        Click(w, QStringLiteral("cmdAcctQual0"));
    });
    ShowAccountQualifierDialog();
    EXPECT_EQ(listed, (QStringList{"MAIN=A;B", "OTHER=C"}));
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("A;B"));
    EXPECT_EQ(GetQualifierTableName(), QStringLiteral("MAIN"));
    EXPECT_EQ(QualifierButtonCaption(), QStringLiteral("Account &Qualifier MAIN..."));
    QStringList history;
    WhenWindow(QStringLiteral("frmAcctQual"), [&](QWidget* w) {
        auto* box = w->findChild<QComboBox*>(QStringLiteral("cboAcctQual1"));
        for (int i = 0; i < box->count(); ++i) history << box->itemText(i);
        Click(w, QStringLiteral("cmdAcctQual3"));  // Clear, then Cancel: nothing changes
        Click(w, QStringLiteral("cmdAcctQual1"));
    });
    ShowAccountQualifierDialog();
    EXPECT_TRUE(history.contains(QStringLiteral("A;B")));
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("A;B"));
    EXPECT_FALSE(IsQualifierDialogShown());
}

// "&Edit..." reads the table chosen in the box again: OTHER keeps its own qualifiers (not those of the current table
// MAIN, which the editor leaves in sAcctQual), so OK pairs OTHER with "C". A chosen table gone from the file when the
// editor closes empties the box and the pending qualifiers.
TEST_F(PickerWindows, AccountQualifierEditRereadsTheChosenTable) {
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("Alder Books");
    QString path, base;
    QualTableFilePath(path, base);
    TempFolders::write(path, "MAIN;A;B;\rOTHER;C;;\r");
    SetQualifierTableName(QStringLiteral("MAIN"));
    GLOBAL.sAcctQual = QStringLiteral("A;B");
    {
        AccountQualifierDialog dialog;
        dialog.show();
        dialog.setTableMode(true);
        dialog.cboTable->addItem(QStringLiteral("OTHER"));
        dialog.cboTable->setCurrentIndex(dialog.cboTable->findText(QStringLiteral("OTHER")));
        dialog.pendingTableQualifiers = QStringLiteral("C");
        WhenWindow(QStringLiteral("frmEditQualTable"), [](QWidget* w) { Click(w, QStringLiteral("cmdEditQualTable13")); });
        dialog.editTables();
        EXPECT_EQ(dialog.pendingTableQualifiers, QStringLiteral("C"));
        dialog.ok();
    }
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("C"));
    EXPECT_EQ(GetQualifierTableName(), QStringLiteral("OTHER"));
    {
        AccountQualifierDialog dialog;
        dialog.show();
        dialog.cboTable->addItem(QStringLiteral("OTHER"));
        dialog.cboTable->setCurrentIndex(0);
        dialog.setTableMode(true);
        WhenWindow(QStringLiteral("frmEditQualTable"), [path](QWidget* w) {
            TempFolders::write(path, "MAIN;A;B;\r");  // OTHER renamed or deleted meanwhile
            Click(w, QStringLiteral("cmdEditQualTable13"));
        });
        dialog.editTables();
        EXPECT_TRUE(dialog.cboTable->currentText().isEmpty());
        EXPECT_TRUE(dialog.pendingTableQualifiers.isEmpty());
    }
    SetQualifierTableName(QString());
    GLOBAL.sAcctQual.clear();
}

// A double-click on an option of Account Qualifier accepts, as O&K does. Add Qualifier's "&Account List..." applies
// the entry (leading blanks and "/" dropped) before the list opens, so the list shows only the accounts it lets
// through; the chosen account's qualifier comes back into the box.
TEST_F(PickerWindows, QualifierOptionDoubleClickAndAddQualifierAccountList) {
    GLOBAL.sAcctQual.clear();
    AccountQualifierDialog dialog;
    dialog.show();
    dialog.setTableMode(false);
    dialog.cboQualifier->setEditText(QStringLiteral(" /AB+/S"));
    QTest::mouseDClick(dialog.optAcctQual[1], Qt::LeftButton);
    EXPECT_EQ(dialog.tag(), QStringLiteral("OK"));
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("AB+/S"));

    GLOBAL.sAcctQual.clear();
    AddQualifierDialog add;
    EXPECT_EQ(add.cmdAcctQual[3]->toolTip(), QStringLiteral("Clear Current Qualifier"));
    EXPECT_EQ(add.cmdAcctQual[4]->toolTip(), QStringLiteral("Display List of Accounts for Qualifier"));
    add.show();
    add.cboAcctQual->setEditText(QStringLiteral(" /AB"));
    QStringList listed;
    WhenWindow(QStringLiteral("frmActList"), [&](QWidget* list) {
        auto* grid = list->findChild<QTableWidget*>(QStringLiteral("flexActList"));
        for (int r = 0; r < grid->rowCount(); ++r) listed << grid->item(r, 0)->text();
        grid->setCurrentCell(0, 0);
        Click(list, QStringLiteral("cmdListBox1"));
    });
    add.cmdAcctQual[4]->click();
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("AB"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("CASH/AB")});
    EXPECT_EQ(add.cboAcctQual->currentText(), QStringLiteral("AB"));
    GLOBAL.sAcctQual.clear();
}

// Both qualifier boxes drop their history down tall (300 pixels, more rows than a plain box's ten). Add Qualifier
// leaves Exclude (settings word 45) as it is, for an entry and for an empty one: its box is hidden.
TEST_F(PickerWindows, QualifierHistoriesDropTallAndAddQualifierKeepsExclude) {
    AccountQualifierDialog dialog;
    EXPECT_GT(dialog.cboQualifier->maxVisibleItems(), 10);
    AddQualifierDialog add;
    EXPECT_GT(add.cboAcctQual->maxVisibleItems(), 10);
    EXPECT_FALSE(add.chkAcctQual->isVisibleTo(&add));

    GLOBAL.ICommon[45] = 1;
    for (const QString& typed : {QStringLiteral("C"), QString()}) {
        WhenWindow(QStringLiteral("frmAddQual"), [&](QWidget* w) {
            auto* box = w->findChild<QComboBox*>(QStringLiteral("cboAcctQual"));
            box->setEditText(typed);
            Click(w, QStringLiteral("cmdAcctQual0"));
        });
        QString q = QStringLiteral("unchanged");
        ShowAddQualifierDialog(q);
        EXPECT_EQ(q, typed);
        EXPECT_EQ(GLOBAL.ICommon[45], 1) << typed.toStdString();
    }
    GLOBAL.ICommon[45] = 0;
    GLOBAL.sAcctQual.clear();
}

// "&View Qualifier Table File..." stands in the qualifier menu only in test mode.
TEST_F(PickerWindows, QualifierEditorOffersTheFileOnlyInTestMode) {
    auto items = [] {
        EditQualifierTableWindow window;
        QStringList texts;
        for (QAction* a : window.mnuQualifiers->actions()) texts << a->text();
        return texts;
    };
    EXPECT_FALSE(items().contains(QStringLiteral("&View Qualifier Table File...")));
    SetTestMode(true);
    const QStringList inTestMode = items();
    SetTestMode(false);
    EXPECT_TRUE(inTestMode.contains(QStringLiteral("&View Qualifier Table File...")));
}

// Opening the symbol box's drop-down reads the symbol list, as "&List" does.
TEST_F(PickerWindows, EnterSymbolDropDownReadsTheList) {
    TempFolders::write(SymbolFilePath(), "IBM\r\nMSFT\r\n");
    EnterSymbolDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.cboSym->count(), 0);
    dialog.cboSym->showPopup();
    EXPECT_EQ(dialog.cboSym->count(), 2);
    dialog.cboSym->hidePopup();
}

// "&List" opens the drop-down and, pressed again, closes it: by its button, its letter, and Alt+L or a press on the
// button while the open list has the keys and the mouse. The box has the focus after each.
TEST_F(PickerWindows, EnterSymbolListOpensAndClosesTheDropDown) {
    TempFolders::write(SymbolFilePath(), "IBM\r\nMSFT\r\n");
    EnterSymbolDialog dialog;
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    QAbstractItemView* list = dialog.cboSym->view();
    dialog.cmdSym[0]->click();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(dialog.cboSym->count(), 2);
    dialog.cmdSym[0]->click();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(dialog.cboSym->hasFocus() || QApplication::focusWidget() == dialog.cboSym->lineEdit());
    PressKey(dialog.cmdSym[1], Qt::Key_L, QStringLiteral("l"));
    EXPECT_TRUE(list->isVisible());
    QKeyEvent altL(QEvent::KeyPress, Qt::Key_L, Qt::AltModifier, QStringLiteral("l"));
    QApplication::sendEvent(list, &altL);
    EXPECT_FALSE(list->isVisible());
    dialog.cmdSym[0]->click();
    ASSERT_TRUE(list->isVisible());
    QWidget* popup = list->parentWidget();
    const QPoint onList = dialog.cmdSym[0]->mapToGlobal(dialog.cmdSym[0]->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(popup->mapFromGlobal(onList)), QPointF(onList),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(popup, &press);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(popup->testAttribute(Qt::WA_NoMouseReplay));  // the press does not reach the button to open it
}

TEST_F(PickerWindows, EnterSymbolOffersTheSymbolList) {
    TempFolders::write(SymbolFilePath(), "ibm\r\n\"MSFT\",Microsoft\r\n");
    QStringList offered;
    WhenWindow(QStringLiteral("frmEnterSym"), [&](QWidget* w) {
        auto* dialog = static_cast<EnterSymbolDialog*>(w);
        dialog->loadList();
        for (int i = 0; i < dialog->cboSym->count(); ++i) offered << dialog->cboSym->itemText(i);
        dialog->cboSym->setCurrentIndex(dialog->cboSym->findText(QStringLiteral("MSFT")));
        Click(w, QStringLiteral("cmdSym1"));
    });
    QString symbol = QStringLiteral("SPY");
    EXPECT_TRUE(EnterSymbol(symbol));
    EXPECT_EQ(offered, (QStringList{"IBM", "MSFT"}));
    EXPECT_EQ(symbol, QStringLiteral("MSFT"));
    WhenWindow(QStringLiteral("frmEnterSym"), [](QWidget* w) { Click(w, QStringLiteral("cmdSym2")); });
    EXPECT_FALSE(EnterSymbol(symbol));
    EXPECT_EQ(symbol, QStringLiteral("MSFT"));
}

// Right 407 denied: the account list offers no qualifier command. Saved widths count only when one is above 100
// twips; a column then without a saved width is hidden.
TEST_F(PickerWindows, AccountListRightsAndSavedWidths) {
    users::SetCurrentUser(QStringLiteral("CLERK"), 3);
    users::SetFunctionDenied(3, 407, true);
    using app::settings::WriteSuiteIni;
    WriteSuiteIni(QStringLiteral("Select Account"), QStringLiteral("1ColWidth"), QStringLiteral("3000"));
    WriteSuiteIni(QStringLiteral("Select Account"), QStringLiteral("2ColWidth"), QStringLiteral("600"));
    bool qualifierEnabled = true, menuEnabled = true;
    std::vector<bool> hidden;
    int width0 = 0;
    WhenWindow(QStringLiteral("frmActList"), [&](QWidget* w) {
        auto* list = static_cast<AccountListWindow*>(w);
        qualifierEnabled = list->cmdListBox[5]->isEnabled();
        menuEnabled = list->mnuUseQualifier->isEnabled();
        for (int c = 0; c < 4; ++c) hidden.push_back(list->grid()->isColumnHidden(c));
        width0 = list->grid()->columnWidth(0);
        Click(w, QStringLiteral("cmdListBox2"));
    });
    long position = 0;
    EXPECT_EQ(SelectAccountList(position, QString()), 0);
    users::ClearFunctionRights();
    users::SetCurrentUser(QString(), 0);
    EXPECT_FALSE(qualifierEnabled);
    EXPECT_FALSE(menuEnabled);
    EXPECT_EQ(hidden, (std::vector<bool>{false, false, true, true}));  // Class and Qualifier: no saved width
    EXPECT_EQ(width0, 3000 / 15);
}

// A column hidden by its mark at a stored width comes back at that width from its Hide item, and at its default
// width from Show All; the stored View is checked and disabled when the list opens.
TEST_F(PickerWindows, AccountListHiddenColumnsAndStoredView) {
    using app::settings::WriteSuiteIni;
    const QString section = QStringLiteral("Select Account");
    for (int n = 1; n <= 16; ++n) WriteSuiteIni(section, QString::number(n) + "ColWidth", QStringLiteral("900"));
    WriteSuiteIni(section, QStringLiteral("7ColWidth"), QStringLiteral("1200"));
    WriteSuiteIni(section, QStringLiteral("7ColHidden"), QStringLiteral("1"));
    WriteSuiteIni(section, QStringLiteral("10ColWidth"), QStringLiteral("1500"));
    WriteSuiteIni(section, QStringLiteral("10ColHidden"), QStringLiteral("1"));
    WriteSuiteIni(section, QStringLiteral("ViewActive"), QStringLiteral("3"));
    SetAccountViewChoice(1);
    bool viewChecked = false, viewEnabled = true, hiddenAtFirst = false, showAllShows = false;
    int markWidth = 0, showAllWidth = 0;
    WhenWindow(QStringLiteral("frmActList"), [&](QWidget* w) {
        auto* list = static_cast<AccountListWindow*>(w);
        viewChecked = list->mnuView[3]->isChecked();
        viewEnabled = list->mnuView[3]->isEnabled();
        hiddenAtFirst = list->grid()->isColumnHidden(6) && list->grid()->isColumnHidden(9);
        list->toggleHidden(6);
        markWidth = list->grid()->isColumnHidden(6) ? -1 : list->grid()->columnWidth(6);
        list->mnuHide->actions().last()->trigger();  // Show All
        showAllShows = !list->grid()->isColumnHidden(9);
        showAllWidth = list->grid()->columnWidth(9);
        Click(w, QStringLiteral("cmdListBox2"));
    });
    long position = 0;
    SelectAccountList(position, QString());
    WriteSuiteIni(section, QStringLiteral("ViewActive"), QStringLiteral("1"));
    WriteSuiteIni(section, QStringLiteral("7ColHidden"), QStringLiteral("0"));
    WriteSuiteIni(section, QStringLiteral("10ColHidden"), QStringLiteral("0"));
    SetAccountViewChoice(1);
    EXPECT_TRUE(viewChecked);
    EXPECT_FALSE(viewEnabled);
    EXPECT_TRUE(hiddenAtFirst);
    EXPECT_EQ(markWidth, 1200 / 15);
    EXPECT_TRUE(showAllShows);
    EXPECT_EQ(showAllWidth, 900 / 15);
}

// The account and payee lists show their texts whole: every shown column at least as wide as its caption and its
// widest text ("Liabilities", the longest name), whatever the twips widths they open with; the last shown column
// takes the room beside the columns.
TEST_F(PickerWindows, ListColumnsHoldTheirWidestTexts) {
    auto check = [](QTableWidget* grid, const char* which) {
        int shown = 0, last = -1;
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->isColumnHidden(c)) continue;
            ++shown;
            last = c;
            EXPECT_GE(grid->columnWidth(c), app::ColumnTextWidth(grid, c)) << which << " column " << c;
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << which << " column " << c;
        }
        EXPECT_GT(shown, 1) << which;
        EXPECT_GE(grid->horizontalHeader()->length(), grid->viewport()->width() - 1) << which;
        EXPECT_TRUE(grid->horizontalHeader()->stretchLastSection()) << which << " " << last;
    };
    WhenWindow(QStringLiteral("frmActList"), [&](QWidget* w) {
        w->resize(1200, 500);
        QApplication::processEvents();
        check(w->findChild<QTableWidget*>(QStringLiteral("flexActList")), "accounts");
        Click(w, QStringLiteral("cmdListBox2"));
    });
    long position = 0;
    SelectAccountList(position, QString());
    WhenWindow(QStringLiteral("frmPayList"), [&](QWidget* w) {
        w->resize(1200, 500);
        QApplication::processEvents();
        check(w->findChild<QTableWidget*>(QStringLiteral("flexPayList")), "payees");
        Click(w, QStringLiteral("cmdListBox2"));
    });
    SelectPayeeList(position, 0, QString(), QString());
}

// Show Only: the sold stock (format 13) shows under Investments only with "+ Include Sold"; toggling Include Sold
// applies the active filter again rather than showing all classes.
TEST_F(PickerWindows, AccountListShowOnlyFilters) {
    QStringList investments, withoutSold, incomeOnly;
    WhenWindow(QStringLiteral("frmActList"), [&](QWidget* w) {
        auto* list = static_cast<AccountListWindow*>(w);
        auto shown = [list] {
            QStringList names;
            for (int r = 0; r < list->grid()->rowCount(); ++r)
                if (!list->grid()->isRowHidden(r)) names << list->grid()->item(r, 0)->text();
            return names;
        };
        list->setIncludeSold(true);
        list->showOnlyFormatGroup(8);
        investments = shown();
        list->mnuIncludeSold->trigger();  // off: the Investments filter again, without the sold account
        withoutSold = shown();
        list->showOnlyClass(4);
        incomeOnly = shown();
        Click(w, QStringLiteral("cmdListBox2"));
    });
    long position = 0;
    SelectAccountList(position, QString());
    EXPECT_EQ(investments, QStringList{"STOCK/B_sld#2"});
    EXPECT_TRUE(withoutSold.isEmpty());
    EXPECT_EQ(incomeOnly, QStringList{"SALARY"});
}

// "Pay&ors" shows payors and payees of both kinds; Hide on the name column narrows it to nothing and back to 3600.
TEST_F(PickerWindows, PayeeListTypesAndHide) {
    QStringList payors, both;
    bool hiddenAfterFirst = false, shownAfterSecond = false;
    int width = 0;
    QString copied, current;
    WhenWindow(QStringLiteral("frmPayList"), [&](QWidget* w) {
        auto* list = static_cast<PayeeListWindow*>(w);
        EXPECT_EQ(list->grid()->item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);  // No
        EXPECT_EQ(list->grid()->item(0, 0)->textAlignment() & Qt::AlignHorizontal_Mask, 0);  // the name, left
        QApplication::clipboard()->clear();
        PressKey(list->grid(), Qt::Key_C, QStringLiteral("c"), Qt::ControlModifier);  // the selected cell's text
        copied = QApplication::clipboard()->text();
        current = CurrentText(list->grid());
        list->showOnlyType(2);
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            if (!list->grid()->isRowHidden(r)) payors << list->grid()->item(r, 0)->text();
        PressKey(list->grid(), Qt::Key_3, QStringLiteral("3"), Qt::ControlModifier);
        both = ShownRows(list->grid());
        list->toggleHidden(0);
        hiddenAfterFirst = list->grid()->isColumnHidden(0);
        list->toggleHidden(0);
        shownAfterSecond = !list->grid()->isColumnHidden(0);
        width = list->grid()->columnWidth(0);
        Click(w, QStringLiteral("cmdListBox2"));
    });
    long position = 0;
    SelectPayeeList(position, 0, QString(), QString());
    EXPECT_EQ(payors, (QStringList{"Baker", "Cash", "Smith/A"}));
    EXPECT_EQ(both, (QStringList{"Baker", "Cash"}));  // Ctrl+3: payees that are payors too
    EXPECT_TRUE(hiddenAfterFirst);
    EXPECT_TRUE(shownAfterSecond);
    EXPECT_EQ(width, 3600 / 15);
    EXPECT_FALSE(current.isEmpty());
    EXPECT_EQ(copied, current);
}

// The headings invite a sort ("Click headers to sort columns.") only while the list has rows to sort.
TEST_F(PickerWindows, PayeeListHeadingsTipOnlyOverRows) {
    QStringList tips;
    for (const bool withRows : {false, true}) {
        WhenWindow(QStringLiteral("frmPayList"), [&](QWidget* w) {
            tips << static_cast<PayeeListWindow*>(w)->grid()->horizontalHeader()->toolTip();
            Click(w, QStringLiteral("cmdListBox2"));
        });
        PayeeListRequest request;
        request.caption = QStringLiteral("Select Payee");
        if (withRows) request.rows.push_back({QStringLiteral("Baker"), QStringLiteral("Baker"), QString(), 3, 1, 0});
        PayeeListWindow window;
        window.run(request);
    }
    EXPECT_EQ(tips, (QStringList{QString(), QStringLiteral("Click headers to sort columns.")}));
}

// Find searches the shown cells without the header and F3 finds the next; Export to Excel hands the shown columns
// and rows to the clipboard and a workbook; Print List prints them.
TEST_F(PickerWindows, AccountListFindExportAndPrint) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    book.ui().setPrintFile(pdf);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QStringList found;
    QString clip;
    int pages = 0;
    WhenWindow(QStringLiteral("frmActList"), [&](QWidget* w) {
        auto* list = static_cast<AccountListWindow*>(w);
        WhenWindow(QStringLiteral("frmFind"), [](QWidget* f) {
            auto* find = static_cast<FindDialog*>(f);
            find->cboFind->setEditText(QStringLiteral("smith"));
            find->cmdFindNext->click();
        });
        list->findInList(false);
        found << CurrentText(list->grid());
        PressKey(list->grid(), Qt::Key_F3);
        found << CurrentText(list->grid());
        // Find... again goes on from the account found, as F3 does: past the last match it asks, and Yes starts
        // again from the first.
        book.ui().addAnswers({QStringLiteral("Yes")});
        WhenWindow(QStringLiteral("frmFind"), [](QWidget* f) {
            auto* find = static_cast<FindDialog*>(f);
            find->cboFind->setEditText(QStringLiteral("smith"));
            find->cmdFindNext->click();
        });
        list->findInList(false);
        found << CurrentText(list->grid());
        ASSERT_EQ(list->findChild<QAction*>(QStringLiteral("mnuExporttoExcel")), list->mnuExporttoExcel);
        list->mnuExporttoExcel->trigger();
        clip = QApplication::clipboard()->text();
        pages = list->printList();
        Click(w, QStringLiteral("cmdListBox2"));
    });
    long position = 0;
    SelectAccountList(position, QString());
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(found, (QStringList{"SMITH BANK/CHK", "SMITH BANK/SAV", "SMITH BANK/CHK"}));
    const QStringList lines = clip.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 12);  // the header and 11 accounts: OLD CHECKING is not active this year
    EXPECT_EQ(lines[0], QStringLiteral("Account Name\tNo\tClass\tQualifier\tSym/id\tFormat\t"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("12 MONTH CD\t5\tAsset\t")));
    EXPECT_FALSE(clip.contains(QStringLiteral("OLD CHECKING")));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(TempFolders::read(catcher.urls[0].toLocalFile()).startsWith("PK"));
    QFile::remove(catcher.urls[0].toLocalFile());
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(TempFolders::read(pdf).startsWith("%PDF"));
    int questions = 0;
    for (const platform::ShownBox& shown : book.ui().shown()) {
        if (shown.text.endsWith(QStringLiteral("Continue search from beginning?"))) {
            ++questions;
            continue;
        }
        EXPECT_NE(shown.kind, QStringLiteral("box")) << shown.text.toStdString();
    }
    EXPECT_EQ(questions, 1);
}

// A list handed over for export leaves out the rows and columns hidden by their flag (Show Only, Hide) and keeps
// those merely squeezed to no height or width.
TEST(TableGridCopy, OnlyTheHiddenFlagLeavesARowOrColumnOut) {
    QTableWidget table(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) table.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r)));
    table.setHorizontalHeaderLabels({"A", "B", "C", "D"});
    table.setColumnHidden(1, true);
    table.setColumnWidth(2, 0);
    table.setRowHidden(1, true);
    table.setRowHeight(2, 0);
    platform::ReportGrid grid;
    pickers::CopyTableToGrid(table, grid);
    EXPECT_EQ(output::GridAsExcelText(grid, QString()),
              QStringLiteral("A\tC\tD\r\na0\tc0\td0\r\na2\tc2\td2\r\na3\tc3\td3\r\n"));
}

// Holding order 3 (Avg Cost, highest first) from a start row the View hides selects the highest. The symbol filter:
// a wildcard, a list of symbols, and a symbol no account has (" not found", the sold and View rules only).
TEST_F(PickerWindows, AccountListHoldingOrderAndSymbolFilter) {
    book.exec({"UPDATE Accounts SET Qty = 10, Tax_Basis = 5000 WHERE Account_No = 12",
               "UPDATE Accounts SET Qty = 4, Tax_Basis = 8000 WHERE Account_No = 13",
               "UPDATE Accounts SET Qty = 2, Tax_Basis = 1000 WHERE Account_No = 22",
               "UPDATE Accounts SET Qty = 1, Tax_Basis = 3000 WHERE Account_No = 31",
               "UPDATE Accounts SET Account_Desc = 'MSFT' WHERE Account_No = 40",
               "UPDATE Accounts SET Account_Desc = 'IBM' WHERE Account_No = 22",
               "UPDATE Accounts SET Account_Desc = 'MSFTX' WHERE Account_No = 31"});
    MarkAccountListStale();
    struct Shown {
        QString title;
        QStringList rows;
        QString current;
    };
    auto show = [&](long position, const QString& symbol, int order) {
        Shown shown;
        WhenWindow(QStringLiteral("frmActList"), [&](QWidget* w) {
            auto* list = static_cast<AccountListWindow*>(w);
            shown = {w->windowTitle(), ShownRows(list->grid()), CurrentText(list->grid())};
            Click(w, QStringLiteral("cmdListBox2"));
        });
        RunAccountList(position, QString(), QStringLiteral("Select Account"), symbol, order);
        return shown;
    };
    const Shown byCost = show(5, QString(), 3);  // position 5: OLD CHECKING
    EXPECT_EQ(byCost.current, QStringLiteral("SMITH BANK/SAV"));
    EXPECT_EQ(byCost.rows.mid(0, 4), (QStringList{"SMITH BANK/SAV", "CASH/AB", "CASH/A", "SAVINGS"}));
    const Shown wildcard = show(0, QStringLiteral("MSFT*"), 0);
    EXPECT_EQ(wildcard.title, QStringLiteral("Select Account - Symbol MSFT*"));
    EXPECT_EQ(wildcard.rows, (QStringList{"SMITH BANK/SAV", "STOCK/B_sld#2"}));
    EXPECT_EQ(show(0, QStringLiteral("MSFT,IBM"), 0).rows, (QStringList{"SAVINGS", "STOCK/B_sld#2"}));
    // The holding order's sort was kept with the list's columns; without it the rows stand in index order.
    app::settings::WriteSuiteIni(QStringLiteral("Select Account"), QStringLiteral("12ColSort"), QStringLiteral("0"));
    const Shown none = show(0, QStringLiteral("XYZ"), 3);
    EXPECT_EQ(none.title, QStringLiteral("Select Account - Symbol XYZ not found"));
    EXPECT_EQ(none.rows.size(), 11);
    EXPECT_EQ(none.rows.first(), QStringLiteral("12 MONTH CD"));  // no holding order after " not found"
}

// A text sort kept in the settings file (7, text ascending) sorts the numbers column as texts; the menu's generic
// sort of that column sorts by value.
TEST_F(PickerWindows, ATextSortFromTheSettingsSortsNumbersAsTexts) {
    QStringList rows;
    auto readRows = [&](QWidget* w) {
        rows = ShownRows(static_cast<AccountListWindow*>(w)->grid());
        Click(w, QStringLiteral("cmdListBox2"));
    };
    WhenWindow(QStringLiteral("frmActList"), readRows);
    app::settings::WriteSuiteIni(QStringLiteral("Select Account"), QStringLiteral("2ColSort"), QStringLiteral("7"));
    long position = 0;
    SelectAccountList(position, QString());
    // Numbers 1, 12, 13, 20, 22, 30, 31, 40, 5, 50, 60 as texts (21, OLD CHECKING, is inactive).
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows.mid(0, 3), (QStringList{"UNREALIZED", "CASH/A", "CASH/AB"}));
    EXPECT_EQ(rows.mid(8, 3), (QStringList{"12 MONTH CD", "VISA", "SALARY"}));
    app::settings::WriteSuiteIni(QStringLiteral("Select Account"), QStringLiteral("2ColSort"), QStringLiteral("1"));
    WhenWindow(QStringLiteral("frmActList"), readRows);
    SelectAccountList(position, QString());
    EXPECT_EQ(rows.mid(0, 3), (QStringList{"UNREALIZED", "12 MONTH CD", "CASH/A"}));
}

// Keys of the account list: Ctrl+4 shows the incomes, Ctrl+0 all classes, End and Home the last and first shown
// rows; "y" typed on a button presses S&ymbol... (Enter Symbol opens, and the list comes back).
TEST_F(PickerWindows, AccountListKeys) {
    QStringList incomes;
    QString last, first;
    int shownLists = 0;
    std::function<void(QWidget*)> onList = [&](QWidget* w) {
        auto* list = static_cast<AccountListWindow*>(w);
        if (++shownLists == 2) {
            Click(w, QStringLiteral("cmdListBox2"));
            return;
        }
        PressKey(list->grid(), Qt::Key_4, QStringLiteral("4"), Qt::ControlModifier);
        incomes = ShownRows(list->grid());
        PressKey(list->grid(), Qt::Key_0, QStringLiteral("0"), Qt::ControlModifier);
        PressKey(list->grid(), Qt::Key_End);
        last = CurrentText(list->grid());
        PressKey(list->grid(), Qt::Key_Home);
        first = CurrentText(list->grid());
        WhenWindow(QStringLiteral("frmEnterSym"), [](QWidget* sym) { Click(sym, QStringLiteral("cmdSym2")); });
        WhenWindow(QStringLiteral("frmActList"), onList);
        PressKey(list->cmdListBox[1], Qt::Key_Y, QStringLiteral("y"));
    };
    WhenWindow(QStringLiteral("frmActList"), onList);
    long position = 0;
    SelectAccountList(position, QString());
    EXPECT_EQ(incomes, QStringList{"SALARY"});
    EXPECT_EQ(last, QStringLiteral("VISA"));
    EXPECT_EQ(first, QStringLiteral("12 MONTH CD"));
    EXPECT_EQ(shownLists, 2);
}

// A plain letter presses the button whose caption marks it also when typed in the grid of the qualifier table
// windows (a qualifier being edited has its own editor, which keeps its letters): K in the Select Qualifier Table
// list is O&K; in the Edit Qualifier Table window U in the qualifiers is Move &Up, and T and Q, which no button
// marks, go to the tables and the qualifiers.
TEST_F(PickerWindows, LettersTypedInTheQualifierTableGridsPressTheirButtons) {
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("Alder Books");
    QString path, base;
    QualTableFilePath(path, base);
    TempFolders::write(path, "MAIN;A;B;\r");
    {
        SelectQualifierTableWindow window;
        window.show();
        window.flexTableList->setFocus();
        PressKey(window.flexTableList, Qt::Key_K, QStringLiteral("k"));
        EXPECT_EQ(window.tag(), QStringLiteral("OK"));
    }
    EditQualifierTableWindow window;
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.editor.tables.size(), 1u);
    window.editor.current = 0;
    window.editor.currentRow = 2;
    window.showTables();
    window.grdQualifiers->setFocus();
    PressKey(window.grdQualifiers, Qt::Key_U, QStringLiteral("u"));
    EXPECT_EQ(window.editor.tables[0].cells.mid(0, 2), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    PressKey(window.grdQualifiers, Qt::Key_T, QStringLiteral("t"));
    EXPECT_EQ(QApplication::focusWidget(), window.grdTables);
    PressKey(window.grdTables, Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(QApplication::focusWidget(), window.grdQualifiers);
    window.editor.changed = false;
    window.close();
}

// Select Qualifier Table's menu: Sort twice turns the name sort descending with MAIN still selected, Hide hides
// the qualifiers (checked in the menu), Print List prints; the next window comes sorted and hidden alike.
TEST_F(PickerWindows, QualifierTableListSortsHidesPrintsAndKeepsItsSettings) {
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("Alder Books");
    QString path, base;
    QualTableFilePath(path, base);
    TempFolders::write(path, "OTHER;C;;\rMAIN;A;B;\rZED;Z;;\r");
    QTemporaryDir dir;
    book.ui().setPrintFile(dir.filePath("tables.pdf"));
    {
        SelectQualifierTableWindow window;
        window.show();
        EXPECT_EQ(ShownRows(window.flexTableList), (QStringList{"MAIN", "OTHER", "ZED"}));
        window.mnuSort->actions().at(0)->trigger();
        window.mnuSort->actions().at(0)->trigger();
        EXPECT_EQ(ShownRows(window.flexTableList), (QStringList{"ZED", "OTHER", "MAIN"}));
        EXPECT_EQ(CurrentText(window.flexTableList), QStringLiteral("MAIN"));
        const QHeaderView* header = window.flexTableList->horizontalHeader();
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), 0);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
        window.mnuHide->actions().at(1)->trigger();
        PressKey(window.flexTableList, Qt::Key_M, QString(), Qt::ControlModifier);  // the menu, checks updated
        EXPECT_TRUE(window.mnuPopup->isVisible());
        EXPECT_TRUE(window.mnuHide->actions().at(1)->isChecked());
        EXPECT_TRUE(window.mnuSort->actions().at(0)->isChecked());
        window.mnuPopup->close();
        EXPECT_EQ(window.printList(), 1);
        window.saveSettings();
    }
    using app::settings::ReadSuiteIni;
    EXPECT_EQ(ReadSuiteIni(QStringLiteral("Select Qualifier Table"), QStringLiteral("1ColSort")), QStringLiteral("2"));
    EXPECT_EQ(ReadSuiteIni(QStringLiteral("Select Qualifier Table"), QStringLiteral("2ColWidth")), QStringLiteral("0"));
    SelectQualifierTableWindow again;
    again.show();
    EXPECT_EQ(ShownRows(again.flexTableList), (QStringList{"ZED", "OTHER", "MAIN"}));
    EXPECT_TRUE(again.flexTableList->isColumnHidden(1));
    EXPECT_TRUE(TempFolders::read(dir.filePath("tables.pdf")).startsWith("%PDF"));
}

// Without a file the list holds no row and O&K closes it with no table; Cancel and the close box give no table
// either, even with a table selected; O&K on a table without qualifiers asks to edit it and stays open.
TEST_F(PickerWindows, QualifierTableChoiceWithoutAFileOrCancelled) {
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("Birch Books");
    QString path, base, name = QStringLiteral("x"), qualifiers = QStringLiteral("x");
    QualTableFilePath(path, base);
    QFile::remove(path);
    int rows = -1;
    WhenWindow(QStringLiteral("frmSelQualTable"), [&](QWidget* w) {
        rows = w->findChild<QTableWidget*>(QStringLiteral("flexTableList"))->rowCount();
        Click(w, QStringLiteral("cmdListBox1"));
    });
    SelectQualifierTable(name, qualifiers);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(name + qualifiers, QString());

    TempFolders::write(path, "EMPTY;;\rMAIN;A;B\r");
    book.ui().addAnswers({QStringLiteral("No")});
    struct Way {
        const char* how;
    };
    for (const Way& way : {Way{"cancel"}, Way{"close"}}) {
        SCOPED_TRACE(way.how);
        name = qualifiers = QStringLiteral("x");
        const auto boxes = book.ui().shown().size();
        bool stayedOpen = false;
        WhenWindow(QStringLiteral("frmSelQualTable"), [&](QWidget* w) {
            auto* grid = w->findChild<QTableWidget*>(QStringLiteral("flexTableList"));
            grid->setCurrentCell(0, 0);  // EMPTY
            if (std::string(way.how) == "cancel") {
                Click(w, QStringLiteral("cmdListBox1"));
                stayedOpen = w->isVisible();
                Click(w, QStringLiteral("cmdListBox2"));
            } else {
                grid->setCurrentCell(1, 0);
                w->close();
            }
        });
        SelectQualifierTable(name, qualifiers);
        EXPECT_EQ(name + qualifiers, QString());
        if (std::string(way.how) == "cancel") {
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(book.ui().shown().size(), boxes + 1);
            EXPECT_EQ(book.ui().shown().back().text,
                      QStringLiteral("No qualifiers in selected table:\r\nEMPTY\r\n\r\nEdit Qualifier Table?"));
        }
    }
}

// The editor: a click on "&Qualifiers in Table:" shows every table; Find goes on into the next table and shows it;
// Replace All changes every table's qualifiers but refuses a ";"; the three print items print.
TEST_F(PickerWindows, QualifierEditorFindsReplacesAndPrintsAcrossTables) {
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("Alder Books");
    QString path, base;
    QualTableFilePath(path, base);
    TempFolders::write(path, "MAIN;A;B\rOTHER;CASH;C\r");
    QTemporaryDir dir;
    book.ui().setPrintFile(dir.filePath("editor.pdf"));
    EditQualifierTableWindow window;
    window.show();
    auto shownColumns = [&] {
        QStringList names;
        for (int c = 0; c < window.grdQualifiers->columnCount(); ++c)
            if (!window.grdQualifiers->isColumnHidden(c)) names << window.grdQualifiers->horizontalHeaderItem(c)->text();
        return names;
    };
    EXPECT_EQ(shownColumns(), QStringList{"MAIN"});
    QTest::mouseClick(window.lblQualifiers, Qt::LeftButton);
    EXPECT_TRUE(window.allTablesView());
    EXPECT_EQ(shownColumns(), (QStringList{"MAIN", "OTHER"}));
    QTest::mouseClick(window.lblQualifiers, Qt::LeftButton);
    EXPECT_EQ(shownColumns(), QStringList{"MAIN"});

    WhenWindow(QStringLiteral("frmFind"), [](QWidget* f) {
        auto* find = static_cast<FindDialog*>(f);
        find->cboFind->setEditText(QStringLiteral("c"));
        find->cmdFindNext->click();
    });
    window.cmdEditQualTable[15]->click();
    EXPECT_EQ(window.editor.current, 1);
    EXPECT_EQ(window.editor.currentRow, 1);
    EXPECT_EQ(shownColumns(), QStringList{"OTHER"});
    PressKey(window.grdQualifiers, Qt::Key_F3);
    EXPECT_EQ(window.editor.currentRow, 2);
    // The search runs over the columns from the current table's to the last: from OTHER's first qualifier, MAIN's
    // "B" (row 2 of the column to the left) is not reached.
    window.editor.currentRow = 1;
    window.showTables();
    WhenWindow(QStringLiteral("frmFind"), [](QWidget* f) {
        auto* find = static_cast<FindDialog*>(f);
        find->cboFind->setEditText(QStringLiteral("b"));
        find->cmdFindNext->click();
    });
    window.cmdEditQualTable[15]->click();
    EXPECT_EQ(window.editor.current, 1);
    EXPECT_EQ(shownColumns(), QStringList{"OTHER"});

    auto replaceAll = [&](const QString& find, const QString& with) {
        WhenWindow(QStringLiteral("frmReplace"), [find, with](QWidget* r) {
            auto* replace = static_cast<ReplaceDialog*>(r);
            replace->cboFind->setEditText(find);
            replace->cboReplace->setEditText(with);
            replace->cmdReplaceAll->click();
        });
        book.ui().addAnswers({"Yes"});
        window.cmdEditQualTable[10]->click();
    };
    replaceAll(QStringLiteral("C"), QStringLiteral("K"));
    EXPECT_EQ(window.editor.tables[1].cells, (QStringList{"KASH", "K"}));
    EXPECT_EQ(window.editor.tables[0].cells, (QStringList{"A", "B"}));
    EXPECT_TRUE(window.editor.changed);
    book.boxes();
    replaceAll(QStringLiteral("K"), QStringLiteral(";"));
    EXPECT_EQ(window.editor.tables[1].cells, (QStringList{"KASH", "K"}));
    EXPECT_TRUE(book.boxes().join("|").contains(QStringLiteral("cannot hold")));

    EXPECT_EQ(window.printTables(), 1);
    EXPECT_EQ(window.printCurrentTable(), 1);
    EXPECT_EQ(window.printAllTables(), 1);
    window.editor.changed = false;
    window.close();
}

// Rename and Edit work in place: a table name another table has, and a qualifier the table holds, keep the editor
// open and change nothing; an accepted text changes the table. Delete asks with a Help button.
TEST_F(PickerWindows, QualifierEditorRenamesAndEditsInPlace) {
    QString path, base;
    QualTableFilePath(path, base);
    TempFolders::write(path, "MAIN;A;B\rOTHER;CASH;C\r");
    EditQualifierTableWindow window;
    window.show();
    auto typeInEditor = [](QTableWidget* grid, const QString& text) {
        QApplication::processEvents();
        auto* line = grid->viewport()->findChild<QLineEdit*>();
        if (!line) line = grid->findChild<QLineEdit*>();
        if (!line) return static_cast<QLineEdit*>(nullptr);
        line->setText(text);
        PressKey(line, Qt::Key_Return);
        QApplication::processEvents();
        return line;
    };
    auto editing = [](QTableWidget* grid) { return grid->indexWidget(grid->currentIndex()) != nullptr; };
    window.command(2);
    EXPECT_TRUE(editing(window.grdTables));
    ASSERT_TRUE(typeInEditor(window.grdTables, QStringLiteral("other")));
    EXPECT_TRUE(editing(window.grdTables));  // refused: still open
    EXPECT_EQ(window.editor.tables[0].name, QStringLiteral("MAIN"));
    ASSERT_TRUE(typeInEditor(window.grdTables, QStringLiteral("FIRST")));
    EXPECT_FALSE(editing(window.grdTables));
    EXPECT_EQ(window.editor.tables[0].name, QStringLiteral("FIRST"));
    EXPECT_TRUE(window.editor.changed);

    window.editor.currentRow = 2;
    window.showTables();
    window.command(16);
    ASSERT_TRUE(typeInEditor(window.grdQualifiers, QStringLiteral("a")));
    EXPECT_TRUE(editing(window.grdQualifiers));
    ASSERT_TRUE(typeInEditor(window.grdQualifiers, QStringLiteral("D")));
    EXPECT_EQ(window.editor.tables[0].cells, (QStringList{"A", "D"}));

    book.boxes();
    book.ui().addAnswers({"No"});
    window.command(1);
    ASSERT_EQ(book.ui().shown().size(), 1);
    EXPECT_EQ(book.ui().shown().front().title, QStringLiteral("Delete Qualifer Table"));
    EXPECT_EQ(book.ui().shown().front().helpTopic, QStringLiteral("Edit Qualifier Table"));
    EXPECT_EQ(window.editor.tables.size(), 2u);
    book.boxes();
    window.editor.changed = false;
    window.close();
}

// In a cell editor Tab, Up, Down and F2 end the edit there, keeping what was typed. A qualifier wider than its
// column shows whole in the tooltip; one that fits shows none.
TEST_F(PickerWindows, QualifierEditorKeysEndAnEditAndCutOffQualifiersShowATooltip) {
    QString path, base;
    QualTableFilePath(path, base);
    const QString wide = QStringLiteral("A QUALIFIER FAR WIDER THAN ITS COLUMN");
    TempFolders::write(path, ("MAIN;A;" + wide + "\rOTHER;CASH\r").toLatin1());
    EditQualifierTableWindow window;
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.editor.tables.size(), 2u);
    window.editor.current = 0;
    window.editor.currentRow = 1;
    window.showTables();
    auto editorOf = [](QTableWidget* grid) { return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex())); };
    int n = 0;
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_F2)}) {
        SCOPED_TRACE(key);
        ++n;
        window.command(2);
        QLineEdit* line = editorOf(window.grdTables);
        ASSERT_NE(line, nullptr);
        line->setText(QStringLiteral("RENAMED%1").arg(n));
        PressKey(line, key);
        QApplication::processEvents();
        EXPECT_EQ(editorOf(window.grdTables), nullptr);
        EXPECT_EQ(window.editor.tables[0].name, QStringLiteral("RENAMED%1").arg(n));
        window.command(16);
        line = editorOf(window.grdQualifiers);
        ASSERT_NE(line, nullptr);
        line->setText(QStringLiteral("Z%1").arg(n));
        PressKey(line, key);
        QApplication::processEvents();
        EXPECT_EQ(editorOf(window.grdQualifiers), nullptr);
        EXPECT_EQ(window.editor.tables[0].cells.value(0), QStringLiteral("Z%1").arg(n));
    }
    EXPECT_TRUE(window.editor.changed);

    window.grdQualifiers->setColumnWidth(0, 60);
    QApplication::processEvents();
    auto tipAt = [&](int row) {
        const QPoint at = window.grdQualifiers->visualRect(window.grdQualifiers->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, window.grdQualifiers->viewport()->mapToGlobal(at));
        QApplication::sendEvent(window.grdQualifiers->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0), QString());
    EXPECT_EQ(tipAt(1), wide);
    QToolTip::hideText();
    window.close();
}

// Esc in a box whose text changed puts the text back and keeps the dialog; a second Esc cancels. F3 released after
// its key-down runs OK. A letter on a button: X toggles Exclude, C clears.
TEST_F(PickerWindows, DialogKeysRestoreTextAndPressButtons) {
    AccountBox box;
    box.show();
    box.cboActBox->setEditText(QStringLiteral("CASH"));
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(box.cboActBox, &focusIn);
    box.cboActBox->setEditText(QStringLiteral("CASHX"));
    PressKey(box.cboActBox, Qt::Key_Escape);
    EXPECT_EQ(box.cboActBox->currentText(), QStringLiteral("CASH"));
    EXPECT_TRUE(box.isVisible());
    PressKey(box.cboActBox, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QStringLiteral("Cancel"));

    PayeeBox payee;
    payee.show();
    PressKey(payee.cboPayBox, Qt::Key_Down);
    EXPECT_EQ(payee.focusWidget(), payee.txtPayFor);
    PressKey(payee.txtPayFor, Qt::Key_Down);
    EXPECT_EQ(payee.focusWidget(), payee.cmdPayBox[0]);
    PressKey(payee.cmdPayBox[0], Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(payee.focusWidget(), payee.txtPayFor);

    AccountQualifierDialog dialog;
    dialog.show();
    dialog.setTableMode(false);
    dialog.cboQualifier->setEditText(QStringLiteral("A"));
    PressKey(dialog.cmdAcctQual[1], Qt::Key_X, QStringLiteral("x"));
    EXPECT_TRUE(dialog.chkAcctQual->isChecked());
    PressKey(dialog.cmdAcctQual[1], Qt::Key_C, QStringLiteral("c"));
    EXPECT_TRUE(dialog.cboQualifier->currentText().isEmpty());
    EXPECT_FALSE(dialog.chkAcctQual->isChecked());
    dialog.cboQualifier->setEditText(QStringLiteral("B"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &release);  // a release without its key-down does nothing
    EXPECT_TRUE(dialog.isVisible());
    PressKey(&dialog, Qt::Key_F3);
    EXPECT_EQ(dialog.tag(), QStringLiteral("OK"));
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("B"));

    TempFolders::write(SymbolFilePath(), "IBM\r\nMSFT\r\nSPY\r\n");
    EnterSymbolDialog symbols;
    symbols.show();
    PressKey(symbols.cboSym, Qt::Key_End, QString(), Qt::ControlModifier);
    EXPECT_EQ(symbols.cboSym->currentText(), QStringLiteral("SPY"));
    PressKey(symbols.cboSym, Qt::Key_Home, QString(), Qt::ControlModifier);
    EXPECT_EQ(symbols.cboSym->currentText(), QStringLiteral("IBM"));
    QApplication::clipboard()->setText(QStringLiteral("MSFT\tIBM\nSPY\n"));
    PressKey(symbols.cboSym, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(symbols.cboSym->currentText(), QStringLiteral("MSFT,IBM,SPY"));
    EXPECT_EQ(symbols.cboSym->count(), 0);
    PressKey(symbols.cboSym, Qt::Key_End, QString(), Qt::ControlModifier);  // read again when needed
    EXPECT_EQ(symbols.cboSym->count(), 3);
}

// F3 typed in a dialog's box accepts, as on the dialog: the box keeps every other key (F1 the same way opens the
// help, tests/app/ui/WindowHelpTest.cpp).
TEST_F(PickerWindows, F3TypedInTheBoxAccepts) {
    AccountQualifierDialog qualifier;
    qualifier.show();
    qualifier.setTableMode(false);
    qualifier.cboQualifier->setEditText(QStringLiteral("IRA"));
    PressKey(qualifier.cboQualifier, Qt::Key_F3);
    EXPECT_EQ(qualifier.tag(), QStringLiteral("OK"));
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("IRA"));

    EnterSymbolDialog symbols;
    symbols.show();
    symbols.cboSym->setEditText(QStringLiteral("IBM"));
    PressKey(symbols.cboSym, Qt::Key_F3);
    EXPECT_EQ(symbols.tag(), QStringLiteral("OK"));
    GLOBAL.sAcctQual.clear();
}

// The Account Qualifier dialog: an option that takes the focus chooses its mode and hands the focus to its box, as
// the letters T and Q do; the focused box bolds the option beside it. The caption of the focused control is bold in
// the three small dialogs (labels for their boxes), only with the focus cue on.
TEST_F(PickerWindows, QualifierAndSymbolDialogsFocusCuesAndOptionFocus) {
    AccountQualifierDialog dialog;
    dialog.show();
    dialog.setTableMode(false);
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.optAcctQual[2], &tabIn);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.optAcctQual[2]->isChecked());
    EXPECT_TRUE(dialog.cboTable->isEnabled());
    EXPECT_FALSE(dialog.cboQualifier->isEnabled());
    PressKey(dialog.cmdAcctQual[1], Qt::Key_Q, QStringLiteral("q"));
    EXPECT_TRUE(dialog.optAcctQual[1]->isChecked());
    EXPECT_TRUE(dialog.cboQualifier->isEnabled());
    EXPECT_FALSE(dialog.cmdAcctQual[5]->isEnabled());
    PressKey(dialog.cmdAcctQual[1], Qt::Key_T, QStringLiteral("t"));
    EXPECT_TRUE(dialog.optAcctQual[2]->isChecked());
    EXPECT_TRUE(dialog.cmdAcctQual[5]->isEnabled());

    AddQualifierDialog add;
    add.show();
    EnterSymbolDialog symbol;
    symbol.show();
    const bool cues = GLOBAL.FocusCueOn;
    const auto focus = SendFocusEvent;
    for (const bool on : {false, true}) {
        GLOBAL.FocusCueOn = on;
        const std::pair<QWidget*, QWidget*> cases[] = {
            {dialog.cboQualifier, dialog.optAcctQual[1]},
            {dialog.cboTable, dialog.optAcctQual[2]},
            {dialog.chkAcctQual, dialog.chkAcctQual},
            {dialog.cmdAcctQual[3], dialog.cmdAcctQual[3]},
            {add.cboAcctQual, add.findChild<QLabel*>(QStringLiteral("lblAcctQual"))},
            {add.cmdAcctQual[4], add.cmdAcctQual[4]},
            {symbol.cboSym, symbol.findChild<QLabel*>(QStringLiteral("lblSym"))},
            {symbol.cmdSym[0], symbol.cmdSym[0]}};
        for (const auto& [focused, cued] : cases) {
            ASSERT_NE(cued, nullptr);
            focus(focused, QEvent::FocusIn);
            EXPECT_EQ(cued->font().bold(), on) << cued->objectName().toStdString();
            focus(focused, QEvent::FocusOut);
            EXPECT_FALSE(cued->font().bold()) << cued->objectName().toStdString();
        }
    }
    // The pick lists' buttons, their own included.
    SelectQualifierTableWindow tables;
    tables.show();
    AccountListWindow accounts;
    accounts.show();
    PayeeListWindow payees;
    payees.show();
    GLOBAL.FocusCueOn = true;
    for (QWidget* button : {static_cast<QWidget*>(tables.cmdListBox[5]), static_cast<QWidget*>(tables.cmdListBox[1]),
                            static_cast<QWidget*>(accounts.cmdListBox[6]), static_cast<QWidget*>(payees.cmdListBox[5])}) {
        SendFocusEvent(button, QEvent::FocusIn);
        EXPECT_TRUE(button->font().bold()) << button->objectName().toStdString();
        SendFocusEvent(button, QEvent::FocusOut);
        EXPECT_FALSE(button->font().bold()) << button->objectName().toStdString();
    }
    GLOBAL.FocusCueOn = cues;

    // Sizes: the qualifier dialog keeps its height and may only widen; the other two keep their size.
    EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());
    EXPECT_GT(dialog.maximumWidth(), dialog.minimumWidth());
    EXPECT_EQ(add.minimumSize(), add.maximumSize());
    EXPECT_EQ(symbol.minimumSize(), symbol.maximumSize());
}

// "Select Investment" shows the holding columns and leaves out sold holdings until its settings say otherwise.
TEST_F(PickerWindows, InvestmentListShowsHoldingColumns) {
    bool dateShown = false, includeSold = true;
    QStringList rows;
    WhenWindow(QStringLiteral("frmActList"), [&](QWidget* w) {
        auto* list = static_cast<AccountListWindow*>(w);
        dateShown = !list->grid()->isColumnHidden(8);
        includeSold = list->includeSold();
        rows = ShownRows(list->grid());
        Click(w, QStringLiteral("cmdListBox2"));
    });
    long position = 0;
    RunAccountList(position, QString(), QStringLiteral("Select Investment"), QString(), 0);
    EXPECT_TRUE(dateShown);
    EXPECT_FALSE(includeSold);
    EXPECT_FALSE(rows.contains(QStringLiteral("STOCK/B_sld#2")));
}

// A stored View the menu does not have is reported and the view stays; the scroll tip shows the text of the sorted
// column (the name without a sort) of the row at the thumb, hidden rows passed over.
TEST_F(PickerWindows, AccountListReportsABadViewAndTipsTheSortedColumn) {
    app::settings::WriteSuiteIni(QStringLiteral("Select Account"), QStringLiteral("ViewActive"), QStringLiteral("7"));
    QStringList tips;
    WhenWindow(QStringLiteral("frmActList"), [&](QWidget* w) {
        auto* list = static_cast<AccountListWindow*>(w);
        tips << list->scrollTip(1);
        list->sortByColumn(1);  // No, numeric ascending
        tips << list->scrollTip(0) << list->scrollTip(1) << list->scrollTip(1000);
        Click(w, QStringLiteral("cmdListBox2"));
    });
    long position = 0;
    SelectAccountList(position, QString());
    EXPECT_EQ(tips, (QStringList{"CASH/A", "1", "5", ""}));
    EXPECT_EQ(AccountViewChoice(), 1);
    ASSERT_FALSE(book.ui().shown().isEmpty());
    EXPECT_EQ(book.ui().shown()[0].text, QStringLiteral("Invalid ini settings for View Active 7"));
}

// A full payee or For box (255 characters) beeps at a further character and keeps its text, unless the whole text
// is selected; Backspace always passes. The qualifier editor's labels are bold while their grid has the focus.
TEST_F(PickerWindows, FullPayeeBoxBeepsAndEditorLabelsFollowTheFocus) {
    PayeeBox box;
    box.cboPayBox->setEditText(QString(255, QLatin1Char('A')));
    box.cboPayBox->lineEdit()->setCursorPosition(255);
    PressKey(box.cboPayBox, Qt::Key_B, QStringLiteral("B"));
    EXPECT_EQ(box.cboPayBox->currentText(), QString(255, QLatin1Char('A')));
    EXPECT_EQ(book.ui().beeps(), 1);
    PressKey(box.cboPayBox, Qt::Key_Backspace);
    EXPECT_EQ(box.cboPayBox->currentText().size(), 254);
    box.txtPayFor->setText(QString(255, QLatin1Char('F')));
    box.txtPayFor->selectAll();
    PressKey(box.txtPayFor, Qt::Key_X, QStringLiteral("X"));
    EXPECT_EQ(box.txtPayFor->text(), QStringLiteral("X"));
    box.txtPayFor->setText(QString(255, QLatin1Char('F')));
    box.txtPayFor->setSelection(0, 254);
    PressKey(box.txtPayFor, Qt::Key_X, QStringLiteral("X"));
    EXPECT_EQ(box.txtPayFor->text().size(), 255);
    EXPECT_EQ(book.ui().beeps(), 2);

    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("Alder Books");
    const bool cues = GLOBAL.FocusCueOn;
    GLOBAL.FocusCueOn = true;
    EditQualifierTableWindow window;
    const auto focus = SendFocusEvent;
    focus(window.grdTables, QEvent::FocusIn);
    EXPECT_TRUE(window.lblTables->font().bold());
    EXPECT_FALSE(window.lblQualifiers->font().bold());
    focus(window.grdTables, QEvent::FocusOut);
    focus(window.grdQualifiers, QEvent::FocusIn);
    EXPECT_FALSE(window.lblTables->font().bold());
    EXPECT_TRUE(window.lblQualifiers->font().bold());
    GLOBAL.FocusCueOn = cues;
}

#include "PickerWindowsTest.moc"
