#pragma once
// The column tables of the tax, chart-of-accounts and payee layouts: one row per column, left to right, with the
// role that takes its number, its caption, width and format, and the switch that shows it. A layout's set-up
// gives its table and the first column number; adding a column is a row in the table and a value written under
// its role.
#include <vector>

#include "engines/taxlists/TaxListRun.h"

namespace taxlists {

enum class ColumnFormat {
    Text,    // the grid's own alignment
    Left,    // left-aligned text
    Date,    // dates (sorted as dates)
    Amount,  // amounts with thousands separators, cents as the tax options say, totalled
};

// What becomes of a column whose switch is off.
enum class WhenHidden {
    DropRole,  // set up and captioned, then hidden; its role is 0, so nothing is written into it
    KeepRole,  // set up and captioned, then hidden; its role stays (its cells are still written and read)
    Bare,      // only hidden (no caption, width or format); its role is 0
};

struct LayoutColumn {
    long ColumnRoles::*role;               // nullptr: a column without a role
    const char* caption;                   // nullptr: no caption here (the layout captions it itself)
    float width = 0;                       // 0 keeps the grid's width
    ColumnFormat format = ColumnFormat::Text;
    bool (*shown)(const Step& s) = nullptr;  // nullptr: always shown
};

// Where the captions of a table go.
enum class Captions {
    Header,  // the column headings
    Row,     // a caption row of the report itself (WriteCaptionRow), the headings stay empty
};

// The entity column of a family run (number 0, so nothing, in a single entity's report).
inline const LayoutColumn kEntityColumn = {&ColumnRoles::entity, "Entity", 12};

// Sets up the table's columns from column number first on, one after another, and gives each role its column.
void SetUpLayoutColumns(Step& s, long first, const std::vector<LayoutColumn>& columns, WhenHidden hidden,
                        Captions captions = Captions::Header);
// The table's captions as heading cells (centred, underlined, bold) in a row of the report.
void WriteCaptionRow(long first, const std::vector<LayoutColumn>& columns, long row);

}  // namespace taxlists
