// The built-in schema: every table the program reads or writes, with the columns and keys the books use.
#include <gtest/gtest.h>

#include "db/SchemaCatalog.h"

using db::SchemaCatalog;

namespace {

// Gives the key columns in key order. A table that is not found gives a marker text instead of an
// empty list, because an empty list is a valid answer for a table without a key, as EntityFamily
// shows.
QStringList Key(const char* table, const QString& database = SchemaCatalog::kBooks) {
    const auto* t = SchemaCatalog::instance().table(QLatin1String(table), database);
    return t ? t->key : QStringList{QStringLiteral("<missing table>")};
}

}  // namespace

TEST(SchemaCatalog, BuiltInSchemaParsesAtTheCurrentVersion) {
    QString error;
    // Parses the text afresh instead of using instance(), so that the error text can be seen; an
    // empty error means success.
    const auto cat = SchemaCatalog::parse(SchemaCatalog::builtInText(), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(cat.version(), QStringLiteral("8.9301"));
    // The order counts too, as lists are compared element by element.
    EXPECT_EQ(cat.databases(), (QStringList{QStringLiteral("books"), QStringLiteral("master_securities"),
                                            QStringLiteral("user_securities")}));
    // Each database has its own version. It is kept as text, since one like 1.0.2 is not a number.
    EXPECT_EQ(cat.version(SchemaCatalog::kUserSecurities), QStringLiteral("1.0.2"));
}

TEST(SchemaCatalog, BooksHoldEveryTable) {
    // The list is compared in order, so a new table must be added here at the same place as in the
    // schema text.
    const QStringList expected = {
        "DBVersion", "Entity", "Accounts", "Balances", "Transactions", "Distributions", "Memos", "COAIdx", "COA",
        "MCA", "AccountIdx", "Payee", "Address", "PayeeIdx", "PayeeAE", "MemoPayees", "TCALink", "AutoRptSet",
        "AutoRpt", "Check_Form", "Family", "EntityFamily", "EntityAllocation", "EntityMonth", "EntityLock",
        "UserActivity", "LoginUser", "AccessFamilySettings", "AccessFamily", "AccessFamilyEntity", "AccessFamilyUser"};
    // Without an argument tableNames() means the books, so tables of the securities databases do
    // not appear.
    EXPECT_EQ(SchemaCatalog::instance().tableNames(), expected);
}

TEST(SchemaCatalog, PrimaryKeysInKeyOrder) {
    // The order within a key is part of the test. Transactions has Trans_No before Yr, while
    // Distributions has Yr before Trans_No.
    struct Case { const char* table; QStringList key; };
    const Case cases[] = {
        {"Transactions", {"Entity_No", "Trans_No", "Yr"}},
        {"Accounts", {"Entity_No", "Account_No"}},
        {"Payee", {"Entity_No", "Pay_No"}},
        {"Balances", {"Entity_No", "Account_No", "Yr"}},
        {"COAIdx", {"Entity_No", "Index_No"}},
        {"AccountIdx", {"Entity_No", "Index_No"}},
        {"PayeeIdx", {"Entity_No", "Index_No"}},
        {"MemoPayees", {"Entity_No", "Yr", "Memo_Pay_No"}},
        {"Memos", {"Entity_No", "Yr", "Memo_No"}},
        {"Distributions", {"Entity_No", "Yr", "Trans_No", "Line_No"}},
        {"AutoRpt", {"Entity_No", "Report_No", "Report_Set"}},
        {"AutoRptSet", {"Entity_No", "Report_Set"}},
        {"Check_Form", {"Entity_No", "ChkInv", "Form_No"}},
        {"EntityAllocation", {"Family_No", "Entity_No", "Yr", "Mth"}},
        {"COA", {"Entity_No", "Group_No"}},
        {"PayeeAE", {"Entity_No", "Pay_No", "Line_No"}},
        {"TCALink", {"EntityNo", "Yr", "ToTransNo", "FromTransNo"}},
        {"EntityMonth", {"EntityMonth_EntityNo", "EntityMonth_Year"}},
        {"EntityFamily", {}},  // the start-up key fix drops it
        {"AccessFamilyEntity", {"AccessFamilyId", "EntityId"}},
        {"MCA", {"MCA_No"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Key(c.table), c.key) << c.table;
    // Style belongs to the master securities, so the database must be named; the default of Key()
    // looks in the books.
    EXPECT_EQ(Key("Style", SchemaCatalog::kMasterSecurities), (QStringList{"Capitalization", "Benchmark"}));
}

TEST(SchemaCatalog, ColumnsInTheirNumberedOrder) {
    const auto& cat = SchemaCatalog::instance();
    const auto* entity = cat.table(QStringLiteral("Entity"));
    ASSERT_TRUE(entity);
    // Numbers 1-19, eleven User_Amt columns for number 20, and 31-83.
    ASSERT_EQ(entity->columns.size(), 19 + 11 + 53);
    // Up to number 19 the position is the number less one.
    EXPECT_EQ(entity->columns[0].name, QStringLiteral("Entity_No"));
    EXPECT_EQ(entity->columns[19].name, QStringLiteral("User_Amt0"));
    EXPECT_EQ(entity->columns[29].name, QStringLiteral("User_Amt10"));
    // The eleven User_Amt columns share number 20 and fill positions 19 to 29, so number 31 lands
    // at 30. From there on the position is the number less one again.
    EXPECT_EQ(entity->columns[30].name, QStringLiteral("Opt_Sys"));
    EXPECT_EQ(entity->columns.last().name, QStringLiteral("Rpt_Opt_ROIPercentNo"));
    // The lookup ignores case: year_list finds the Year_List column. It has number 73, so its
    // position is 19 + 11 + 42 = 72.
    EXPECT_EQ(entity->columnIndex(QStringLiteral("year_list")), 19 + 11 + (73 - 31));

    const auto* bal = cat.table(QStringLiteral("Balances"));
    ASSERT_TRUE(bal);
    EXPECT_EQ(bal->columns.size(), 3 + 91);
    // Balance0 at position 4 leaves thirteen places, 4 to 16, for the opening and twelve months.
    // Budget1 follows directly at 17, with no Budget0 between them.
    EXPECT_EQ(bal->columns[4].name, QStringLiteral("Balance0"));
    EXPECT_EQ(bal->columns[17].name, QStringLiteral("Budget1"));
    EXPECT_EQ(bal->column(QStringLiteral("Eval_Date12"))->kind, db::ColumnKind::Date);
    EXPECT_EQ(bal->columns.last().name, QStringLiteral("Eval_Date12"));

    const auto* alloc = cat.table(QStringLiteral("EntityAllocation"));
    EXPECT_EQ(alloc->column(QStringLiteral("Allocation"))->kind, db::ColumnKind::Decimal);
    // Fourteen digits with ten after the point leave four before it, which is ample for a
    // percentage such as 75.
    EXPECT_EQ(alloc->column(QStringLiteral("Allocation"))->length, 14);
    EXPECT_EQ(alloc->column(QStringLiteral("Allocation"))->scale, 10);
    EXPECT_EQ(alloc->column(QStringLiteral("Yr"))->kind, db::ColumnKind::Char);
    // The default is kept as written in the schema text, here in lower case; the DDL for MariaDB
    // turns it into DEFAULT NULL.
    EXPECT_EQ(cat.table(QStringLiteral("TCALink"))->column(QStringLiteral("ToLineNo"))->defaultValue, QStringLiteral("null"));
    EXPECT_EQ(cat.table(QStringLiteral("Family"))->column(QStringLiteral("Family_No"))->kind, db::ColumnKind::Counter);
    EXPECT_EQ(cat.table(QStringLiteral("Securities"), SchemaCatalog::kUserSecurities)->columns.size(), 16);
}

TEST(SchemaCatalog, ParseFaultsNameTheirLine) {
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"table T\n a long\nend\n", "line 1: table before any database"},
        {"database d 1\ntable T\n a lng\nend\n", "line 3: bad type lng"},
        {"database d 1\ntable T\n a text\nend\n", "line 3: bad type text"},
        {"database d 1\ntable T\n a long\n a long\nend\n", "line 4: column a given twice"},
        {"database d 1\ntable T\n a long\n key b\nend\n", "line 5: key column b missing"},
        {"database d 1\ntable T\n a long\n", "line 4: table not closed"},
        {"database d 1\ntable T\n B{3..1} long\nend\n", "line 3: bad column name B{3..1}"},
        {"database d 1\ntable T\n a long\n seed (a, b) values (1)\nend\n", "line 4: seed counts differ"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto cat = SchemaCatalog::parse(QString::fromUtf8(c.text), &error);
        // A fault must leave an empty catalog, not the tables read before it.
        EXPECT_TRUE(cat.isEmpty()) << c.text;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.text;
    }
}

TEST(SchemaCatalog, RangesCommentsAndSeeds) {
    QString error;
    // One small schema covers a whole-line and a trailing comment, a range of columns, a length, a
    // key that names an expanded column, and a seed whose text holds a comma.
    const auto cat = SchemaCatalog::parse(QStringLiteral(
        "# comment\ndatabase d 2.5\ntable T  # trailing\n  X{1..3} double not null default 0\n  Name text(9)\n"
        "  key X1\n  seed (X1, Name) values (1, 'a, b')\nend\n"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The table is declared as T and looked up as t, so table names are found without regard to
    // case.
    const auto* t = cat.table(QStringLiteral("t"), QStringLiteral("d"));
    ASSERT_TRUE(t);
    // X{1..3} becomes X1, X2 and X3 in place, ahead of the column declared after it.
    EXPECT_EQ(t->columnNames(), (QStringList{"X1", "X2", "X3", "Name"}));
    // What follows the range applies to each column made from it, so the last one, X3, is tested.
    EXPECT_TRUE(t->columns[2].notNull);
    EXPECT_EQ(t->columns[2].defaultValue, QStringLiteral("0"));
    EXPECT_EQ(t->columns[3].length, 9);
    ASSERT_EQ(t->seeds.size(), 1);
    // The comma inside the quotes does not split the value. The quotes stay part of the literal,
    // so it can go into an INSERT as it stands.
    EXPECT_EQ(t->seeds[0].literals, (QStringList{"1", "'a, b'"}));
}
