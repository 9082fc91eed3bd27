#pragma once
// Small pieces the chart-of-accounts and payee table modules share: the wait before an index reload, the narrowing
// of stored numbers to the 16-bit widths the program keeps, money in cents, the trapped member of a table module
// with a box text of its own, the plain OK box, and finding rows of a record set the way a filter would.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

#include "db/TableModule.h"
#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"

namespace chart {

using platform::RecordSetPtr;

// The wait of the index loaders before reload r (r seconds, window events running meanwhile). Tests put a
// recorder in its place; an empty function puts the real wait back.
using ReloadWait = std::function<void(int seconds)>;
void SetReloadWait(ReloadWait wait);
void WaitBeforeReload(int seconds);

// A 32-bit value narrowed to the 16-bit width: out of range is run-time error 6 (Overflow).
int16_t ToInteger(int32_t value);
// Stored dollars to whole cents, an exact half going to the even neighbour.
double DollarsToCents(double dollars);

// Converts a stored text the way the suite converts typed numbers: C-locale digits; an empty text is an error 13
// (Type mismatch) like any other text that is not a number. Whole-number results round half to even.
double TextToDouble(const QString& text);
int32_t TextToLong(const QString& text);
int16_t TextToInteger(const QString& text);

// An index array of the loaders grown to bounds 0..n. Counts beyond what the books can hold are the run-time error 7
// (Out of memory) instead of an allocation that would take the machine down.
template <typename T>
void GrowIndexArray(std::vector<T>& values, long n, bool keepContents);
void CheckIndexCount(long n);

// OK box, no icon, the program title.
void PlainBox(const QString& text);

// One trapped member of a table module: opens the module record set (reading or update), runs the body's steps
// under one runner whose box text is boxText, and closes the record set on every path, Abort included.
void RunMember(db::TableModule& module, bool read, const std::function<QString(const platform::RuntimeError&)>& boxText,
               const std::function<void(platform::StepRunner&)>& body);
// The usual three-line text: title + signed error number, the description, then the context (when not empty).
std::function<QString(const platform::RuntimeError&)> TitledBoxText(const QString& title, const QString& context);

// Throws 91 when the record set is missing (a statement that did not run), as the data-access layer did.
void RequireRecordSet(const RecordSetPtr& rs);

// The rows of a record set whose columns hold the given whole numbers (a filter "A = 1 AND B = 2"): 1-based
// positions in row order. The record set's own position does not move.
std::vector<long> MatchingRows(const RecordSetPtr& rs, const QStringList& columns, const std::vector<long>& values);

// The index loading rule of COAIdx, AccountIdx and PayeeIdx. Each pass reads the header (header() sizes the arrays
// and gives the count n), runs statement() on the module record set and stores rows 0..n by position. A row whose
// Index_No differs from its position makes the loader close, wait 1, 2, then 3 seconds and start again; after the
// third reload each misplaced row is reported and kept where it was found. An index shorter than its count ends the
// load with earlyEnd(i, n). The module record set is closed on every path; errors reach the caller.
struct IndexLoadRule {
    db::TableModule* module = nullptr;
    std::function<long()> header;
    QString statement;
    std::function<void(const RecordSetPtr&)> opened;            // right after the statement (may be empty)
    std::function<void(const RecordSetPtr&, long i)> store;     // the current row at position i
    std::function<void(long i, int retries)> mismatch;           // every misplaced row, before the reload test
    std::function<void(long i, int retries)> report;             // a misplaced row once the reloads are used up
    std::function<void(long i, long n)> earlyEnd;
};
void LoadIndex(const IndexLoadRule& rule);

// Every row that an index table's statement gives, each as the whole numbers of the listed columns (NULL reads 0),
// in the statement's order (the list a static of the caller's: a record set keeps the positions of each list), one
// row after the other in one array (a row's values at row * columns). The run's check of the books reads an index
// with its loader's own statement.
std::vector<int32_t> IndexTableRows(db::TableModule& module, const QString& statement,
                                                 const platform::ColumnList& columns);

// ---- template definitions

template <typename T>
void GrowIndexArray(std::vector<T>& values, long n, bool keepContents) {
    CheckIndexCount(n);
    const long upper = static_cast<long>(values.size()) - 1;
    if (upper >= n) return;
    if (keepContents) values.resize(static_cast<size_t>(n) + 1, T{});
    else values.assign(static_cast<size_t>(n) + 1, T{});
}

}  // namespace chart
