// Payees (table Payee) into CurrentPayeeRecord, their automatic-entry lines (PayeeAE) and addresses (Address).
#include <gtest/gtest.h>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "chart/AddressTable.h"
#include "chart/PayeeAutoEntryTable.h"
#include "chart/PayeeTable.h"
#include "db/SqlLiterals.h"

using namespace chart::payees;
using namespace chart::payee_auto_entries;
using namespace chart::addresses;
using charttest::ChartBook;
using platform::Backend;
using platform::RecordSetPtr;

namespace {

// Name, purpose and due date are passed as finished SQL literals with their own quotes, so a test
// can pass NULL too. The entity is fixed at 3.
QString payeeRow(long no, const QString& name, const QString& payFor, long address, int set, const QString& due,
                 int payeePayor, int howOften, int howOftenNo, int md) {
    // The arg call with several texts takes at most nine, so %10 is filled by a call of its own.
    // Filling nine at once also keeps a percent sign inside a value from being taken for a
    // placeholder.
    return QStringLiteral("INSERT INTO Payee (Pay_Name, Pay_No, Pay_For, Entity_No, Address_No, Set_No, Due_Date, "
                          "PayeePayor, How_Often, How_OftenNo, MD) VALUES (%1, %2, %3, 3, %4, %5, %6, %7, %8, %9, %10)")
        .arg(name, QString::number(no), payFor, QString::number(address), QString::number(set), due,
             QString::number(payeePayor), QString::number(howOften), QString::number(howOftenNo))
        .arg(md);
}

// Account, action, memo and amount are SQL literals as well, which lets a line be stored with NULL
// in each of them.
QString lineRow(long payNo, int line, const QString& account, const QString& action, const QString& memo,
                const QString& amount) {
    return QStringLiteral("INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, Pay_Action, Pay_Memo, Amount) "
                          "VALUES (3, %1, %2, %3, %4, %5, %6)")
        .arg(payNo)
        .arg(line)
        .arg(account, action, memo, amount);
}

class Payees : public charttest::EmptyBookTest {
protected:
    // Each payee stands for a case. Payee 1 has all 100 lines and MD 0. Payee 2 has MD 1, a gap in
    // its lines and a date that counts as none. Payee 5 has NULL columns and no lines. The payee
    // of entity 4 shares number 1, so a query that forgets the entity would find two.
    void SetUp() override {
        CHART_REQUIRE_BOOK(book);
        // Entity 3: payees 1, 2 and 5 (stored out of order); entity 4 one more.
        QStringList sql{
            payeeRow(2, "'Beta O''Neil'", "'for b'", 7, 9999, "'1801-01-01'", 2, 2, 2, 1),
            payeeRow(1, "'Alpha'", "'for a'", 0, 2, "'2009-01-01'", 1, 5, 1, 0),
            payeeRow(5, "'Gamma'", "NULL", 8, 0, "NULL", 3, 0, 0, 0),
            "INSERT INTO Payee (Pay_Name, Pay_No, Entity_No, Address_No) VALUES ('Other entity', 1, 4, 9)",
            // Payee 2: lines 0, 1 and 3 (a gap at 2).
            lineRow(2, 0, "50", "-104", "'Gross'", "0.125"),
            lineRow(2, 1, "51", "16", "NULL", "12.34"),
            lineRow(2, 3, "53", "113", "'after the gap'", "1"),
            "INSERT INTO Address (Address_No, Name, Company, Street, Street2, City, State, Zip, Country, Phone, "
            "Contact, Misc1, Misc2, Misc3, Misc4, Misc5, Misc6, Misc7, Misc8, Misc9, Cell_Phone, Tax_ID) VALUES (7, "
            "'N', 'Co', 'St', 'St2', 'City', 'OR', '97000', 'USA', '555', 'Contact', 'm1', 'm2', 'm3', 'm4', 'm5', "
            "'m6', 'm7', 'm8', 'm9', 'cell', '12-3456789')",
        };
        // Payee 1: all 100 lines.
        for (int i = 0; i < 100; ++i)
            sql << lineRow(1, i, QString::number(1000 + i), QString::number(i % 2 ? 16 : -16), QStringLiteral("'L%1'").arg(i),
                           QString::number(i));
        book.exec(sql);
        GLOBAL.IEntityNo = 3;
        // No stored line uses account 77, so a 77 in the results can have come from the journal
        // alone.
        GLOBAL.lJournal = 77;
        book.statements();
    }
    // Puts the same stale value in all lines, so a test can tell a line that was cleared from one
    // that was never touched.
    void fillLines(int16_t action, int32_t account, double amount, const QString& memo) {
        GLOBAL.IPayAEAction.fill(action);
        GLOBAL.lPayAEAct.fill(account);
        GLOBAL.dPayAEAmt.fill(amount);
        GLOBAL.sPayAEMemo.fill(memo);
    }
    // PAYSQLRead takes the payee number and the line flag from GLOBAL, so both must be set before
    // the call. Without a record set it runs its own queries. With one, flag 0 searches it for
    // lPayNo and flag -1 uses its current row.
    void read(long payNo, int readAE, const RecordSetPtr& rs = nullptr, int flag = 0) {
        GLOBAL.lPayNo = payNo;
        GLOBAL.IPayReadAE = static_cast<int16_t>(readAE);
        PAYSQLRead(rs, flag);
    }
    // The record as a tuple: name, for, payee/payor, md, how often, cycle, due date, set, std, use.
    static auto record() {
        const CommonArea& g = GLOBAL;
        return std::make_tuple(g.sPayName, g.sPayFor, g.Ipayee, g.Ipaymd, g.Ipayfreq, g.Ipaycyl, g.IPayDueDate,
                               g.IPaySetNo, g.Ipaystd, g.Ipayuse);
    }
};

using I = int16_t;

TEST_P(Payees, MissingPayeeReadsEmptyWithUseMinusOne) {
    // Stale values in the fields show that a missing payee clears the record instead of leaving
    // the previous one in place.
    GLOBAL.sPayName = "old";
    GLOBAL.Ipayee = GLOBAL.Ipaymd = GLOBAL.IPaySetNo = 9;
    GLOBAL.Ipayuse = 0;
    GLOBAL.Ipaystd = 5;
    read(4, 0);
    // Ipayuse is -1 here, but it is also -1 for a payee that exists, so it does not tell the two
    // apart. An empty name does.
    EXPECT_EQ(record(), std::make_tuple(QString(), QString(), I(0), I(0), I(0), I(0), I(0), I(0), I(0), I(-1)));
    EXPECT_EQ(book.statements(), QStringList({"SELECT *  FROM Payee WHERE Entity_No = 3 AND Pay_No = 4"}));
    EXPECT_TRUE(book.boxTexts().isEmpty());
    EXPECT_FALSE(chart::payees::Module().rs);
}

TEST_P(Payees, PayeeWithLinesUpToTheFirstGapAndTheJournalOnLineZero) {
    fillLines(9, 9, 9, "x");
    read(2, 1);
    // The stored due date 1801-01-01 reads as 0, meaning no date.
    EXPECT_EQ(record(), std::make_tuple(QString("Beta O'Neil"), QString("for b"), I(2), I(1), I(2), I(2), I(0), I(9999),
                                        I(0), I(-1)));
    const CommonArea& g = GLOBAL;
    EXPECT_EQ(g.lPayAEAct[0], 77);  // a multiple distribution: the journal account, whatever line 0 stores
    EXPECT_EQ(g.lPayAEAct[1], 51);
    EXPECT_EQ(g.IPayAEAction[0], -104);
    EXPECT_EQ(g.IPayAEAction[1], 16);
    EXPECT_EQ(g.dPayAEAmt[0], 0.125 * 100.0);  // 12.5: scaled, not rounded
    // The expected value is the same product the reader forms, so an exact comparison holds
    // although 12.34 has no exact double.
    EXPECT_EQ(g.dPayAEAmt[1], 12.34 * 100.0);
    EXPECT_EQ(g.sPayAEMemo[0], "Gross");
    EXPECT_EQ(g.sPayAEMemo[1], "");
    // Line 2 is missing: it and everything after are cleared; line 3 is not read.
    for (size_t i = 2; i < 100; ++i) {
        EXPECT_EQ(g.IPayAEAction[i], 0) << i;
        EXPECT_EQ(g.lPayAEAct[i], 0) << i;
        EXPECT_EQ(g.dPayAEAmt[i], 0.0) << i;
        EXPECT_EQ(g.sPayAEMemo[i], "") << i;
    }
    // The lines come ordered by Line_No, which lets the reader see a gap as soon as a number is
    // skipped.
    EXPECT_EQ(book.statements(), QStringList({"SELECT *  FROM Payee WHERE Entity_No = 3 AND Pay_No = 2",
                                              "SELECT *  FROM PayeeAE WHERE Entity_No = 3 AND Pay_No = 2 ORDER BY Line_No"}));
    EXPECT_FALSE(chart::payee_auto_entries::Module().rs);
}

TEST_P(Payees, WithoutTheLineFlagTheLinesAreUntouched) {
    fillLines(9, 9, 9, "x");
    read(2, 0);
    EXPECT_EQ(GLOBAL.sPayName, "Beta O'Neil");
    // With the flag at 0 the lines still belong to whatever was read before, so a caller must not
    // take them for this payee's. It also saves the second query.
    EXPECT_EQ(GLOBAL.lPayAEAct[0], 9);
    EXPECT_EQ(GLOBAL.IPayAEAction[99], 9);
    EXPECT_EQ(book.statements().size(), 1);
}

TEST_P(Payees, FullAndEmptyLineSets) {
    fillLines(9, 9, 9, "x");
    read(1, 1);
    // Dates are kept packed in 16 bits, so the expected date goes through the same conversion.
    EXPECT_EQ(GLOBAL.IPayDueDate, db::DateToPackedDate(QDate(2009, 1, 1)));
    EXPECT_EQ(GLOBAL.lPayAEAct[0], 1000);  // MD 0: line 0 keeps its account
    EXPECT_EQ(GLOBAL.lPayAEAct[99], 1099);
    EXPECT_EQ(GLOBAL.IPayAEAction[99], 16);
    EXPECT_EQ(GLOBAL.IPayAEAction[98], -16);
    EXPECT_EQ(GLOBAL.dPayAEAmt[99], 9900.0);
    EXPECT_EQ(GLOBAL.sPayAEMemo[99], "L99");
    // Payee 5 follows a payee with 100 lines and has none itself, so all slots must be cleared.
    // Its NULL purpose reads as an empty text.
    read(5, 1);
    EXPECT_EQ(GLOBAL.sPayFor, "");
    for (size_t i = 0; i < 100; ++i) EXPECT_EQ(GLOBAL.IPayAEAction[i], 0) << i;
    EXPECT_EQ(GLOBAL.lPayAEAct[0], 0);
}

TEST_P(Payees, EmptyLineColumnsReadAsZeroNotAsThePreviousPayeesValues) {
    // The line exists but its columns are NULL. Each must be written as 0 or empty, or the 9 and
    // "x" of the payee before would remain.
    book.exec(lineRow(5, 0, "NULL", "NULL", "NULL", "NULL"));
    fillLines(9, 9, 9, "x");
    read(5, 1);
    EXPECT_EQ(GLOBAL.lPayAEAct[0], 0);
    EXPECT_EQ(GLOBAL.IPayAEAction[0], 0);
    EXPECT_EQ(GLOBAL.dPayAEAmt[0], 0.0);
    EXPECT_EQ(GLOBAL.sPayAEMemo[0], "");
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

TEST_P(Payees, JoinedRecordSetServesEveryPayeeWithoutFurtherQueries) {
    RecordSetPtr join;
    OpenPayeesWithAutomaticEntries(join);
    // The entity filter on the lines sits inside the joined subquery. In the outer WHERE it would
    // drop payees without lines, whose PayeeAE columns are NULL. Reading the statements here also
    // empties the list for the checks that follow.
    EXPECT_EQ(book.statements(),
              QStringList({"SELECT Pay_Name, P.Pay_No As Pay_No, P.Entity_No As Entity_No, Pay_For, Address_No, "
                           "Start_Date, Delete_Date, Set_No, Due_Date, PayeePayor, How_Often, How_OftenNo, MD, Line_no, "
                           "Account_no, Pay_Action, Pay_Memo, Amount FROM Payee P LEFT JOIN (SELECT * FROM PayeeAE WHERE "
                           "Entity_No = 3 ) AS PAE ON P.Pay_No = PAE.Pay_No WHERE P.Entity_No = 3 ORDER BY P.Pay_No"}));
    ASSERT_TRUE(join);
    EXPECT_FALSE(chart::payees::Module().rs);
    // 100 lines of payee 1, 3 of payee 2, one empty row for payee 5.
    ASSERT_EQ(join->RecordCount(), 104);
    std::vector<int> payees;
    for (join->MoveFirst(); !join->eof(); join->MoveNext()) payees.push_back(join->Field("Pay_No").toInt());
    // Sorted by number, all rows of a payee lie next to each other.
    EXPECT_TRUE(std::is_sorted(payees.begin(), payees.end()));
    // Row 5 belongs to payee 1, so reading payee 2 has to move away from it and come back.
    join->setAbsolutePosition(5);
    fillLines(9, 9, 9, "x");
    read(2, 1, join, 0);
    EXPECT_EQ(GLOBAL.sPayName, "Beta O'Neil");
    EXPECT_EQ(GLOBAL.lPayAEAct[0], 77);
    EXPECT_EQ(GLOBAL.lPayAEAct[1], 51);
    EXPECT_EQ(GLOBAL.dPayAEAmt[0], 12.5);
    EXPECT_EQ(GLOBAL.IPayAEAction[2], 0);
    EXPECT_EQ(GLOBAL.IPayAEAction[3], 0);
    EXPECT_EQ(join->AbsolutePosition(), 5);  // the caller's row, over all its rows
    // All 104 rows are still visible, so the search leaves no narrowed view behind.
    EXPECT_EQ(join->RecordCount(), 104);
    read(1, 1, join, 0);
    EXPECT_EQ(GLOBAL.lPayAEAct[99], 1099);
    // An unknown number clears record and lines as the direct query does, and does not fall back
    // to a query.
    read(4, 1, join, 0);  // no such payee in the join
    EXPECT_EQ(GLOBAL.sPayName, "");
    EXPECT_EQ(GLOBAL.IPayAEAction[0], 0);
    EXPECT_TRUE(book.statements().isEmpty());
    // Position flag -1: the caller's current row, whatever lPayNo says.
    join->MoveLast();
    // lPayNo says 1, but the last row is payee 5's, and the row wins. The record set stays on that
    // row and not past the end.
    read(1, 0, join, -1);
    EXPECT_EQ(GLOBAL.sPayName, "Gamma");
    EXPECT_EQ(GLOBAL.Ipayee, 3);
    EXPECT_TRUE(book.statements().isEmpty());
    EXPECT_TRUE(join->eof() == false && join->AbsolutePosition() == 104);
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

TEST_P(Payees, RangeWalkAndHighestNumber) {
    // One query opens the range, then PAYSQLReadNext hands out a row per call and moves on by
    // itself, so the loop has no MoveNext.
    RecordSetPtr rs;
    bool found = false;
    PAYSQLRangeExist(rs, found);
    ASSERT_TRUE(found);
    std::vector<int32_t> numbers;
    QStringList names;
    for (;;) {
        // Set anew in each round, so the call that finds no more rows can be seen to leave them
        // alone. Callers must test found before they use the values.
        int32_t no = -1;
        QString name, payFor;
        int16_t payeePayor = -1, md = -1, howOften = -1, howOftenNo = -1, due = -1, set = -1;
        PAYSQLReadNext(rs, no, name, payFor, payeePayor, md, howOften, howOftenNo, due, set, found);
        if (!found) {
            EXPECT_EQ(no, -1);  // nothing changes at the end
            break;
        }
        numbers.push_back(no);
        names << name;
        if (no == 1) {
            EXPECT_EQ(std::make_tuple(payFor, payeePayor, md, howOften, howOftenNo, set),
                      std::make_tuple(QString("for a"), I(1), I(0), I(5), I(1), I(2)));
            EXPECT_EQ(due, db::DateToPackedDate(QDate(2009, 1, 1)));
        }
        if (no == 2) {
            EXPECT_EQ(due, 0);  // 1801-01-01 is no date
        }
    }
    PAYSQLCloseRS(rs);
    // Closing also resets the caller's pointer.
    EXPECT_FALSE(rs);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 5}));
    EXPECT_EQ(names, QStringList({"Alpha", "Beta O'Neil", "Gamma"}));
    EXPECT_EQ(MAXPAYNo(), 5);
    // Two statements in all: the walk over three payees needed one.
    EXPECT_EQ(book.statements(), QStringList({"SELECT *  FROM Payee WHERE Entity_No = 3 ORDER BY Pay_No",
                                              "SELECT MAX(Pay_No)  FROM Payee WHERE Entity_No = 3"}));
    GLOBAL.IEntityNo = 8;
    // Preset to true to show that an entity without payees sets it to false.
    found = true;
    PAYSQLRangeExist(rs, found);
    EXPECT_FALSE(found);
    PAYSQLCloseRS(rs);
    // MAX over no rows is NULL in SQL, which is returned as 0.
    EXPECT_EQ(MAXPAYNo(), 0);
}

TEST_P(Payees, PayeesWithAnAddress) {
    // The 9s mark the slots that are not written. Slot 0 of the address list receives the count,
    // and the pairs start at slot 1 of both lists.
    std::vector<int32_t> addressNos{9, 9, 9, 9, 9}, payNos{9, 9, 9, 9, 9};
    PAYSQLReadAllAddresses(addressNos, payNos);
    // Payee 1 has address number 0, which means none, so two payees remain.
    ASSERT_EQ(addressNos[0], 2);
    EXPECT_EQ(addressNos.size(), 5u);  // large enough: kept
    std::vector<std::pair<int32_t, int32_t>> pairs{{payNos[1], addressNos[1]}, {payNos[2], addressNos[2]}};
    // The query has no ORDER BY, so the pairs are sorted before they are compared.
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{2, 7}, {5, 8}}));
    EXPECT_EQ(addressNos[3], 9);
    EXPECT_EQ(book.statements(), QStringList({"SELECT *  FROM Payee WHERE Address_No > 0 AND Entity_No = 3"}));
    GLOBAL.IEntityNo = 8;
    PAYSQLReadAllAddresses(addressNos, payNos);
    // With nothing found, slot 0 becomes 0 and the old pairs stay behind it. Readers must stop at
    // the count.
    EXPECT_EQ(addressNos, (std::vector<int32_t>{0, 7, 8, 9, 9}));
    std::vector<int32_t> a, p;
    GLOBAL.IEntityNo = 3;
    PAYSQLReadAllAddresses(a, p);
    // Vectors that are too small grow to the count plus one, here 2 + 1 = 3.
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(p.size(), 3u);
}

TEST_P(Payees, AddressReadsNameToMisc4Only) {
    // One slot per Address column, 0 to 21, numbered as in ADRFieldName. The reader fills 1 to 14.
    std::vector<QString> texts(22, "keep");
    long count = -1;
    ADRSQLRead(7, texts, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::vector<QString>(texts.begin() + 1, texts.begin() + 15),
              (std::vector<QString>{"N", "Co", "St", "St2", "City", "OR", "97000", "USA", "555", "Contact", "m1", "m2",
                                    "m3", "m4"}));
    EXPECT_EQ(texts[0], "keep");
    EXPECT_EQ(texts[15], "keep");  // Misc5 .. Tax_ID are not read
    EXPECT_EQ(texts[21], "keep");
    EXPECT_EQ(book.statements(), QStringList({"SELECT *  FROM Address WHERE Address_No = 7"}));
    ADRSQLRead(8, texts, count);  // payee 5's address has no row
    // No row gives count 0 and leaves the previous address in the texts, so the count has to be
    // checked before they are used.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(texts[1], "N");
    std::vector<QString> small;
    ADRSQLRead(7, small, count);
    // An empty vector grows to what the reader fills, slots 0 to 14.
    EXPECT_EQ(small.size(), 15u);
    EXPECT_TRUE(ADRTableExists());
    book.exec("DROP TABLE Address");
    book.statements();
    EXPECT_FALSE(ADRTableExists());
    // Without the table the reader reports count 0 and sends no query, so a book that lacks it
    // raises neither an error nor a box.
    ADRSQLRead(7, texts, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(book.statements().isEmpty());
    EXPECT_TRUE(book.boxTexts().isEmpty());
}

TEST_P(Payees, LineExistenceAndClearing) {
    EXPECT_TRUE(PAYAESQLExist(2, 3));
    EXPECT_FALSE(PAYAESQLExist(2, 2));
    EXPECT_EQ(book.statements(),
              QStringList({"SELECT Pay_No FROM PayeeAE WHERE Entity_No = 3 AND Pay_No = 2 AND Line_No = 3",
                           "SELECT Pay_No FROM PayeeAE WHERE Entity_No = 3 AND Pay_No = 2 AND Line_No = 2"}));
    ActionLines actions;
    AccountLines accounts;
    AmountLines amounts;
    MemoLines memos;
    actions.fill(1);
    accounts.fill(1);
    amounts.fill(1);
    memos.fill("m");
    // The last argument is the first line to clear. Both 100 and -1 lie outside 0 to 99, and such
    // a start clears nothing.
    PAYAEClearLines(actions, accounts, amounts, memos, 100);
    PAYAEClearLines(actions, accounts, amounts, memos, -1);
    EXPECT_EQ(actions[0], 1);
    PAYAEClearLines(actions, accounts, amounts, memos, 98);
    EXPECT_EQ(actions[97], 1);
    EXPECT_EQ(actions[98], 0);
    EXPECT_EQ(memos[99], "");
    EXPECT_EQ(accounts[99], 0);
    EXPECT_EQ(amounts[98], 0.0);
}

TEST_P(Payees, ColumnNamesAndTheirBoxes) {
    EXPECT_EQ(PAYFieldName(1), "Pay_Name");
    EXPECT_EQ(PAYFieldName(13), "MD");
    EXPECT_EQ(PAYFieldName(14), "");
    // Address columns count from 0, while 0 is out of range for the PayeeAE columns below.
    EXPECT_EQ(ADRFieldName(0), "Address_No");
    EXPECT_EQ(ADRFieldName(21), "Tax_ID");
    EXPECT_EQ(ADRFieldName(22), "");
    EXPECT_EQ(PAYAEFieldName(7), "Amount");
    EXPECT_EQ(PAYAEFieldName(0), "");
    EXPECT_EQ(book.boxTexts(), QStringList({"invalid Index 14 for PAYFieldName$()", "invalid Index 22 for ADRFieldName$()",
                                            "invalid Index 0 for PAYAEFieldName$()"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, Payees, testing::Values(Backend::Access, Backend::MySql), charttest::BackendName);

using SamplePayees = charttest::SampleBookTest;

TEST_P(SamplePayees, MortgagePayeeWithItsAutomaticEntryAndAddress) {
    CHART_REQUIRE_BOOK(book);
    GLOBAL.lJournal = 2;  // the household's journal: First Harbor Checking
    GLOBAL.lPayNo = 1;
    GLOBAL.IPayReadAE = 1;
    PAYSQLRead();
    EXPECT_EQ(GLOBAL.sPayName, "Alder Lane Mortgage Co.");
    EXPECT_EQ(GLOBAL.sPayFor, "Mortgage payment");
    EXPECT_EQ(GLOBAL.Ipaymd, 1);
    EXPECT_EQ(GLOBAL.Ipayfreq, 5);
    EXPECT_EQ(GLOBAL.IPayDueDate, db::DateToPackedDate(QDate(2009, 1, 1)));
    EXPECT_EQ(GLOBAL.lPayAEAct[0], 2);
    EXPECT_EQ(GLOBAL.IPayAEAction[0], -104);
    EXPECT_EQ(GLOBAL.dPayAEAmt[0], 1678.74 * 100.0);
    EXPECT_EQ(GLOBAL.lPayAEAct[1], 7);
    EXPECT_EQ(GLOBAL.sPayAEMemo[2], "Interest");
    // The payment has three lines, 0 to 2, and action 0 marks the first free slot.
    EXPECT_EQ(GLOBAL.IPayAEAction[3], 0);
    std::vector<int32_t> addressNos, payNos;
    PAYSQLReadAllAddresses(addressNos, payNos);
    EXPECT_EQ(addressNos[0], 10);  // ten of the thirteen payees have an address
    std::vector<QString> texts;
    long count = 0;
    // Walks the pairs from slot 1 up to the count and reads the address of payee 1. If none
    // matched, count would stay 0 and the ASSERT below would stop before the texts are indexed.
    for (int i = 1; i <= addressNos[0]; ++i)
        if (payNos[size_t(i)] == 1) ADRSQLRead(addressNos[size_t(i)], texts, count);
    ASSERT_EQ(count, 1);
    // Slot 2 is the company, 3 the street, 5 the city, 7 the zip and 9 the phone.
    EXPECT_EQ(texts[2], "Alder Lane Mortgage Co.");
    EXPECT_EQ(texts[3], "200 Commerce Way");
    EXPECT_EQ(texts[5], "Portland");
    EXPECT_EQ(texts[7], "97204");
    EXPECT_EQ(texts[9], "503-555-0142");
    EXPECT_EQ(MAXPAYNo(), 13);
    RecordSetPtr join;
    OpenPayeesWithAutomaticEntries(join);
    // 3 + 1 + 5 + 5 lines, and one row for each of the other nine payees.
    EXPECT_EQ(join->RecordCount(), 23);
    // The line flag is still 1 from above, so this read from the join loads the lines as well.
    GLOBAL.lPayNo = 9;
    PAYSQLRead(join, 0);
    EXPECT_EQ(GLOBAL.sPayName, "Crane & Hollow Engineering");
    EXPECT_EQ(GLOBAL.Ipayee, 2);
    EXPECT_EQ(GLOBAL.lPayAEAct[0], 2);
    EXPECT_EQ(GLOBAL.lPayAEAct[1], 10);
    EXPECT_EQ(GLOBAL.dPayAEAmt[4], 405.0 * 100.0);
    EXPECT_EQ(GLOBAL.IPayAEAction[5], 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SamplePayees, testing::Values(Backend::Access, Backend::MySql),
                         charttest::BackendName);

}  // namespace
