#pragma once
// The report grid as an HTML page (code page 1252, lines ending CR LF): the heading above a table of the visible
// rows and columns that keeps each cell's text as the grid shows it (a number through its column's number format,
// "97,200" where the grid holds "97200"; a formula an engine wrote as the value it gives, output/SheetFormulas.h),
// font face, bold, italic, underline, colours, alignment and the lines the grid draws under and over it (a total's
// single or double underline, as the cell's borders), and the column widths as shares of the grid's width. The table stands in a font tag of the grid's font, closed after it.
// Colours of the grid that are system colours (0x800000nn) are written as the desktop shows them now.
#include <QString>
#include <cstdint>

namespace platform {
class ReportGrid;
}

namespace output {

struct HtmlPage {
    QString title;        // the page title (the report window's caption)
    QString headingRtf;   // the report heading's rich text; "" for none
    QString generator;    // the GENERATOR meta value
    bool centred = false;
    bool gridLines = false;
};

// The page's bytes.
QByteArray GridAsHtml(const platform::ReportGrid& grid, const HtmlPage& page);
// Writes the page; a file that cannot be written throws its RuntimeError (the old file stays as it was).
void SaveGridAsHtml(const platform::ReportGrid& grid, const QString& path, const HtmlPage& page);
// A grid colour (0xBBGGRR, or a system colour resolved through the application's palette) as "\"#RRGGBB\"".
QString ColorToHtml(int32_t colour);
// "&", "<" and ">" as "&amp;", "&lt;" and "&gt;", in that order.
QString HtmlEscape(const QString& text);
// The heading's rich text as HTML paragraphs (through our rich-text reader, so that every switch is understood).
QString RtfHeaderToHtml(const QString& rtf);

}  // namespace output
