#pragma once
// The print document of a report: the grid laid out over pages with the heading box above and the footer box
// below the grid on each page ("%d" in either becomes the page number), the heading rows repeated on every page.
// The grid is copied when it is rendered, so the document keeps the widths and fonts the fitting gave it after
// the grid on screen is put back; the copy shares the report's rows until either grid changes them, so a long
// report is handed over without a copy of its rows, and a report changed while the preview is open changes its
// own rows only. The body's rows are found and measured as their pages are laid out, so a long grid's hand-over
// does not walk its rows. Pages are laid out in twips once; the same pages are painted on the printer,
// in the preview and into PDF files, so screen, paper and PDF agree. A long document's pages are laid out as they
// are asked for, from the first on: the preview shows its first page at once and lays out the rest a part at a
// time (LayOutMore), while printing and the PDF ask for the page count, which lays out every page.
#include <QHash>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace platform {
class ReportGrid;
struct GridCellLook;
}

namespace output {

// The least margin printers reach, in twips (a quarter inch): a smaller margin prints at it.
inline constexpr int kLeastMarginTwips = 360;

// The paper of a paper code (1 Letter, 5 Legal, 9 A4, ...); Letter for a code we do not know.
QPageSize PaperOfCode(int code);
// The paper code of a page size (1 Letter for a size without a code).
int PaperCodeOf(const QPageSize& size);

class RenderedDocument {
public:
    RenderedDocument();
    ~RenderedDocument();

    // --- page settings, honoured by the next document
    int Orientation = 0;   // 0 portrait, 1 landscape
    int PaperSize = 1;     // paper code
    int MarginLeft = 720, MarginTop = 720, MarginRight = 720, MarginBottom = 720;  // twips
    QString Device;        // the printer's name ("" the default printer)
    QString Header, Footer;  // rich text, or plain text of a left, a centre and a right part separated by "|"
    bool Border = false;     // a frame around the grid on each page
    // Columns that do not fit the page's width go on pages of their own, each with the heading rows, after the
    // page of the same rows that holds the columns before them (a list printed whole); off, the grid is cut at
    // the page's right edge (a report, whose fitting options decide its width).
    bool ColumnsAcrossPages = false;
    // The grid's last column that a page of later columns repeats at its left, with the printed columns before it
    // (the columns that name the rows); -1: the first printed column alone.
    int RepeatedThroughCol = -1;
    QString DocName;         // the print job's title
    QString PageProgressText = QStringLiteral("Printing page %d");

    // The paper's width and height in twips in the orientation above.
    int PageWidth() const;
    int PageHeight() const;
    QPageLayout pageLayout() const;
    void setPageLayout(const QPageLayout& layout);  // paper, margins and orientation of a Qt page layout

    // --- building: StartDoc, RenderControl, EndDoc; then PageCount (0: nothing could be laid out). EndDoc takes the
    // page settings, heading and footer the pages are laid out with; the pages themselves come when asked for.
    void StartDoc();
    // Lays the grid out: from the first output column on, the visible rows and columns; leftTwips of blank space
    // before the first column (the centring); gridLines and merged as the print options say.
    void RenderControl(const platform::ReportGrid& grid, bool gridLines, bool merged, int leftTwips = 0);
    // The body as plain text instead of a grid: its lines, long ones broken between words at the page width.
    void SetBodyText(const QString& text);
    void EndDoc();
    // The number of pages, every page laid out first.
    int PageCount() const;
    // The pages laid out so far (no more laid out), and whether that is all of them.
    int PagesLaidOut() const { return static_cast<int>(pages_.size()); }
    bool PageCountKnown() const { return laidOut_; }
    // Whether the document has a page of this number (1-based), laying out the pages up to it.
    bool HasPage(int page) const;
    // Lays out further pages for about the given milliseconds (one page of rows at the least); answers whether
    // every page is laid out.
    bool LayOutMore(int milliseconds) const;
    // The grid as it was rendered (nullptr before the first rendering).
    const platform::ReportGrid* grid() const { return grid_.get(); }

    // Paints pages from..to (1-based, kept within 1..PageCount) on a device the painter has begun; the device
    // gets a new page between pages. Answers the number of pages painted.
    int PaintPages(QPainter& painter, QPagedPaintDevice& device, int from, int to) const;

    // Paints one page (1-based) with the paper's top left corner at the painter's origin, at the given dots to the
    // inch (the preview and the clipboard picture of a page).
    void PaintPageAt(QPainter& painter, int page, double dotsPerInch) const;

    // The height (twips) a grid row takes on paper after rendering, 0 for a row not printed.
    int PrintedRowHeight(int row) const;

    // The progress text of a page ("%d" replaced).
    QString ProgressText(int page) const;

private:
    struct Page {
        int firstBody = 0, endBody = 0;  // indexes into bodyRows_
        int firstCol = 0, endCol = 0;    // indexes into cols_
    };
    // The height (twips) of a printed row, worked out the first time it is asked for.
    int rowHeight(int row) const;
    // Whether the body has a printed row at this index into bodyRows_, finding the body's rows from where the last
    // search stopped (so that a long grid's rows are walked only as far as its pages are laid out).
    bool hasBodyRow(size_t index) const;
    // The printed columns a page of later columns, starting at cols_[first], repeats at its left.
    std::vector<int> repeatedColumns(size_t first) const;
    // The next page of rows laid out, and kept with its pages of later columns when it holds a line of the report.
    void layOutRowPage() const;
    // The heading's or the footer's height (twips) on the page of this number, 0 without one.
    double boxHeight(bool footer, int number) const;
    // The heading (0) or the footer (1) as the HTML its box is laid out from ("" for none).
    const QString& boxHtml(int which, const QString& rtf) const;
    std::unique_ptr<platform::ReportGrid> grid_;
    std::vector<int> cols_, headingRows_;
    // The body's printed rows found so far, the grid row the search goes on from, the rows' heights (twips, by grid
    // row; -1 not yet worked out) and the line heights by the look of a row's first cell.
    mutable std::vector<int> bodyRows_;
    mutable int nextRow_ = 0;
    mutable std::vector<int> rowHeights_;
    mutable QHash<const platform::GridCellLook*, double> lineHeights_;
    // The laying out of pages, taken on as pages are asked for: the pages so far, the next body row, the pages of
    // rows laid out (numbered on through pages that are not kept), the first of them, the column bands, and the
    // page's size, heading and footer as EndDoc took them.
    mutable std::vector<Page> pages_;
    mutable size_t nextBody_ = 0;
    mutable int rowPages_ = 0;
    mutable Page firstRowPage_;
    mutable bool laidOut_ = true;
    std::vector<std::pair<int, int>> bands_;
    double layoutWidth_ = 0, layoutHeight_ = 0;
    QString layoutHeader_, layoutFooter_;
    mutable double fixedBoxHeight_[2] = {-1, -1};  // a heading or footer without "%d": its one height
    mutable QString boxRtf_[2], boxHtml_[2];         // the heading and footer last turned into HTML, and their HTML
    bool gridLines_ = false, merged_ = false, open_ = false;
    int left_ = 0;
    // Paints page index with scale device dots a twip, the margins' corner at offset (twips) from the origin.
    void paintPage(QPainter& painter, int index, double scaleX, double scaleY, QPointF offset) const;
};

// The report's print document (one for the program, held by the preview and printed by the Print dialog).
RenderedDocument& ReportDocument();

}  // namespace output
