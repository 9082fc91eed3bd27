#pragma once
// The Entity table's Year_List: the entity's year files as one text, latest year first ("2008|2007|2006"), each
// element's first four characters its year.
#include <QString>
#include <QStringList>

namespace db::entity {

// The elements of a year list in stored order, trimmed, as every reader takes them: an empty element (a list ending
// in "|", or "||") is passed over, and so is an element whose year (its first four characters) an earlier element
// already gave, so that a damaged list never runs or counts a year twice.
QStringList YearListElements(const QString& yearList);

}  // namespace db::entity
