#pragma once
// The run's check of an entity's accounts and indexes. A report run reads the current entity's (IEntityNo) Accounts
// rows and its account, chart-of-accounts and payee indexes once, and every damage that would change a figure without
// a word is read in a stated way and named in the run's notice (app/RunNotices.h):
// - an account held by two Accounts rows is read once (the account readers pass over the repeat);
// - an account numbered below -1, an entity without accounts, an account no chart line holds, a chart line for no
//   account, a chart group no line places and a line naming no group are named (a chart cannot be guessed);
// - the account index is read right: its entries in stored order, without entries that name no account or repeat
//   one, followed by the accounts it leaves out, so that every account counts once wherever the reports go by it;
// - an index out of order (not numbered 1 to n under its count) is read in its stored order. Another program may
//   be renumbering it in that moment: the run waits for such a writer once (1 second) and reads the index again;
//   what is still out of order then is damage, read so by every later load of the run without a wait or a box.
// - an account code that is no account code (NULL, a text, a fraction, below 0 or above 39,999) stops the run: the
//   code is the account's class, and no reading can tell it (EntityBooksRefusal).
// Outside a report run nothing is checked and the loaders follow the index loading rule as it stands.
#include <QString>
#include <cstdint>
#include <vector>

namespace chart {

// Checks the current entity once in the run under way; later calls in the run return at once.
void CheckEntityBooks();
// The box that stops the run at the current entity when the check found damage no reading can take a figure from;
// "" when none (or outside a run).
QString EntityBooksRefusal();

// The current entity's index as the run reads it when the check found it damaged, else nullptr. The account and
// payee indexes: element 0 the count n, elements 1..n the numbers in display order.
const std::vector<int32_t>* RunAccountIndexReading();
const std::vector<int32_t>* RunPayeeIndexReading();
// The chart-of-accounts index: the five arrays of the loader, element 0 the header (its code the count n).
struct ChartIndexReading {
    std::vector<int32_t> code, rec;
    std::vector<int16_t> pass, tax, type;
};
const ChartIndexReading* RunChartIndexReading();

}  // namespace chart
