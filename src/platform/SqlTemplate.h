#pragma once
// A statement with the values it compares against taken out: "... WHERE Entity_No = 7 AND Yr=2008 AND Name = 'X'"
// becomes "... WHERE Entity_No = ? AND Yr=? AND Name = ?" with 7, 2008 and "X" to bind. The report of a family
// reads every member with the same statements but for the entity number: one prepared statement then serves them
// all. Only a number or a quoted text right after a comparison operator (=, ==, <>, !=, <, >, <=, >=) is taken out,
// where a bound value means exactly what the literal meant; ORDER BY positions, LIMIT, IN lists, LIKE patterns and
// the selected columns stay as written.
#include <QByteArray>
#include <variant>
#include <vector>

namespace platform {

struct SqlTemplate {
    QByteArray text;                                               // with "?" in place of each value
    std::vector<std::variant<qint64, double, QByteArray>> values;  // numbers, or text in UTF-8
};

// False when the statement has nothing to take out or a form this does not read (comments, parameters of its
// own, hexadecimal numbers): the statement is then used as written.
bool MakeSqlTemplate(const QByteArray& sql, SqlTemplate& out);

}  // namespace platform
