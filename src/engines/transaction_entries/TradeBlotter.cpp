// The security trade blotter (report 11 of group 5): one line per transaction that carries an investment memo and
// moves money into or out of a security or broker-cash account, found by the transaction listing.
#include <cmath>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FormatTypes.h"
#include "app/NumberHelpers.h"
#include "ledger/AccountDisplayNames.h"
#include "ledger/LegacyTransactions.h"
#include "ledger/MemosTable.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"
#include "engines/transaction_entries/EntryState.h"

namespace transaction_entries {

using namespace report;

namespace {

void Text(long col, long row, const QString& text) {
    if (col > 0 && row > 0) SetCellText(col, row, text);
}

void Number(long col, long row, double value) {
    if (col > 0 && row > 0) SetCellNumber(col, row, value);
}

// The symbol a security's description starts with: up to the first comma (or character 0), without blanks at the
// end or double quotes around it, upper-cased.
QString SymbolFromDescription(const QString& desc) {
    qsizetype end = desc.indexOf(u',');
    const qsizetype nul = desc.indexOf(QChar(0));
    if (nul >= 0 && (end < 0 || nul < end)) end = nul;
    QString symbol = (end < 0 ? desc : desc.left(end));
    while (!symbol.isEmpty() && symbol.back().isSpace()) symbol.chop(1);
    while (symbol.startsWith(u'"')) symbol.remove(0, 1);
    while (symbol.endsWith(u'"')) symbol.chop(1);
    return symbol.toUpper();
}

}  // namespace

void SetupTradeBlotterColumns(EntryState& s, long o) {
    EntryColumns& c = s.columns;
    SetColumnCount(o + 12);
    c.colFormat = o + 1;
    c.colDate = o + 2;
    c.colAccountName = o + 3;
    c.colAcctNo = o + 4;
    c.colTrans = o + 5;
    c.colSecurity = o + 6;
    c.colSymbol = o + 7;
    c.colQuantity = o + 8;
    c.colTaxBasis = o + 9;
    c.colSharePrice = o + 10;
    c.colAmount = o + 11;
    c.colGain = o + 12;
    const char* headings[] = {"Format Type", "Date",   "Account",   "Acct#",       "Trans",  "Security",
                              "Symbol",      "Quantity", "Tax Basis", "Share Price", "Amount", "Gain/Loss"};
    for (int i = 0; i < 12; ++i) SetColumnHeader(o + 1 + i, QString::fromLatin1(headings[i]));
    SetColumnMerge(c.colFormat);
    SetBreakColumn(c.colFormat);
    SetColumnSortAscending(c.colFormat);
    SetDateColumn(c.colDate);
    SetColumnSortAscending(c.colDate);
    SetColumnSortAscending(c.colAccountName);
    SetColumnLeft(c.colAcctNo);
    SetColumnLeft(c.colSymbol);
    SetColumnSortAscending(c.colSymbol);
    FormatAmountColumn(c.colTaxBasis, true, true, true);
    FormatAmountColumn(c.colSharePrice, true, true, false);
    FormatAmountColumn(c.colAmount, true, true, true);
    FormatAmountColumn(c.colGain, true, true, true);
}

void WriteBlotterTransaction(EntryState& s, const EntryTransaction& e) {
    const EntryColumns& c = s.columns;
    const ledger::transactions::TransactionFields& t = e.t;
    if (t.invMemoNo <= 0) return;
    QDate invDate;
    long memoPtr = 0;
    int memoType = 0;
    QString text, symbol;
    double taxBasis = 0, qty = 0;
    long security = 0;
    double lineAmount = 0;
    bool memoRead = false;
    int storedType = 0;
    for (const EntryLine& l : e.lines) {
        if (l.disNo <= 0) continue;
        if (!memoRead) {
            ledger::memos::MEMInvTransSQLRead(t.invMemoNo, invDate, memoPtr, storedType, text, taxBasis, symbol, qty);
            memoRead = true;
        }
        // Each line is judged with the memo as stored: a line to another account before the security's line does
        // not take the trade's kind away.
        memoType = storedType;
        if (app::IsSecOrBrokerCashFmt(Account(s, l.account).format)) {
            security = l.account;
            lineAmount = l.amount;
            break;
        }
        memoType = 0;
    }
    if (security == 0) return;
    s.printed = s.headingShown = true;
    const QString display = ledger::memos::MemoDisplayText(memoType, text, taxBasis);
    const long row = NewRow(s);
    const AccountInfo& listed = Account(s, s.listedAccount);
    Text(c.colAccountName, row, ledger::ActNameWithNo(listed.name, s.listedAccount, s.f.accountNumbers));
    Text(c.colAcctNo, row, listed.desc.trimmed());
    int16_t d = 0, m = 0, y = 0;
    QString date;
    app::UnpackDateWord(t.transDate, d, m, y, date);
    Text(c.colDate, row, date);
    QString trade = text;
    while (!trade.isEmpty() && trade.back().isSpace()) trade.chop(1);
    Text(c.colTrans, row, ledger::legacy::memos::StripQtySuffix(trade));
    const AccountInfo& sec = Account(s, security);
    const int format = app::SoldToActiveFmt(sec.format);
    Text(c.colSecurity, row, ledger::ActNameWithNo(sec.name, security, s.f.accountNumbers));
    std::vector<QString> names;
    app::FillFmtTypeNames(names);
    Text(c.colFormat, row, format >= 0 && size_t(format) < names.size() ? names[size_t(format)] : QString());
    if (memoType == 7) {
        // The purchase's symbol as its memo holds it (the memo's text, "Buy 320 MINCX @ 12.50", stands under Trans);
        // a memo written without one takes the symbol of the security's description, as a sale does.
        const QString bought = symbol.trimmed();
        Text(c.colSymbol, row, bought.isEmpty() ? SymbolFromDescription(sec.desc) : bought);
        Number(c.colTaxBasis, row, lineAmount / 100.0);
        if (qty != 0) Text(c.colSharePrice, row, platform::Format(lineAmount / 100.0 / qty, QStringLiteral("#,##0.00")));
    } else if (memoType == 14) {
        Text(c.colSymbol, row, SymbolFromDescription(sec.desc));
        const double basis = app::ParseTypedNumber(display.mid(9));
        Number(c.colTaxBasis, row, basis);
        if (qty != 0) Text(c.colSharePrice, row, platform::Format(t.amount / 100.0 / qty, QStringLiteral("#,##0.00")));
        Number(c.colGain, row, t.amount / 100.0 - basis);
    }
    Text(c.colQuantity, row, app::QuantityText(qty, int16_t(sec.format)));
    Number(c.colAmount, row, t.checkNo < 0 ? std::abs(t.amount) / 100.0 : -std::abs(t.amount) / 100.0);
}

}  // namespace transaction_entries
