#pragma once
// A small report grid with the cases the writers must carry: a text with a comma, quotes, a TAB and a non-ASCII
// letter, a negative amount, a blank cell, a plain number, a hidden row and a hidden column, and a bold total row
// (the total, 1,226.50, is -12.50 + 1,234.00 + 5.00 of the hidden row).
#include "platform/ReportGrid.h"

namespace outputtest {

inline void FillSampleGrid(platform::ReportGrid& g) {
    g.clear(6, 5);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QStringList rows[] = {
        {"", "Account", "Amount", "Note", "Secret"},
        {"", QString::fromUtf8("Caf\u00e9, Bar"), "-12.50", "He said \"hi\"", "x"},
        {"", "Tab\there", "1,234.00", "", "y"},
        {"", "Hidden row", "5.00", "", ""},
        {"", "Units", "42", "", ""},
        {"", "Total", "1,226.50", "", ""},
    };
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) g.setText(r, c, rows[r][c]);
    g.setRowHidden(3, true);
    g.setColHidden(4, true);
    g.setColWidth(0, 240);
    g.setColWidth(1, 2400);
    g.setColWidth(2, 1200);
    g.setColWidth(3, 2400);
    g.setColAlignment(2, platform::AlignRightCenter);
    g.setIsSubtotal(5, true);
    for (int c = 1; c <= 3; ++c) g.setBold(5, c, true);
    g.setBorder(5, 2, platform::BorderDouble);
}

}  // namespace outputtest
