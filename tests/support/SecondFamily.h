#pragma once
// A second family for the tests, beside the sample books' "Tarrow Family" (the first-run sample books hold only that
// one): "Tarrow Holdings", whose members are of the shapes the sample family lacks.
//   1. "Tarrow Woodworks LLC" (WOOD), on a January year: the family's first member, whose calendar the run's months
//      are periods of. Its ownership: none for 2006 (a year without ownership rows), 2007 100 % in every month,
//      2008 80 % from July with the beginning of the year and January to June left blank.
//   2. "Tarrow Family Trust" (TFT), which holds none of the business's accounts, moved onto a fiscal year that begins
//      in July: each of its years holds what the calendar year of that number held, each date six months later (a
//      day past the 28th becomes the 28th), so that its year 2007-2008 runs from July 2007 to June 2008. Its
//      ownership: 2006-2007 and 2007-2008 50 % in every month; its 2008-2009 keyed "2008", a form its calendar does
//      not use (75 % in every month), so that 2008-2009 holds no ownership.
// The trust keeps its July year in the sample family too (its lines there move with it). The statements are written
// for SQLite and for MariaDB (the back-end sweep runs the family on both).
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace test_support {

inline const QString kSecondFamily = QStringLiteral("Tarrow Holdings");

// The SQL that moves an entity's books six months on into a year that begins in July (see above), in the dialect of
// the books' back-end (SQLite's, or MariaDB's where `mariaDb`).
inline QStringList MoveToJulyYearSql(const QString& entityName, bool mariaDb = false) {
    QString quoted = entityName;
    quoted.replace(u'\'', QStringLiteral("''"));
    const QString later =
        mariaDb ? QStringLiteral("CASE WHEN DAYOFMONTH(%1) > 28 THEN DATE_ADD(DATE_ADD(DATE_SUB(%1, INTERVAL "
                                 "DAYOFMONTH(%1) - 1 DAY), INTERVAL 6 MONTH), INTERVAL 27 DAY) ELSE DATE_ADD(%1, "
                                 "INTERVAL 6 MONTH) END")
                : QStringLiteral("CASE WHEN CAST(strftime('%d', %1) AS INTEGER) > 28 THEN date(%1, 'start of month', "
                                 "'+6 months', '+27 days') ELSE date(%1, '+6 months') END");
    const QString entity = QStringLiteral("(SELECT Entity_No FROM Entity WHERE Entity_Name = '%1')").arg(quoted);
    const QString julyCalendar =
        mariaDb ? QStringLiteral("CONCAT('JulAugSepOctNovDecJanFebMarAprMayJun', SUBSTR(Calendar, 37))")
                : QStringLiteral("'JulAugSepOctNovDecJanFebMarAprMayJun' || substr(Calendar, 37)");
    const QString fiscalYear = mariaDb ? QStringLiteral("CONCAT(Yr, '-', CAST(Yr AS SIGNED) + 1)")
                                       : QStringLiteral("Yr || '-' || (CAST(Yr AS INTEGER) + 1)");
    return {QStringLiteral("UPDATE Entity SET Calendar = %1 WHERE Entity_No = %2").arg(julyCalendar, entity),
            QStringLiteral("UPDATE Transactions SET Trans_Date = %1 WHERE Entity_No = %2")
                .arg(later.arg(QStringLiteral("Trans_Date")), entity),
            QStringLiteral("UPDATE Memos SET Inv_Date = %1 WHERE Entity_No = %2 AND Inv_Date IS NOT NULL")
                .arg(later.arg(QStringLiteral("Inv_Date")), entity),
            QStringLiteral("UPDATE EntityAllocation SET Yr = %1 WHERE Entity_No = %2").arg(fiscalYear, entity)};
}

// Adds the second family to the sample books (an open connection to them, an SQLite file or a MariaDB database);
// false when a statement fails.
inline bool AddSecondFamily(QSqlDatabase db, QString* error = nullptr) {
    QStringList sql =
        MoveToJulyYearSql(QStringLiteral("Tarrow Family Trust"), db.driverName() == QLatin1String("QMYSQL"));
    sql << QStringLiteral("INSERT INTO Family (Family_No, Family_Name, Family_Last_Modified) VALUES (3, '%1', "
                          "'2009-01-02 09:00:00')")
               .arg(kSecondFamily);
    const QString business = QStringLiteral("(SELECT Entity_No FROM Entity WHERE Entity_Name = 'Tarrow Woodworks LLC')");
    const QString trust = QStringLiteral("(SELECT Entity_No FROM Entity WHERE Entity_Name = 'Tarrow Family Trust')");
    int order = 0;
    for (const QString& member : {business, trust})
        sql << QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order, EntityFamily_Last_Updated) "
                              "VALUES (3, %1, %2, '2009-01-02 09:00:00')")
                   .arg(member)
                   .arg(++order);
    const auto share = [&](const QString& entity, const QString& year, int month, double percent) {
        sql << QStringLiteral("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (3, %1, "
                              "'%2', %3, %4)")
                   .arg(entity, year)
                   .arg(month)
                   .arg(percent);
    };
    for (int m = 0; m <= 12; ++m) {
        share(business, QStringLiteral("2007"), m, 100);
        if (m >= 7) share(business, QStringLiteral("2008"), m, 80);
        share(trust, QStringLiteral("2006-2007"), m, 50);
        share(trust, QStringLiteral("2007-2008"), m, 50);
        share(trust, QStringLiteral("2008"), m, 75);
    }
    for (const QString& statement : sql) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            if (error) *error = q.lastError().text() + QStringLiteral(": ") + statement;
            return false;
        }
    }
    return true;
}

}  // namespace test_support
