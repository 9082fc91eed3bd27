#pragma once
// The report option columns of the entity row as the last full read found them stored (db/EntityTable.cpp's
// USRSQLRead): NULL, or the value before the read put in its defaults, so that a report run can tell a damaged word
// from a chosen one.
#include <cstdint>
#include <vector>

namespace db::entity {

struct StoredOptionWord {
    int cell = 0;    // the settings cell the column is read into
    int column = 0;  // the column's number (USRFieldName)
    bool null = false;
    int32_t value = 0;
};

// The option columns of the last full read, in the order read.
const std::vector<StoredOptionWord>& LastStoredOptionWords();

}  // namespace db::entity
