/*
 * Finds the accounts that belong to a journal or special-account type, offers them in a list box
 * and stores the choice. CollectJournalAccountCodes scans the chart index and is the common
 * source; ActiveJournalAccounts drops inactive accounts, BuildJournalAccountList adds texts and
 * the preselection, and ChooseJournalAccount shows the list. ChooseEntityAccount sits on top for
 * the special types 76 to 80 and writes the result to both GLOBAL.ICommon and the entity table.
 */
#include "pickers/JournalAccounts.h"

#include <QDate>
#include <algorithm>
#include <utility>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/SelectionLists.h"
#include "app/TaxCodes.h"
#include "chart/ChartIndexTable.h"
#include "db/EntityTable.h"
#include "ledger/AccountsTable.h"
#include "ledger/LegacyAccounts.h"
#include "pickers/AccountLookup.h"
#include "platform/UiService.h"

namespace pickers {
namespace {

// Covers the same types as SpecialAccountWord, with 0 for any other. One choice is kept in both
// places, so a type added to one switch is needed in the other, or ChooseEntityAccount would write
// to column or word 0.
int EntityColumnOf(int type) {
    switch (type) {
    case 76: return 41;  // Transfer_Clr_ActNo
    case 77: return 38;  // Cap_Gain_Short_ActNo
    case 78: return 40;  // Cap_Gain_Long_ActNo
    case 79: return 42;  // Unreal_Gain_ActNo
    case 80: return 39;  // Cap_Gain_Mid_ActNo
    default: return 0;
    }
}

bool IsCapitalGainChooser(int type) { return type == 77 || type == 78 || type == 80; }

}  // namespace

int SpecialAccountWord(int type) {
    switch (type) {
    case 76: return 41;
    case 77: return 63;
    case 78: return 64;
    case 79: return 44;
    case 80: return 93;
    default: return 0;
    }
}

// The tax code matters only for the capital-gain types 77, 78 and 80, which share one test and so
// offer the same accounts. Types 6 and 79 likewise share theirs.
bool IsJournalTypeCode(int type, long code, int taxCode) {
    using namespace app;
    switch (type) {
    case 1: return IsCheckingJnlCode(code);
    case 2: return IsSavingsJnlCode(code);
    case 3: return IsCreditCardJnlCode(code);
    case 4: return IsCashOnHandJnlCode(code);
    case 5: return IsGeneralJnlCode(code);
    case 6: case 79: return IsUnrealGainAcctCode(code);
    case 7: return IsReceivableJnlCode(code);
    case 8: return IsPayableJnlCode(code);
    case 9: return IsEscrowJnlCode(code);
    case 10: return IsRetirementJnlCode(code);
    case 11: return IsAssetAcct(code);
    case 12: return IsLiabEquityAcct(code);
    case 76: return IsTransferClrCode(code);
    case 77: case 78: case 80: return IsIncomeAcct(code) && IsCapGainTax(taxCode);
    default: return false;
    }
}

namespace {

// The type's accounts with the chart codes they stand under, in chart order.
std::vector<std::pair<long, long>> CollectJournalAccountCodes(int type) {
    std::vector<std::pair<long, long>> accounts;
    chart::chart_index::LoadCOAIndex();
    // Account 1 is put first for the unrealized-gain types whatever the chart holds, with -1 in
    // place of a chart code.
    if (type == 6 || type == 79) accounts.emplace_back(1, -1);
    if (type == 13) return accounts;
    const long count = GLOBAL.lCOAIdxCode.empty() ? 0 : std::min<long>(GLOBAL.lCOAIdxCode[0], long(GLOBAL.lCOAIdxCode.size()) - 1);
    // The scan ends at the first code above the limit, which relies on the index ascending by
    // code. A code of 20,500 ends it for type 1 but is still tested for type 77, whose income
    // accounts need the higher limit.
    const long stopAbove = IsCapitalGainChooser(type) ? 29999 : 19999;
    for (long i = 1; i <= count; ++i) {
        const auto I = size_t(i);
        const long code = GLOBAL.lCOAIdxCode[I];
        if (code > stopAbove) break;
        if (I >= GLOBAL.ICOAIdxType.size() || GLOBAL.ICOAIdxType[I] != 4) continue;
        // A position past the end of the tax array counts as tax code 0.
        const int tax = I < GLOBAL.ICOAIdxTax.size() ? GLOBAL.ICOAIdxTax[I] : 0;
        const long account = GLOBAL.lCOAIdxRec[I];
        // Account 1 heads the unrealized-gain list already; its own code (13,100) would list it a second time.
        if ((type == 6 || type == 79) && account == 1) continue;
        if (IsJournalTypeCode(type, code, tax)) accounts.emplace_back(account, code);
    }
    return accounts;
}

}  // namespace

void CollectJournalAccounts(int type, std::vector<long>& accounts) {
    accounts.clear();
    for (const auto& [account, code] : CollectJournalAccountCodes(type)) accounts.push_back(account);
}

// Asks the unfiltered collection, so an inactive account is held as well, and account 1 is always
// held for types 6 and 79.
bool HoldsJournalAccount(int type, long account) {
    const std::vector<std::pair<long, long>> held = CollectJournalAccountCodes(type);
    return std::any_of(held.begin(), held.end(), [account](const auto& a) { return a.first == account; });
}

std::vector<JournalAccountLine> ActiveJournalAccounts(int type) {
    std::vector<JournalAccountLine> lines;
    for (const auto& [number, chartCode] : CollectJournalAccountCodes(type)) {
        QString name, desc;
        long code = 0;
        ledger::CheckNumbers checks{};
        ledger::DateWords dates{};
        ledger::AccountAmounts amounts{};
        int fmt = 0, cashFlow = 0;
        QDate start, del;
        ledger::accounts::ACTSQLReadWithDates(number, name, code, checks, dates, amounts, desc, fmt, cashFlow, start,
                                              del);
        if (IsAccountInactive(ledger::accounts::ActStartYear(start), ledger::accounts::ActDeleteYear(del))) continue;
        while (name.endsWith(QLatin1Char(' '))) name.chop(1);
        // The line carries the code from the chart scan, not the one just read with the account,
        // so account 1 at the head of an unrealized-gain list keeps its -1.
        lines.push_back({number, chartCode, name});
    }
    return lines;
}

void BuildJournalAccountList(int type, std::vector<long>& accounts, int& preselected, std::vector<QString>& texts,
                             long defaultAccount) {
    platform::ui().setWaitCursor(true);
    accounts.clear();
    texts.clear();
    preselected = 0;
    const int word = SpecialAccountWord(type);
    // A special type preselects the account stored in its word and ignores defaultAccount; other
    // types use defaultAccount. A wanted number of 0 preselects nothing.
    const long wanted = word ? GLOBAL.ICommon[size_t(word)] : defaultAccount;
    for (const JournalAccountLine& line : ActiveJournalAccounts(type)) {
        accounts.push_back(line.number);
        texts.push_back(line.name + QStringLiteral(" (") + QString::number(line.number) + QLatin1Char(')'));
        if (line.number == wanted && wanted != 0) preselected = int(accounts.size());
    }
    if (word) {
        accounts.push_back(-1);
        texts.push_back(QStringLiteral("(none)"));
        if (GLOBAL.ICommon[size_t(word)] == 0 || preselected == 0) {
            preselected = int(accounts.size());
            GLOBAL.ICommon[size_t(word)] = 0;
        }
    }
    platform::ui().setWaitCursor(false);
}

// Returns the account number, -1 for "(none)" and 0 when nothing was chosen or listed. The "None
// found" message can appear only for types without a special word, because the others always have
// the "(none)" line.
long ChooseJournalAccount(int type, const QString& caption) {
    std::vector<long> accounts;
    std::vector<QString> texts;
    int preselected = 0;
    BuildJournalAccountList(type, accounts, preselected, texts, GLOBAL.lJournal);
    if (accounts.empty()) {
        app::InfoBox(QStringLiteral("None found in ") + caption);
        return 0;
    }
    // The list box arrays count from 1, with the caption in element 0, so line n stands for
    // accounts[n - 1].
    std::vector<QString> items(texts.size() + 1);
    std::vector<int32_t> index(texts.size() + 1);
    int width = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        items[i + 1] = texts[i];
        index[i + 1] = int32_t(i + 1);
        width = std::max<int>(width, int(texts[i].size()));
    }
    items[0] = caption;
    int16_t w = int16_t(std::min(width, 30)), top = 0, left = 0, bottom = 0;
    const int16_t chosen = app::ShowListBox(items, index, int32_t(texts.size()), preselected, w, top, left, bottom);
    if (chosen < 1 || size_t(chosen) > accounts.size()) return 0;
    const long number = accounts[size_t(chosen) - 1];
    if (number > 0) {
        // The account is read with mode 1 and the caller's mode is put back afterwards, while
        // GLOBAL.lActNo stays on the chosen account.
        const int mode = GLOBAL.IActMode;
        GLOBAL.IActMode = 1;
        GLOBAL.lActNo = number;
        ledger::legacy::accounts::ReadCurrentAccount();
        GLOBAL.IActMode = mode;
    }
    return number;
}

void ChooseEntityAccount(int chooser, const QString& caption, bool& changed) {
    int type = 0;
    switch (chooser) {
    case 3: type = 76; break;
    case 4: type = 77; break;
    case 5: type = 79; break;
    case 6: type = 78; break;
    case 7: type = 80; break;
    // An unknown chooser returns before changed is touched, so the caller's value stands.
    default: app::InfoBox(QStringLiteral("ICom invalid") + QString::number(chooser)); return;
    }
    changed = false;
    const long number = ChooseJournalAccount(type, caption);
    if (number == 0) return;
    changed = true;
    // "(none)" arrives as -1 and is stored as 0, the value BuildJournalAccountList reads as no
    // account. Word and column get the same value, so the loaded options and the entity record
    // agree.
    const int16_t value = int16_t(number < 0 ? 0 : number);
    GLOBAL.ICommon[size_t(SpecialAccountWord(type))] = value;
    db::entity::SetEntityOption(int16_t(GLOBAL.IEntityNo), EntityColumnOf(type), value);
}

}  // namespace pickers
