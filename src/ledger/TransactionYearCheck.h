#pragma once
// The run's check of the current year file's transactions (GLOBAL.IEntityNo, GLOBAL.IYear), made once in a report run
// by the first reader of its transactions, so that no damage changes a figure without a word:
// - a transaction posted in a month that no month of the year is (Mth 13, 0, NULL, a text) is in no month the
//   readers take: it is named in the run's notice, and the reports that read transactions leave it out;
// - a transaction dated outside its year file (a 2031 or 2007 date in a 2008 row) counts in the month it is posted
//   in, as an undated one does: it is named in the run's notice (the returns take it as of that month's last day);
// - a transaction or line whose account is no number (NULL, a text: read as account 0), a transaction entered in a
//   journal account the entity does not hold, or one marked as split whose line 1 the Distributions table does not
//   hold, would go to another account or drop out: the check stops there with its box, as for the repeats below (a
//   number of no account as a transaction's or line's account is told by the readers' own box);
// - an investment memo of the year's transactions (one with a security symbol) whose quantity or tax basis holds no
//   value (NULL, an empty text) or one below 0, or whose date no reader can hold, is named in the run's notice;
// - a status the program does not know (NULL, an empty text, a number outside 0 to 15, a fraction) is named in the
//   run's notice with the way it is read;
// - a transaction held by two rows of the Transactions table, or a distribution line by two rows of Distributions
//   (books whose table lost its key), would be read twice by every reader: the check stops there with its box
//   (Abort ends the run) naming the transaction, where Retry reads the books again and Ignore reads them as they are.
// The checks of the repeats cost nothing on books whose primary keys forbid them. On sound books one pass over the
// year's transactions and one over their lines answer every question at once (TransactionYearPass.h): a question added
// here or to TransactionLinkCheck is added to that pass too, which must never say "sound" where a question would find
// something. Outside a report run nothing is checked.
#include <QDate>

namespace ledger {

void CheckYearTransactions();

// The check of a year whose calendar does not begin in January, once a run for each entity and year: a calendar
// damaged into another valid one (a household's January to December books given February to January) moves every
// figure of the reports that read only balances under other months' labels. When some of the year's transactions are
// dated outside the fiscal year the calendar gives, the run's notice names the calendar, the count and their dates.
// A January calendar is not checked (no statement is sent), nor is anything outside a report run.
void NoteTransactionsOutsideCalendar(long entity, int year);

// The first and the last day of the current year file (its fiscal months 1 and 12, by the current calendar).
QDate FirstDayOfYearFile();
QDate LastDayOfYearFile();

}  // namespace ledger
