// Setting up a layout's columns from its column table.
#include "engines/taxlists/LayoutColumns.h"

#include "report/ReportGridInterface.h"

namespace taxlists {

using namespace report;

// Turns a column table into grid columns, entry by entry from the first column given, and stores
// each column number in the step's role so that cells can be found through s.col. WriteCaptionRow
// counts the same way, so it needs the same first column and table for its captions to line up.
void SetUpLayoutColumns(Step& s, long first, const std::vector<LayoutColumn>& columns, WhenHidden hidden,
                        Captions captions) {
    long col = first;
    for (const LayoutColumn& c : columns) {
        long* role = c.role ? &(s.col.*c.role) : nullptr;
        if (role) *role = col;
        const bool shown = !c.shown || c.shown(s);
        if (shown || hidden != WhenHidden::Bare) {
            if (c.width > 0) SetColumnWidth(col, c.width);
            switch (c.format) {
            case ColumnFormat::Text: break;
            case ColumnFormat::Left: SetColumnLeft(col); break;
            case ColumnFormat::Date: SetDateColumn(col); break;
            case ColumnFormat::Amount: FormatAmountColumn(col, true, s.t.cents, true); break;
            }
            if (c.caption && captions == Captions::Header) SetColumnHeader(col, QString::fromLatin1(c.caption));
        }
        if (!shown) {
            HideColumn(col);
            // Only KeepRole leaves a hidden column's number in place, for callers that still write
            // or read its cells. The column keeps its position either way.
            if (role && hidden != WhenHidden::KeepRole) *role = 0;
        }
        ++col;
    }
}

void WriteCaptionRow(long first, const std::vector<LayoutColumn>& columns, long row) {
    long col = first;
    for (const LayoutColumn& c : columns) {
        if (c.caption) SetHeadingCell(col, row, QString::fromLatin1(c.caption));
        ++col;
    }
}

}  // namespace taxlists
