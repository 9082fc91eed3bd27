#pragma once
// The Entity table's Year_List: the entity's year files as one text, latest year first ("2008|2007|2006"), each
// element's first four characters its year.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace db::entity {

// The elements of a year list in stored order, trimmed, as every reader takes them: an empty element (a list ending
// in "|", or "||") is passed over, and so is an element whose year (its first four characters) an earlier element
// already gave, so that a damaged list never runs or counts a year twice. Linear in the length of the list.
QStringList YearListElements(const QString& yearList);

// A year list as a report run walks it: the elements of YearListElements that are years (their first four characters
// the digits of a year from 1000 to 9999), and what was passed over: elements that are no year (a text, 0, a
// negative number) and years an earlier element already gave. Linear in the length of the list.
struct YearListReading {
    QStringList years;     // the year elements, each year once, in stored order ("2005-2006" stays whole)
    QStringList notYears;  // as stored (trimmed), each text once, in stored order
    QStringList repeated;  // the years given again, each once
};
YearListReading ReadYearList(const QString& yearList);
// The year of an element of YearListReading::years: its first four characters, which are digits.
int ListedYear(QStringView element);

// The reading of an entity's year list in the report run under way: read and checked once in the run (a report's
// books do not change under it), what was passed over named once in the run's notices. Outside a run the list is read
// afresh at every call. An entity without a row reads as an empty list.
const YearListReading& RunYearList(int16_t entityNo);

// The year of an element (value, the element's number as the caller reads it) in the program's 16-bit width. A
// value past that width is no year of the books: it is never wrapped into another (70000 would pass for 4464),
// the OK box "Year invalid in the year list:" with the element reports it, and the result is empty.
std::optional<int16_t> YearOfElement(double value, const QString& element);

}  // namespace db::entity
