/*
 * Checks the RTF bodies built for report footers and headings. A layout row such as "  2  1 58"
 * holds a count and then the numbers of the text lines to print, in three-character fields; the
 * builders take those lines from the parts list, subject to the flag bits of ICommon[36]. The Body
 * functions return the text, while the Build functions leave it in GLOBAL.Rpt. Group, report
 * number, flags and qualifier hooks sit in GLOBAL, so blocks inherit what earlier ones left and
 * their order matters.
 */
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "platform/RichText.h"
#include "report/ReportHeading.h"
#include "report/ReportRun.h"
#include "support/TempFolders.h"

using namespace report;

namespace {
// Builds a sparse list: gaps below an index become empty strings, so items at 1 and 58 give 59
// entries.
QStringList Lines(std::initializer_list<std::pair<int, QString>> items) {
    QStringList list;
    for (const auto& [i, text] : items) {
        while (list.size() <= i) list << QString();
        list[i] = text;
    }
    return list;
}
}  // namespace

TEST(ReportHeading, FooterBodies) {
    TempFolders folders;
    GLOBAL.IReportMenu = 3;
    GLOBAL.JTITLE = 2;
    const QStringList parts = Lines({{1, "Note {1} \\ Zoë   "}, {58, " "}});
    const QStringList layouts = Lines({{2, "  2  1 58"}});

    GLOBAL.ICommon[36] = 0;  // every flag on
    // Braces and backslashes are escaped as RTF needs, ë becomes its decimal code 235 with "?" as
    // the fallback character, and the three trailing blanks shrink to one.
    EXPECT_EQ(ReportFooterBody(1, parts, layouts), " Note \\{1\\} \\\\ Zo\\u235? \\par \\qc  Page %d \\par ");
    GLOBAL.ICommon[36] = 0x1800;  // footnote and prepared-by off, page number on
    // A set bit switches its line off: 0x1800 is bits 11 and 12, which leaves the page number
    // alone.
    EXPECT_EQ(ReportFooterBody(1, parts, layouts), " \\qc  Page %d \\par ");
    EXPECT_EQ(ReportFooterBody(2, parts, layouts), " ");

    BuildReportFooter(1, parts, layouts);
    // RTF swallows one blank after \qc as the delimiter, so two of the three blanks ahead of
    // "Page" survive.
    EXPECT_EQ(platform::ParseRtf(GLOBAL.Rpt.FooterRtf).plainText(), "  Page %d ");
    GLOBAL.Rpt.FooterRtf = "kept";
    // With 0 as the first argument the stored footer must stay as it was, which the marker text
    // proves.
    BuildReportFooter(0, parts, layouts);
    EXPECT_EQ(GLOBAL.Rpt.FooterRtf, "kept");

    // Groups 1 and 2: report 41 takes line 75 at the first position.
    GLOBAL.ICommon[36] = 0x2000;
    GLOBAL.IReportMenu = 1;
    GLOBAL.JTITLE = 41;
    EXPECT_EQ(ReportFooterBody(1, Lines({{75, "Footnote"}}), layouts), " Footnote \\par ");
}

TEST(ReportHeading, HeadingBodies) {
    TempFolders folders;
    GLOBAL.ICommon[36] = 0;
    GLOBAL.IReportMenu = 3;
    GLOBAL.JTITLE = 4;
    {
        // Count 2 naming lines 1 and 3; line 1 empty: nothing right-aligned.
        QStringList parts = Lines({{1, ""}, {3, "old"}});
        const QStringList layouts = Lines({{4, "  2  1  3"}});
        EXPECT_EQ(ReportHeadingBody("Title   ", parts, layouts), "\\qc Title\\par ");
        EXPECT_EQ(parts[3], "Title");
        EXPECT_EQ(GLOBAL.Rpt.LastHeadingLine, "Title");
    }
    {
        QStringList parts = Lines({{1, "  12/12/2026 10:00"}, {2, "A{B}\\C"}, {5, " Jan - Mar "}});
        const QStringList layouts = Lines({{4, "  4  1  2  3  5"}});
        EXPECT_EQ(ReportHeadingBody("Income", parts, layouts),
                  "\\qr 12/12/2026 10:00\\par \\qc A\\{B\\}\\\\C\\par \\qc Income\\par \\qc Jan - Mar\\par ");
        EXPECT_EQ(GLOBAL.Rpt.LastHeadingLine, "Jan - Mar");
    }
    {
        // Count 0: an empty body, and the last line stays empty.
        QStringList parts = Lines({{1, "x"}});
        EXPECT_EQ(ReportHeadingBody("T", parts, Lines({{4, "  0"}})), "");
        EXPECT_EQ(GLOBAL.Rpt.LastHeadingLine, "");
    }
    {
        // A qualifier without a table follows the title directly.
        GLOBAL.Rpt.QualifierOrTableText = [] { return QStringLiteral("Q"); };
        GLOBAL.Rpt.QualifierHeadingText = [] { return QStringLiteral(" (Class Travel)"); };
        // The list starts empty; the call has to grow it to at least four entries before slot 3
        // can be read.
        QStringList parts;
        ReportHeadingBody("Expenses  ", parts, Lines({{4, "  1  3"}}));
        EXPECT_EQ(parts[3], "Expenses (Class Travel)");
        GLOBAL.Rpt.GetQualifierTableName = [] { return QStringLiteral("Classes"); };
        ReportHeadingBody("Expenses  ", parts, Lines({{4, "  1  3"}}));
        // The table name only adds " for "; its own text does not appear. The second blank is the
        // one that begins the qualifier text.
        EXPECT_EQ(parts[3], "Expenses for  (Class Travel)");
        // GLOBAL keeps hooks beyond this block, so they are cleared before the next cases.
        GLOBAL.Rpt.QualifierOrTableText = nullptr;
        GLOBAL.Rpt.GetQualifierTableName = nullptr;
    }
    {
        // The Qualifier switch of Report Setup off: a report a qualifier narrows is headed without it; a report
        // "by Qualifier" of group 10 names the qualifier it ran for all the same.
        GLOBAL.ICommon[36] = 16384;
        GLOBAL.IReportMenu = 10;
        GLOBAL.Rpt.QualifierOrTableText = [] { return QStringLiteral("IRA"); };
        GLOBAL.Rpt.QualifierHeadingText = [] { return QStringLiteral("/IRA"); };
        const auto kept = run::Services().isRoiQualifierReport;
        run::Services().isRoiQualifierReport = [](int reportNo) { return reportNo >= 11 && reportNo <= 20; };
        // Report 1 lies outside 11 to 20 and loses "/IRA"; report 11 lies inside and keeps it
        // under the same flag word.
        for (const auto& [reportNo, heading] : {std::pair<int, QString>{1, "Summary"}, {11, "Summary/IRA"}}) {
            GLOBAL.JTITLE = reportNo;
            QStringList parts;
            ReportHeadingBody("Summary", parts, Lines({{reportNo, "  1  3"}}));
            EXPECT_EQ(parts[3], heading) << reportNo;
        }
        // The services are shared by the whole process, so the saved hook goes back.
        run::Services().isRoiQualifierReport = kept;
        GLOBAL.Rpt.QualifierOrTableText = nullptr;
        GLOBAL.Rpt.QualifierHeadingText = nullptr;
        GLOBAL.ICommon[36] = 0;
        GLOBAL.IReportMenu = 3;
    }
    {
        // Payee groups name the payee sets.
        GLOBAL.IReportMenu = 9;
        // Cells 47 and 48 supply the two ends of the set range in the title.
        GLOBAL.ICommon[47] = 2;
        GLOBAL.ICommon[48] = 5;
        QStringList parts;
        ReportHeadingBody("Payees", parts, Lines({{4, "  1  3"}}));
        EXPECT_EQ(parts[3], "Payees in Set# 2 thru 5");
    }
    {
        // Group 5 report 10: the caption loses its last three characters, the heading keeps the title.
        GLOBAL.IReportMenu = 5;
        GLOBAL.JTITLE = 10;
        GLOBAL.ICommon[47] = 0;
        QStringList parts;
        BuildReportHeading("Entries  (x)", parts, Lines({{10, "  1  3"}}));
        // Cutting "(x)" leaves "Entries" with two blanks, which are trimmed as well.
        EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "Entries");
        EXPECT_EQ(GLOBAL.Rpt.ReportNameLabel, "Entries");
        EXPECT_EQ(parts[3], "Entries  (x) ");
        EXPECT_EQ(platform::ParseRtf(GLOBAL.Rpt.HeaderRtf).plainText(), "Entries  (x) ");
        // The stored parts match the list after slot 3 was rewritten, not as it was passed in.
        EXPECT_EQ(GLOBAL.Rpt.HeadingParts, parts);
    }
}
