#pragma once
// What a cell of the report grid becomes in a workbook (.xlsx and .xls alike): a number, a date or a text, with the
// number format that shows it in the sheet as the grid shows it on screen, its horizontal alignment and the lines
// the grid draws under and over it.
#include <QDate>
#include <QString>

namespace platform {
class ReportGrid;
}

namespace output {

enum class SheetCellKind { Empty, Text, Number, Date };

struct SheetCellValue {
    SheetCellKind kind = SheetCellKind::Empty;
    QString text;        // Text: the text as handed over
    double number = 0;   // Number: the number the grid shows
    QDate date;          // Date
    QString format;      // the workbook's number format of a number or date ("" General)
};

// The cell (r, c) with the text the writer hands over for it (the grid's shown text, as the writer cleans it).
// Below the fixed rows a cell the grid shows as a number or a date becomes that number or date: the column's own
// number format where the grid shows the cell through it ("#,##0", "#.#%"), else the form of the shown text
// ("1,234.50", "(7.25)", ".00", "5.0%", "$1,234"); a date in the form it is shown ("5 Jan 2006", "Jan 10 08",
// "12/31/2007"), and a date column's cell whose data is a date (yyyy-mm-dd) as that date. The number is the one the
// grid shows, not more precise than its shown text: a line held as 2361.02 and shown "2,361" is 2361 in the
// sheet, so that the sheet's sums agree with its total rows exactly as the screen's figures do. Heading rows stay
// texts (a year "2008" over an amount column is a caption), and so does everything that is no number (codes with
// leading zeros, "Form 1040"); a blank cell is empty.
SheetCellValue WorkbookCellValue(const platform::ReportGrid& grid, int r, int c, const QString& handedText);

// The number the grid shows for a value it shows through a number pattern as the text shown: the value rounded to
// the places the text shows (those of the percentage for a "%" pattern), or the value itself when the pattern
// shows it otherwise (a scaling pattern, a text pattern).
double ShownNumber(double value, const QString& pattern, const QString& shown);

// The workbook's number format for a column format of the grid ("#,##0", "#,###.00", "#.#%", the named formats):
// the grid's patterns are written in the same signs a workbook's formats use. Empty when the pattern has no
// workbook form (text patterns).
QString WorkbookNumberFormat(const QString& pattern);

// The horizontal alignment the grid gives the cell (its own or its column's): 1 left, 2 centre, 3 right; 0 for the
// general alignment (the sheet's own: numbers right, texts left, as the grid does).
int WorkbookAlignment(const platform::ReportGrid& grid, int r, int c);

// The lines the grid draws on the cell: under it (none, single or double) and over it (single).
struct SheetCellLines {
    enum Line { None = 0, Single = 1, Double = 2, Thick = 3 };
    Line bottom = None;
    Line top = None;
    Line left = None;
    Line right = None;
    bool any() const { return bottom != None || top != None || left != None || right != None; }
};
SheetCellLines WorkbookCellLines(const platform::ReportGrid& grid, int r, int c);

// Days since 30 December 1899, the day count a workbook's dates are.
double WorkbookSerialDay(const QDate& date);

}  // namespace output
