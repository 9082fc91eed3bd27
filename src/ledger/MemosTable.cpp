#include "ledger/MemosTable.h"

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/NumberFormat.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"

namespace ledger::memos {

using namespace db;
using ledger::Cents;
using ledger::Num;
using platform::SignedNumberText;

std::array<bool, 3> MEMTypeMsgOff{};

namespace {

const QString kTable = QStringLiteral("Memos");

enum Column {
    kEntityNo = 1, kMemoNo, kYr, kMemos, kInvDate, kQty, kMemoType, kInvTrans, kTaxBasis, kAmtCurrency, kSymbol,
    kMemoPtr, kMemosMemos
};

TableSpec spec() {
    TableSpec s;
    s.table = kTable;
    s.shortName = QStringLiteral("MEM");
    s.columns = {"Entity_No", "Memo_No", "Yr", "Memos", "Inv_Date", "Qty", "Memo_Type", "Inv_Trans", "Tax_Basis",
                 "Amt_Currency", "Symbol", "Memo_Ptr", "Memos_Memos"};
    s.keyColumns = {kEntityNo, kYr, kMemoNo};
    s.rowLabel = QStringLiteral("for memo:");
    return s;
}

void okBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
}

QString keyStatement(int year, long memoNo) {
    return QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") +
           MEMSQLKey(GLOBAL.IEntityNo, year, memoNo);
}

void warnType(int memoType, long memoNo, bool& off) {
    if (memoType == 7 || memoType == 14) return;
    app::ContinueMessagesBox(QStringLiteral("Invalid Memtype:") + SignedNumberText(memoType) +
                                         QStringLiteral(" Memo No:") + SignedNumberText(memoNo),
                                     off);
}

// A memo's type is a 16-bit number in memory: a stored value beyond it is an Overflow, never a different type
// (65543 would otherwise wrap round to 7 and read as a plain memo).
int memoTypeOf(const RecordSetPtr& rs) {
    const long value = GetFieldLong(MEMFieldName(kMemoType), rs);
    if (value < -32768 || value > 32767) throw platform::RuntimeError(platform::kErrOverflow, QStringLiteral("Overflow"));
    return static_cast<int>(value);
}

// The reads of the investment memo, in their order, each one a step; the memo text from the given column.
template <typename Step>
void readInvestmentMemo(Step&& step, const RecordSetPtr& rs, const QString& textColumn, long memoNo, QDate& invDate,
                        long& memoPtr, int& memoType, QString& text, double& taxBasis, QString& symbol, double& qty,
                        bool& off) {
    step([&] { text = GetFieldText(textColumn, rs); });
    step([&] { memoType = memoTypeOf(rs); });
    step([&] { invDate = GetFieldDate(MEMFieldName(kInvDate), rs); });
    warnType(memoType, memoNo, off);
    step([&] { taxBasis = ledger::AmountCents(MEMFieldName(kTaxBasis), rs); });
    // An empty quantity (a transaction without its memo row in a joined read) reads 0; a stored text that is no
    // number, or a number beyond what a figure can hold, is damaged books, and its read fails (Type mismatch,
    // Overflow) rather than showing the quantity as 0 or as a number of 300 digits.
    step([&] { qty = ledger::StoredNumber(MEMFieldName(kQty), rs); });
    step([&] { memoPtr = GetFieldLong(MEMFieldName(kMemoPtr), rs); });
    step([&] { symbol = GetFieldText(MEMFieldName(kSymbol), rs); });
}

}  // namespace

TableModule& Module() {
    static TableModule module(spec());
    return module;
}

QString MEMFieldName(int column) { return Module().FieldName(column); }

QString MEMSQLKey(long entity, int year, long memoNo) { return Module().WhereKey(entity, {year, memoNo}); }

void MEMInvTransSQLRead(long memoNo, QDate& invDate, long& memoPtr, int& memoType, QString& text, double& taxBasis,
                        QString& symbol, double& qty, const RecordSetPtr& rs, int joinFlag) {
    if (joinFlag == -1)
        MEMInvTransSQLReadwithYearJoinDIS(GLOBAL.IYear, memoNo, invDate, memoPtr, memoType, text, taxBasis, symbol,
                                          qty, rs, joinFlag);
    else
        MEMInvTransSQLReadwithYear(GLOBAL.IYear, memoNo, invDate, memoPtr, memoType, text, taxBasis, symbol, qty);
}

void MEMInvTransSQLReadwithYear(int year, long memoNo, QDate& invDate, long& memoPtr, int& memoType, QString& text,
                                double& taxBasis, QString& symbol, double& qty) {
    if (year < 1)
        okBox(QStringLiteral("Invalid ITrnYear=") + SignedNumberText(year) +
              QStringLiteral(" in MEMInvTransSQLReadwithYear for Memo#") + SignedNumberText(memoNo));
    TableModule& m = Module();
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [memoNo] {
        return QStringLiteral("for investment transaction memo:") + SignedNumberText(memoNo);
    });
    runner.step([&] { m.OpenRead(); });
    long error = 0;
    // Ignore on a failed read leaves that value as it was and reads on; a query that failed leaves every value as
    // it was, with its one box rather than one for each read.
    if (runner.step([&] { ExecuteSQL(keyStatement(year, memoNo), m.rs, error, false); }))
        readInvestmentMemo([&runner](auto&& read) { runner.step(read); }, m.rs, MEMFieldName(kMemos), memoNo,
                           invDate, memoPtr, memoType, text, taxBasis, symbol, qty, MEMTypeMsgOff[2]);
    m.CloseRead();
}

void MEMInvTransSQLReadwithYearJoinDIS(int year, long memoNo, QDate& invDate, long& memoPtr, int& memoType,
                                       QString& text, double& taxBasis, QString& symbol, double& qty,
                                       const RecordSetPtr& rs, int joinFlag) {
    if (joinFlag != -1) return;
    if (year < 1)
        okBox(QStringLiteral("Invalid ITrnYear=") + SignedNumberText(year) +
              QStringLiteral(" in MEMInvTransSQLReadwithYearJoinDIS for Memo#") + SignedNumberText(memoNo));
    // No box of its own: a failed read goes to the engine that walks the joined rows.
    readInvestmentMemo([](auto&& read) { read(); }, rs, MEMFieldName(kMemosMemos), memoNo, invDate, memoPtr, memoType,
                       text, taxBasis, symbol, qty, MEMTypeMsgOff[1]);
}

QString MemoDisplayText(int memoType, const QString& text, double taxBasisCents) {
    if (memoType == 7) return text;
    if (memoType == 14)
        return QStringLiteral("Tax Basis") + QStringLiteral(" ") + platform::Format(taxBasisCents / 100.0, QStringLiteral("#,##0.00"));
    return QString();
}

double MemoTaxBasisValue(const QString& displayText) {
    QString rest = displayText.left(9) == QLatin1String("Tax Basis") ? displayText.mid(9) : displayText;
    rest = rest.trimmed();
    rest.remove(QLatin1Char(','));
    const std::optional<double> value = platform::ParseNumberText(rest);
    return value ? *value * 100.0 : 0;
}

void MEMSQLRead(long memoNo, int16_t& invDate, long& memoPtr, int& memoType, QString& text, double& amount) {
    MEMSQLReadwithYear(GLOBAL.IYear, memoNo, invDate, memoPtr, memoType, text, amount);
}

void MEMSQLReadwithYear(int year, long memoNo, int16_t& invDate, long& memoPtr, int& memoType, QString& text,
                        double& amount) {
    TableModule& m = Module();
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [memoNo] {
        return QStringLiteral("for memo:") + SignedNumberText(memoNo);
    });
    runner.step([&] { m.OpenRead(); });
    long error = 0;
    // As the investment memo's reads: each value its own step, none after a failed query.
    if (runner.step([&] { ExecuteSQL(keyStatement(year, memoNo), m.rs, error, false); })) {
        runner.step([&] { text = GetFieldText(MEMFieldName(kMemos), m.rs); });
        runner.step([&] { memoType = memoTypeOf(m.rs); });
        runner.step([&] { invDate = GetFieldPackedDate(MEMFieldName(kInvDate), m.rs); });
        runner.step([&] {
            if (memoType == 7) amount = std::nearbyint(GetFieldDouble(MEMFieldName(kQty), m.rs));
            else if (memoType == 14) amount = ledger::AmountCents(MEMFieldName(kTaxBasis), m.rs);
            else {
                warnType(memoType, memoNo, MEMTypeMsgOff[0]);
                amount = 0;
            }
        });
        runner.step([&] { memoPtr = GetFieldLong(MEMFieldName(kMemoPtr), m.rs); });
    }
    m.CloseRead();
}

void MEMSQLMemoTypeInteger() {
    RecordSetPtr rs;
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return SignedNumberText(e.number()) + QStringLiteral("\r\n") + e.description();
    });
    runner.step([&] { OpenTableUpdate(kTable, rs); });
    long error = 0;
    switch (CurrentDialect().backend()) {
    case platform::Backend::Access:
        // SQLite keeps a column's type per value; the books' Memo_Type already has integer affinity.
        break;
    case platform::Backend::MySql:
        runner.step([&] {
            ExecuteSQL(QStringLiteral("ALTER TABLE ") + kTable + QStringLiteral(" MODIFY COLUMN ") +
                           MEMFieldName(kMemoType) + QStringLiteral(" integer "),
                       rs, error, false);
        });
        break;
    case platform::Backend::MsSql:
        runner.step([&] {
            ExecuteSQL(QStringLiteral("ALTER TABLE ") + kTable + QStringLiteral(" ALTER COLUMN ") +
                           MEMFieldName(kMemoType) + QStringLiteral(" integer "),
                       rs, error, false);
        });
        break;
    }
    CloseTableUpdate(kTable, rs);
}

void MEMSQLAddPrimaryKey() {
    TableModule& m = Module();
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Mem Add Primary Key Error"),
                                                          [] { return QStringLiteral("for table") + kTable; });
    runner.step([&] { m.OpenUpdate(); });
    long error = 0;
    runner.step([&] {
        ExecuteSQL(QStringLiteral("ALTER TABLE ") + kTable + QStringLiteral(" ADD CONSTRAINT ") +
                       PrimaryKeyName(kTable) + QStringLiteral(" PRIMARY KEY (") + MEMFieldName(kEntityNo) +
                       QStringLiteral(", ") + MEMFieldName(kYr) + QStringLiteral(", ") + MEMFieldName(kMemoNo) +
                       QStringLiteral(" )"),
                   m.rs, error, false);
    });
    m.CloseUpdate();
}

}  // namespace ledger::memos
