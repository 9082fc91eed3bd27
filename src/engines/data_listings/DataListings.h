#pragma once
// data_listings: report group 12, the data-file listings. Most listings show one table's rows for the current
// entity and year, all years or all entities, every column under its name; the formatted listings decode what the
// tables store (dates, status letters, names, balances) into readable columns. Listings read on the program's own
// connection through the traced executor; a table listing reads its statement a part at a time (db::StatementParts),
// each part copied into the report grid before the next is read, so that its rows are held once, in the grid.
#include <QString>

namespace report {
struct RunContext;
}

namespace data_listings {

// Runs listing run.JTITLE (1 to 40) for the step's entity and year. run.status comes back -1 when the listing was
// cancelled or failed. A custom report's name (run.args) is the listing's title, otherwise the catalogue name.
void RunDataFileListing(report::RunContext& run);

// The catalogue name; a number outside it shows a box and gives the number's text.
QString DataFileReportName(int JTITLE);

// "SELECT * FROM " and the table; with an entity above 0 " WHERE Entity_No= n", and with a year above 0 then
// " AND YR= y" (numbers with their leading blank); then " ORDER BY " and the table's key columns, so that every
// back-end lists the rows in one order.
QString SelectTableRowsSql(const QString& table, int entity, int year);

// Registers report group 12 with the report engines.
void RegisterDataListingEngine();

}  // namespace data_listings
