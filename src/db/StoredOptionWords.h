#pragma once
// The report option columns of the entity row as the last full read found them stored (db/EntityTable.cpp's
// USRSQLRead): NULL, or the value before the read put in its defaults, so that a report run can tell a damaged word
// from a chosen one.
#include <QString>
#include <cstdint>
#include <vector>

namespace db::entity {

struct StoredOptionWord {
    int cell = 0;    // the settings cell the column is read into
    int column = 0;  // the column's number (USRFieldName)
    bool null = false;  // NULL, or an empty text (read as NULL is)
    int32_t value = 0;
    bool emptyText = false;  // the no value above is an empty text
    // A number that is no whole number (0.5), as stored: its reading rounds it to a word no one wrote.
    QString notWhole;
};

// The option columns of the last full read, in the order read.
const std::vector<StoredOptionWord>& LastStoredOptionWords();

// Whether the entity row's write (USRSQLUpdate) stores the option column: it stores all such columns at once, from
// their cells, so that a row it wrote holds a value in each of them. The five columns the 8.9301 upgrade added
// (allocation and return options) are stored by their options dialogs alone.
bool EntityWriteStoresOptionColumn(int column);

}  // namespace db::entity
