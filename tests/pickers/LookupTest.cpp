// Account and payee look-up, payee sets and journal lists on the small book of PickerBook.h.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/CommonArea.h"
#include "chart/AccountIndexTable.h"
#include "chart/PayeeIndexTable.h"
#include "pickers/AccountLookup.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/JournalAccounts.h"
#include "pickers/PayeeLookup.h"
#include "PickerBook.h"
#include "generator/SampleBooks.h"
#include "db/SqlExecutor.h"
#include "platform/ReadCacheScope.h"

using namespace pickers;
using ledgertest::LedgerBook;

namespace {

class Lookup : public testing::Test {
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
        SetAccountListWindow([this](AccountListRequest& r) {
            accountLists.push_back(r);
            r.result = accountChoice;
        });
        SetPayeeListWindow([this](PayeeListRequest& r) {
            payeeLists.push_back(r);
            r.result = payeeChoice;
        });
    }
    void TearDown() override {
        SetAccountListWindow({});
        SetPayeeListWindow({});
        SetPayeeSetBox({});
    }
    long resolve(QString text, int mode = -1) { return ResolveAccountText(text, mode); }

    LedgerBook book{platform::Backend::Access};
    std::vector<AccountListRequest> accountLists;
    std::vector<PayeeListRequest> payeeLists;
    int accountChoice = 0;
    int payeeChoice = 0;
};

}  // namespace

// Display positions: 1 12 MONTH CD, 2 CASH/A, 3 CASH/AB, 4 CHECKING, 5 OLD CHECKING, 6 SALARY, 7 SAVINGS,
// 8 SMITH BANK/CHK, 9 SMITH BANK/SAV, 10 STOCK/B_sld#2, 11 UNREALIZED, 12 VISA.
TEST_F(Lookup, TypedAccountsResolveByNumberOrName) {
    struct Case {
        const char* text;
        long position;  // above 0: found at that position; below 0: not found
        long account;
    };
    const Case cases[] = {
        {"12", 2, 12},          // account 12, though a name begins with 12
        {"0", -1, 0},           // searched as a name: before everything
        {"12A", -2, 0},         // a name: after "12 MONTH CD"
        {"123456", -2, 0},      // six digits: a name
        {"1200", -2, 0},        // above MaxAccountNo (1,000): a name
        {"12 M", 1, 5},
        {"sav", 7, 22},         // upper case, a prefix
        {"SMI/S", 9, 31},       // SMITH BANK/SAV through the neighbour scan
        {"VISA", 12, 50},
        {"ZZZ", -13, 0},
    };
    for (const Case& c : cases) {
        const long position = resolve(QString::fromLatin1(c.text));
        if (c.position > 0) {
            EXPECT_EQ(position, c.position) << c.text;
            EXPECT_EQ(GLOBAL.lActNo, c.account) << c.text;
        } else {
            EXPECT_LT(position, 0) << c.text;
        }
    }
    EXPECT_TRUE(accountLists.empty());
    EXPECT_TRUE(book.boxes().isEmpty());
}

TEST_F(Lookup, AmbiguousNameOpensTheListAtTheHit) {
    accountChoice = 13;
    QString text = QStringLiteral("CASH");
    int mode = 0;
    EXPECT_EQ(ResolveAccountText(text, mode), 3);
    ASSERT_EQ(accountLists.size(), 1u);
    EXPECT_EQ(accountLists[0].caption, QStringLiteral("Select Account"));
    EXPECT_EQ(accountLists[0].accounts.size(), 12u);
    EXPECT_GE(accountLists[0].startRow, 2);
    EXPECT_LE(accountLists[0].startRow, 3);
    EXPECT_EQ(GLOBAL.lActNo, 13);
    EXPECT_EQ(text.trimmed(), QStringLiteral("CASH/AB"));
    // A leading "/" leaves an empty name part: every name matches it, and two accounts have a qualifier from /A.
    long slashPosition = 0;
    FindAccountByName(QStringLiteral("/A"), slashPosition);
    EXPECT_EQ(LastSearchAmbiguity(), kAmbiguous);
}

TEST_F(Lookup, NotFoundByMode) {
    QString text = QStringLiteral("NEW ACCOUNT");
    int mode = 1;
    const long position = ResolveAccountText(text, mode);
    EXPECT_LT(position, 0);
    EXPECT_EQ(mode, position);
    EXPECT_EQ(GLOBAL.sActName.trimmed(), QStringLiteral("NEW ACCOUNT"));
    text = QStringLiteral("nothing");
    mode = 0;
    EXPECT_LT(ResolveAccountText(text, mode), 0);
    EXPECT_EQ(book.boxes(), QStringList{"Account:\r\n     NOTHING\r\nnot found."});
}

TEST_F(Lookup, InactiveRuleAndStepping) {
    struct Case {
        const char* from;
        const char* to;
        bool inactive;
    };
    const Case cases[] = {{"", "", false},     {"2005", "", false},    {"2006", "", true},
                          {"", "2005", false}, {"", "2004", true},     {"2001", "2010", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsAccountInactive(QString::fromLatin1(c.from), QString::fromLatin1(c.to)), c.inactive)
            << c.from << "-" << c.to;
    EXPECT_TRUE(PassesSoldFilter(13, true));
    EXPECT_FALSE(PassesSoldFilter(13, false));
    EXPECT_TRUE(PassesSoldFilter(7, false));

    // Next from CHECKING skips OLD CHECKING (inactive this year) and lands on SALARY.
    long position = 4;
    int step = 1;
    StepAccount(step, 1, position);
    EXPECT_EQ(position, 6);
    // No account passes the qualifier: two wraps, then the message; the last account tried stays current.
    GLOBAL.sAcctQual = QStringLiteral("Q");
    step = 1;
    StepAccount(step, 1, position);
    EXPECT_EQ(book.boxes(), QStringList{"No accounts for qualifier:\r\n     /Q"});
}

TEST_F(Lookup, AccountListFiltersByQualifier) {
    GLOBAL.sAcctQual = QStringLiteral("A");
    accountChoice = 0;
    long position = 0;
    EXPECT_EQ(SelectAccountList(position, QString()), 0);
    ASSERT_EQ(accountLists.size(), 1u);
    EXPECT_EQ(accountLists[0].caption, QStringLiteral("Select Account - Qualifier /A"));
    EXPECT_EQ(accountLists[0].accounts, (std::vector<long>{12, 13}));
    const AccountListRow& row = CachedAccountRow(40);
    EXPECT_EQ(row[0], QStringLiteral("STOCK/B_sld#2"));
    EXPECT_EQ(row[1], QStringLiteral(" 40"));
    EXPECT_EQ(row[2], QStringLiteral("Asset"));
    EXPECT_EQ(row[3], QStringLiteral("B_sld#2"));
    EXPECT_EQ(row[6], QStringLiteral("13"));
    EXPECT_EQ(CachedAccountRow(21)[13], QStringLiteral("2003"));
}

// Qualifier... left unchanged shows every account; a symbol asked for from there brings back the list by the
// qualifier, under a caption naming both.
TEST_F(Lookup, SymbolAfterAnUnchangedQualifierListsByTheQualifierAgain) {
    GLOBAL.sAcctQual = QStringLiteral("A");
    std::vector<int> results = {-1, -2, 0};
    SetAccountListWindow([&](AccountListRequest& r) {
        accountLists.push_back(r);
        r.result = results.empty() ? 0 : results.front();
        if (!results.empty()) results.erase(results.begin());
    });
    int qualifierDialogs = 0;
    SetAccountQualifierDialog([&] { ++qualifierDialogs; });
    SetEnterSymbolDialog([](QString& symbol) {
        symbol = QStringLiteral("IBM");
        return true;
    });
    long position = 0;
    EXPECT_EQ(SelectAccountList(position, QString()), 0);
    SetAccountQualifierDialog({});
    SetEnterSymbolDialog({});
    EXPECT_EQ(qualifierDialogs, 1);
    ASSERT_EQ(accountLists.size(), 3u);
    EXPECT_EQ(accountLists[0].accounts, (std::vector<long>{12, 13}));
    EXPECT_EQ(accountLists[1].accounts.size(), 12u);
    EXPECT_EQ(accountLists[2].accounts, (std::vector<long>{12, 13}));
    EXPECT_EQ(accountLists[2].caption, QStringLiteral("Select Account - Qualifier /A - Symbol IBM"));
    GLOBAL.sAcctQual.clear();
}

// Row texts of the account list: "#,###.####" for the quantity (one trailing "." cut), "#,###.00" for money, the
// average cost per unit; holdings columns for balance-sheet accounts only.
TEST_F(Lookup, AccountListRowTexts) {
    book.exec({"UPDATE Accounts SET Qty = 0.5, Tax_Basis = 0.5, Cost_Basis = 1234.5 WHERE Account_No = 22",
               "UPDATE Accounts SET Qty = 2, Tax_Basis = 10 WHERE Account_No = 60"});
    MarkAccountListStale();
    const AccountListRow& savings = CachedAccountRow(22);
    EXPECT_EQ(savings[9], QStringLiteral(".5"));
    EXPECT_EQ(savings[10], QStringLiteral(".50"));
    EXPECT_EQ(savings[11], QStringLiteral("1.00"));
    EXPECT_EQ(savings[14], QStringLiteral("1,234.50"));
    EXPECT_EQ(savings[8], QString());  // no acquisition date
    const AccountListRow& salary = CachedAccountRow(60);
    EXPECT_EQ(salary[2], QStringLiteral("Income"));
    EXPECT_EQ(salary[9], QString());
    EXPECT_EQ(salary[10], QString());
}

TEST_F(Lookup, JournalListsInChartOrderWithoutInactiveAccounts) {
    std::vector<long> accounts;
    std::vector<QString> texts;
    int preselected = 0;
    GLOBAL.lJournal = 20;
    BuildJournalAccountList(1, accounts, preselected, texts, GLOBAL.lJournal);
    EXPECT_EQ(accounts, (std::vector<long>{30, 20}));  // OLD CHECKING (21) is inactive in 2005
    EXPECT_EQ(texts, (std::vector<QString>{"SMITH BANK/CHK (30)", "CHECKING (20)"}));
    EXPECT_EQ(preselected, 2);
    BuildJournalAccountList(6, accounts, preselected, texts, 0);
    ASSERT_FALSE(accounts.empty());
    EXPECT_EQ(accounts.front(), 1);
    // Account 1 heads the list once, though its code is one of the kind's.
    EXPECT_EQ(std::count(accounts.begin(), accounts.end(), 1L), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), texts.front()), 1);
    // A special account naming an account no longer listed: "(none)" preselected and the word 0.
    GLOBAL.ICommon[41] = 99;
    BuildJournalAccountList(76, accounts, preselected, texts, 0);
    EXPECT_EQ(texts.back(), QStringLiteral("(none)"));
    EXPECT_EQ(preselected, int(texts.size()));
    EXPECT_EQ(GLOBAL.ICommon[41], 0);
    // Liability accounts: codes 10,000..19,999; the walk stops at the income entries.
    BuildJournalAccountList(12, accounts, preselected, texts, 0);
    EXPECT_EQ(accounts, (std::vector<long>{50, 1}));
}

TEST_F(Lookup, PayeesResolveAndAvoidPayors) {
    QString name = QStringLiteral("0"), forText;
    int mode = -1;
    EXPECT_EQ(ResolvePayeeText(name, forText, 0, mode), 3);
    EXPECT_EQ(GLOBAL.lPayNo, 0);
    EXPECT_EQ(name, QStringLiteral("Cash"));
    // Payees only: the payor Smith/A is found first and gives way to Smith/B.
    long position = 0;
    FindPayeeByName(QStringLiteral("Smith"), position, 1);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(GLOBAL.lPayNo, 2);
    FindPayeeByName(QStringLiteral("smith/a"), position, 0);
    EXPECT_EQ(position, 4);
    FindPayeeByName(QStringLiteral("Nobody"), position, 0);
    EXPECT_LT(position, 0);
}

// A run's look-up of a whole name: the payee report takes the payee Smith/B and the payor report the payor Smith/A,
// with no question; a report of either kind finds two of that name and asks which (the list opens on the first),
// and Cancel stops the run.
TEST_F(Lookup, AWholeNameOfAPayeeAndAPayorIsToldApartByTheKindOrAskedAbout) {
    EXPECT_EQ(FindPayeeWhole(QStringLiteral("Smith"), QString(), 1), 5);
    EXPECT_EQ(GLOBAL.lPayNo, 2);
    EXPECT_EQ(FindPayeeWhole(QStringLiteral("Smith"), QString(), 2), 4);
    const int payor = GLOBAL.lPayNo;
    EXPECT_TRUE(payeeLists.empty());
    payeeChoice = 0;
    EXPECT_EQ(FindPayeeWhole(QStringLiteral("Smith"), QString(), 0), kPayeeNotChosen);
    ASSERT_EQ(payeeLists.size(), 1u);
    ASSERT_GE(payeeLists[0].startRow, 1);
    EXPECT_EQ(payeeLists[0].rows[size_t(payeeLists[0].startRow - 1)].number, payor);
    payeeChoice = 2;
    EXPECT_EQ(FindPayeeWhole(QStringLiteral("Smith"), QString(), 0), 5);
    EXPECT_EQ(GLOBAL.lPayNo, 2);
}

// A payee added to the index after the list cache was built (the index read again, the cache not marked) is read
// from the table when the name search reaches it, and the search still finds every name around it.
TEST_F(Lookup, APayeeTheCacheHasNoRowForIsReadFromTheTable) {
    long position = 0;
    FindPayeeByName(QStringLiteral("Adams"), position, 0);  // builds the cache
    ASSERT_EQ(position, 1);
    QStringList rows = {"DELETE FROM PayeeIdx",
                        "INSERT INTO Payee (Pay_Name, Pay_No, Pay_For, Entity_No, Set_No, PayeePayor, MD, How_Often, "
                        "How_OftenNo) VALUES ('Carter', 7, '', 1, 0, 1, 0, 0, 0)"};
    int index = 0;
    for (int payNo : {4, 5, 7, 0, 1, 2, 6})
        rows << QStringLiteral("INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, %1, %2)").arg(payNo).arg(++index);
    rows << QStringLiteral("INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, 7, 0)");
    book.exec(rows);
    chart::payee_index::LoadPayeeIndex();
    ASSERT_EQ(GLOBAL.ICommon[68], 0);  // the cache stands as built
    const struct {
        const char* name;
        long position, payNo;
    } cases[] = {{"Carter", 3, 7}, {"Cash", 4, 0}, {"Baker", 2, 5}, {"Smith/B", 6, 2}, {"Zed", 7, 6}};
    for (const auto& c : cases) {
        position = 0;
        FindPayeeByName(QString::fromLatin1(c.name), position, 0);
        EXPECT_EQ(position, c.position) << c.name;
        EXPECT_EQ(GLOBAL.lPayNo, c.payNo) << c.name;
    }
}

// The current payee typed again whole is taken without a search, even when another name begins the same; typed
// while another payee is current, the same text finds both (neither has a For) and opens the list. A name beginning
// with "/" warns.
TEST_F(Lookup, CurrentPayeeTypedAgainAndALeadingSlash) {
    book.exec({QStringLiteral("UPDATE Payee SET Pay_Name = 'Bak' WHERE Entity_No = 1 AND Pay_No = 4")});
    MarkPayeeListStale();
    QString name = QStringLiteral("4"), forText;
    int mode = 0;
    ASSERT_EQ(ResolvePayeeText(name, forText, 0, mode), 1);
    name = QStringLiteral("bak");
    EXPECT_EQ(ResolvePayeeText(name, forText, 0, mode), 1);
    EXPECT_EQ(GLOBAL.lPayNo, 4);
    EXPECT_TRUE(payeeLists.empty());
    name = QStringLiteral("5");
    ASSERT_EQ(ResolvePayeeText(name, forText, 0, mode), 2);  // Baker current
    name = QStringLiteral("bak");
    EXPECT_EQ(ResolvePayeeText(name, forText, 0, mode), 0);  // the list opened and was cancelled
    EXPECT_EQ(payeeLists.size(), 1u);
    EXPECT_TRUE(book.boxes().isEmpty());

    long position = 0;
    SelectPayeeList(position, 0, QStringLiteral("/A"), QString());
    EXPECT_EQ(book.boxes(), QStringList{QStringLiteral("/A\r\nName cannot start with a slash(/)!")});
    EXPECT_EQ(payeeLists.size(), 2u);
}

TEST_F(Lookup, PayeeSetsLimitTheList) {
    GLOBAL.ICommon[47] = 5;
    GLOBAL.ICommon[48] = 9;
    EXPECT_EQ(PayeeSetText(), QStringLiteral("Set# 5 thru 9"));
    EXPECT_EQ(PayeeSetButtonCaption(), QStringLiteral("&Use Payee/Payor Set# 5 thru 9..."));
    long position = 0;
    payeeChoice = 0;
    SelectPayeeList(position, 1, QString(), QString());
    ASSERT_EQ(payeeLists.size(), 1u);
    EXPECT_EQ(payeeLists[0].caption, QStringLiteral("Select Payee - Set# 5 thru 9"));
    QStringList listed;
    for (const PayeeListRow& r : payeeLists[0].rows) listed << r.nameAndFor;
    EXPECT_EQ(listed, (QStringList{"Baker", "Smith/B", "Zed"}));
    GLOBAL.ICommon[48] = 5;
    EXPECT_EQ(PayeeSetText(), QStringLiteral("Set# 5"));
    GLOBAL.ICommon[47] = 0;
    EXPECT_EQ(PayeeSetButtonCaption(), QStringLiteral("&Use Payee/Payor Set Number..."));
}

TEST_F(Lookup, SetRangeBox) {
    struct Case {
        QStringList answers;  // from, to pairs; an empty list cancels
        int from, to;
        int warnings;
    };
    const Case cases[] = {
        {{"5", "3"}, 5, 5, 0},
        {{"0", "7"}, 0, 0, 0},
        {{"5", "9"}, 5, 9, 0},
        {{"10000", "1", "6", "8"}, 6, 8, 1},
        {{"5", "10000", "5", "6"}, 5, 6, 1},
        {{}, 2, 4, 0},
    };
    for (const Case& c : cases) {
        QStringList answers = c.answers;
        SetPayeeSetBox([&answers](QString& from, QString& to) {
            if (answers.size() < 2) return false;
            from = answers.takeFirst();
            to = answers.takeFirst();
            return true;
        });
        int from = 2, to = 4;
        AskPayeeSetRange(from, to);
        EXPECT_EQ(from, c.from) << c.answers.join(',').toStdString();
        EXPECT_EQ(to, c.to) << c.answers.join(',').toStdString();
        EXPECT_EQ(book.boxes().size(), c.warnings);
    }
}

// The sample books' display orders and the look-up compare alike: every account and payee of every entity is found
// by its own full name.
TEST(LookupSample, EveryNameIsFoundInTheSampleBooks) {
    LedgerBook book{platform::Backend::Access, [](QSqlDatabase db) { books::WriteSampleBooks(db); }};
    LEDGER_REQUIRE_BOOK(book);
    for (int entity = 1; entity <= 3; ++entity) {
        GLOBAL.IEntityNo = entity;
        chart::account_index::LoadAccountIndex();
        chart::payee_index::LoadPayeeIndex();
        MarkAccountListStale();
        MarkPayeeListStale();
        const long accounts = GLOBAL.lActIdx.empty() ? 0 : GLOBAL.lActIdx[0];
        for (long p = 1; p <= accounts; ++p) {
            const long number = GLOBAL.lActIdx[size_t(p)];
            long found = 0;
            FindAccountByName(CachedAccountName(number).leftJustified(255, QLatin1Char(' ')), found);
            EXPECT_EQ(found, p) << "entity " << entity << " account " << number;
        }
        const long payees = GLOBAL.lPayIdx.empty() ? 0 : GLOBAL.lPayIdx[0];
        for (long p = 1; p <= payees; ++p) {
            const PayeeListRow* row = CachedPayeeRow(GLOBAL.lPayIdx[size_t(p)]);
            ASSERT_NE(row, nullptr);
            long found = 0;
            FindPayeeByName(row->forText.isEmpty() ? row->name : row->name + QLatin1Char('/') + row->forText, found, 0);
            ASSERT_GT(found, 0) << "entity " << entity << " payee " << row->number;
            const PayeeListRow* hit = CachedPayeeRow(std::labs(GLOBAL.lPayIdx[size_t(found)]));
            EXPECT_EQ(hit->name.toUpper(), row->name.toUpper()) << "entity " << entity << " payee " << row->number;
        }
    }
}

// The unrealized-gain chooser: the list box offers account 1 first and "(none)"; the choice goes into settings word
// 44 and the entity's Unreal_Gain_ActNo.
TEST_F(Lookup, SpecialAccountChooserWritesTheEntity) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT COUNT(*) FROM Entity WHERE Entity_No = 1"), rs, error, true);
    if (rs && rs->Field(0).toInt() == 0) book.exec({"INSERT INTO Entity (Entity_No, Entity_Name) VALUES (1, 'Alder Books')"});
    book.ui().addAnswers({"UNREALIZED (1)"});
    bool changed = false;
    ChooseEntityAccount(5, QStringLiteral("Unrealized Gain Account"), changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(GLOBAL.ICommon[44], 1);
    ASSERT_FALSE(book.ui().shown().isEmpty());
    const QStringList items = book.ui().shown().back().buttons;
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front(), QStringLiteral("UNREALIZED (1)"));
    EXPECT_EQ(items.back(), QStringLiteral("(none)"));
    db::ExecuteSQL(QStringLiteral("SELECT Unreal_Gain_ActNo FROM Entity WHERE Entity_No = 1"), rs, error, true);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Field(0).toInt(), 1);
}

TEST(AccountListFilters, FormatAndClassGroups) {
    struct Case {
        int group;
        std::vector<int> in, out;
    };
    const Case cases[] = {
        {1, {7, 48}, {8, 13, 44}},          {2, {8, 45}, {7, 46}},
        {3, {46, 47, 51, 52}, {48, 50}},     {4, {7, 11, 24, 13, 45, 53}, {12, 44}},
        {5, {7, 44}, {12}},                  {6, {12, 18, 22, 26, 43, 54, 59}, {7, 44, 23}},
        {7, {12}, {13}},                     {8, {7, 13, 18, 24, 43, 59}, {2, 14, 23}},
        {9, {57}, {56}},                     {10, {54, 59}, {53}},
    };
    for (const Case& c : cases) {
        for (int t : c.in) EXPECT_TRUE(InFormatGroup(c.group, t)) << c.group << " " << t;
        for (int t : c.out) EXPECT_FALSE(InFormatGroup(c.group, t)) << c.group << " " << t;
    }
    EXPECT_TRUE(InClassGroup(1, QStringLiteral("Liability")));
    EXPECT_FALSE(InClassGroup(1, QStringLiteral("Equity")));
    EXPECT_TRUE(InClassGroup(2, QStringLiteral("Equity")));
    EXPECT_TRUE(InClassGroup(3, QStringLiteral("Expense")));
    EXPECT_FALSE(InClassGroup(3, QStringLiteral("Asset")));
}

// Word 67: 3 keeps the rows built and reads only accounts without a row (a renamed account keeps its old row, the
// new one is listed); 1 rebuilds everything; 2 discards the cache and opens no list, leaving 1 behind.
TEST_F(Lookup, AccountListCacheWords) {
    long position = 0;
    auto names = [&] {
        QStringList listed;
        for (long a : accountLists.back().accounts) listed << CachedAccountName(a);
        return listed;
    };
    SelectAccountList(position, QString());
    ASSERT_EQ(accountLists.size(), 1u);
    book.exec({"UPDATE Accounts SET Account_Name = 'CHECKING2' WHERE Account_No = 20",
               "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, Format_Type, Account_Desc, "
               "Cash_Flow, Tax_Basis, Cost_Basis, Qty, Price, Proceeds, Last_Check_No, Form_No) VALUES (1, 70, "
               "'ZETA', 101, 0, '', 0, 0, 0, 0, 0, 0, 0, 0)",
               "INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (1, 70, 13)",
               "UPDATE AccountIdx SET Account_No = 13 WHERE Index_No = 0"});
    chart::account_index::LoadAccountIndex();
    MarkAccountListGrown();
    EXPECT_EQ(GLOBAL.ICommon[67], 3);
    position = 0;
    SelectAccountList(position, QString());
    EXPECT_EQ(GLOBAL.ICommon[67], 0);
    EXPECT_TRUE(names().contains("ZETA"));
    EXPECT_TRUE(names().contains("CHECKING"));
    MarkAccountListStale();
    MarkAccountListGrown();  // a rebuild asked for stays a rebuild
    EXPECT_EQ(GLOBAL.ICommon[67], 1);
    position = 0;
    SelectAccountList(position, QString());
    EXPECT_TRUE(names().contains("CHECKING2"));
    EXPECT_FALSE(names().contains("CHECKING"));

    GLOBAL.ICommon[67] = 2;
    position = 5;
    EXPECT_EQ(SelectAccountList(position, QString()), 0);
    EXPECT_EQ(accountLists.size(), 3u);  // no window
    EXPECT_EQ(GLOBAL.ICommon[67], 1);
    SelectAccountList(position, QString());
    EXPECT_EQ(accountLists.size(), 4u);
    EXPECT_TRUE(names().contains("CHECKING2"));
}

// Word 68 = 3 reads again the rows without a set number (a new payee) and the payee word 84 names; the other rows
// stay as built. Afterwards 68 is 0 and 84 is -1. Word 68 = 2 opens no list.
TEST_F(Lookup, PayeeListCacheWords) {
    long position = 0;
    auto names = [&] {
        QStringList listed;
        for (const PayeeListRow& r : payeeLists.back().rows) listed << r.nameAndFor;
        return listed;
    };
    SelectPayeeList(position, 0, QString(), QString());
    ASSERT_EQ(payeeLists.size(), 1u);
    book.exec({"UPDATE Payee SET Pay_Name = 'Adamson' WHERE Pay_No = 4",
               "UPDATE Payee SET Pay_Name = 'Zedd' WHERE Pay_No = 6",
               "INSERT INTO Payee (Pay_Name, Pay_No, Pay_For, Entity_No, Set_No, PayeePayor, MD, How_Often, "
               "How_OftenNo) VALUES ('Young', 7, '', 1, 0, 1, 0, 0, 0)",
               "INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, 7, 7)",
               "UPDATE PayeeIdx SET Pay_No = 7 WHERE Index_No = 0"});
    chart::payee_index::LoadPayeeIndex();
    MarkPayeeListGrown();
    GLOBAL.ICommon[84] = 6;
    position = 0;
    SelectPayeeList(position, 0, QString(), QString());
    EXPECT_EQ(names(), (QStringList{"Adams", "Baker", "Cash", "Smith/A", "Smith/B", "Zedd", "Young"}));
    EXPECT_EQ(GLOBAL.ICommon[68], 0);
    EXPECT_EQ(GLOBAL.ICommon[84], -1);

    GLOBAL.ICommon[68] = 2;
    position = 0;
    EXPECT_EQ(SelectPayeeList(position, 0, QString(), QString()), 0);
    EXPECT_EQ(payeeLists.size(), 2u);
    EXPECT_EQ(GLOBAL.ICommon[68], 1);
    SelectPayeeList(position, 0, QString(), QString());
    EXPECT_TRUE(names().contains("Adamson"));
}

// A name search builds the cache with the holdings of the Accounts rows; the list's first opening reads Qty, Tax
// Basis, Avg Cost and Cost Basis again from the year's Balances for the month ITodayMonth (balance-sheet accounts
// only), and once more when the month changes.
TEST_F(Lookup, AccountListReadsTheMonthsHoldings) {
    QStringList cols = {"Entity_No", "Account_No", "Yr", "Payment"};
    QStringList vals = {"1", "12", "2005", "0"};
    for (int m = 0; m <= 12; ++m) {
        cols << QStringLiteral("Balance%1").arg(m) << QStringLiteral("Cost%1").arg(m) << QStringLiteral("Tax%1").arg(m)
             << QStringLiteral("Qty%1").arg(m) << QStringLiteral("Price%1").arg(m);
        vals << "0" << (m == 6 ? "30" : "0") << (m == 6 ? "45" : "0") << (m == 6 ? "3" : "0") << "0";
        if (m > 0) {
            cols << QStringLiteral("Budget%1").arg(m);
            vals << "0";
        }
    }
    book.exec({"INSERT INTO Balances (" + cols.join(',') + ") VALUES (" + vals.join(',') + ")"});
    GLOBAL.ITodayMonth = 6;
    EXPECT_EQ(resolve(QStringLiteral("VISA")), 12);  // builds the cache
    EXPECT_TRUE(accountLists.empty());
    EXPECT_EQ(CachedAccountRow(12)[9], QString());
    long position = 0;
    SelectAccountList(position, QString());
    const AccountListRow& row = CachedAccountRow(12);
    EXPECT_EQ(row[9], QStringLiteral("3"));
    EXPECT_EQ(row[10], QStringLiteral("45.00"));
    EXPECT_EQ(row[11], QStringLiteral("15.00"));
    EXPECT_EQ(row[14], QStringLiteral("30.00"));
    GLOBAL.ITodayMonth = 7;
    SelectAccountList(position, QString());
    EXPECT_EQ(CachedAccountRow(12)[9], QString());
    EXPECT_EQ(CachedAccountRow(12)[10], QStringLiteral(".00"));
    GLOBAL.ITodayMonth = 1;
}

// A search by name on a stale list (every report step marks it stale) reads the few names the search by halves
// compares, each by its number, not the list's rows of every account with their formatted columns; it finds what
// the list would, and the list shown afterwards is built whole.
TEST_F(Lookup, ASearchByNameReadsNamesNotTheList) {
    for (const char* text : {"SAVINGS", "smith bank/sav", "VISA", "NO SUCH ACCOUNT"}) {
        SCOPED_TRACE(text);
        MarkAccountListStale();
        book.statements();
        const long position = FindAccountWhole(QString::fromLatin1(text));
        // The list's read of every account (the accounts numbered above 0, every column) is not made; a name the
        // search by halves misses is looked for in one read of the numbers and names.
        for (const QString& statement : book.statements())
            EXPECT_FALSE(statement.contains(QStringLiteral("FROM Accounts")) &&
                         statement.contains(QStringLiteral("Account_No > 0")))
                << statement.toStdString();
        if (QByteArray(text) == "NO SUCH ACCOUNT") {
            EXPECT_LT(position, 1);
            continue;
        }
        ASSERT_GT(position, 0);
        EXPECT_EQ(CachedAccountName(GLOBAL.lActIdx[size_t(position)]).toUpper(), QString::fromLatin1(text).toUpper());
    }
    long position = 0;
    SelectAccountList(position, QString());
    ASSERT_EQ(accountLists.size(), 1u);
    EXPECT_EQ(accountLists[0].accounts.size(), 12u);
    EXPECT_EQ(CachedAccountRow(50)[0], QStringLiteral("VISA"));
    EXPECT_FALSE(CachedAccountRow(50)[5].isEmpty());  // the format type's caption: a whole row
    EXPECT_TRUE(book.boxes().isEmpty());
}

// A report run looks its account up again at each step: within a run (which writes no account) the names the search
// by halves read are kept, so the next search reads none; the next run reads them again, and finds a name changed
// between the two runs.
TEST_F(Lookup, ARunsSearchesByNameReadEachNameOnce) {
    const auto nameReads = [this] {
        int reads = 0;
        for (const QString& statement : book.statements())
            if (statement.startsWith(QStringLiteral("SELECT Account_Name FROM Accounts"))) ++reads;
        return reads;
    };
    MarkAccountListStale();
    {
        platform::ReadCacheScope run;
        book.statements();
        ASSERT_GT(FindAccountWhole(QStringLiteral("VISA")), 0);
        EXPECT_GT(nameReads(), 0);
        const long position = FindAccountWhole(QStringLiteral("VISA"));
        ASSERT_GT(position, 0);
        EXPECT_EQ(nameReads(), 0) << "the run's next search";
        EXPECT_EQ(GLOBAL.lActNo, GLOBAL.lActIdx[size_t(position)]);
    }
    book.exec({QStringLiteral("UPDATE Accounts SET Account_Name = 'VISB' WHERE Entity_No = 1 AND Account_Name = 'VISA'")});
    {
        platform::ReadCacheScope run;
        book.statements();
        EXPECT_LT(FindAccountWhole(QStringLiteral("VISA")), 1) << "the next run";
        EXPECT_GT(nameReads(), 0);
        EXPECT_GT(FindAccountWhole(QStringLiteral("VISB")), 0);
    }
}
