#pragma once
// Value conventions shared by the ledger table modules: money in whole cents, flags, the read-error boxes.
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"

namespace ledger {

using platform::RecordSetPtr;

// The investment arrays every account reader and writer passes: check numbers (cell 0), packed date words (cells
// 1 valuation, 2 acquired, 3 sold) and amounts (0 tax basis, 1 proceeds, 2 price, 3 quantity, 4 form, 5 cost
// basis; tax basis, proceeds and cost basis in cents). Amounts have 13 cells so that dActBud fits.
using CheckNumbers = std::array<long, 4>;
using DateWords = std::array<int16_t, 4>;
using AccountAmounts = std::array<double, 13>;
// A 13-period series (0 = the start of the year, 1..12 the fiscal months).
using Periods = std::array<double, 13>;
using PeriodDates = std::array<int16_t, 13>;

// Dollars as stored -> whole cents: the product rounded to the nearest whole number, an exact half to the even
// neighbour (0.125 -> 12, 1.005 -> 100 because the product is just below 100.5).
inline double Cents(double dollars) { return std::nearbyint(dollars * 100.0); }

// A stored amount of money in whole cents: the one reading that every reader of the books gives an amount, so that
// every report group reads a damaged one alike. NULL or an empty text reads 0; a number (or a text that is one) is
// taken in cents as Cents takes it. Anything else is damage that no figure may hide: a text or blob that is no number
// ("NaN" included) fails with the run-time error 13 (Type mismatch), a number whose cents no amount can be (infinite,
// or beyond 2^53 cents: 1e308 dollars) with 6 (Overflow); the description names the column and what it holds. The
// reader's step shows it in the reader's box, whose Abort ends a report run without a report of the amount.
double AmountCents(const QVariant& stored, const QString& column);
// The same by name (read as the typed field reader reads: a record set without rows reads 0), and by a position of
// RecordSet::columnPositions.
double AmountCents(const QString& column, const RecordSetPtr& rs);
double AmountCentsAt(const RecordSetPtr& rs, int position, const QString& column);
// An amount already read as a number, in cents, with the same check.
double StoredCents(double dollars, const QString& column);

// A stored price, quantity or other number that a report multiplies into money, as AmountCents reads an amount but
// not taken in cents: NULL or an empty text reads 0, a number (or a text that is one) as it is. A text or blob that
// is no number fails with 13 (Type mismatch), a number whose hundredths no amount can be (infinite, or beyond 2^53
// hundredths: 1e300) with 6 (Overflow); the description names the column and what it holds.
double StoredNumber(const QVariant& stored, const QString& column);
double StoredNumber(const QString& column, const RecordSetPtr& rs);
double StoredNumberAt(const RecordSetPtr& rs, int position, const QString& column);
// A number already read, with the same check.
double CheckedNumber(double value, const QString& column);

// A stored value that holds nothing: NULL, or a text of blanks alone, which every reader of an amount, price or
// quantity takes as NULL (0). The run's checks name both alike; NoValueWord tells which ("NULL", "an empty text").
bool HoldsNoValue(const QVariant& stored);
bool HoldsNoValue(const platform::RecordSet& rs, const platform::RecordSet::Cell* cell);
QString NoValueWord(const QVariant& stored);
QString NoValueWord(const platform::RecordSet& rs, const platform::RecordSet::Cell* cell);
// The SQL condition that a column holds no value as HoldsNoValue takes it. The text test goes through the column's
// text, so that a number column of the servers (which cannot hold a text) never meets it, 0 included.
QString NoValueSql(const QString& column);
// A whole-number column as a key compared in SQL: SQLite never takes a text that is no number for a number, where a
// server reads '' and 'abc' in a column made a text column as 0 (an account of every entity). There the column's
// value counts only when its text is a number; any other text is NULL, which leads nowhere, as it does in SQLite.
QString NumberKeySql(const QString& column);

// A numeric value of a field as it came back; NULL, empty or non-numeric text read 0.
double NumberOf(const QVariant& value);
// A cell of the record set's current row by position as a number, as NumberOf reads its value, without a QVariant for
// a number; no such cell reads 0.
double CellNumber(const platform::RecordSet& rs, int position);
// Whether the cell of the current row at the position holds NULL (no such cell counts as NULL).
bool CellIsNull(const platform::RecordSet& rs, int position);
// Any stored form of a flag: the text-flag rule ("TRUE", "1", "Y", "YES", "ON") or a non-zero number. -1 or 0.
int FlagOf(const QVariant& value);

// A field read for the read-next routines: NULL reads 0 (or ""), through GetFieldVariant.
QVariant FieldValue(const QString& column, const RecordSetPtr& rs);
double FieldNumber(const QString& column, const RecordSetPtr& rs);
long FieldLong(const QString& column, const RecordSetPtr& rs);
QString FieldText(const QString& column, const RecordSetPtr& rs);
double FieldCents(const QString& column, const RecordSetPtr& rs);
// The same by a position of RecordSet::columnPositions, without a look-up by name or a copy of the value: NULL reads
// 0. A column the statement does not return (position -1) is read by name, with the error that reading raises.
double NumberAt(const RecordSetPtr& rs, int position, const QString& column);
inline double CentsAt(const RecordSetPtr& rs, int position, const QString& column) {
    return AmountCentsAt(rs, position, column);
}
inline long LongAt(const RecordSetPtr& rs, int position, const QString& column) {
    return static_cast<long>(std::nearbyint(NumberAt(rs, position, column)));
}
QVariant ValueAt(const RecordSetPtr& rs, int position, const QString& column);
QString TextAt(const RecordSetPtr& rs, int position, const QString& column);

// The three-line Abort/Retry/Ignore box text of the table modules: title + error number, the description, then the
// context line when context gives one (it is asked when the box shows, so it names the key read up to then).
platform::StepRunner ModuleRunner(const QString& title, std::function<QString()> context = {});

// Error 91 when a reader is handed no record set.
void requireRs(const platform::RecordSetPtr& rs);
// The opening of every read-next: false when the reader must return (its box was left, or the rows are used up:
// found = 0); otherwise found = -1 and the reader goes on with the current row.
bool NextRowReady(platform::StepRunner& runner, const platform::RecordSetPtr& rs, int& found);

// "Entity_No = 3", the plain number form of SQL conditions.
inline QString Num(long value) { return QString::number(value); }

// Four-digit year text of a date, or " " when there is no date.
QString YearText(const QDate& date);

// A buffered cell that holds a date as the readers take it without a conversion that could fail: NULL or an empty
// text (no date), or an ISO date text ("yyyy-mm-dd", then the end, a blank or a "T"; on or before 1900-01-01: no
// date). False, with date unchanged, for any other cell (the typed reader reads it, with its box).
bool PlainPackedDate(const platform::RecordSet& rs, const platform::RecordSet::Cell* cell, int16_t& date);

// Reads the columns of the current row by position, the positions found once per column list and record-set
// layout. Values read as the typed field readers read them (NULL or empty: 0, "", no date; dates on or before
// 1900-01-01: no date); anything unusual (no such column, no current row, a text that is no number) goes to the
// typed reader by name, which reports it with its own box.
class RowReader {
public:
    RowReader(const RecordSetPtr& rs, const QStringList& columns);
    int32_t Long(int i) const;
    double Double(int i) const;
    // An amount in cents (AmountCentsAt).
    double Cents(int i) const;
    // A price or quantity (StoredNumberAt).
    double Number(int i) const;
    int16_t PackedDate(int i) const;
    QString Text(int i) const;

private:
    bool value(int i, QVariant& out) const;
    // The buffered cell of column i in the current row, or nullptr (no such column or no current row).
    const platform::RecordSet::Cell* cell(int i) const;
    const RecordSetPtr& rs_;
    const QStringList& columns_;
    const int* index_ = nullptr;
};

// The dialect's "first four characters" of a column: substr on SQLite, LEFT on the servers.
QString LeftFour(const QString& column);

}  // namespace ledger
