#pragma once
// Services of the report module that the selection dialog, the report window and the engines share: the run's
// period range clipped to the current year file, period texts for headings, ownership factors of a family member.
#include <QString>
#include <array>

namespace platform {
class ReportGrid;
}

namespace report {

struct MonthRange {
    int firstMonth = 0;   // fiscal positions 1..12
    int firstYear = 0;    // calendar years of those months
    int lastMonth = 0;
    int lastYear = 0;
    bool operator==(const MonthRange&) const = default;
};

// The part of a range that falls into the year file of the calendar (12 month abbreviations in fiscal order and
// the calendar year of the first fiscal month).
MonthRange ClipRangeToYearFile(const MonthRange& range, const QString& calendar);
// The first and last fiscal month of the run's date range (settings words 99 to 102) within the current year file.
void GetPeriodMonths(int& firstMonth, int& lastMonth);
// Texts of a period range: "From: <month> <year>  To: <month> <year>", the first date "Mmm  1 yy", the last
// "Mmm dd yy" (the month's days), and the full month names (left as given for a position below 1).
void PeriodRangeTexts(int firstMonth, int firstYear, int lastMonth, int lastYear, QString& rangeText,
                      QString& firstDateText, QString& lastDateText, QString& firstMonthName,
                      QString& lastMonthName);
// The run's years (words 100 and 102) as signed-number text and its month names (words 99 and 101).
void GetPeriodRangeTexts(QString& firstYear, QString& lastYear, QString& firstMonthName, QString& lastMonthName);
// When settings words 108 and 109 differ: the title without its last four characters, then "108 - 109".
QString YearRangeTitle(const QString& title);
// 1 for an empty text (full ownership), otherwise the typed number divided by 100.
double PercentTextToFactor(const QString& text);
void OwnershipFactors(const std::array<QString, 13>& percentTexts, std::array<double, 13>& factors);
// Groups 1..9 give 301..309, 10 and 11 give 313, 12 gives 0; anything else shows "Invalid report group", 0.
int GroupRightNumber(int group);

// Print flags 1..3 (grid lines, border, merged columns) and page flags 1..5 (centred, smart print, reduce column
// width, change to landscape, reduce font size) from the report window's print options.
std::array<bool, 3> ReportPrintFlags();
std::array<bool, 5> ReportPageFlags();
// Hands the grid, its outline bar switched off, to the print renderer with the flags above.
void PrintReportGrid(platform::ReportGrid& grid);
// The document texts of a PDF of the report: the report's name (the selected line of the report list), the
// program title with its version ("Orbisk 9.0"), the family or entity name and the keywords (the prepared-by
// text trimmed, CR LF, the last heading line).
struct PdfDocumentTexts {
    QString reportName, creator, author, subject, keywords;
};
PdfDocumentTexts ReportPdfTexts();
// Hands the rendered report to the PDF writer with those texts. Raises RuntimeError when no writer is installed.
void SaveReportPdf(const QString& fileName);

}  // namespace report
