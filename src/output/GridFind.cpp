#include "output/GridFind.h"

#include <algorithm>

#include "platform/ReportGrid.h"
#include "platform/UiService.h"

namespace output {

namespace {
constexpr int kHistoryLength = 20;

QString treated(const QString& text, const FindState& s) {
    QString t = s.matchCase ? text : text.toUpper();
    if (s.wholeWord) t = QLatin1Char(' ') + t + QLatin1Char(' ');
    return t;
}
}  // namespace

void FindFlexRange(const platform::ReportGrid& g, FindState& s) {
    const long row = g.currentRow(), col = g.currentCol(), rowSel = g.rowSel(), colSel = g.colSel();
    const long wasStart = s.startRow;
    // One cell (or none current) is the whole grid; a start row left over from another grid or search is brought
    // inside it, so that the search never starts beyond the last row.
    if (row < 0 || col < 0 || (row == rowSel && col == colSel)) {
        s.firstCol = 0;
        s.lastCol = g.cols() - 1;
        s.lastRow = g.rows() - 1;
        s.rangeStart = 0;
        s.startRow = std::clamp<long>(s.startRow, 0, std::max(0L, s.lastRow));
    } else {
        s.firstCol = std::min(col, colSel);
        s.lastCol = std::max(col, colSel);
        if (rowSel >= row) {
            s.lastRow = rowSel;
            if (s.startRow != row + 1) s.startRow = row;  // a search going on inside the selection keeps its place
            s.rangeStart = row;
        } else {
            s.startRow = rowSel;
            s.lastRow = row;
            s.rangeStart = rowSel;
        }
    }
    // A search that goes on from the same start row goes on after the cell it found last, as Find Next does: Find
    // again after a match moves on rather than finding that cell once more. A new start row begins at its first
    // column.
    if (s.startRow != wasStart || s.currentCol < s.firstCol - 1 || s.currentCol > s.lastCol)
        s.currentCol = s.firstCol - 1;
}

bool FindFlexSearch(const platform::ReportGrid& g, const FindState& s, bool skipHidden, long& foundRow,
                    long& foundCol) {
    foundRow = 0;
    foundCol = -1;
    if (s.text.isEmpty() || s.startRow < 0) return false;
    const QString wanted = treated(s.text, s);
    const long lastRow = std::min<long>(s.lastRow, g.rows() - 1);
    const long lastCol = std::min<long>(s.lastCol, g.cols() - 1);
    for (long r = s.startRow; r <= lastRow; ++r) {
        const int ri = static_cast<int>(r);
        if (skipHidden && (g.rowHidden(ri) || g.rowHeight(ri) == 0)) continue;
        const long from = r == s.startRow ? std::max(s.firstCol, s.currentCol + 1) : s.firstCol;
        for (long c = std::max(0L, from); c <= lastCol; ++c) {
            const int ci = static_cast<int>(c);
            if (g.colWidth(ci) == 0 || (skipHidden && g.column(ci).hidden)) continue;
            if (treated(g.displayText(ri, ci), s).contains(wanted)) {
                foundRow = r;
                foundCol = c;
                return true;
            }
        }
    }
    return false;
}

bool FindFlexNext(platform::ReportGrid& g, FindState& s, const QString& caption, bool skipHidden) {
    for (;;) {
        // A search that began at the range's start and found nothing would fail again from the beginning.
        const bool fromStart = s.startRow == s.rangeStart && s.currentCol < s.firstCol;
        long row = 0, col = -1;
        if (FindFlexSearch(g, s, skipHidden, row, col)) {
            s.startRow = row;
            s.currentCol = col;
            g.setCurrentCell(static_cast<int>(row), static_cast<int>(col));
            return true;
        }
        const QString question = QStringLiteral("Text:\r\n     ") + s.text +
                                 QStringLiteral("\r\nnot found.\r\n\r\nContinue search from beginning?");
        const int answer = platform::ui().messageBox({question, caption.isEmpty() ? QStringLiteral("Find") : caption,
                                                      platform::MB_YESNOCANCEL, platform::MB_ICONQUESTION});
        if (answer != platform::IDYES || fromStart) return false;
        // From the beginning: the first row and column of the range searched (a selection's, or the whole grid's).
        s.startRow = s.rangeStart;
        s.currentCol = s.firstCol - 1;
    }
}

bool MatchesFindText(const QString& text, const QString& find, bool wholeWord, bool matchCase) {
    if (find.isEmpty()) return false;
    FindState s;
    s.wholeWord = wholeWord;
    s.matchCase = matchCase;
    return treated(text, s).contains(treated(find, s));
}

QString ReplaceMatches(const QString& text, const QString& find, const QString& replacement, bool wholeWord,
                       bool matchCase, bool all, int* count) {
    if (count) *count = 0;
    if (find.isEmpty()) return text;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(find, 0, cs); at >= 0; at = text.indexOf(find, at + 1, cs)) {
        if (at < from) continue;
        const qsizetype end = at + find.size();
        // Whole word: the occurrence stands between blanks or the ends of the text, as the framed test sees it.
        if (wholeWord && ((at > 0 && text[at - 1] != QLatin1Char(' ')) ||
                          (end < text.size() && text[end] != QLatin1Char(' '))))
            continue;
        out += text.mid(from, at - from) + replacement;
        from = end;
        if (count) ++*count;
        if (!all) break;
        at = end - 1;
    }
    return out + text.mid(from);
}

void RememberFindText(FindState& s, const QString& text) {
    s.history.removeAll(text);
    s.history.prepend(text);
    while (s.history.size() > kHistoryLength) s.history.removeLast();
}

}  // namespace output
