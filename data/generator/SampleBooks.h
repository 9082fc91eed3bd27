#pragma once
// The sample books: "Hollis & Mae Tarrow" (a household), "Tarrow Family Trust" and "Tarrow Woodworks LLC" over
// 2006 to 2008, the family "(All Entities)" and the family "Tarrow Family" whose ownership changes within a year.
// Every figure is fixed, so reports can be checked against data/sample/README.md to the cent.
#include <QSqlDatabase>

namespace books {

inline constexpr int kSampleFirstYear = 2006;
inline constexpr int kSampleLastYear = 2008;

// Writes the sample books into a database whose tables exist and are empty.
void WriteSampleBooks(QSqlDatabase db);

}  // namespace books
