// The qualifier dialogs' logic: the history, the apply step of OK and the qualifier-table editor.
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/QualifierEntry.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "../ledger/LedgerFixture.h"

using namespace pickers;

TEST(QualifierEntry, HistoryHoldsTheEntitysQualifiers) {
    ledgertest::LedgerBook book(platform::Backend::Access);
    LEDGER_REQUIRE_BOOK(book);
    QStringList rows;
    int no = 0;
    for (const char* name : {"CASH/A", "BANK/A", "STOCK/B_sld#2", "CHECKING", "BOND/b_S#1"})
        rows << QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, Format_Type) "
                               "VALUES (1, %1, '%2', 101, 0)")
                    .arg(++no)
                    .arg(QString::fromLatin1(name));
    book.exec(rows);
    GLOBAL.IEntityNo = 1;
    GLOBAL.sEntityOrFamilyName = QStringLiteral("Alder Books");
    QualifierHistory history;
    PrepareQualifierHistory(history);
    EXPECT_EQ(history.items, (std::vector<QString>{"A", "B", "b"}));
    EXPECT_EQ(history.owner, QStringLiteral("Alder Books"));
    EXPECT_EQ(CutSoldSuffix(QStringLiteral("B_SLD#2")), QStringLiteral("B"));
    EXPECT_EQ(CutSoldSuffix(QStringLiteral("C_s#9")), QStringLiteral("C"));
    EXPECT_EQ(CutSoldSuffix(QStringLiteral("D")), QStringLiteral("D"));
    SaveQualifierHistory(history, QStringLiteral("A+/B"), {"A", "A+/B", "B"});
    EXPECT_EQ(history.items[0], QStringLiteral("A+/B"));
    EXPECT_EQ(history.items[1], QStringLiteral("A"));
}

TEST(QualifierEntry, OkStoresTheEntry) {
    TempFolders folders;
    ApplyQualifierEntry(false, QStringLiteral("  /a+/b"), QString(), QString(), true);
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("A+/B"));
    EXPECT_EQ(GLOBAL.ICommon[45], 1);
    EXPECT_EQ(GetQualifierTableName(), QString());
    ApplyQualifierEntry(false, QString(), QString(), QString(), true);
    EXPECT_EQ(GLOBAL.sAcctQual, QString());
    EXPECT_EQ(GLOBAL.ICommon[45], 0);
    ApplyQualifierEntry(true, QString(), QStringLiteral(" MAIN"), QStringLiteral("A;B"), false);
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("A;B"));
    EXPECT_EQ(GetQualifierTableName(), QStringLiteral("MAIN"));
}

TEST(QualifierTableEditor, TablesAndQualifiers) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString path = folders.inHome(QStringLiteral("x.aqt"));
    QualifierTableEditor editor;
    editor.load(path);
    EXPECT_TRUE(editor.tables.empty());
    ASSERT_TRUE(editor.AddTable(QStringLiteral("MAIN")));
    EXPECT_FALSE(editor.AddTable(QStringLiteral("main")));  // a duplicate without regard to case
    EXPECT_FALSE(editor.AddTable(QStringLiteral("A;B")));   // the file cannot carry ";"
    EXPECT_EQ(ui->shown().size(), 2);
    ASSERT_TRUE(editor.AddQualifier(QStringLiteral("A")));
    ASSERT_TRUE(editor.AddQualifier(QStringLiteral("B")));
    EXPECT_FALSE(editor.AddQualifier(QStringLiteral("a")));
    EXPECT_FALSE(editor.AddQualifier(QStringLiteral("C\r\nD")));
    ASSERT_TRUE(editor.CopyTable(QStringLiteral("X")));
    // A copy under a name another table has is refused under the copy's own title.
    EXPECT_FALSE(editor.CopyTable(QStringLiteral("main")));
    ASSERT_EQ(ui->shown().size(), 5);  // after the two names and two qualifiers refused above
    EXPECT_EQ(ui->shown().back().title, QStringLiteral("Copy Qualifier Table"));
    EXPECT_EQ(editor.tables.size(), 2u);
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(TempFolders::read(path), QByteArray("MAIN;A;B\rX;A;B\r"));

    // Sort b, A, C gives A, b, C.
    editor.current = 0;
    editor.tables[0].cells = {"b", "A", "C"};
    editor.currentRow = 1;
    editor.Sort();
    EXPECT_EQ(editor.tables[0].cells, (QStringList{"A", "b", "C"}));
    EXPECT_EQ(editor.currentRow, 2);  // "b" stays the current qualifier
    editor.currentRow = 1;
    editor.RemoveQualifier();
    EXPECT_EQ(editor.tables[0].cells, (QStringList{"b", "C"}));
    editor.MoveDown();
    EXPECT_EQ(editor.tables[0].cells, (QStringList{"C", "b"}));
}

// Save with MAIN current gives "A;B"; after MAIN is deleted the save empties both the qualifier and the table name;
// deleting the only table and saving writes an empty file.
TEST(QualifierTableEditor, SaveRefreshesTheCurrentQualifier) {
    TempFolders folders;
    const QString path = folders.inHome(QStringLiteral("x.aqt"));
    TempFolders::write(path, "MAIN;A;B\r");
    SetQualifierTableName(QStringLiteral("main"));
    GLOBAL.sAcctQual = QStringLiteral("OLD");
    QualifierTableEditor editor;
    editor.load(path);
    ASSERT_EQ(editor.current, 0);
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("A;B"));
    ASSERT_TRUE(editor.DeleteTable());
    EXPECT_EQ(editor.current, -1);
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(GLOBAL.sAcctQual, QString());
    EXPECT_EQ(GetQualifierTableName(), QString());
    EXPECT_EQ(TempFolders::read(path), QByteArray());
}
