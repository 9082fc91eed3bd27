/*
 * Turns the run's date range, ownership texts and print options into the forms that report runs,
 * headings, the printer and the PDF writer take. The range in settings words 99 to 102 is cut to
 * the loaded calendar for the month limits, but goes into the heading texts uncut. Printing and
 * PDF output run through callbacks held in GLOBAL.Rpt, which must be installed beforehand: without
 * a printer callback nothing is printed, without a PDF callback an error is raised.
 */
#include "report/ReportServices.h"

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/RuntimeErrors.h"
#include "users/UserProfiles.h"
#include "app/SystemServices.h"

#include <QRegularExpression>

namespace report {

// Months are fiscal positions but years are calendar years, so with a July start and t = 2023,
// January is position j = 7: positions 1 to 6 lie in 2023, 7 to 12 in 2024. The tests against j
// decide which fiscal year an end of the range belongs to. A range that misses the year file comes
// back unchanged, not empty, so the result is no proof of an overlap.
MonthRange ClipRangeToYearFile(const MonthRange& range, const QString& calendar) {
    MonthRange out = range;
    const int t = static_cast<int>(platform::Val(calendar.right(4)));
    const int janAt = static_cast<int>(calendar.indexOf(QLatin1String("Jan")));
    const int j = janAt < 0 ? 1 : janAt / 3 + 1;
    const int m1 = range.firstMonth, y1 = range.firstYear, m2 = range.lastMonth, y2 = range.lastYear;
    const bool january = j == 1;
    if (y1 == y2) {
        // An end position below the start within one calendar year means the range crosses a
        // fiscal year end. With a July start, January to September 2024 is 7 to 3: the 2023 file
        // gets 7 to 12, the 2024 file 1 to 3.
        if (!january && m2 < m1) {
            if (y1 == t + 1) out = {m1, y1, 12, y2};
            else out = {1, y1, m2, y2};
        }
        return out;
    }
    if (m1 == 1 && m2 == 12) return out;
    if (!january) {
        if (y1 == t || (y1 == t + 1 && m1 >= j)) {
            // Position j or later in calendar year t still belongs to the fiscal year before, so
            // the range began earlier and this file takes part from its first month.
            out.firstMonth = (y1 == t && m1 >= j) ? 1 : m1;
            out.firstYear = y1;
            if (y1 + 1 < y2 || (y1 + 1 == y2 && m2 < j)) {
                out.lastMonth = 12;
                out.lastYear = y1;
            }
        } else if ((y2 == t && m2 < j) || (y2 == t + 1 && m2 >= j)) {
            out = {1, y2, m2, y2};
        } else if (t > y1 && t < y2) {
            out = {1, t, 12, t};
        }
        return out;
    }
    // With a January start, October 2021 to March 2023 gives months 10 to 12, 1 to 12 and 1 to 3
    // for the files of 2021, 2022 and 2023.
    if (t == y1) out = {m1, y1, 12, y1};
    else if (t == y2) out = {1, y2, m2, y2};
    else if (t > y1 && t < y2) out = {1, t, 12, t};
    return out;
}

void GetPeriodMonths(int& firstMonth, int& lastMonth) {
    const auto& w = GLOBAL.ICommon;
    const MonthRange r = ClipRangeToYearFile({w[99], w[100], w[101], w[102]}, GLOBAL.sCalendar);
    firstMonth = r.firstMonth;
    lastMonth = r.lastMonth;
}

namespace {
// The names sit in fixed fields of 12 characters, so position 2 starts at character 12; the
// padding blanks are cut from the copy that mid returns.
QString MonthName(int position) {
    return GLOBAL.sMonthNames.mid((position - 1) * 12, 12).replace(QRegularExpression(QStringLiteral(" +$")), QString());
}
QString MonthAbbr(int position) { return GLOBAL.sCalendar.mid((position - 1) * 3, 3); }
QString TwoDigitYear(int year) { return QString::number(year).right(2).rightJustified(2, QLatin1Char('0')); }
}  // namespace

void PeriodRangeTexts(int firstMonth, int firstYear, int lastMonth, int lastYear, QString& rangeText,
                      QString& firstDateText, QString& lastDateText, QString& firstMonthName,
                      QString& lastMonthName) {
    if (firstMonth >= 1) firstMonthName = MonthName(firstMonth);
    if (lastMonth >= 1) lastMonthName = MonthName(lastMonth);
    firstDateText = MonthAbbr(firstMonth) + QStringLiteral("  1 ") + TwoDigitYear(firstYear);
    const int days = app::PeriodLastDayOfYear(lastMonth, lastYear);
    // SignedNumberText brings its own leading blank for a positive number, so none is added
    // between month and day.
    lastDateText = MonthAbbr(lastMonth) + platform::SignedNumberText(days) + QLatin1Char(' ') + TwoDigitYear(lastYear);
    rangeText = QStringLiteral("From: ") + firstMonthName + QLatin1Char(' ') +
                platform::Format(firstYear, QStringLiteral("####")) + QStringLiteral("  To: ") + lastMonthName +
                QLatin1Char(' ') + platform::Format(lastYear, QStringLiteral("####"));
}

void GetPeriodRangeTexts(QString& firstYear, QString& lastYear, QString& firstMonthName, QString& lastMonthName) {
    const auto& w = GLOBAL.ICommon;
    firstYear = platform::SignedNumberText(w[100]);
    lastYear = platform::SignedNumberText(w[102]);
    QString range, firstDate, lastDate;
    PeriodRangeTexts(w[99], w[100], w[101], w[102], range, firstDate, lastDate, firstMonthName, lastMonthName);
}

QString YearRangeTitle(const QString& title) {
    const int first = GLOBAL.ICommon[108], last = GLOBAL.ICommon[109];
    if (first == last) return title;
    // A title ending in 2023 with the years 2021 and 2023 ends in "2021 - 2023". The lower bound
    // of 0 matters for titles under four characters, since left() with a negative count returns
    // the whole text.
    return title.left(std::max<qsizetype>(0, title.size() - 4)) + QString::number(first) + QStringLiteral(" - ") +
           QString::number(last);
}

double PercentTextToFactor(const QString& text) {
    if (text.isEmpty()) return 1.0;
    return app::ParseTypedNumber(text) / 100.0;
}

void OwnershipFactors(const std::array<QString, 13>& percentTexts, std::array<double, 13>& factors) {
    for (int i = 0; i <= 12; ++i) factors[i] = PercentTextToFactor(percentTexts[i]);
}

// Group 12 and an invalid group both return 0; only the box tells them apart.
int GroupRightNumber(int group) {
    if (group >= 1 && group <= 9) return 300 + group;
    if (group == 10 || group == 11) return 313;
    if (group == 12) return 0;
    app::InfoBoxPlain(QStringLiteral("Invalid report group"));
    return 0;
}

std::array<bool, 3> ReportPrintFlags() {
    const auto& p = GLOBAL.Rpt.Print;
    return {p.GridLines == 1, p.Border == 1, p.Merged == 1};
}

std::array<bool, 5> ReportPageFlags() {
    const auto& p = GLOBAL.Rpt.Print;
    return {p.Centered, p.SmartPrint, p.ReduceColWidth == 1, p.ChgLandscape == 1, p.ReduceFontSize == 1};
}

void PrintReportGrid(platform::ReportGrid& grid) {
    grid.setOutlineBar(0);
    if (GLOBAL.Rpt.RenderToPrinter) GLOBAL.Rpt.RenderToPrinter(grid, ReportPrintFlags(), ReportPageFlags());
}

PdfDocumentTexts ReportPdfTexts() {
    PdfDocumentTexts texts;
    // The document's title names the report: the line chosen in the selection window, or (a report run without it)
    // the report window's caption.
    texts.reportName = GLOBAL.Rpt.SelectedReportLine ? GLOBAL.Rpt.SelectedReportLine() : QString();
    if (texts.reportName.isEmpty()) texts.reportName = GLOBAL.Rpt.ReportCaption.trimmed();
    // Only the first two parts of the version are used, and a missing part counts as 0: "9" and
    // "9.0.3" both end as 9.0.
    const QStringList version = app::AppVersionText().split(QLatin1Char('.'));
    texts.creator = GLOBAL.sTitle + platform::SignedNumberText(version.value(0).toLong()) + QLatin1Char('.') +
                    QString::number(version.value(1).toLong());
    // The output routine's own assignment: the subject is the entity or family the report is for, the author the
    // person the program runs for (the logged-in user, else the system account's name).
    texts.subject = GLOBAL.sEntityOrFamilyName;
    texts.author = users::CurrentUserName();
    if (texts.author.isEmpty()) texts.author = qEnvironmentVariable("USER");
    texts.keywords = GLOBAL.sFootNote.trimmed() + QStringLiteral("\r\n") + GLOBAL.Rpt.LastHeadingLine;
    return texts;
}

void SaveReportPdf(const QString& fileName) {
    if (!GLOBAL.Rpt.SavePdfFile)
        throw platform::RuntimeError(platform::kErrInvalidCall, QStringLiteral("No PDF writer is installed"));
    const PdfDocumentTexts t = ReportPdfTexts();
    // All six arguments are strings, so the compiler does not notice a changed order; author comes
    // before subject here.
    GLOBAL.Rpt.SavePdfFile(fileName, t.reportName, t.creator, t.author, t.subject, t.keywords);
}

}  // namespace report
