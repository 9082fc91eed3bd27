// The pickers' windows offscreen, driven as a user would: the account box, the account and payee lists and the
// set range box on the small book of PickerBook.h.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"
#include "app/ui/EditBoxDialog.h"
#include "chart/AccountIndexTable.h"
#include "chart/PayeeIndexTable.h"
#include "pickers/AccountLookup.h"
#include "pickers/PayeeLookup.h"
#include "pickers/ui/PickListWindows.h"
#include "pickers/ui/PickerBoxes.h"
#include "pickers/ui/QualifierDialogs.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/QualifierTables.h"
#include "pickers/SymbolList.h"
#include "support/TempFolders.h"
#include "users/UserProfiles.h"
#include "PickerBook.h"

using namespace pickers;
using ledgertest::LedgerBook;

namespace {

// Runs action once on the first visible top-level window with that object name (polls the event loop).
void WhenWindow(const QString& name, std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action = std::move(action)] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(w);
                return;
            }
        }
    });
    timer->start();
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
    QStringList payors;
    bool hiddenAfterFirst = false, shownAfterSecond = false;
    int width = 0;
    WhenWindow(QStringLiteral("frmPayList"), [&](QWidget* w) {
        auto* list = static_cast<PayeeListWindow*>(w);
        list->showOnlyType(2);
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            if (!list->grid()->isRowHidden(r)) payors << list->grid()->item(r, 0)->text();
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
    EXPECT_TRUE(hiddenAfterFirst);
    EXPECT_TRUE(shownAfterSecond);
    EXPECT_EQ(width, 3600 / 15);
}
