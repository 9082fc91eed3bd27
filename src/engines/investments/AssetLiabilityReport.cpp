// Report 3, the asset and liability information: for every balance-sheet account that holds descriptive data, a
// block of lines with its stored fields (numbers, dates, quantities, prices, amounts) captioned by its format
// type's layout, under the chart's class, group and category names.
#include <vector>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FormatTypes.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/StringHelpers.h"
#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "ledger/LegacyGroups.h"
#include "report/ReportGridInterface.h"

namespace investments {

namespace {

using namespace report;

// Prints the blocks in two passes over the chart index. The first runs from the bottom up and
// records in marks_ which entries deserve a line, because a heading's fate depends on what stands
// below it; the second runs from the top down and writes the marked entries. The column roles are
// held by reference to the report memory, so the grid's columns must be set up before the walk
// writes.
class AssetLiabilityWalk {
public:
    explicit AssetLiabilityWalk(Run& r) : r_(r), c_(Memory().c), o_(r.o) {
        currency_ = app::settings::GetCurrencySymbol();
        app::FillFmtFieldTables(labels_, layouts_, names_);
    }

    void run() {
        long end = 0;
        ledger::legacy::group_index::FindBalanceSheetEnd(end);
        // Both passes index the chart arrays up to end, so it is capped at the last valid
        // position. An empty chart gives -1 and neither loop runs. The marking has to come first,
        // since write reads marks_ for every position.
        end = std::min<long>(end, long(r_.ctx.chart.ICOAIdxType.size()) - 1);
        mark(end);
        write(end);
    }

private:
    // Tests the same fields FieldValue can print; amounts[4] and dates[0] are in neither, so an
    // account with nothing but those gets no block. A description of blanks or null characters
    // alone counts as empty.
    static bool HoldsData(const CachedAccount& a) {
        if (!a.desc.trimmed().isEmpty() && !a.desc.trimmed().remove(QChar(0)).isEmpty()) return true;
        for (size_t i : {0u, 1u, 2u, 3u, 5u})
            if (a.amounts[i] != 0) return true;
        if (a.checkNo != 0 || a.payment != 0) return true;
        for (size_t i = 1; i <= 3; ++i)
            if (a.dates[i] != 0) return true;
        return false;
    }

    // Marks: 1 class heading, 2 group, 3 category, 4 account (0: not shown).
    void mark(long end) {
        const auto& types = r_.ctx.chart.ICOAIdxType;
        const auto& recs = r_.ctx.chart.lCOAIdxRec;
        // One slot per chart position, with slot 0 unused because positions start at 1.
        marks_.assign(size_t(std::max<long>(end, 0)) + 1, 0);
        bool accountSinceCategory = false, shownSinceGroup = false;
        for (long i = end; i >= 1; --i) {
            const int type = types[size_t(i)];
            if (type == 1) {
                // A class heading is marked even when nothing below it is shown.
                marks_[size_t(i)] = 1;
                accountSinceCategory = shownSinceGroup = false;
            } else if (type == 2) {
                // A group is shown for a shown category below it, and also for shown accounts directly under it
                // (before any category), which would otherwise stand under the group before. Accounts seen since a
                // group or class heading belong to it, never to a category above that heading.
                if (shownSinceGroup || accountSinceCategory) marks_[size_t(i)] = 2;
                accountSinceCategory = shownSinceGroup = false;
            } else if (type == 3) {
                if (accountSinceCategory) {
                    marks_[size_t(i)] = 3;
                    shownSinceGroup = true;
                }
                // Cleared so that these accounts do not also bring up the next category above. For
                // a category with no shown account followed by one with an account, only the
                // second is marked.
                accountSinceCategory = false;
            } else {
                const CachedAccount* a = r_.cached(recs[size_t(i)]);
                // The null test here is what lets write dereference the cached account of a
                // position marked 4.
                if (a == nullptr || a->fmt == 0 || !HoldsData(*a) || !PassesAccountSelection(r_, a->name, i) ||
                    IsAccountInactive(r_, *a))
                    continue;
                marks_[size_t(i)] = 4;
                accountSinceCategory = true;
            }
        }
    }

    // For a heading, lCOAIdxRec holds a group record number, while for an account entry it holds
    // the account number. The code and format that ReadGroup also returns are not used.
    QString GroupName(long entry) const {
        int32_t code = 0;
        QString name;
        int16_t fmt = 0;
        ledger::legacy::groups::ReadGroup(r_.ctx.chart.lCOAIdxRec[size_t(entry)], code, name, fmt);
        return name.trimmed();
    }

    long newRow() { return AddRowText(c_.entity, r_.entityTitle); }
    // A class's, group's or category's caption over its accounts: Show Totals' breaks pass over it.
    long captionRow() {
        const long row = newRow();
        MarkNotTotalledRow(row);
        return row;
    }

    void write(long end) {
        for (long i = 1; i <= end && !r_.cancelled; ++i) {
            switch (marks_[size_t(i)]) {
            case 1: {
                AddSpacerRow(c_.entity, r_.entityTitle);
                SetCellTextCenteredUnderlined(c_.security, captionRow(), GroupName(i));
                break;
            }
            case 2:
                if (o_.bGroupNames) SetCellText(c_.security, captionRow(), GroupName(i));
                break;
            case 3:
                if (o_.bCategoryNames) SetCellText(c_.category, captionRow(), GroupName(i));
                break;
            case 4: {
                const long account = r_.ctx.chart.lCOAIdxRec[size_t(i)];
                // A copy, because the sign change and the weighting below alter the figures and
                // the cached account must keep its own.
                CachedAccount a = *r_.cached(account);
                // Codes 10000 to 19999 are shown with the opposite sign: -167874 cents in
                // amounts[0] prints as 1,678.74. The check number and dates stay as stored.
                if (a.code >= 10000 && a.code <= 19999) {
                    for (double& b : a.bal) b = -b;
                    for (double& x : a.amounts) x = -x;
                    a.payment = -a.payment;
                }
                WeightCurrentAccount(a, r_.weight);
                block(account, a);
                break;
            }
            default: break;
            }
            int16_t pct = int16_t(std::lround(double(i) * 100 / std::max<long>(end, 1)));
            bool abort = false;
            app::UpdateProgress(QString(), pct, abort);
            // The loop condition sees this before the next entry, so a block already begun is
            // completed and the rows written so far stay.
            if (abort) r_.cancelled = true;
        }
    }

    // Fills up to eight characters on the right, so "26.125" becomes "26.125  "; longer text is
    // left whole.
    QString Padded(QString text) const { return text.size() < 8 ? text + QString(8 - text.size(), u' ') : text; }

    // The value of one field by its label's code letter; ok false for a code the layouts do not know.
    QString FieldValue(QChar code, const CachedAccount& a, const QString& desc, bool& ok) const {
        ok = true;
        // A character outside Latin-1 turns into 0 here and ends in the default case.
        switch (code.toLatin1()) {
        case 'A': case 'E': return QString();
        case 'B': return QString::number(a.checkNo);
        case 'C': {
            QString t = desc;
            while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
            bool numeric = false;
            t.trimmed().toDouble(&numeric);
            // A description that reads as a number gets a leading blank, "12345" becoming "
            // 12345", which keeps it a text in the grid.
            return numeric ? u' ' + t : t;
        }
        case 'D': return app::FormatAllDecimals(a.amounts[3]) + u'%';
        case 'F': return app::FormatAllDecimals(a.amounts[3]) + currency_;
        case 'G': return app::CentsToMoneyText(a.amounts[0]).trimmed();
        case 'H': return app::CentsToMoneyText(a.amounts[1]).trimmed();
        case 'I': return a.dates[1] != 0 ? app::DateWordText(a.dates[1]) : QString();
        case 'J': return a.dates[2] != 0 ? app::DateWordText(a.dates[2]) : QString();
        case 'K': return a.dates[3] != 0 ? app::DateWordText(a.dates[3]) : QString();
        case 'L': return app::QuantityText(a.amounts[3], 0) + u' ';
        case 'M': return app::CentsToMoneyText(a.payment).trimmed();
        case 'N': return Padded(app::FormatAllDecimals(a.amounts[2]) + u'%');
        case 'O': return Padded(app::FormatAllDecimals(a.amounts[2]) + currency_);
        case 'P': return Padded(app::FormatAllDecimals(a.amounts[2]));
        case 'Q': return app::CentsToMoneyText(a.amounts[5]).trimmed();
        default: ok = false; return QString();
        }
    }

    // Writes a name row, then four rows of three caption and value pairs, then a spacer.
    void block(long account, const CachedAccount& a) {
        if (a.fmt == 0) return;
        QString desc = app::NullsToBlanks(a.desc);
        if (desc.isEmpty()) desc = QString(19, u' ');
        // A type outside the table (a damaged row may hold a negative one) takes the first layout.
        const bool outside = a.fmt < 0 || a.fmt >= app::kFmtTypeCount;
        const QString& layout = layouts_[size_t(outside ? 1 : a.fmt)];
        long row = newRow();
        QString name = a.name;
        while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
        SetCellText(c_.security, row, name);
        SetCellText(c_.no, row, QString::number(account));
        // Layout positions in reading order: the first row takes 13, 2, 3, the second 4, 5, 6, and
        // the last 10, 11, 12.
        const int order[] = {13, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // The offsets rely on the column order in AssetLiabilityLayout. Without an Entity column
        // the captions fall in 1, 4 and 6 and the values in 3, 5 and 7; a column added between
        // them there must be matched here.
        const long captionCols[] = {c_.security, c_.sideB, c_.sideB + 2};
        const long valueCols[] = {c_.security + 2, c_.sideB + 1, c_.sideB + 3};
        for (int k = 0; k < 4; ++k) {
            row = newRow();
            MarkPartOfAboveRow(row);  // the account's fields, under its name
            for (int j = 0; j < 3; ++j) {
                int index = app::FmtLayoutLabelIndex(layout, order[k * 3 + j]);
                if (index < 0 || index >= int(labels_.size())) index = 0;
                const QString& label = labels_[size_t(index)];
                SetCellText(captionCols[j], row, app::FmtLabelCaption(label));
                bool ok = true;
                // The label's first letter selects the field. An empty label is treated as code A,
                // which gives a blank value and no message.
                const QString value = FieldValue(label.isEmpty() ? QChar(u'A') : label.at(0), a, desc, ok);
                if (!ok && !invalidShown_) {
                    // One message a report, not one a field.
                    invalidShown_ = true;
                    app::PlainBox(QStringLiteral("invalid"));
                }
                SetCellText(valueCols[j], row, value);
            }
            // The format type takes the middle pair of the first row, over whatever position 2 of
            // the layout put there. A type outside the table has no name to look up, so its number
            // is shown, as in "-3Fmt".
            if (k == 0) {
                SetCellText(captionCols[1], row, QStringLiteral("Fmt:"));
                SetCellText(valueCols[1], row,
                            outside ? QString::number(a.fmt) + QStringLiteral("Fmt") : names_[size_t(a.fmt)]);
            }
        }
        AddSpacerRow(c_.entity, r_.entityTitle);
    }

    Run& r_;
    ColumnRoles& c_;
    const InvestmentOptions& o_;
    QString currency_;
    // labels_ is indexed by the number a layout gives for a position, layouts_ and names_ by
    // format type.
    std::vector<QString> labels_, layouts_, names_;
    std::vector<int> marks_;
    bool invalidShown_ = false;
};

}  // namespace

void PrintAssetLiabilityInfo(Run& r) {
    // The walk reads every account through this cache, so a failed load cancels the run before any
    // row is written.
    if (!LoadInvestmentAccountCache(r)) {
        r.cancelled = true;
        return;
    }
    AssetLiabilityWalk(r).run();
}

}  // namespace investments
