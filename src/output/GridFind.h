#pragma once
// Searching the report grid for a text: the search range from the selection, the search itself and the step that
// moves to the next match, asking whether to go on from the beginning when none is left. Every window with a Find
// command keeps its own FindState from its first Find to the end of the program.
#include <QString>
#include <QStringList>

namespace platform {
class ReportGrid;
}

namespace output {

struct FindState {
    QString text;           // the last find text
    QStringList history;    // recent find texts, newest first
    bool wholeWord = false;
    bool matchCase = false;
    // The range: rows startRow..lastRow (startRow moves with each match), columns firstCol..lastCol; rangeStart is
    // where a search from the beginning starts again.
    long rangeStart = 0;
    long startRow = 0;
    long firstCol = 0;
    long lastRow = 0;
    long lastCol = 0;
    // The column of the last match in startRow; the next search begins after it (firstCol - 1: at firstCol).
    long currentCol = -1;
};

// The search range from the grid's selection: one selected cell (or none) searches the whole grid with the start
// row left as it is; a block searches its columns and rows (from the current row down to RowSel, or from RowSel
// down to the current row when RowSel is above it). The next search goes on after the cell found last when the
// start row stays, and begins at the start row's first column when it moves.
void FindFlexRange(const platform::ReportGrid& grid, FindState& state);
// The first cell at or after the position reached, row by row and column by column within the range, whose shown
// text holds the find text (whole word: both framed with one blank; match case off: both upper-cased). Hidden rows
// and columns are skipped when asked, columns of width 0 always. False when none is left.
bool FindFlexSearch(const platform::ReportGrid& grid, const FindState& state, bool skipHidden, long& foundRow,
                    long& foundCol);
// The same search under the name the replace conversation uses.
inline bool FindFlexScan(const platform::ReportGrid& grid, const FindState& state, bool skipHidden, long& foundRow,
                         long& foundCol) {
    return FindFlexSearch(grid, state, skipHidden, foundRow, foundCol);
}
// The matching rule of every search: the find text anywhere in the text (match case off: both upper-cased; whole
// word: both framed with one blank, so words part at blanks and the ends, not at punctuation).
bool MatchesFindText(const QString& text, const QString& find, bool wholeWord, bool matchCase);
// The text with the occurrences of find that the rule matches (the first, or all) replaced; count gets how many.
QString ReplaceMatches(const QString& text, const QString& find, const QString& replacement, bool wholeWord,
                       bool matchCase, bool all, int* count = nullptr);
// The next match becomes the grid's current cell and the position reached. When none is left, the question
// "Text: ... not found. Continue search from beginning?" (titled with the caption) offers to start again from
// the range's start; No and Cancel leave the current cell where it was. True when a match was found.
bool FindFlexNext(platform::ReportGrid& grid, FindState& state, const QString& caption, bool skipHidden = true);
// A new find text goes first into the history (a repeated text moves up; at most 20 kept).
void RememberFindText(FindState& state, const QString& text);

}  // namespace output
