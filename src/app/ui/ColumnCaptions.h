#pragma once
// Columns of lists and tables that show their captions whole: a column is at least as wide as its caption (with the
// sort mark and the style's margins), whatever width it was given, stored or dragged; and, where asked, as wide as
// its widest text. Columns of width 0 and hidden columns stay hidden.
class QHeaderView;
class QTableView;
class QWidget;

namespace app {

// The width the section needs to show its caption whole, in pixels.
int CaptionWidth(const QHeaderView* header, int section);
// Widens every shown section of the header that is narrower than its caption.
void WidenColumnsToCaptions(QHeaderView* header);
// The width a table's column needs to show its caption and its widest text whole, in pixels. With roomForBold, each
// text and the caption as they read in bold: a grid whose current cell and its column's caption turn bold.
int ColumnTextWidth(const QTableView* table, int column, bool roomForBold = false);
// Widens every shown column of the table that is narrower than its caption or its widest text (once its rows are
// filled; a column of width 0 or hidden stays hidden); with roomForBold, than they read in bold.
void WidenColumnsToTexts(QTableView* table, bool roomForBold = false);
// Keeps every horizontal header under the widget (the widget itself included) at least as wide as its captions:
// now, and whenever a caption changes, columns come or a column is resized below its caption.
void KeepColumnsAsWideAsCaptions(QWidget* root);

}  // namespace app
