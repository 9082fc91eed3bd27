#pragma once
// Statements and row read-backs through the program's own executor, for tests that check what a write left.
#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include "db/SqlExecutor.h"

namespace testsupport {

// Runs a statement on the program's connection; a failure fails the test.
inline void ExecOk(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

// The rows of a query, each row's values joined by "|" (NULL as "-").
inline QStringList QueryRows(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    EXPECT_EQ(error, 0) << sql.toStdString();
    QStringList out;
    for (; rs && rs->isOpen() && !rs->eof(); rs->MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant v = rs->Field(i);
            values << (v.isNull() ? QStringLiteral("-") : v.toString());
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace testsupport
