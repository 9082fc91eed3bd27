#pragma once
// The report grid as an HTML page (code page 1252, lines ending CR LF): the heading above a table of the visible
// rows and columns that keeps each cell's text, bold, italic, underline, colours and alignment, and the column
// widths as shares of the grid's width.
#include <QString>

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
// False when the file cannot be written (nothing is left behind then).
bool SaveGridAsHtml(const platform::ReportGrid& grid, const QString& path, const HtmlPage& page);
// The heading's rich text as HTML paragraphs.
QString RtfHeaderToHtml(const QString& rtf);

}  // namespace output
