/*
 * Loads an entity's chart into a ChartData and turns it into the flat node list of the selection
 * tree. LoadChartData must run first, because it also fills the GLOBAL chart-index arrays, whose
 * positions the mask, the nodes and the hidden marks all refer to. ChartTreeNodes then walks those
 * positions once, filters them, links each node to its parent by list index and takes its mark
 * from the chart selection store. StoreMarksOfHiddenEntries works the other way and writes marks
 * for positions that got no node.
 */
#include "pickers/ChartSelectionTree.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "db/SqlExecutor.h"
#include "pickers/AccountLookup.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/ChartSelection.h"
#include "platform/UiService.h"

namespace pickers {

namespace {

// The last usable chart position. Element 0 of the code array holds the count, capped by the
// shortest of the three arrays: a count of 50 with one array of 41 elements gives 40. Loops that
// stay within 1..ChartCount() may therefore call TypeAt and RecAt, which do not check their index.
long ChartCount() {
    const auto& code = GLOBAL.lCOAIdxCode;
    if (code.empty()) return 0;
    const long n = code[0];
    const long bound = long(std::min({code.size(), GLOBAL.ICOAIdxType.size(), GLOBAL.lCOAIdxRec.size()})) - 1;
    return std::max(0L, std::min(n, bound));
}

int TypeAt(long i) { return GLOBAL.ICOAIdxType[size_t(i)]; }
// The record number is an account number at an entry of type 4 and a group number at types 1 to 3,
// so the type decides which look-up in ChartData it belongs to.
long RecAt(long i) { return GLOBAL.lCOAIdxRec[size_t(i)]; }

QString AccountName(const ChartData& data, long i) {
    const ChartAccountData* a = data.account(RecAt(i));
    return a ? a->name : QString();
}

// An empty expression passes without a name look-up. Otherwise an account missing from the data is
// tested under an empty name.
bool AccountPassesQualifier(const ChartData& data, long i) {
    return GLOBAL.sAcctQual.isEmpty() || AccountNamePassesQualifier(AccountName(data, i));
}

QString Trimmed(const QVariant& v) {
    QString s = v.toString();
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

}  // namespace

QString ChartData::groupName(long groupNo) const {
    return groupNo >= 0 && groupNo < long(groupNames.size()) ? groupNames[size_t(groupNo)] : QString();
}

// The pointer refers into the map and is valid only until the entry is removed or LoadChartData
// replaces the data.
const ChartAccountData* ChartData::account(long accountNo) const {
    const auto it = accounts.find(accountNo);
    return it == accounts.end() ? nullptr : &it->second;
}

void LoadChartData(ChartData& data) {
    // The index arrays are emptied before the loaders run, so no entries of a previously shown
    // entity are left in them.
    GLOBAL.lCOAIdxCode.clear();
    GLOBAL.ICOAIdxType.clear();
    GLOBAL.lCOAIdxRec.clear();
    GLOBAL.ICOAIdxTax.clear();
    GLOBAL.ICOAIdxPass.clear();
    chart::chart_index::LoadCOAIndex();
    chart::account_index::LoadAccountIndex();

    data = ChartData{};
    data.groupNames.resize(2049);
    data.groupFormats.resize(2049, 0);
    const QString entity = QString::number(GLOBAL.IEntityNo);
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT Group_No, Group_Name, Format_Type FROM COA WHERE Entity_No = ") + entity +
                       QStringLiteral(" ORDER BY Group_No"),
                   rs, error);
    if (error == 0 && rs) {
        for (; !rs->eof(); rs->MoveNext()) {
            const long no = rs->Field(0).toLongLong();
            if (no < 0) continue;
            // Group numbers 0 to 2048 fit the preset size; a higher one grows both arrays
            // together, so that a number valid for the names is valid for the formats too.
            if (no >= long(data.groupNames.size())) {
                data.groupNames.resize(size_t(no) + 1);
                data.groupFormats.resize(size_t(no) + 1, 0);
            }
            data.groupNames[size_t(no)] = Trimmed(rs->Field(1));
            data.groupFormats[size_t(no)] = rs->Field(2).toInt();
        }
    }
    rs.reset();
    error = 0;
    // The period is clamped to 1..12, so the text appended to the column names below always forms
    // one of twelve, such as Balance1 or Balance12. The year condition belongs in the join: in the
    // WHERE clause it would drop accounts that have no Balances row for that year.
    const int month = ChartSelectionPeriod();
    const QString m = QString::number(month);
    db::ExecuteSQL(QStringLiteral("SELECT a.Account_No, a.Account_Name, a.Account_Code, a.Format_Type, a.Start_Date, "
                                  "a.Delete_Date, a.Account_Desc, a.Last_Check_No, a.Proceeds, a.Date_Acquired, "
                                  "a.Date_Sold, a.Price, a.Evaluation_Date, a.Cost_Basis, a.Tax_Basis, a.Qty, "
                                  "b.Account_No, b.Balance0, b.Balance") +
                       m + QStringLiteral(", b.Payment, b.Price") + m + QStringLiteral(", b.Eval_Date") + m +
                       QStringLiteral(", b.Cost") + m + QStringLiteral(", b.Tax") + m + QStringLiteral(", b.Qty") + m +
                       QStringLiteral(" FROM Accounts a LEFT JOIN Balances b ON b.Entity_No = a.Entity_No AND "
                                      "b.Account_No = a.Account_No AND b.Yr = ") +
                       QString::number(ChartSelectionYear()) + QStringLiteral(" WHERE a.Entity_No = ") + entity,
                   rs, error);
    // A date in 1801 or earlier counts as no date, as an invalid one does: 1801 gives an empty
    // text, 1802 gives "1802".
    auto year = [](const QVariant& v) {
        const QDate d = v.toDate();
        return d.isValid() && d.year() > 1801 ? QString::number(d.year()) : QString();
    };
    auto date = [](const QVariant& v) {
        const QDate d = v.toDate();
        return d.isValid() && d.year() > 1801 ? d : QDate();
    };
    if (error == 0 && rs) {
        for (; !rs->eof(); rs->MoveNext()) {
            ChartAccountData& a = data.accounts[long(rs->Field(0).toLongLong())];
            a.name = Trimmed(rs->Field(1));
            a.code = int32_t(rs->Field(2).toLongLong());
            a.formatType = rs->Field(3).toInt();
            a.activeFrom = year(rs->Field(4));
            a.activeTo = year(rs->Field(5));
            a.description = Trimmed(rs->Field(6));
            a.lastCheckNo = rs->Field(7).toDouble();
            a.proceeds = rs->Field(8).toDouble();
            a.acquired = date(rs->Field(9));
            a.sold = date(rs->Field(10));
            a.price = rs->Field(11).toDouble();
            a.evalDate = date(rs->Field(12));
            a.cost = rs->Field(13).toDouble();
            a.tax = rs->Field(14).toDouble();
            a.qty = rs->Field(15).toDouble();
            // Field 16 is the account number from the Balances side of the left join, which is
            // null exactly when no row matched. The amounts at 17 to 24 are read only with a row,
            // so the account's own price, cost, tax and quantity from 11 to 15 otherwise stay in
            // place.
            a.hasBalances = !rs->Field(16).isNull();
            if (a.hasBalances) {
                a.startBalance = rs->Field(17).toDouble();
                a.monthBalance = rs->Field(18).toDouble();
                a.payment = rs->Field(19).toDouble();
                a.price = rs->Field(20).toDouble();
                a.evalDate = date(rs->Field(21));
                a.cost = rs->Field(22).toDouble();
                a.tax = rs->Field(23).toDouble();
                a.qty = rs->Field(24).toDouble();
            }
        }
    }
}

std::vector<bool> BuildCustomChartMask(const ChartData& data) {
    const long n = ChartCount();
    std::vector<bool> mask(size_t(n) + 1, false);
    bool account = false, category = false;
    // Walking backwards meets the accounts before the headings above them, so each heading knows
    // from the two flags whether something below it was kept. With class 1, group 2, category 3,
    // passing account 4 and empty category 5, position 5 is dropped, 4 sets account, 3 turns that
    // into category, 2 uses it up, and 1 is kept in any case.
    for (long i = n; i >= 1; --i) {
        switch (TypeAt(i)) {
        case 1:
            mask[size_t(i)] = true;
            account = category = false;  // nothing of a class counts for the class before it
            break;
        case 2:
            // A group holding kept accounts directly (no category between) is kept as well.
            if (category || account) {
                mask[size_t(i)] = true;
                category = account = false;
            }
            break;
        case 3:
            if (account) {
                mask[size_t(i)] = true;
                account = false;
                category = true;
            }
            break;
        default:
            if (TypeAt(i) == 4 && AccountPassesQualifier(data, i)) {
                mask[size_t(i)] = true;
                account = true;
            }
            break;
        }
    }
    return mask;
}

// The prefixes must match the prefixes array in ChartTreeNodes, where the keys are built: "G_12"
// gives 2.
int ChartNodeLevel(const QString& key) {
    const QString p = key.left(2);
    if (p == QLatin1String("R_")) return 0;
    if (p == QLatin1String("F_")) return 1;
    if (p == QLatin1String("G_")) return 2;
    if (p == QLatin1String("C_")) return 3;
    if (p == QLatin1String("A_")) return 4;
    return -1;
}

bool PassesActiveView(const ChartAccountData& a, int viewActive) {
    switch (viewActive) {
    case 1: return !IsAccountInactiveIn(a.activeFrom, a.activeTo, ChartSelectionYear());
    case 2: return IsAccountInactiveIn(a.activeFrom, a.activeTo, ChartSelectionYear());
    case 3: return true;
    default: return false;
    }
}

// Spreads each toggle over the positions after it until an entry of the same or a higher level.
// With category 3, accounts 4 and 5 and category 6, a mark on 3 reaches 4 and 5 and stops at 6; if
// 4 has a node, only 5 is written. The root has level 0, which no type from 1 to 4 ends, so it
// reaches the end of the chart. Toggles are applied in order and a later one overwrites an earlier
// one, so the click order must be kept.
void StoreMarksOfHiddenEntries(const std::vector<std::pair<long, bool>>& toggled, const std::vector<long>& shown) {
    const long n = ChartCount();
    std::vector<bool> hasNode(size_t(n) + 1, false);
    for (long position : shown)
        if (position >= 0 && position <= n) hasNode[size_t(position)] = true;
    std::map<long, bool> marks;
    for (const auto& [position, marked] : toggled) {
        if (position < 0 || position > n) continue;
        const int level = position == 0 ? 0 : TypeAt(position);
        for (long i = position + 1; i <= n; ++i) {
            const int type = TypeAt(i);
            if (type >= 1 && type <= 4 && type <= level) break;  // the next entry of the same level or above
            if (!hasNode[size_t(i)]) marks[i] = marked;
        }
    }
    std::vector<long> tags;
    // StoreChartSelection takes a mark as a negative tag. The map yields ascending positions, and
    // positions not listed keep their marks.
    for (const auto& [position, marked] : marks) tags.push_back(marked ? -position : position);
    if (!tags.empty()) StoreChartSelection(tags, {});
}

std::vector<ChartTreeNode> ChartTreeNodes(const ChartData& data, bool master, bool includeSold, int viewActive) {
    std::vector<ChartTreeNode> nodes;
    ChartTreeNode root;
    root.key = QStringLiteral("R_Chart of Accounts");
    root.text = (master ? QStringLiteral("Master Chart of Accounts") : QStringLiteral("Chart of Accounts")) +
                QualifierOrTableHeading();
    nodes.push_back(root);

    const std::vector<bool> mask = master ? std::vector<bool>{} : BuildCustomChartMask(data);
    const long n = ChartCount();
    // last[level]: the node index of the last entry met at that level, -1 when it got no node; an entry resets the
    // levels below it, so a child never hangs under an earlier entry's node.
    int last[5] = {0, -1, -1, -1, -1};
    static const char* const prefixes[] = {"R_", "F_", "G_", "C_", "A_"};
    std::set<int> invalidTypes;
    for (long i = 1; i <= n; ++i) {
        const int type = TypeAt(i);
        if (type < 1 || type > 4) {  // no chart entry: named once per kind of type, not once per entry
            invalidTypes.insert(type);
            continue;
        }
        const int level = type;
        // This reset comes before the shown test, so an entry that gets no node still cuts off the
        // one before it at its level.
        for (int l = level; l <= 4; ++l) last[l] = -1;
        bool shown = master || (size_t(i) < mask.size() && mask[size_t(i)]) ||
                     (IsCategoryPickMode() && IsChartEntrySelected(i));
        if (level == 4) {
            const ChartAccountData* a = data.account(RecAt(i));
            // An account without loaded data is judged as format type 0 with no active years
            // instead of being skipped outright.
            const ChartAccountData none;
            shown = shown && AccountPassesQualifier(data, i) &&
                    PassesSoldFilter(a ? a->formatType : 0, includeSold) && PassesActiveView(a ? *a : none, viewActive);
        }
        if (!shown) continue;
        ChartTreeNode node;
        node.level = level;
        node.position = i;
        // The nearest level above that has a node becomes the parent: an account whose category is
        // not shown hangs under its group, or failing that its class. The root's index 0 is never
        // reset, so a parent is always found.
        for (int l = level - 1; l >= 0; --l)
            if (last[l] >= 0) {
                node.parent = last[l];
                break;
            }
        // A class, group or category by its group number; an account by its number, not its name, so that two
        // accounts named alike are two nodes (a name as the key would refuse the second).
        node.key = QString::fromLatin1(prefixes[level]) + QString::number(RecAt(i));
        node.text = level == 4 ? AccountName(data, i) : data.groupName(RecAt(i));
        node.marked = IsChartEntrySelected(i);
        node.accountClass = app::AcctClassOf(GLOBAL.lCOAIdxCode[size_t(i)]);
        nodes.push_back(node);
        last[level] = int(nodes.size()) - 1;
    }
    for (int type : invalidTypes) {
        platform::MessageBoxRequest request;
        request.text = QString::number(type) + QStringLiteral(" Invalid type in loading Chart of Accounts");
        request.title = GLOBAL.sTitle;
        platform::ui().messageBox(request);
    }
    return nodes;
}

}  // namespace pickers
