// The statement catalogue: report names per kind, the multi-entity set, heading layouts, selectable report titles
// and the deferred-tax line.
#include <QRegularExpression>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/SelectionLists.h"
#include "db/EntityTable.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"
#include "output/ReportOptionWords.h"

namespace statements {

namespace {

// Both wordings are passed as plain literals and converted through Latin-1, so they have to stay
// within that character set. The caller reads the quarterly option once and hands it in.
QString Pick(bool quarterly, const char* q, const char* m) {
    return QString::fromLatin1(quarterly ? q : m);
}

}  // namespace

// The name lookups here and the layout setup both report an unknown statement number through this
// one box.
void EngineBox(const QString& text) { app::PlainBox(text); }

// JTITLE is only meaningful together with the statement kind: 8 is a valid number here and in
// BalanceReportName, with a different report behind each. The stored quarterly option is read on
// each call, so the same number can give "12 Month Income Statement" for one entity and "4 Quarter
// Income Statement" for another.
QString IncomeReportName(int JTITLE) {
    const bool q = IsQuarterly(1);
    switch (JTITLE) {
    case 4: return QStringLiteral("Income Statement");
    case 6: return Pick(q, "Quarter-to-Date Income Analysis", "Month-to-Date Income Analysis");
    case 8: return Pick(q, "4 Quarter Income Statement", "12 Month Income Statement");
    case 9: return Pick(q, "4 Quarter Budget Report", "12 Month Budget Report");
    case 10: return QStringLiteral("Summary Income Statement");
    case 15: return QStringLiteral("Year-to-Date Income Analysis");
    case 19: return Pick(q, "4 Quarter Income Analysis", "12 Month Income Analysis");
    case 20: return Pick(q, "4 Quarter Income Data Output", "12 Month Income Data Output");
    case 25: return QStringLiteral("Year-to-Date Cash-Flow Analysis");
    case 26: return QStringLiteral("Cash-Flow Report");
    case 27: return Pick(q, "4 Quarter Cash-Flow Report", "12 Month Cash-Flow Report");
    case 28: return Pick(q, "4 Quarter Cash-Flow Budget Report", "12 Month Cash-Flow Budget Report");
    case 35: return QStringLiteral("Consolidated Summary Income Statement");
    case 36: return QStringLiteral("Consolidating Summary Income Statement");
    case 37: return QStringLiteral("Multi-Year Consolidated Summary Income Statement");
    case 38: return QStringLiteral("Multi-Year Summary Income Statement");
    default: break;
    }
    // An unknown number is reported to the user, and its text is then returned in place of a name,
    // so the caller still gets something to show.
    const QString number = platform::SignedNumberText(JTITLE);
    EngineBox(QStringLiteral("No Report Name for Income Statement for Jtitle") + number);
    return number;
}

// Works like IncomeReportName but asks for the quarterly option of kind 2, so the balance reports
// follow their own setting and not that of the income statements.
QString BalanceReportName(int JTITLE) {
    const bool q = IsQuarterly(2);
    switch (JTITLE) {
    case 5: return QStringLiteral("Statement of Changes in Net Worth");
    case 7: return Pick(q, "4 Quarter Statement of Changes in Net Worth", "12 Month Statement of Changes in Net Worth");
    case 8: return Pick(q, "4 Quarter Balance Sheet", "12 Month Balance Sheet");
    case 11: return QStringLiteral("Summary Balance Sheet");
    case 13: return QStringLiteral("Balance Sheet Analysis");
    case 14: return QStringLiteral("Balance Sheet-Starting Balances");
    case 16: return QStringLiteral("Cost Basis Balance Sheet");
    case 17: return QStringLiteral("Basis Balance Sheet");
    case 18: return QStringLiteral("Balance Sheet-Actual vs Budget");
    case 31: return QStringLiteral("Consolidated Summary Balance Sheet");
    case 32: return QStringLiteral("Consolidating Summary Balance Sheet");
    case 33: return QStringLiteral("Multi-Year Consolidated Summary Balance Sheet");
    case 34: return QStringLiteral("Multi-Year Summary Balance Sheet");
    case 40: return QStringLiteral("Statement of Financial Condition");
    case 41: return QStringLiteral("Deferred Tax Report");
    case 42: return QStringLiteral("Cash Accounts");
    case 43: return QStringLiteral("Bank Accounts");
    case 44: return QStringLiteral("Broker Cash Accounts");
    case 45: return Pick(q, "4 Quarter Cash Accounts", "12 Month Cash Accounts");
    case 46: return QStringLiteral("Average Fair Market Value");
    case 47: return QStringLiteral("Consolidated Summary Balance Sheet-Starting Balances");
    case 48: return QStringLiteral("Consolidating Summary Balance Sheet-Starting Balances");
    case 49: return QStringLiteral("Multi-Year Consolidated Summary Balance Sheet-Starting Balances");
    case 50: return QStringLiteral("Multi-Year Summary Balance Sheet-Starting Balances");
    case 51: return QStringLiteral("Charge and Discharge Statement");
    case 52: return QStringLiteral("Basis Balance Sheet-Starting Balances");
    default: break;
    }
    const QString number = platform::SignedNumberText(JTITLE);
    EngineBox(QStringLiteral("No Report Name for Balance Sheet for Jtitle") + number);
    return number;
}

// No kind is needed because none of these numbers is used by both name tables. The multi-year
// summaries 34, 38 and 50 are left out although they sit beside the consolidated forms in the
// numbering.
bool IsMultiEntityReport(int JTITLE) {
    switch (JTITLE) {
    case 31: case 32: case 33: case 35: case 36: case 37: case 47: case 48: case 49: return true;
    default: return false;
    }
}

// Asked outside a run as well (the report names of the selection lists): the entity's stored options.
bool IsQuarterly(int kind) {
    // Any kind other than 2 is read as income, so an unexpected value still selects a valid set of
    // options.
    const int k = kind == 2 ? 2 : 1;
    return report::RunContext::FromCommonArea(k, 0).option("Quarterly");
}

// Integer division groups the months by three: month 5 gives (4 / 3) * 3 + 1 = 4, and month 12
// gives 10. When the run is not quarterly the month is its own start. The flag comes from the run
// state here, not from the stored options that IsQuarterly reads.
int QuarterStartMonth(const EngineState& s, int m) { return s.f.bQuarterly ? ((m - 1) / 3) * 3 + 1 : m; }

int PercentDecimals(const EngineState& s) { return s.ctx.percentDecimals(); }

// The short form applies only when shortForm is exactly 1 and only to the last-year caption;
// "Budget" reads the same in both forms.
QString CompareCaption(bool lastYear, int shortForm) {
    if (!lastYear) return QStringLiteral("Budget");
    return shortForm == 1 ? QStringLiteral("Last Yr") : QStringLiteral("Last Year");
}

// Reads the stored option of kind 1 and therefore needs no EngineState, unlike the layouts, which
// pass their run flag to CompareCaption.
QString CompareColumnCaption() {
    const bool compareIsBudget = !report::RunContext::FromCommonArea(1, 0).option("CompareLastYear");
    return compareIsBudget ? QStringLiteral("Budget") : QStringLiteral("Last Year");
}

// The reports this engine builds. The family and multi-year forms (31-38, 47-50) run only under the run loop,
// so the entity list below leaves them out.
bool IsBuiltStatement(int kind, int JTITLE) {
    // Only kind 1 is tested, so every other kind falls through to the balance numbers. A new
    // report needs its number here as well as in the lists of BuiltStatementNumbers, which are
    // filtered through this check.
    if (kind == 1) {
        switch (JTITLE) {
        case 4: case 6: case 8: case 9: case 10: case 15: case 19: case 20: case 25: case 26: case 27: case 28:
        case 35: case 36: case 37: case 38:
            return true;
        default: return false;
        }
    }
    switch (JTITLE) {
    case 5: case 7: case 8: case 13: case 14: case 16: case 17: case 18: case 40: case 41: case 42: case 43:
    case 44: case 45: case 46: case 51: case 52: case 11: case 31: case 32: case 33: case 34: case 47: case 48:
    case 49: case 50: return true;
    default: return false;
    }
}

std::vector<int> BuiltStatementNumbers(int kind) {
    // The order of these two lists is the order of the result, which is why they are not sorted by
    // number.
    static const std::vector<int> income = {10, 4, 6, 15, 8, 19, 20, 9, 26, 25, 27, 28};
    static const std::vector<int> balance = {11, 13, 8, 17, 52, 16, 14, 18, 40, 41, 51, 5, 7, 42, 43, 44, 45, 46};
    std::vector<int> out;
    for (int n : kind == 1 ? income : balance)
        if (IsBuiltStatement(kind, n)) out.push_back(n);
    return out;
}

// Fills all 15 entries: entry 0 is the heading of the list, 1 to 14 are the titles. count returns
// the highest title that is really defined, 8 for income and 11 for balance.
void LoadReportTitles(int kind, std::array<QString, 15>& titles, int& count) {
    static const char* const income[] = {"Normal Report Titles for Income Statements",
                                         "INCOME STATEMENT",
                                         "STATEMENT OF CHANGES IN NET WORTH",
                                         "STATEMENT OF CHANGES IN NET ASSETS - INCOME TAX BASIS",
                                         "STATEMENT OF CHANGES IN NET ASSETS - HISTORICAL COST BASIS",
                                         "STATEMENT OF OPERATIONS",
                                         "PROFIT AND LOSS STATEMENT",
                                         "RECEIPTS AND DISBURSEMENTS"};
    static const char* const balance[] = {"Normal Report Titles for Balance Sheets",
                                          "BALANCE SHEET",
                                          "STATEMENT OF FINANCIAL CONDITION",
                                          "STATEMENT OF ASSETS AND LIABILITIES",
                                          "STATEMENT OF ASSETS AND LIABILITIES - INCOME TAX BASIS",
                                          "STATEMENT OF ASSETS AND LIABILITIES - HISTORICAL COST BASIS",
                                          "STATEMENT OF ASSETS AND LIABILITIES - CASH BASIS",
                                          "STATEMENT OF NET ASSETS",
                                          "STATEMENT OF CHANGES IN FINANCIAL CONDITION",
                                          "COMPARISON OF BEGINNING AND ENDING BALANCES",
                                          "STATEMENT OF NET EQUITY"};
    const bool isIncome = kind != 2;
    titles[0] = QStringLiteral("Change Report Titles") +
                (isIncome ? QStringLiteral(" - Income Statements") : QStringLiteral(" - Balance Sheets"));
    // These counts must match the lengths of the two arrays above. A larger count would read past
    // the end of an array, and a smaller one would turn real titles into "Undefined" entries.
    const int defined = isIncome ? 8 : 11;
    for (int i = 1; i <= 14; ++i) {
        QString t;
        if (i <= defined)
            t = QString::fromLatin1(isIncome ? income[i - 1] : balance[i - 1]);
        else
            t = (isIncome ? QStringLiteral("Undefined Titles for Income Statements #")
                          : QStringLiteral("Undefined Titles for Balance Sheets #")) +
                QString::number(i);
        // 59 is the length of the longest balance title, so the padded titles line up.
        // leftJustified does not cut a longer text, and entry 1 stays unpadded.
        if (i >= 2) t = t.leftJustified(59, QLatin1Char(' '));
        titles[size_t(i)] = t;
    }
    count = 0;
    // The search runs from the end and stops at the first title without the "Undefined" prefix, so
    // that wording is what marks a free slot and must not change on its own.
    for (int i = 14; i >= 1; --i)
        if (!titles[size_t(i)].startsWith(QStringLiteral("Undefined"))) {
            count = i;
            break;
        }
}

namespace {

// The options dialog asks for the title list outside a run: the entity's stored settings words.
void ChangeTitles(int kind, app::SettingsWord word, int column) {
    const report::RunContext ctx = report::RunContext::FromCommonArea(kind, 0);
    const int16_t kept = ctx.word(word);
    std::array<QString, 15> titles;
    int count = 0;
    LoadReportTitles(kind, titles, count);
    std::vector<QString> texts(titles.begin(), titles.end());
    // The index is one-based like the titles, with element 0 left at zero. It ends at count, so
    // the undefined slots get no index entry.
    std::vector<int32_t> index(size_t(count) + 1);
    int16_t width = 0;
    for (int i = 1; i <= count; ++i) {
        index[size_t(i)] = i;
        // Trimmed, because the padding would otherwise make nearly every title count as 59
        // characters wide.
        width = std::max<int16_t>(width, int16_t(titles[size_t(i)].trimmed().size()));
    }
    int16_t top = 0, left = 0, bottom = 0;
    const int16_t picked = app::ShowListBox(texts, index, count, kept + 1, width, top, left, bottom);
    // The stored word is zero-based while the list is one-based: picking entry 3 stores 2, and a
    // stored 2 is passed to the list as 3. A result of zero or less leaves the word as it was.
    if (picked > 0) ctx.setWord(word, int16_t(picked - 1));
    // The word is read back and compared with its earlier value, so picking the same title again
    // causes no database write.
    if (ctx.word(word) != kept) db::entity::SetEntityOption(int16_t(ctx.entityNo), column, ctx.word(word));
}

}  // namespace

// The settings word and the column number have to belong to the same option, since one value is
// written to both.
void ChangeIncomeReportTitles() { ChangeTitles(1, app::kWordIncomeTitles, 57); }
void ChangeBalanceReportTitles() { ChangeTitles(2, app::kWordBalanceTitles, 58); }

QString DeferredTaxLine(double rate) {
    QString line = QStringLiteral("Deferred Tax Rate:        ");  // 26 characters
    // The rate is a fraction and is shown as a percentage, so 0.31 is formatted from 31. Seven
    // characters are free from position 19 to the end of the line; a longer text is cut to that
    // length.
    const QString pct = app::FormatAllDecimals(rate * 100).trimmed() + QLatin1Char('%');
    // Characters 20 onwards are overwritten; the line keeps its length.
    line.replace(19, std::min<int>(pct.size(), int(line.size()) - 19), pct.left(int(line.size()) - 19));
    return line;
}

// Accepts a rate stored either way: 35 becomes 0.35, and 0.35 is returned unchanged. A stored zero
// counts as not set and gives 0.31. Exactly 1 is not above the limit, so it stays 1, meaning 100
// percent.
double DeferredTaxRateOf(double stored) {
    if (app::IsZeroAmt(stored * 100)) return 0.31;
    return stored > 1 ? stored / 100 : stored;
}

}  // namespace statements
