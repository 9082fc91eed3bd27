/*
 * Checks how stored book values become numbers, flags, cents and dates, first on plain values and
 * then on rows of a real table. The plain tests call the converters directly. The parameterised
 * fixture opens a fresh book for each back-end, fills it with the small book and sets the global
 * entity, which the account readers use in their row keys. Its tests then compare two routes to
 * one value, such as single read against read next, or reading by position against reading by
 * name. Message boxes are part of each result, so they are emptied before a test and taken after
 * the reads they belong to.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "ledger/AccountsTable.h"
#include "ledger/LedgerValues.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// The product dollars * 100 is what gets rounded, and an exact half goes to the even neighbour:
// 0.125 gives 12.5 and so 12, 0.375 gives 37.5 and so 38. The binary product decides, not the
// decimal text: 1.005 * 100 comes out just below 100.5 and gives 100.
TEST(LedgerValues, CentsRoundTheComputedProductHalfToEven) {
    struct Case {
        double dollars, cents;
    };
    for (const Case& c : {Case{0.125, 12}, Case{0.625, 62}, Case{0.375, 38}, Case{1.005, 100}, Case{12.345, 1234},
                          Case{10.005, 1001}, Case{-50.125, -5012}, Case{1234.56, 123456}})
        EXPECT_EQ(ledger::Cents(c.dollars), c.cents) << c.dollars;
}

// A flag has two results, -1 for true and 0 for false, whatever form was stored. Word forms are
// matched without regard to case, and an empty text or a NULL is false.
TEST(LedgerValues, FlagsInEveryStoredForm) {
    for (const char* t : {"1", "-1", "TRUE", "true", "Y", "yes", "On"}) EXPECT_EQ(ledger::FlagOf(QString(t)), -1) << t;
    for (const char* t : {"0", "", "N", "False", "off"}) EXPECT_EQ(ledger::FlagOf(QString(t)), 0) << t;
    EXPECT_EQ(ledger::FlagOf(QVariant()), 0);
    EXPECT_EQ(ledger::FlagOf(QVariant(-1)), -1);
    // Numbers read as their texts read.
    for (const QVariant& v : {QVariant(qlonglong(0)), QVariant(qlonglong(1)), QVariant(qlonglong(-7)), QVariant(2),
                              QVariant(QVariant::fromValue<int16_t>(0)), QVariant(QVariant::fromValue<uint16_t>(3)),
                              QVariant(0u), QVariant(qulonglong(1) << 63), QVariant(0.0), QVariant(-0.0),
                              QVariant(0.25), QVariant(-1e-300), QVariant(std::numeric_limits<double>::quiet_NaN()),
                              QVariant(std::numeric_limits<double>::infinity()), QVariant(0.0f), QVariant(1.5f),
                              QVariant(true), QVariant(false)})
        EXPECT_EQ(ledger::FlagOf(v), ledger::FlagOf(QVariant(v.toString()))) << v.toString().toStdString();
}

// A stored text is a number by the one check of number texts: "inf" and "nan" are none (they read as 0, not as an
// infinite or NaN amount), a grouped "1,234.5" is one.
TEST(LedgerValues, NumbersOfStoredTexts) {
    // The comma cases mark the border: "-1,234.5" groups three digits and is a number, while
    // "12,34" does not and reads as 0, as does any text that is no number.
    const struct {
        const char* text;
        double number;
    } cases[] = {{" 12.5 ", 12.5}, {"-1,234.5", -1234.5}, {"1E-2", 0.01}, {"inf", 0}, {"-infinity", 0}, {"nan", 0},
                 {"", 0}, {"12,34", 0}, {"abc", 0}};
    for (const auto& c : cases) EXPECT_EQ(ledger::NumberOf(QString(c.text)), c.number) << c.text;
    // Flags follow the same number check: "nan" is no number and so false, while "1,000" is a
    // number other than 0 and so true.
    EXPECT_EQ(ledger::FlagOf(QString("nan")), 0);
    EXPECT_EQ(ledger::FlagOf(QString("1,000")), -1);
}

// Runs each test once per back-end on its own freshly filled book; the box list starts empty, so
// what a test finds there comes from its own calls.
class AccountFlags : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        GLOBAL.IEntityNo = 3;
        book.ui().clearShown();
    }
    LedgerBook book{GetParam()};
};

// A cash-flow flag stored as -1 reads true in the single read and in read next alike.
TEST_P(AccountFlags, CashFlowStoredAsMinusOne) {
    // The flag is written by plain SQL, past the account writer, because the writer stores a true
    // flag as 1 and the form -1 would not get into the table that way.
    book.exec({"UPDATE Accounts SET Cash_Flow = -1 WHERE Account_No = 305"});
    QString name, desc;
    long code = 0;
    ledger::accounts::CheckNumbers checks{};
    ledger::accounts::DateWords dates{};
    ledger::accounts::AccountAmounts amounts{};
    int fmt = 0, cashFlow = 0;
    ledger::accounts::ACTSQLRead(305, name, code, checks, dates, amounts, desc, fmt, cashFlow);
    EXPECT_EQ(cashFlow, -1);
    platform::RecordSetPtr rs;
    // The range of account codes from 11000 to 11000 leaves the record set on account 305, which
    // the number read below confirms.
    int found = 0;
    ledger::accounts::ACTSQLRangeExist(rs, found, 11000, 11000);
    long number = 0;
    // Put back to 0, since the -1 left from the single read would let the second check pass even
    // if read next set nothing.
    cashFlow = 0;
    ledger::accounts::ACTSQLReadNext(rs, number, name, code, checks, dates, amounts, desc, fmt, cashFlow, found);
    EXPECT_EQ(number, 305);
    EXPECT_EQ(cashFlow, -1);
    ledger::accounts::ACTSQLCloseRS(rs);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(AccountFlags, InvalidColumnNumbersAndTheCloneOfAllAccounts) {
    // Column numbers 0 and 25 are out of range: each gives an empty name and one box, and the
    // boxes come back in the order of the calls.
    EXPECT_EQ(ledger::accounts::ACTFieldName(0), "");
    EXPECT_EQ(ledger::accounts::ACTFieldName(25), "");
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()),
              (QStringList{"invalid Index 0 for ACTFieldName$()", "invalid Index 25 for ACTFieldName$()"}));
    EXPECT_EQ(ledger::accounts::ACTSQLKey(12, 305), "Entity_No = 12 AND Account_No = 305");
    platform::RecordSetPtr all;
    ledger::accounts::ACTSQLCloneAll(all);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->RecordCount(), 7);
    // The clone holds all seven accounts; the filter narrows it to one row, and the read below
    // depends on the set standing on that row.
    all->Filter("Account_No = 402");
    ASSERT_EQ(all->RecordCount(), 1);
    QString name, desc;
    long code = 0;
    ledger::accounts::CheckNumbers checks{};
    ledger::accounts::DateWords dates{};
    ledger::accounts::AccountAmounts amounts{};
    int fmt = 0, cashFlow = 0;
    // With a record set handed in, the row comes from that set and not from a look-up: account
    // number 0 is passed, yet the name and code of 402 come back.
    ledger::accounts::ACTSQLRead(0, name, code, checks, dates, amounts, desc, fmt, cashFlow, all, -1);
    EXPECT_EQ(name, "O'Brien Fees");
    EXPECT_EQ(code, 31000);
}

// The readers by position give what the readers by name give, cell by cell, for every stored form of a value: NULL,
// empty and padded texts, dates in the stored form, in other forms and before 1900, numbers in text columns.
TEST_P(AccountFlags, ReadsByPositionAreTheReadsByName) {
    // Entity 9 keeps these rows apart from the small book's accounts, so the query below meets
    // only them.
    QStringList rows = {
        "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Desc, Start_Date, Delete_Date, "
        "Evaluation_Date, Cash_Flow, Price, Qty, Account_Code, Date_Acquired, Date_Sold) VALUES (9, 1, NULL, '', "
        "'2024-03-31', NULL, '1899-12-31', NULL, NULL, 2.5, 100, '1944-12-31', '1945-01-01')",
        "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Desc, Start_Date, Delete_Date, "
        "Evaluation_Date, Cash_Flow, Price, Qty, Account_Code, Date_Acquired, Date_Sold) VALUES (9, 2, '  Cash  ', "
        "'é€ß', '1999-12-01', '2043-01-02', '2044-01-01', 1, 12.345, -1, 0, '2043-12-31', '2024-02-29')",
    };
    if (GetParam() == Backend::Access)  // texts in the date, flag and number columns: only SQLite keeps them as written
        rows << "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Start_Date, Delete_Date, Evaluation_Date, "
                "Cash_Flow, Price, Qty, Account_Code) VALUES (9, 3, 'x', '2024-3-1', '03/31/2024', ' 2024-03-31', "
                "'Y', '12.5', 'abc', '7')"
             << "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Start_Date, Delete_Date, Evaluation_Date, "
                "Cash_Flow, Price, Qty, Account_Code, Date_Acquired, Date_Sold) VALUES (9, 4, 'y', '2024-03-31 10:00', "
                "'2024-13-01', '', 'off', 3e9, 4, 5, '2023-02-29', '0000-00-00')";
    book.exec(rows);
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL("SELECT * FROM Accounts WHERE Entity_No = 9 ORDER BY Account_No", rs, error, false);
    ASSERT_TRUE(rs && rs->isOpen());
    // The positions are worked out once for the whole record set and used for every row, so at[i]
    // must stay in step with columns.names().
    const platform::ColumnList columns(rs->fieldNames());
    const std::vector<int>& at = rs->columnPositions(columns);
    const ledger::RowReader reader(rs, columns.names());
    int read = 0;
    for (; !rs->eof(); rs->MoveNext(), ++read)
        for (int i = 0; i < columns.names().size(); ++i) {
            const QString& name = columns.names().at(i);
            SCOPED_TRACE((name + " of row " + QString::number(read)).toStdString());
            EXPECT_EQ(ledger::ValueAt(rs, at[size_t(i)], name), ledger::FieldValue(name, rs));
            EXPECT_EQ(ledger::TextAt(rs, at[size_t(i)], name), ledger::FieldText(name, rs));
            EXPECT_EQ(ledger::NumberAt(rs, at[size_t(i)], name), ledger::FieldNumber(name, rs));
            EXPECT_EQ(ledger::LongAt(rs, at[size_t(i)], name), ledger::FieldLong(name, rs));
            // The typed whole-number reader, with the box of a text or an overflow, both ways alike.
            const int32_t byPosition = db::FieldLongAt(rs, at[size_t(i)], name);
            // The boxes are taken between the two reads. Left until after both, they would form
            // one list, and it could not be told which of the readers had shown them.
            const QStringList positionBoxes = ledgertest::TakeBoxes(book.ui());
            EXPECT_EQ(byPosition, db::GetFieldLong(name, rs));
            EXPECT_EQ(positionBoxes, ledgertest::TakeBoxes(book.ui()));
            // The row reader of the table modules, both ways alike too.
            const int32_t viaReader = reader.Long(i);
            const QStringList readerBoxes = ledgertest::TakeBoxes(book.ui());
            EXPECT_EQ(viaReader, db::GetFieldLong(name, rs));
            EXPECT_EQ(readerBoxes, ledgertest::TakeBoxes(book.ui()));
            const double doubleViaReader = reader.Double(i);
            const QStringList doubleBoxes = ledgertest::TakeBoxes(book.ui());
            EXPECT_EQ(doubleViaReader, db::GetFieldDouble(name, rs));
            EXPECT_EQ(doubleBoxes, ledgertest::TakeBoxes(book.ui()));
            // Picks the date columns by name, such as Start_Date by its ending and Date_Sold by
            // its beginning; the other columns are not read as dates.
            if (name.endsWith("_Date") || name.startsWith("Date_")) {
                EXPECT_EQ(db::DateAt(rs, at[size_t(i)], name), db::GetFieldDate(name, rs));
                EXPECT_EQ(db::PackedDateAt(rs, at[size_t(i)], name), db::GetFieldPackedDate(name, rs));
                const int16_t dateViaReader = reader.PackedDate(i);
                const QStringList dateBoxes = ledgertest::TakeBoxes(book.ui());
                EXPECT_EQ(dateViaReader, db::GetFieldPackedDate(name, rs));
                EXPECT_EQ(dateBoxes, ledgertest::TakeBoxes(book.ui()));
            }
        }
    // Four rows on SQLite and two on MariaDB; without this count an empty result would skip the
    // loop and pass.
    EXPECT_EQ(read, GetParam() == Backend::Access ? 4 : 2);
    // A column the statement lacks is read by name, with the box that reading shows.
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    // The loop has left the set past its last row, so it goes back to a row before one more read.
    rs->MoveFirst();
    EXPECT_EQ(ledger::TextAt(rs, -1, "No_Such_Column"), QString());
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).size(), 1);
}

// Backend::Access is the SQLite run and Backend::MySql the MariaDB run; BackendName gives each its
// readable test name.
INSTANTIATE_TEST_SUITE_P(Backends, AccountFlags, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
