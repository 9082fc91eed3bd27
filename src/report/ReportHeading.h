#pragma once
// Report heading and footer: the rich text of the two boxes above and below the report grid, assembled from the
// engine's title lines by its layout strings ("  4  1  2  3  5": a count, then that many line numbers, three
// characters each).
#include <QString>
#include <QStringList>

namespace report {

// The body wrapped as a complete rich-text document in the font of the part (1 heading, 2 footer) as the
// settings give it (QXWIN.INI "Header" / "Footer": FontName, FontSize, FontBold, FontItalic; Arial 11 bold for the
// heading and Arial 9 for the footer when not set).
QString WrapHeadFootRtf(int part, const QString& body);
// Builds the footer: mode 0 leaves it as it is, mode 2 makes it blank; otherwise footnote lines from the layout
// and the centred page line " Page %d " as the report-setup flags say. parts and layouts are indexed by number.
void BuildReportFooter(int mode, const QStringList& parts, const QStringList& layouts);
// The footer body BuildReportFooter wraps (tests and the print code read it).
QString ReportFooterBody(int mode, const QStringList& parts, const QStringList& layouts);
// Builds the heading from the engine's title lines: the full title goes into parts[3], the caption and the
// report-name label are set, the last heading line and copies of both arrays are kept. Title texts are escaped.
void BuildReportHeading(const QString& title, QStringList& parts, const QStringList& layouts);
// The heading body BuildReportHeading wraps (same steps, nothing shown).
QString ReportHeadingBody(const QString& title, QStringList& parts, const QStringList& layouts);
void SetReportNameLabel(const QString& text);
void KeepHeadingArrays(const QStringList& parts, const QStringList& layouts);
// "Set#" and the first payee set, with " thru" and the last when they differ (settings words 47 and 48).
QString PayeeSetText();
// Every report shows its payee sets in the heading except reports 3, 4 and 27 of group 7.
bool PayeeSetInHeading(int group, int report);
bool IsPayeeReportGroup(int group);
// The heading and footer boxes (rich text).
void SetHeaderRtf(const QString& rtf);
void SetFooterRtf(const QString& rtf);

// Line number n of a layout string (n from 1), read as the numeric value of its three characters.
int LayoutLineNumber(const QString& layout, int n);

}  // namespace report
