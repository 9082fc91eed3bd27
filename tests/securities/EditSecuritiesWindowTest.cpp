// The Edit Securities window offscreen on real reference files: opening needs both files, cells typed into the grid
// are written at once (duplicates refused in any case, text kept as typed), the import reports in the status bar,
// the column order survives a reopening, and look-ups carry the symbol percent-encoded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "securities/ReferenceFixture.h"
#include "securities/ui/EditSecuritiesWindow.h"
#include "support/ScriptedUi.h"
#include "users/UserProfiles.h"

using namespace securities;
using fixture::ReferenceFolder;
using fixture::Scalar;

namespace {

void Type(EditSecuritiesWindow& w, int row, int key, const QString& text) {
    w.grid()->item(row, EditSecuritiesWindow::ColumnOfKey(key))->setText(text);
    QApplication::processEvents();
}

}  // namespace

TEST(EditSecuritiesWindow, OpensOnlyWithBothFiles) {
    TempFolders folders;
    ReloadReferenceLists();
    ScopedScriptedUi ui;
    fixture::WriteUser(folders.inHome(QStringLiteral("user_securities.mdb")));
    EditSecuritiesWindow::ShowEditSecurities();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Vavozu Verodaduri data base:\r\n") +
                                       folders.inHome(QStringLiteral("master_securities.mdb")) +
                                       QStringLiteral("\r\ndoes not exist.\r\n\r\n"));
    ReloadReferenceLists();
}

TEST(EditSecuritiesWindow, TypedSymbolsAreAddedOnceAndKeptAsTyped) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.show();
    w.AddUserSecRow();
    Type(w, 0, kKeySymbol, QStringLiteral("IBM"));
    EXPECT_EQ(w.grid()->item(0, 0)->text(), QStringLiteral("1"));
    w.AddUserSecRow();
    Type(w, 1, kKeySymbol, QStringLiteral("ibm"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Duplicate symbol\r\nibm\r\n\r\nEnter unique symbol."));
    EXPECT_EQ(w.grid()->item(1, kKeySymbol)->text(), QString());
    Type(w, 1, kKeySymbol, QStringLiteral("O'Brien's; DROP TABLE Securities"));
    Type(w, 1, kKeySector, QStringLiteral("Financials"));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Ticker || '/' || SectorCode FROM Securities WHERE SecuritiesId = 2")).toString(),
              QStringLiteral("O'Brien's; DROP TABLE Securities/FIN"));
    Type(w, 1, kKeyCouponRate, QStringLiteral("abc"));
    EXPECT_EQ(w.grid()->item(1, kKeyCouponRate)->text(), QString());
    EXPECT_EQ(w.statusText(), QStringLiteral("abc not numeric for Coupon Rate"));
    w.grid()->setCurrentCell(1, kKeySymbol);
    EXPECT_EQ(w.GoogleLookupUrl(), QStringLiteral("https://www.google.com/finance?q=O%27Brien%27s%3B%20DROP%20TABLE%20Securities"));
    w.reject();
}

TEST(EditSecuritiesWindow, ImportReportsInTheStatusBarAndReloads) {
    ReferenceFolder f;
    const QString csv = f.folders.inHome(QStringLiteral("new.csv"));
    TempFolders::write(csv, "Ticker,Security,Sector\nAAA,Alpha,TEC\nBBB,Beta,Financials\nCCC,Gamma,\n");
    ScopedScriptedUi ui({QStringLiteral("file:") + csv});
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.ImportSecurities();
    EXPECT_EQ(w.statusText(), QStringLiteral("Import added 3 symbols, changed 0 symbols and 0 symbols with errors."));
    ASSERT_EQ(w.grid()->rowCount(), 3);
    EXPECT_EQ(w.grid()->item(1, kKeySector)->text(), QStringLiteral("Financials"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].kind, QStringLiteral("open"));
    EXPECT_EQ(ui->shown()[0].filter, QStringLiteral("Comma delimited *.csv|*.csv|All files *.*|*.*"));
}

TEST(EditSecuritiesWindow, ColumnOrderWidthAndHiddenStateSurviveReopening) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    {
        EditSecuritiesWindow w;
        QHeaderView* h = w.grid()->horizontalHeader();
        h->moveSection(h->visualIndex(kKeyCountry), 1);  // Country first
        w.grid()->setColumnWidth(kKeySecurity, 250);
        w.grid()->setColumnHidden(kKeyState, true);
        w.accept();
    }
    EditSecuritiesWindow w;
    QHeaderView* h = w.grid()->horizontalHeader();
    EXPECT_EQ(h->logicalIndex(1), int(kKeyCountry));
    EXPECT_EQ(h->logicalIndex(2), int(kKeySymbol));
    EXPECT_EQ(w.grid()->columnWidth(kKeySecurity), 250);
    EXPECT_TRUE(w.grid()->isColumnHidden(kKeyState));
    EXPECT_TRUE(w.grid()->isColumnHidden(kKeyTypeCode));
}

TEST(EditSecuritiesWindow, RightsDisableTheirCommands) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserAddColumn(), kEditSecuritiesFunction, true);
    users::SetFunctionDenied(users::CurrentUserDeleteColumn(), kEditSecuritiesFunction, true);
    EditSecuritiesWindow w;
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdListBox4"))->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdListBox5"))->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdListBox2"))->isEnabled());
    users::ClearFunctionRights();
    users::SetCurrentUser(QString(), 0);
}
