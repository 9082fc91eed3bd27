#pragma once
// The deleted mark of an entity (Entity.Deleted) as the member lists of a report run read it. The program writes
// 0 or 1; the readers take the text-flag rule ("TRUE", "1", "Y", "YES" or "ON" in any case is deleted, anything else
// is not). A mark that is none of the flag values (NULL, "abc", 2, -1) is damage: read as not deleted, by the member
// lists as by the entity's own reading, so that the two never disagree, and named by the run.
#include <QString>
#include <cstdint>

namespace db::entity {

// The stored text of the entity's mark, trimmed ("" for NULL or no row).
QString GetEntityDeletedMark(int16_t entityNo);
// True for a mark as the program and the suite store it: 0 or 1, or a word of the text-flag rule or its opposite
// (True/False, Y/N, Yes/No, On/Off) in any case.
bool IsDeletedMarkValue(const QString& mark);
// The SQL condition "the entity of this Deleted column is not deleted" by the text-flag rule, on every back-end
// (column: "e.Deleted").
QString NotDeletedCondition(const QString& column);

}  // namespace db::entity
