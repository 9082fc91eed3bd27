// The data-file listings of group 12: the catalogue, the heading, the table listings (one SELECT whose rows and
// column names fill the grid) and the formatted listings of transactions, balances, budgets, the chart of accounts
// and the master chart.
#include "engines/data_listings/DataListings.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <unordered_map>
#include <vector>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "app/StringHelpers.h"
#include "app/TaxCodes.h"
#include "chart/AddressTable.h"
#include "chart/ChartIndexTable.h"
#include "chart/MasterChartTable.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeAutoEntryTable.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "db/QueryGridSource.h"
#include "db/SchemaCatalog.h"
#include "db/SqlExecutor.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/LegacyAccounts.h"
#include "ledger/LegacyGroups.h"
#include "ledger/TransactionsTable.h"
#include "output/ReportHeadingTexts.h"
#include "pickers/AccountQualifiers.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/RecordSet.h"
#include "platform/ReportGrid.h"
#include "report/RunContext.h"
#include "report/GridPreparation.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/RestartableStep.h"
#include "report/RunNotices.h"
#include "report/RunEntitySettings.h"
#include "report/SetAsideRows.h"
#include "users/UserProfiles.h"

namespace data_listings {

using namespace report;

namespace {

enum class Scope { Current, All };
enum YearKind { kNoYear = -1, kAllYears = 0, kCurrentYear = 1 };

struct Listing {
    int no;
    const char* name;
    const char* table;  // nullptr: a query or a formatted listing
    Scope entity;
    int year;           // kNoYear, kAllYears or kCurrentYear
};

const Listing kCatalogue[] = {
    {1, "Transactions", nullptr, Scope::Current, kCurrentYear},
    {2, "Transactions Table", "Transactions", Scope::Current, kCurrentYear},
    {3, "Transactions Table - All Years", "Transactions", Scope::Current, kAllYears},
    {4, "Transactions Table - All Entities", "Transactions", Scope::All, kAllYears},
    {5, "Distributions Table", "Distributions", Scope::Current, kCurrentYear},
    {6, "Distributions Table - All Years", "Distributions", Scope::Current, kAllYears},
    {7, "Distributions Table - All Entities", "Distributions", Scope::All, kAllYears},
    {8, "Memos Table", "Memos", Scope::Current, kCurrentYear},
    {9, "Memos Table - All Years", "Memos", Scope::Current, kAllYears},
    {10, "Memos Table - All Entities", "Memos", Scope::All, kAllYears},
    {11, "Investment Transactions Table", nullptr, Scope::Current, kCurrentYear},
    {12, "Investment Transactions Table - All Years", nullptr, Scope::Current, kAllYears},
    {13, "Investment Transactions Table - All Entities", nullptr, Scope::All, kAllYears},
    {14, "Accounts", nullptr, Scope::Current, kCurrentYear},
    {15, "Accounts Table", "Accounts", Scope::Current, kNoYear},
    {16, "Accounts Table - All Entities", "Accounts", Scope::All, kNoYear},
    {17, "Account Budgets", nullptr, Scope::Current, kCurrentYear},
    {18, "Asset/Liability Info", nullptr, Scope::Current, kCurrentYear},
    {19, "Balances Table", "Balances", Scope::Current, kCurrentYear},
    {20, "Balances Table - All Years", "Balances", Scope::Current, kAllYears},
    {21, "Balances Table - All Entities", "Balances", Scope::All, kAllYears},
    {22, "Payees & Payors", nullptr, Scope::Current, kCurrentYear},
    {23, "Payee Table", "Payee", Scope::Current, kNoYear},
    {24, "Payee Table - All Entities", "Payee", Scope::All, kNoYear},
    {25, "Payee Automatic Entries Table", "PayeeAE", Scope::All, kNoYear},
    {26, "Memo Payees Table", "MemoPayees", Scope::Current, kCurrentYear},
    {27, "Memo Payees Table - All Years", "MemoPayees", Scope::Current, kAllYears},
    {28, "Memo Payees Table - All Entities", "MemoPayees", Scope::All, kAllYears},
    {29, "Chart of Accounts", nullptr, Scope::Current, kCurrentYear},
    {30, "COA Table", "COA", Scope::Current, kNoYear},
    {31, "COA Table - All Entities", "COA", Scope::All, kNoYear},
    {32, "Master Chart of Accounts", nullptr, Scope::Current, kCurrentYear},
    {33, "MCA Table", "MCA", Scope::All, kNoYear},
    {34, "Check Form Table", "Check_Form", Scope::Current, kNoYear},
    {35, "Check Form Table - All Entities", "Check_Form", Scope::All, kNoYear},
    {36, "Entity Table - All Entities", "Entity", Scope::All, kNoYear},
    {37, "Family Table", "Family", Scope::All, kNoYear},
    {38, "Entity Family Table", nullptr, Scope::All, kAllYears},
    {39, "Entity Family Allocation Table", nullptr, Scope::All, kAllYears},
    {40, "Address Table", "Address", Scope::All, kNoYear},
};

const Listing* Find(int no) {
    for (const Listing& l : kCatalogue)
        if (l.no == no) return &l;
    return nullptr;
}

QString Blank(long n) { return platform::StrNum(n); }

// Rows of a table listing read at a time: a few megabytes of cells, one part held while it is written.
constexpr long kPartRows = 4096;

using app::RTrimmed;

QString Amount(double cents) { return platform::Format(cents / 100.0, QStringLiteral("#,###.00")); }

// Columns whose stored text must not be shown: the entity password is a reversible scramble.
bool IsSecretColumn(const QString& name) { return name.compare(QStringLiteral("Entity_Password"), Qt::CaseInsensitive) == 0; }

// One step's listing: made by the entry on its stack and handed to every part that writes the listing; nothing of
// it outlives the step.
struct ListingRun {
    explicit ListingRun(report::RunContext& c) : ctx(c) {}
    report::RunContext& ctx;
    QString title, subtitle;  // the listing's caption and the entity column's text
    long entityCol = 0, o = 0;  // the entity column of a family run, and the columns before the listing's own
    bool cancelled = false;
    int J() const { return ctx.JTITLE; }
};

void SetListingHeading(const ListingRun& r, const QString& title, int entity, int year) {
    output::LoadReportSetupFlags();
    QStringList parts;
    for (int i = 0; i <= 4; ++i) parts << QString();
    parts[1] = output::HeadingDateTimeText(79);
    parts[2] = entity < 1 ? QStringLiteral("All Entities") : output::HeadingEntityFamilyText(39);
    parts[3] = title;
    parts[4] = year >= 1 ? app::FiscalYearCaption(GLOBAL.sCalendar) : (year == 0 ? QStringLiteral("All Years") : QString());
    QStringList layouts, footers;
    for (int i = 0; i <= 40; ++i) {
        layouts << QString();
        footers << QString();
    }
    layouts[r.J()] = QStringLiteral("  4  1  2  3  4");
    footers[r.J()] = QStringLiteral("  0");
    BuildReportHeading(title, parts, layouts);
    BuildReportFooter(1, parts, footers);
}

// Starts a listing: wait pointer, caption, progress window and heading.
void BeginListing(ListingRun& r, const QString& tableName, int entity, int year) {
    app::PleaseWaitOn();
    GridRedrawOff();
    r.subtitle = entity == 0 ? QStringLiteral("All Entities") : app::RunEntityTitle();
    // A family member whose year is named otherwise than the run's (a trust on a July year, "2008-2009", under the
    // heading's "Year: 2008") names its year beside its name, as a run over several years does.
    static QString runYearCaption;
    if (app::IsFirstRunStep()) runYearCaption = app::FiscalYearCaption(GLOBAL.sCalendar);
    if (entity > 0 && year >= 1 && r.subtitle == app::GetRunEntityName() &&
        app::FiscalYearCaption(GLOBAL.sCalendar) != runYearCaption)
        r.subtitle += u' ' + app::ShortFiscalYearText(GLOBAL.sCalendar);
    if (r.title.trimmed().isEmpty()) r.title = tableName;
    SetReportCaption(r.title);
    app::ShowReportProgress(r.subtitle, r.title);
    SetListingHeading(r, r.title, entity, year);
}

void EndListing() {
    app::CloseProgress();
    GridRedrawOn();
    app::PleaseWaitOff();
}

// The rows a statement gives, for the progress of a listing read in parts (the statement in a derived table).
long CountStatementRows(const QString& sql) {
    // Counted without the statement's order (MS SQL takes no ORDER BY in a derived table; none needs it).
    const qsizetype order = sql.lastIndexOf(QStringLiteral(" ORDER BY "));
    const QString rows = order < 0 ? sql : sql.left(order);
    platform::RecordSetPtr rs;
    db::ExecuteSQLTrapped(QStringLiteral("SELECT COUNT(*) FROM (") + rows + QStringLiteral(") counted"), rs);
    if (!rs || !rs->isOpen() || rs->eof()) return 0;
    const std::optional<QVariant> n = rs->valueAt(0);
    return n ? long(n->toLongLong()) : 0;
}

// One statement's rows into the grid: its columns headed by their names, a row per record. Rows of entities the
// user may not open are left out of the listings of all entities; a secret column shows a mask.
void LoadTableIntoGrid(ListingRun& r, const QString& tableName, int entity, int year, const QString& sql) {
    if (r.title.trimmed().isEmpty()) r.title = tableName + QStringLiteral(" Table");
    platform::StepRunner run([tableName](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + platform::StrNum(e.number()) + u' ' + e.description() +
               QStringLiteral("\r\nWhile loading table ") + tableName;
    });
    run.onAbort([] { app::CloseProgress(); });
    // The first step of a run sets the grid up with the statement's columns; the later steps of a family run add
    // their members' rows under them. A listing of all entities is read once per run, not once per year of it.
    const bool firstStep = app::IsFirstRunStep() || IsGridEmpty();
    // Likewise a table of one entity that holds no year (its accounts, payees, chart) or a listing of all its years
    // is read once for the entity, not once per year of a range: the run's steps for the entity's other years add
    // nothing. The entities whose rows the grid holds are remembered from step to step of the run (started afresh
    // with the grid), a family's members each once, whatever order the run takes their years in.
    static std::set<int> entitiesListed;
    if (firstStep) entitiesListed.clear();
    const bool wholeEntity = entity > 0 && year <= kAllYears;
    const bool entityReadBefore = wholeEntity && !entitiesListed.insert(entity).second;
    run.step([&] { BeginListing(r, tableName, entity, year); });
    if ((!firstStep && entity == 0) || entityReadBefore) {
        EndListing();
        return;
    }
    // The statement's rows are read a part at a time, each part written into the grid before the next is read: a
    // table of millions of rows is never held whole beside the grid (and in a run that writes the report only as
    // text, the grid itself holds a part at a time: SetAsideRows.h).
    db::StatementParts parts;
    run.step([&] { parts.Open(sql, kPartRows); });
    // A Retry of a failure among the rows reads the statement again from its first row, under the rows of the steps
    // before (the cancel mark as it was), never under the failed try's rows.
    bool again = false;
    bool rowsLeftOut = false;  // rows of entities the user may not open
    report::RunRestartableStep(run, [&] {
        if (std::exchange(again, true)) parts.Open(sql, kPartRows);
        platform::RecordSet* rs = parts.part();
        const QStringList names = rs ? rs->fieldNames() : QStringList();
        const int n = int(names.size());
        if (firstStep || Grid().cols() - 1 != n) {
            ClearReportGrid();
            SetFixedRowAndColumn();
            SetColumnCount(n);
            for (int c = 0; c < n; ++c) SetColumnHeader(c + 1, names[c]);
        }
        if (!rs) return;
        int entityField = -1;
        std::vector<bool> secret(size_t(n), false);
        std::vector<QueryGridSource::DateTexts> dates(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            secret[size_t(c)] = IsSecretColumn(names[c]);
            if (entityField < 0 && names[c].compare(QStringLiteral("Entity_No"), Qt::CaseInsensitive) == 0)
                entityField = c;
        }
        // The user's access to an entity, asked once an entity (the answer looks for the user profiles' file).
        std::unordered_map<int16_t, bool> access;
        const auto allowed = [&](int16_t entityNo) {
            const auto [at, added] = access.try_emplace(entityNo, false);
            if (added) at->second = EntityAccessAllowed(entityNo);
            return at->second;
        };
        // The progress counts against the statement's rows: counted apart only when they fill more than one part.
        const long total = std::max<long>(1, parts.more() ? CountStatementRows(sql) : rs->RecordCount());
        long done = 0;
        do {
            for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
                ++done;
                if (entity == 0 && entityField >= 0) {
                    const std::optional<QVariant> e = rs->valueAt(entityField);
                    if (e && !e->isNull() && !allowed(int16_t(e->toInt()))) {
                        rowsLeftOut = true;
                        continue;
                    }
                }
                const long row = NextGridRow();
                for (int c = 0; c < n; ++c) {
                    QString text = QueryGridSource::CellTextAt(*rs, c, dates[size_t(c)]);
                    if (secret[size_t(c)] && !text.isEmpty()) text = QStringLiteral("********");
                    if (!text.isEmpty()) PutCellText(c + 1, row, text);
                }
                if ((done & 1023) == 0) {
                    int16_t percent = int16_t(std::min<long>(100, done * 100 / total));
                    bool abort = false;
                    app::UpdateProgress(QString(), percent, abort);
                    if (abort) {
                        r.cancelled = true;
                        return;
                    }
                }
            }
            SetAsideFinishedRows();
        } while (parts.Next() && (rs = parts.part()) != nullptr);
    }, r.cancelled);
    // A listing of all entities that holds only some of them says so: its heading names them all.
    if (rowsLeftOut)
        report::AddShownChoiceNotice(
            QStringLiteral("\"%1\" lists the rows of the entities user \"%2\" may open only: the rows of the other "
                           "entities are left out.")
                .arg(r.title.trimmed(), users::CurrentUserName()));
    run.step([&] {
        // The grid holds the statement's rows and no spare ones.
        Grid().setRows(int(GetUsedRowCount() + 1));
        SyncUsedRowCount();
        SetAccountColumn(0);
        SetPayeeColumn(0);
    });
    EndListing();
    if (run.aborted()) r.cancelled = true;
}

QString InvestmentTransactionsSql(int entity, int year) {
    QString sql = QStringLiteral(
        "SELECT t.*, m.*, d.* FROM Transactions t INNER JOIN Memos m ON (m.Entity_No = t.Entity_No AND m.Yr = t.Yr "
        "AND m.Memo_No = t.InvMemo_No) LEFT JOIN Distributions d ON (d.Entity_No = t.Entity_No AND d.Yr = t.Yr AND "
        "d.Trans_No = t.Trans_No AND d.Line_No = 1) WHERE t.InvMemo_No > 0");
    if (entity > 0) sql += QStringLiteral(" AND t.Entity_No =") + Blank(entity);
    if (year > 0) sql += QStringLiteral(" AND t.Yr =") + Blank(year);
    return sql + QStringLiteral(" ORDER BY t.Entity_No, t.Yr, t.Trans_No");
}

QString EntityFamilySql(bool allocation) {
    if (!allocation)
        return QStringLiteral(
            "SELECT f.*, e.Entity_No, e.Entity_Name, e.Entity_Abbr FROM EntityFamily ef INNER JOIN Family f ON "
            "ef.Family_No = f.Family_No INNER JOIN Entity e ON ef.Entity_No = e.Entity_No ORDER BY f.Family_No, "
            "ef.Entity_Order, ef.Entity_No");
    return QStringLiteral(
        "SELECT a.*, f.*, e.Entity_No, e.Entity_Name, e.Entity_Abbr FROM EntityAllocation a INNER JOIN EntityFamily "
        "ef ON (a.Family_No = ef.Family_No AND a.Entity_No = ef.Entity_No) INNER JOIN Family f ON a.Family_No = "
        "f.Family_No INNER JOIN Entity e ON a.Entity_No = e.Entity_No ORDER BY a.Family_No, ef.Entity_Order, "
        "a.Entity_No, a.Yr, a.Mth");
}

// ---- formatted listings

void FormattedFrame(ListingRun& r, int count, const QStringList& headings) {
    GetEntityColumn(r.entityCol, r.o);
    BeginListing(r, r.title, r.ctx.entityNo, r.ctx.year);
    if (IsGridEmpty()) {
        SetFixedRowAndColumn();
        SetColumnCount(r.o + count);
        if (r.entityCol > 0) {
            SetColumnHeader(r.entityCol, QStringLiteral("Entity"));
            SetColumnWidth(r.entityCol, 12);
        }
        for (int i = 0; i < headings.size(); ++i) SetColumnHeader(r.o + 1 + i, headings[i]);
        // Every data column aligns by its cells: numbers to the right, names and letters to the left.
        for (long c = r.o + 1; c <= r.o + count; ++c) Grid().setColAlignment(int(c), platform::AlignGeneral);
        FinishColumnSetup(r.entityCol);
        return;
    }
    // A later member of a family whose columns read otherwise (a year that begins in July names its months from
    // July on) has its own headings on a line of their own above its rows, so that each of its figures stands
    // under the name of its own month.
    const platform::ReportGrid& g = Grid();
    bool same = true;
    for (int i = 0; i < headings.size() && same; ++i)
        same = r.o + 1 + i >= g.cols() || g.text(0, int(r.o + 1 + i)) == headings[i];
    if (same) return;
    const long row = AddRowText(r.entityCol, r.subtitle);
    for (int i = 0; i < headings.size(); ++i) SetCellText(r.o + 1 + i, row, headings[i]);
}

// The frame of the listings of accounts and charts: the fixed row and column set again (for every entity of a
// family run too), the heading row back to its own height, and the name column wide.
void ChartListingFrame(ListingRun& r, int count, const QStringList& headings, int nameColumn) {
    SetFixedRowAndColumn();
    FormattedFrame(r, count, headings);
    ResetRowHeight(0);
    SetColumnWidth(r.o + nameColumn, 255);
}

long Row(const ListingRun& r) { return AddRowText(r.entityCol, r.subtitle); }

void Cell(const ListingRun& r, int column, long row, const QString& text) { SetCellText(r.o + column, row, text); }

bool Progress(ListingRun& r, long i, long n, const QString& what) {
    int16_t percent = int16_t(n > 0 ? platform::RoundHalfEven(double(i) / double(n) * 100.0) : 100);
    bool abort = false;
    app::UpdateProgress(platform::Format(double(i), QStringLiteral("#,###")) + QStringLiteral(" of ") +
                            platform::Format(double(n), QStringLiteral("#,###")) + what,
                        percent, abort);
    if (abort) r.cancelled = true;
    return !abort;
}

struct AccountRow {
    QString name;
    long code = 0;
    ledger::Periods bal{}, bud{};
    double payment = 0;
};

// The listings show an account's amounts in report signs, as every other report does: liabilities, equity and
// income are stored with the opposite sign (the sign rule of the current account). A zero stays a plain zero.
double ReportSign(double stored) { return stored == 0 ? 0.0 : -stored; }

void ToReportSigns(long code, ledger::Periods& series) {
    if (ledger::legacy::accounts::ActCodeSign(code) != -1) return;
    for (double& v : series) v = ReportSign(v);
}

// A year with accounts but without one Balances row lost its balances: the listing shows them at .00 and the run
// names the year.
void NoteMissingBalances(const ListingRun& r, bool anyBalancesRow, bool anyAccount) {
    if (!anyBalancesRow && anyAccount) report::AddMissingBalancesNotice(r.ctx.entityNo, r.ctx.year);
}

// The accounts of a listing without a Balances row of the year (in a year that holds rows): one that should hold it
// is named in the run's notice (balances::NoteAccountsWithoutRow).
template <typename Rows>
void NoteAccountsWithoutRow(int year, const Rows& accounts, const std::set<long>& withRow) {
    std::vector<long> without;
    for (const auto& [number, a] : accounts)
        if (!withRow.count(number)) without.push_back(number);
    std::sort(without.begin(), without.end());
    ledger::balances::NoteAccountsWithoutRow(year, without);
}

// Every account of the entity with its Balances row of the year, read once; a listing that shows the balances names
// a year without them.
std::unordered_map<long, AccountRow> ReadAccounts(const ListingRun& r, bool balancesShown = false) {
    std::unordered_map<long, AccountRow> out;
    ledger::accounts::ForEachAccount([&](const ledger::accounts::AccountRow& a) {
        out[a.number].name = a.name;
        out[a.number].code = a.code;
    });
    platform::RecordSetPtr rs;
    int found = 0;
    ledger::balances::BALSQLRangeExist(rs, r.ctx.year, found);
    bool anyRow = false;
    std::set<long> withRow;
    while (found) {
        long account = 0;
        ledger::Periods bal{}, bud{};
        double payment = 0;
        ledger::balances::BALSQLReadNextAllMonths(rs, account, 4, bal, bud, payment, found);
        if (!found) break;
        AccountRow& a = out[account];
        a.bal = bal;
        a.bud = bud;
        a.payment = payment;
        withRow.insert(account);
        anyRow = true;
    }
    if (balancesShown && anyRow) NoteAccountsWithoutRow(r.ctx.year, out, withRow);
    // Budgets and the payment of a credit-normal account are kept with its balances' sign, and read in report sign
    // as its balances are (the budget editor shows a liability's budgets so too).
    for (auto& [number, a] : out) {
        ToReportSigns(a.code, a.bal);
        ToReportSigns(a.code, a.bud);
        if (ledger::legacy::accounts::ActCodeSign(a.code) == -1) a.payment = ReportSign(a.payment);
    }
    ledger::balances::BALSQLCloseRS(rs);
    if (balancesShown) NoteMissingBalances(r, anyRow, !out.empty());
    return out;
}

// Numbers without a transaction listed one a row up to this many in a run.
constexpr long kLongestRunListed = 1000;

void ListTransactionRecords(ListingRun& r) {
    FormattedFrame(r, 14, {"No", "Journal", "Month", "ID", "Date#", "Date", "Payee#", "Payee Name", "Act#", "Act Name",
                        "Amount", "Clr", "Status", "Itrnptr"});
    for (int c = 1; c <= 14; ++c) SetColumnWidth(r.o + c, c == 11 ? 10 : 5);
    // The year in one query, keyed by number: a number without a stored transaction shows its number only.
    std::map<long, ledger::transactions::TransactionFields> byNumber;
    platform::RecordSetPtr rs;
    int found = 0;
    ledger::transactions::TRNSQLMonthRangeExist(0, 0, 0, 0, rs, found);
    while (found) {
        ledger::transactions::TransactionFields t;
        ledger::transactions::TRNSQLReadNext(rs, t, found);
        if (!found) break;
        byNumber[t.transNo] = t;
    }
    ledger::transactions::TRNSQLCloseRS(rs);
    const std::unordered_map<long, AccountRow> accounts = ReadAccounts(r);
    std::unordered_map<long, QString> payees;
    {
        platform::RecordSetPtr prs;
        bool any = false;
        chart::payees::PAYSQLRangeExist(prs, any);
        while (any) {
            int32_t payNo = 0;
            QString name, payFor;
            int16_t kind = 0, md = 0, howOften = 0, howOftenNo = 0, due = 0, set = 0;
            chart::payees::PAYSQLReadNext(prs, payNo, name, payFor, kind, md, howOften, howOftenNo, due, set, any);
            if (!any) break;
            payees[payNo] = name;
        }
        chart::payees::PAYSQLCloseRS(prs);
    }
    std::unordered_map<long, QString> memoPayees;
    const long highest = byNumber.empty() ? 0 : byNumber.rbegin()->first;
    for (long i = 1; i <= highest; ++i) {
        const long row = Row(r);
        const auto it = byNumber.lower_bound(i);
        // Every number up to the highest has its row, a number without a transaction its number only; a long run of
        // such numbers (a damaged or far-off number) is one row naming the run, not a row of each.
        if (it != byNumber.end() && it->first - i > kLongestRunListed) {
            Cell(r, 1, row, QString::number(i) + QStringLiteral(" - ") + QString::number(it->first - 1));
            i = it->first - 1;
            if (!Progress(r, i, highest, QStringLiteral(" Transactions"))) break;
            continue;
        }
        Cell(r, 1, row, QString::number(i));
        if (it != byNumber.end() && it->first == i) {
            const auto& t = it->second;
            Cell(r, 2, row, QString::number(t.journalNo));
            Cell(r, 3, row, QString::number(t.mth));
            Cell(r, 4, row, QString::number(t.checkNo));
            Cell(r, 5, row, QString::number(t.transDate));
            Cell(r, 6, row, app::DateWordText(t.transDate));
            Cell(r, 7, row, QString::number(t.payNo));
            QString payee;
            if (t.payNo < 0) {
                auto m = memoPayees.find(t.payNo);
                if (m == memoPayees.end())
                    m = memoPayees.emplace(t.payNo, chart::memo_payees::MemoPayeeName(int32_t(t.payNo), r.ctx.year)).first;
                payee = m->second.trimmed();
            } else if (const auto p = payees.find(t.payNo); p != payees.end()) {
                // Trimmed as the memo payee's and the account's names beside it: a name stored with its padding would
                // otherwise push the cell wide and read unlike the same payee elsewhere in the listing.
                payee = p->second.trimmed();
            } else {
                // A payee deleted under its transactions: no name, and the run's notice says why.
                chart::payees::NoteMissingPayee(t.payNo, r.ctx.year);
            }
            Cell(r, 8, row, payee);
            Cell(r, 9, row, QString::number(t.accountNo));
            const auto a = accounts.find(t.accountNo);
            Cell(r, 10, row, t.accountNo < 0 || a == accounts.end() ? QString() : a->second.name.trimmed());
            Cell(r, 11, row, Amount(t.amount));
            Cell(r, 12, row, QString::number(t.status));
            Cell(r, 13, row, t.statusLetter);
            Cell(r, 14, row, QString::number(t.disNo));
        }
        if (!Progress(r, i, highest, QStringLiteral(" Transactions"))) break;
    }
    SetAccountColumn(r.o + 10);
    SetPayeeColumn(r.o + 8);
}

void ListAccountBalancesOrBudgets(ListingRun& r, bool budgets) {
    QStringList headings = {"No", "Account", "Qualifier", "Code"};
    // The month's change columns say so, so that a saved layout or a column dialog tells them from the balances.
    for (int m = 1; m <= 12; ++m) headings << app::FiscalMonthAbbr(m) + QStringLiteral(" Chg");
    headings << (budgets ? QStringLiteral("Payment") : QStringLiteral("Beg Bal"));
    for (int m = 1; m <= 12; ++m) headings << app::FiscalMonthAbbr(m);
    ChartListingFrame(r, 29, headings, 2);
    chart::chart_index::LoadCOAIndex();
    const std::unordered_map<long, AccountRow> accounts = ReadAccounts(r, true);
    const report::ChartIndex& chart = r.ctx.chart;
    const long n = chart.count();
    for (long j = 1; j <= n && size_t(j) < chart.ICOAIdxType.size(); ++j) {
        if (chart.ICOAIdxType[size_t(j)] >= 4) {
            const long number = chart.lCOAIdxRec[size_t(j)];
            const auto it = accounts.find(number);
            const AccountRow a = it == accounts.end() ? AccountRow() : it->second;
            const long row = Row(r);
            Cell(r, 1, row, QString::number(number));
            Cell(r, 2, row, a.name.trimmed());
            Cell(r, 3, row, pickers::AccountNameQualifier(a.name));
            Cell(r, 4, row, QString::number(a.code));
            const ledger::Periods& v = budgets ? a.bud : a.bal;
            for (int m = 1; m <= 12; ++m) {
                // Budgets have no month 0: the first change is month 1's budget itself.
                const double before = m == 1 && budgets ? 0 : v[size_t(m - 1)];
                Cell(r, 4 + m, row, Amount(v[size_t(m)] - before));
                Cell(r, 17 + m, row, Amount(v[size_t(m)]));
            }
            Cell(r, 17, row, Amount(budgets ? a.payment : a.bal[0]));
        }
        if (!Progress(r, j, n, QString())) break;
    }
    SetAccountColumn(r.o + 2);
    SetPayeeColumn(0);
}

void ListChartOfAccounts(ListingRun& r) {
    ChartListingFrame(r, 12, {"No", "Type", "Rec", "GrpCode", "Account_Code", "Fmt", "Fmt Desc", "Tax", "Tax Desc",
                              "Pass", "Pass Desc", "Name"}, 12);
    chart::chart_index::LoadCOAIndex();
    std::vector<QString> taxCodes, fmtNames;
    app::FillTaxCodeTable(taxCodes);
    app::FillFmtTypeNames(fmtNames);
    const std::unordered_map<long, AccountRow> accounts = ReadAccounts(r);
    std::unordered_map<long, int> formats;
    ledger::accounts::ForEachAccount([&](const ledger::accounts::AccountRow& a) { formats[a.number] = a.formatType; });
    auto fmtName = [&](int f) { return f >= 0 && size_t(f) < fmtNames.size() ? fmtNames[size_t(f)] : QString(); };
    const report::ChartIndex& chart = r.ctx.chart;
    const long n = chart.count();
    for (long j = 1; j <= n && size_t(j) < chart.ICOAIdxType.size(); ++j) {
        const int type = chart.ICOAIdxType[size_t(j)];
        const long rec = chart.lCOAIdxRec[size_t(j)];
        const int tax = chart.ICOAIdxTax[size_t(j)];
        const int pass = chart.ICOAIdxPass[size_t(j)];
        const long row = Row(r);
        Cell(r, 1, row, QString::number(j));
        Cell(r, 2, row, QString::number(type));
        Cell(r, 3, row, QString::number(rec));
        Cell(r, 4, row, QString::number(chart.lCOAIdxCode[size_t(j)]));
        Cell(r, 8, row, QString::number(tax));
        Cell(r, 9, row, app::TaxCodeName(tax, taxCodes));
        Cell(r, 10, row, QString::number(pass));
        Cell(r, 11, row, app::SectionCaption(pass));
        if (type >= 1 && type <= 3) {
            int32_t code = 0;
            QString name;
            int16_t format = 0;
            ledger::legacy::groups::ReadGroup(int32_t(rec), code, name, format);
            Cell(r, 12, row, name.trimmed());
            Cell(r, 5, row, QString::number(code));
        } else if (type == 4) {
            const auto it = accounts.find(rec);
            const int f = formats.count(rec) ? formats[rec] : 0;
            Cell(r, 12, row, it == accounts.end() ? QString() : it->second.name.trimmed());
            Cell(r, 5, row, QString::number(it == accounts.end() ? 0 : it->second.code));
            Cell(r, 6, row, QString::number(f));
            Cell(r, 7, row, fmtName(f));
        } else {
            Cell(r, 12, row, QStringLiteral("Invalid type") + Blank(type));
        }
        if (!Progress(r, j, n, QString())) break;
    }
    SetAccountColumn(r.o + 12);
    SetPayeeColumn(0);
}

void ListMasterChart(ListingRun& r) {
    ChartListingFrame(r, 9, {"No", "Type", "Rec", "MCACode", "Name", "Fmt", "Fmt Desc", "Tax", "Tax Desc"}, 5);
    std::vector<QString> taxCodes, fmtNames;
    app::FillTaxCodeTable(taxCodes);
    app::FillFmtTypeNames(fmtNames);
    platform::RecordSetPtr rs;
    bool found = false;
    chart::master_chart::MCASQLRangeExist(rs, found);
    const long total = rs && rs->isOpen() ? rs->RecordCount() : 0;
    long count = 0;
    while (found) {
        int32_t lineNo = 0, code = 0;
        QString name;
        int16_t groupType = 0, formatType = 0, taxCode = 0;
        chart::master_chart::MCASQLReadNext(rs, lineNo, code, name, groupType, formatType, taxCode, found);
        if (!found) break;
        ++count;
        const long row = Row(r);
        Cell(r, 1, row, QString::number(count));
        Cell(r, 2, row, QString::number(groupType));
        Cell(r, 3, row, QString::number(lineNo));
        Cell(r, 4, row, QString::number(code));
        Cell(r, 5, row, name.trimmed());
        Cell(r, 6, row, QString::number(formatType));
        Cell(r, 7, row, formatType >= 0 && size_t(formatType) < fmtNames.size() ? fmtNames[size_t(formatType)] : QString());
        Cell(r, 8, row, QString::number(taxCode));
        Cell(r, 9, row, app::TaxCodeName(taxCode, taxCodes));
        if (!Progress(r, count, total, QString())) break;
    }
    chart::master_chart::MCASQLCloseRS(rs);
    SetAccountColumn(r.o + 5);
    SetPayeeColumn(0);
}


// Every account with its record fields and its Balances row of the year, read once.
struct ListingAccount {
    QString name, desc;
    long code = 0;
    int format = 0;
    ledger::CheckNumbers checkNos{};
    ledger::DateWords dates{};
    ledger::AccountAmounts amounts{};
    ledger::Periods bal{};
};

std::map<long, ListingAccount> ReadListingAccounts(const ListingRun& r) {
    std::map<long, ListingAccount> out;
    platform::RecordSetPtr rs;
    int found = 0;
    ledger::accounts::ACTSQLRangeExist(rs, found, 0, 0);
    while (found) {
        long number = 0;
        ListingAccount a;
        int cashFlow = 0;
        ledger::accounts::ACTSQLReadNext(rs, number, a.name, a.code, a.checkNos, a.dates, a.amounts, a.desc, a.format,
                                         cashFlow, found);
        if (!found) break;
        out[number] = a;
    }
    ledger::accounts::ACTSQLCloseRS(rs);
    found = 0;
    ledger::balances::BALSQLRangeExist(rs, r.ctx.year, found);
    bool anyRow = false;
    std::set<long> withRow;
    while (found) {
        long account = 0;
        ledger::Periods bal{}, bud{};
        double payment = 0;
        ledger::balances::BALSQLReadNextAllMonths(rs, account, 3, bal, bud, payment, found);
        if (!found) break;
        out[account].bal = bal;
        withRow.insert(account);
        anyRow = true;
    }
    if (anyRow) NoteAccountsWithoutRow(r.ctx.year, out, withRow);
    ledger::balances::BALSQLCloseRS(rs);
    NoteMissingBalances(r, anyRow, !out.empty());
    // Report signs: a liability's or equity account's balances and its six amount fields, as the sign rule of the
    // current account turns them.
    for (auto& [number, a] : out) {
        ToReportSigns(a.code, a.bal);
        if (app::IsLiabEquityAcct(a.code))
            for (size_t i = 0; i <= 5; ++i) a.amounts[i] = ReportSign(a.amounts[i]);
    }
    return out;
}

void ListAssetLiabilityInfo(ListingRun& r) {
    QStringList headings = {"No",   "Account",    "Qualifier", "Code",      "Tax Basis", "Proceeds",
                            "Price/share", "Qty", "Check Form", "Cost Basis", "Check#", "Eval Date",
                            "Buy Date", "Sold Date", "Desc", "Fmt", "Fmt Desc", "Beg Bal"};
    for (int m = 1; m <= 12; ++m) headings << app::FiscalMonthAbbr(m);
    ChartListingFrame(r, 30, headings, 2);
    chart::chart_index::LoadCOAIndex();
    std::vector<QString> fmtNames;
    app::FillFmtTypeNames(fmtNames);
    const std::map<long, ListingAccount> accounts = ReadListingAccounts(r);
    const long indexCount = r.ctx.chart.lActIdx.empty() ? long(accounts.size()) : r.ctx.chart.lActIdx[0];
    long considered = 0;
    // Account -1, then the accounts from 0 up in number order (a gap in the numbering is not one of the accounts
    // counted, and costs nothing).
    std::vector<long> numbers = {-1};
    for (auto a = accounts.lower_bound(0); a != accounts.end(); ++a) numbers.push_back(a->first);
    for (const long number : numbers) {
        if (considered >= indexCount + 2) break;
        const auto it = accounts.find(number);
        // Account -1 has no record of its own here: its row carries its number only.
        const ListingAccount a = number < 0 || it == accounts.end() ? ListingAccount() : it->second;
        if (a.name.startsWith(u'~')) continue;
        ++considered;
        if (number != -1 && (it == accounts.end() || !app::IsBalanceSheetAcct(a.code))) continue;
        const long row = Row(r);
        Cell(r, 1, row, QString::number(number));
        if (number < 0) continue;
        Cell(r, 2, row, a.name.trimmed());
        Cell(r, 3, row, pickers::AccountNameQualifier(a.name));
        Cell(r, 4, row, QString::number(a.code));
        Cell(r, 5, row, Amount(a.amounts[0]));
        Cell(r, 6, row, Amount(a.amounts[1]));
        Cell(r, 7, row, platform::StrNum(a.amounts[2]).trimmed());
        Cell(r, 8, row, platform::StrNum(a.amounts[3]).trimmed());
        Cell(r, 9, row, platform::StrNum(a.amounts[4]).trimmed());
        Cell(r, 10, row, Amount(a.amounts[5]));
        if (a.checkNos[0] != 0) Cell(r, 11, row, QString::number(a.checkNos[0]));
        for (int d = 1; d <= 3; ++d) {
            const QString text = app::DateWordText(a.dates[size_t(d)]);
            if (!text.trimmed().isEmpty()) Cell(r, 11 + d, row, text);
        }
        Cell(r, 15, row, a.desc.trimmed());  // the stored description's padding is not the reader's
        Cell(r, 16, row, QString::number(a.format));
        Cell(r, 17, row, a.format >= 0 && size_t(a.format) < fmtNames.size() ? fmtNames[size_t(a.format)] : QString());
        for (int m = 0; m <= 12; ++m) Cell(r, 18 + m, row, Amount(a.bal[size_t(m)]));
        if (!Progress(r, considered, indexCount + 2, QString())) break;
    }
    SetAccountColumn(r.o + 2);
    SetPayeeColumn(0);
}

void ListPayeesAndPayors(ListingRun& r) {
    QStringList headings = {"No", "Name", "For/From", "Ipayee", "Ipaymd", "Ipayfreq", "Ipaystd", "Ipayuse",
                            "Ipaycyl", "Due Date#", "Due Date", "Set#", "ae1st"};
    for (int j = 0; j <= 15; ++j)
        for (const char* stem : {"Acct", "Action", "Amt", "Memo"}) headings << QString::fromLatin1(stem) + Blank(j);
    FormattedFrame(r, 77, headings);
    // Every cell is written as text, as in the other formatted listings: the grid has no short-integer column type
    // to give the number columns.
    SetColumnWidth(r.o + 2, 255);
    SetColumnWidth(r.o + 3, 255);
    std::vector<int32_t> index;
    chart::payee_index::LoadPayeeIndex(index);
    platform::RecordSetPtr rs;
    chart::payees::OpenPayeesWithAutomaticEntries(rs);
    const long n = index.empty() ? 0 : std::min<long>(index[0], long(index.size()) - 1);
    for (long i = 1; i <= n; ++i) {
        int32_t payNo = index[size_t(i)];
        QString name, payFor;
        int16_t kind = 0, md = 0, freq = 0, std = 0, use = 0, cycle = 0, due = 0, setNo = 0, readAE = 1;
        chart::payee_auto_entries::ActionLines actions{};
        chart::payee_auto_entries::AccountLines acts{};
        chart::payee_auto_entries::AmountLines amounts{};
        chart::payee_auto_entries::MemoLines memos{};
        chart::payees::PAYSQLRead(payNo, name, payFor, kind, md, freq, std, use, cycle, due, setNo, readAE, actions,
                                  acts, amounts, memos, rs, 0);
        const long row = Row(r);
        Cell(r, 1, row, QString::number(payNo));
        Cell(r, 2, row, name.trimmed());
        Cell(r, 3, row, payFor.trimmed());
        const int16_t fields[] = {kind, md, freq, std, use, cycle};
        for (int k = 0; k < 6; ++k) Cell(r, 4 + k, row, QString::number(fields[k]));
        Cell(r, 10, row, QString::number(due));
        Cell(r, 11, row, app::DateWordText(due));
        Cell(r, 12, row, QString::number(setNo));
        Cell(r, 13, row, QString::number(GLOBAL.ae1st));
        for (int j = 0; j <= 15; ++j) {
            Cell(r, 14 + 4 * j, row, QString::number(acts[size_t(j)]));
            Cell(r, 15 + 4 * j, row, QString::number(actions[size_t(j)]));
            Cell(r, 16 + 4 * j, row, platform::StrNum(amounts[size_t(j)]).trimmed());
            Cell(r, 17 + 4 * j, row, memos[size_t(j)]);
        }
        if (!Progress(r, i, n, QStringLiteral(" Payees"))) break;
    }
    SetAccountColumn(0);
    SetPayeeColumn(r.o + 2);
}

}  // namespace

QString DataFileReportName(int JTITLE) {
    if (const Listing* l = Find(JTITLE)) return QString::fromLatin1(l->name);
    app::PlainBox(QStringLiteral("No Report Name for Data Files Report for Jtitle") + Blank(JTITLE));
    return Blank(JTITLE);
}

QString SelectTableRowsSql(const QString& table, int entity, int year) {
    QString sql = QStringLiteral("SELECT * FROM ") + table;
    if (entity > 0) {
        sql += QStringLiteral(" WHERE ") + QStringLiteral("Entity_No") + QStringLiteral("=") + Blank(entity);
        if (year > 0) sql += QStringLiteral(" AND ") + QStringLiteral("YR") + QStringLiteral("=") + Blank(year);
    }
    // In the table's key order: without an ORDER BY each back-end gives its own order (SQLite the order the rows
    // were written in, MariaDB its key's), and the same books would list differently on each.
    if (const db::SchemaTable* t = db::SchemaCatalog::instance().table(table); t && !t->key.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + t->key.join(QStringLiteral(", "));
    return sql;
}

void RunDataFileListing(report::RunContext& ctx) {
    ListingRun r(ctx);
    const int JTITLE = ctx.JTITLE;
    int& status = ctx.status;
    const QString title = ctx.args.custom ? ctx.args.title : QString();
    r.title = title.trimmed().isEmpty() ? QString() : title;
    status = 0;
    const Listing* l = Find(JTITLE);
    if (!l) {
        DataFileReportName(JTITLE);
        return;
    }
    if (r.title.trimmed().isEmpty()) r.title = QString::fromLatin1(l->name);
    const int entity = l->entity == Scope::All ? 0 : ctx.entityNo;
    const int year = l->year == kCurrentYear ? ctx.year : l->year;
    try {
        switch (JTITLE) {
        case 1: ListTransactionRecords(r); break;
        case 14: ListAccountBalancesOrBudgets(r, false); break;
        case 17: ListAccountBalancesOrBudgets(r, true); break;
        case 29: ListChartOfAccounts(r); break;
        case 32: ListMasterChart(r); break;
        case 18: ListAssetLiabilityInfo(r); break;
        case 22: ListPayeesAndPayors(r); break;
        case 11: case 12: case 13:
            if (r.title.trimmed().isEmpty()) r.title = DataFileReportName(11);
            LoadTableIntoGrid(r, DataFileReportName(11), entity, year, InvestmentTransactionsSql(entity, year));
            break;
        case 38: case 39:
            LoadTableIntoGrid(r, QString::fromLatin1(l->name), 0, 0, EntityFamilySql(JTITLE == 39));
            break;
        case 40:
            if (!chart::addresses::ADRTableExists()) {
                app::PlainBox(QStringLiteral("Address table does not exist."));
                return;
            }
            [[fallthrough]];
        default:
            LoadTableIntoGrid(r, QString::fromLatin1(l->table), entity, year,
                              SelectTableRowsSql(QString::fromLatin1(l->table), entity, year));
            break;
        }
    } catch (...) {
        EndListing();
        throw;
    }
    if (!(JTITLE == 1 || JTITLE == 14 || JTITLE == 17 || JTITLE == 18 || JTITLE == 22 || JTITLE == 29 || JTITLE == 32)) {
        status = r.cancelled ? -1 : 0;
        return;
    }
    EndListing();
    status = r.cancelled ? -1 : 0;
}

void RegisterDataListingEngine() {
    report::RegisterEngine(12, RunDataFileListing);
    report::RegisterReportNames(12, [](int n) {
        const Listing* l = Find(n);
        return l ? QString::fromLatin1(l->name) : platform::StrNum(n);
    });
}

}  // namespace data_listings
