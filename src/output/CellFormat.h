#pragma once
// What Format Cells reads from and writes to the report grid: the format the selected cells share (a value they do
// not share is "mixed" and leaves its control without a choice), and the chosen attributes written into every cell
// of the selection, each cell keeping what was left without a choice. Target 1 is the selected cells, target 2 the
// heading row of the selected columns (its background is the heading cells' own).
#include <QString>
#include <cstdint>

namespace platform {
class ReportGrid;
}

namespace output {

enum FormatTarget : int { TargetCells = 1, TargetHeadingRow = 2, TargetSetupFont = 3 };
// Alignment choices: as is, left (code 1), centre (3), right (7). Underline: as is, none, single.
enum AlignChoice : int { AlignAsIs = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };
enum UnderlineChoice : int { UnderlineAsIs = 0, UnderlineNone = 1, UnderlineSingle = 2 };
// Style choices, as the style list orders them; StyleNone leaves bold and italic.
enum StyleChoice : int { StyleNone = -1, StyleRegular = 0, StyleItalic = 1, StyleBold = 2, StyleBoldItalic = 3 };

struct SelectionFormat {
    QString fontName;          // "" when the cells differ
    bool bold = false, italic = false;
    bool styleMixed = false;   // bold or italic differ
    int size = 0;              // whole points (half up); 0 when the cells differ
    UnderlineChoice underline = UnderlineAsIs;   // as is when the cells differ
    AlignChoice alignment = AlignAsIs;           // as is when the cells differ
    int32_t foreColor = 0;     // the current cell's text colour (the grid's when it has none)
    int32_t backColor = 0xFFFFFF;
    QString sample;            // the current cell's text, or "AaBbCcYyZz"
    StyleChoice style() const;
};

// The format of the selection from the current cell to the selection's end, by the current cell's values.
SelectionFormat ReadSelectionFormat(const platform::ReportGrid& grid, FormatTarget target);

struct CellFormatChoice {
    QString fontName;                 // "" leaves the font
    StyleChoice style = StyleNone;
    int size = 0;                     // 0 or less leaves the size (and the width)
    UnderlineChoice underline = UnderlineAsIs;
    AlignChoice alignment = AlignAsIs;
    bool foreChosen = false;
    int32_t foreColor = 0;
    bool backChosen = false;          // never applied to the heading row
    int32_t backColor = 0xFFFFFF;
};

// Writes the choice into every cell of the selection; the current cell and the selection stay. In target 1, when
// the selection is the whole grid, the grid's own font takes the current cell's font (name, size, and the style
// when one was chosen) and the report's body font is stored from it. Answers whether the body font was stored.
bool ApplyCellFormat(platform::ReportGrid& grid, FormatTarget target, const CellFormatChoice& choice);

}  // namespace output
