/*
 * Reads an entity's stored deleted mark as text and states what counts as a mark, once as a word
 * list for C++ callers and once as a condition for SQL. The read goes through the module's shared
 * record set in two steps, the query and then the field. The five words that NotDeletedCondition
 * takes as deleted are also in the word list, and the two must stay in step.
 */
#include "db/EntityDeletedMark.h"

#include <QStringList>

#include "db/EntityTable.h"
#include "db/EntityTableInternal.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace db::entity {

QString GetEntityDeletedMark(int16_t entityNo) {
    QString mark;
    runMember(true, QStringLiteral("SQL Record Get Entity Deleted Error"), entityKeyLine(entityNo),
              [&](platform::StepRunner& r) {
                  r.step([&] {
                      long error = 0;
                      db::ExecuteSQL(QStringLiteral("SELECT Deleted FROM Entity WHERE ") + USRSQLWhereKey(entityNo),
                                     Module().rs, error, false);
                  });
                  r.step([&] {
                      requireResult(Module().rs);
                      // Without a row the mark keeps its empty text, the same answer as for a
                      // blank field.
                      if (Module().rs->RecordCount() > 0)
                          mark = db::GetFieldText(QStringLiteral("Deleted"), Module().rs).trimmed();
                  });
              });
    return mark;
}

bool IsDeletedMarkValue(const QString& mark) {
    static const QStringList kWords = {QStringLiteral("0"),  QStringLiteral("1"),   QStringLiteral("TRUE"),
                                       QStringLiteral("FALSE"), QStringLiteral("Y"), QStringLiteral("N"),
                                       QStringLiteral("YES"), QStringLiteral("NO"), QStringLiteral("ON"),
                                       QStringLiteral("OFF")};
    // Blanks and case do not matter: " yes " is found as YES, while "2" is not a mark.
    return kWords.contains(mark.trimmed().toUpper());
}

QString NotDeletedCondition(const QString& column) {
    // The mark as text (a number, a Boolean or a text alike), compared with the words that read as deleted; NULL and
    // every other value read as not deleted.
    return QStringLiteral("COALESCE(UPPER(LTRIM(RTRIM(CAST(") + column +
           QStringLiteral(" AS CHAR(20))))), '') NOT IN ('1', 'TRUE', 'Y', 'YES', 'ON')");
}

}  // namespace db::entity
