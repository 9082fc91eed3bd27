/*
 * Assembles the rich text above and below the report grid from title lines, three-character layout
 * fields, report-setup flags and shared state in GLOBAL. BuildReportHeading completes the title,
 * stores it back in the parts list, picks the lines the layout names, wraps them in the stored
 * font and publishes them; BuildReportFooter wraps and publishes footnotes, the prepared-by text
 * and the page line. The setters store into GLOBAL.Rpt first and then notify through
 * HeadFootChanged. IReportMenu, JTITLE and the ICommon words must already describe the current
 * report.
 */
#include "report/ReportHeading.h"

#include <array>

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"
#include "output/ReportSetup.h"
#include "platform/NumberFormat.h"
#include "platform/RichText.h"
#include "platform/ErrorBox.h"
#include "pickers/AccountQualifiers.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"

namespace report {

namespace {
// Indexes into the 11-element array that ReportSetupFlags fills from ICommon[36]; an index above
// 10 needs a larger array in both body functions.
constexpr int kFlagFootNote = 7;
constexpr int kFlagPreparedBy = 8;
constexpr int kFlagPageNo = 9;
constexpr int kFlagQualifier = 10;

// Line numbers come out of layout text and may point past the list, so a bad index yields an empty
// string instead of an invalid access.
QString Part(const QStringList& list, int i) { return i >= 0 && i < list.size() ? list[i] : QString(); }

QString TrimRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

// Blanks off both ends (TAB and line breaks stay, as the suite's Trim keeps them).
QString TrimBlanks(const QString& s) {
    int a = 0;
    while (a < s.size() && s[a] == QLatin1Char(' ')) ++a;
    return TrimRight(s.mid(a));
}
}  // namespace

void SetHeaderRtf(const QString& rtf) {
    GLOBAL.Rpt.HeaderRtf = rtf;
    if (GLOBAL.Rpt.HeadFootChanged) GLOBAL.Rpt.HeadFootChanged();
}

void SetFooterRtf(const QString& rtf) {
    GLOBAL.Rpt.FooterRtf = rtf;
    if (GLOBAL.Rpt.HeadFootChanged) GLOBAL.Rpt.HeadFootChanged();
}

void SetReportNameLabel(const QString& text) {
    GLOBAL.Rpt.ReportNameLabel = text;
    if (GLOBAL.Rpt.HeadFootChanged) GLOBAL.Rpt.HeadFootChanged();
}

void KeepHeadingArrays(const QStringList& parts, const QStringList& layouts) {
    GLOBAL.Rpt.HeadingParts = parts;
    GLOBAL.Rpt.HeadingLayouts = layouts;
}

bool IsPayeeReportGroup(int group) { return group == 7 || group == 9 || group == 901; }

// True for groups outside the payee groups too, so callers test IsPayeeReportGroup first.
bool PayeeSetInHeading(int group, int report) {
    return !(group == 7 && (report == 3 || report == 4 || report == 27));
}

QString PayeeSetText() {
    const int first = GLOBAL.ICommon[47], last = GLOBAL.ICommon[48];
    QString text = QStringLiteral("Set#") + platform::SignedNumberText(first);
    if (last != first) text += QStringLiteral(" thru") + platform::SignedNumberText(last);
    return text;
}

QString ReportHeadingBody(const QString& title, QStringList& parts, const QStringList& layouts) {
    std::array<int, 11> flags{};
    output::ReportSetupFlags(GLOBAL.ICommon[36], flags);
    const int group = GLOBAL.IReportMenu;
    const int report = GLOBAL.JTITLE;
    // Groups 1 and 2 share layout 1 for every report; the other groups have one layout per report
    // number. A missing layout leaves no count to read.
    const QString layout = Part(layouts, group == 1 || group == 2 ? 1 : report);
    const int n = static_cast<int>(platform::Val(layout.left(3)));

    QString t;
    if (group == 1 || group == 2) {
        // In groups 1 and 2 the title argument is ignored here. parts[3] must hold the plain title
        // on entry, because the completed one overwrites it below.
        t = TrimRight(Part(parts, 3));
    } else {
        t = TrimRight(title);
        if (group == 5 || group == 6 || group == 7) t += QLatin1Char(' ');
    }
    if (IsPayeeReportGroup(group)) {
        if (PayeeSetInHeading(group, report) && GLOBAL.ICommon[47] > 0 && flags[kFlagQualifier])
            t = TrimRight(t) + QStringLiteral(" in ") + PayeeSetText();
    } else if (!(group == 6 && report == 8) && !(group == 5 && GLOBAL.JPGM == 57)) {
        // Group 5 skips this branch when JPGM is 57, which the run sets when a single journal
        // account was picked.
        if (GLOBAL.Rpt.UseCOASelection) t += QStringLiteral(" For Selected Accounts");
        // Without the qualifier services installed (a run without windows) the qualifier is the program-wide one.
        const QString qualifierText =
            GLOBAL.Rpt.QualifierOrTableText ? GLOBAL.Rpt.QualifierOrTableText() : GLOBAL.sAcctQual;
        const QString qualifierHeading = GLOBAL.Rpt.QualifierHeadingText ? GLOBAL.Rpt.QualifierHeadingText()
                                                                         : pickers::QualifierHeadingText(GLOBAL.sAcctQual);
        // Calling an empty std::function throws, so an uninstalled service reads as an empty text.
        const auto text = [](const std::function<QString()>& f) { return f ? f() : QString(); };
        // A report "by Qualifier" of group 10 is about the qualifier it ran for: its heading names it whatever the
        // Qualifier switch of Report Setup (which decides for the reports a qualifier only narrows).
        const bool aboutQualifier = group == 10 && run::Services().isRoiQualifierReport &&
                                    run::Services().isRoiQualifierReport(report);
        if (!qualifierText.isEmpty() && (flags[kFlagQualifier] || aboutQualifier)) {
            t = TrimRight(t);
            if (!text(GLOBAL.Rpt.GetQualifierTableName).isEmpty()) t += QStringLiteral(" for ");
            t += qualifierHeading;
        }
    }

    while (parts.size() <= 3) parts << QString();
    parts[3] = t;
    // With a count of 0 the loop never runs, and the previous report's last line would otherwise
    // remain.
    GLOBAL.Rpt.LastHeadingLine.clear();
    // Line texts go in escaped: a "\", "{" or "}" in a name or title would otherwise be read as a control word or
    // group and break the heading's document.
    QString body;
    for (int i = 1; i <= n; ++i) {
        // For "  4  1  2  3  5", n is 4 and i = 3 reads characters 9 to 11, giving parts[3].
        const int k = LayoutLineNumber(layout, i);
        const QString line = Part(parts, k);
        if (!line.isEmpty()) {
            // Only layout position 1 is right-aligned; the others are centred. An empty line adds
            // no paragraph, and the next one does not take over its alignment.
            if (i == 1) {
                int lead = 0;
                while (lead < line.size() && line[lead] == QLatin1Char(' ')) ++lead;
                body += QStringLiteral("\\qr ") + platform::RtfEscape(line.mid(lead));
            } else {
                body += QStringLiteral("\\qc ") + platform::RtfEscape(TrimBlanks(line));
            }
            body += QStringLiteral("\\par ");
        }
        // Kept unescaped, and set even when the last line is empty.
        if (i == n) GLOBAL.Rpt.LastHeadingLine = TrimBlanks(line);
    }
    return body;
}

void BuildReportHeading(const QString& title, QStringList& parts, const QStringList& layouts) {
    QString caption = title;
    // Only the caption loses its last three characters; the heading body still receives the full
    // title.
    if (GLOBAL.IReportMenu == 5 && GLOBAL.JTITLE == 10) caption.chop(3);
    const QString body = ReportHeadingBody(title, parts, layouts);
    caption = TrimRight(caption);
    SetReportCaption(caption);
    SetReportNameLabel(caption);
    SetHeaderRtf(WrapHeadFootRtf(1, body));
    // Must follow ReportHeadingBody, so that the kept copy holds the completed title in parts[3].
    KeepHeadingArrays(parts, layouts);
}

// Field 0 is the count, so line n starts at character 3 * n. Past the end, mid gives an empty text
// rather than failing.
int LayoutLineNumber(const QString& layout, int n) {
    return static_cast<int>(platform::Val(layout.mid(3 * n, 3)));
}

QString WrapHeadFootRtf(int part, const QString& body) {
    const output::ReportFont stored = output::ReadReportFont(part == 1 ? 1 : 2);
    platform::RtfFont font;
    font.name = stored.name;
    font.size = stored.size;
    font.bold = stored.bold;
    font.italic = stored.italic;
    if (stored.foreColor != 0) {  // black is the text's own colour
        // Red sits in the lowest byte: 255 becomes (255, 0, 0) and 0xFF0000 becomes (0, 0, 255).
        const auto rgb = static_cast<unsigned long>(stored.foreColor);
        font.colour = platform::RgbColour(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
    }
    return platform::BuildRtfText(body, font);
}

QString ReportFooterBody(int mode, const QStringList& parts, const QStringList& layouts) {
    std::array<int, 11> flags{};
    output::ReportSetupFlags(GLOBAL.ICommon[36], flags);
    QString body = QStringLiteral(" ");
    // Blank means a single space, not an empty body.
    if (mode == 2) return body;
    const int group = GLOBAL.IReportMenu;
    const int report = GLOBAL.JTITLE;
    // Passes 1 and 2 are footnote lines named by the layout, and pass 3 is the prepared-by text
    // under its own flag.
    for (int i = 1; i <= 3; ++i) {
        QString text;
        bool shown = false;
        if (i == 3) {
            text = GLOBAL.sFootNote;  // the prepared-by text
            shown = flags[kFlagPreparedBy] != 0;
        } else if (flags[kFlagFootNote]) {
            shown = true;
            if (group != 1 && group != 2) {
                const QString layout = Part(layouts, report);
                text = layout.isEmpty() ? QString() : TrimRight(Part(parts, LayoutLineNumber(layout, i)));
            } else if (report == 41 && i == 1) {
                // Report 41 of groups 1 and 2 takes its first footnote from a fixed slot, not
                // through a layout.
                text = Part(parts, 75);
            } else if (report != 0) {
                // In groups 1 and 2 only report 0 reads footnotes through layout 0; other reports
                // have none, apart from the first line of report 41.
                text = QString();
            } else {
                text = Part(parts, LayoutLineNumber(Part(layouts, 0), i));
            }
        }
        if (shown && !text.isEmpty()) body += platform::RtfEscape(text) + QStringLiteral(" \\par ");
    }
    // Nothing is formatted here: the %d stays in the text as a placeholder.
    if (flags[kFlagPageNo]) body += QStringLiteral("\\qc  Page %d \\par ");
    return body;
}

void BuildReportFooter(int mode, const QStringList& parts, const QStringList& layouts) {
    // Returns before the setter, so the stored footer stays and no notification is sent.
    if (mode == 0) return;
    SetFooterRtf(WrapHeadFootRtf(2, ReportFooterBody(mode, parts, layouts)));
}

}  // namespace report
