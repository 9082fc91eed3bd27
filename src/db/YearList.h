#pragma once
// The Entity table's Year_List: the entity's year files as one text, latest year first ("2008|2007|2006"), each
// element's first four characters its year.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace db::entity {

// The elements of a year list in stored order, trimmed, as every reader takes them: an empty element (a list ending
// in "|", or "||") is passed over, and so is an element whose year (its first four characters) an earlier element
// already gave, so that a damaged list never runs or counts a year twice.
QStringList YearListElements(const QString& yearList);

// The year of an element (value, the element's number as the caller reads it) in the program's 16-bit width. A
// value past that width is no year of the books: it is never wrapped into another (70000 would pass for 4464),
// the OK box "Year invalid in the year list:" with the element reports it, and the result is empty.
std::optional<int16_t> YearOfElement(double value, const QString& element);

}  // namespace db::entity
