/*
 * Fills three tables for one entity in a single pass over the chart. Groups are numbered here in
 * the order they appear, while accounts bring their own numbers, and both kinds end up in the same
 * COAIdx column. An empty chart still gets its two count rows, each holding 0.
 */
#include "support/ChartRows.h"

#include <QString>

#include "generator/BookDatabase.h"

namespace testsupport {

void WriteChart(QSqlDatabase db, int entity, const std::vector<ChartEntry>& chart) {
    const int n = int(chart.size());
    // Index 0 carries the entry count in Account_Code, so the entries themselves start at index 1.
    books::Exec(db, QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, "
                                   "Pass, Group_No) VALUES (%1, 0, %2, 0, 0, 0, 0)")
                        .arg(entity)
                        .arg(n));
    int group = 0, acctPos = 0;
    for (int i = 0; i < n; ++i) {
        const ChartEntry& e = chart[size_t(i)];
        // An account keeps its own number, a type below 4 takes the next group number: a group,
        // account 1010 and another group store 1, 1010 and 2.
        long rec = e.account;
        if (e.type < 4) {
            rec = ++group;
            books::Exec(db, QStringLiteral("INSERT INTO COA (Group_No, Group_Name, Account_Code, Format_Type, "
                                           "Tax_Code, Group_Type, Entity_No) VALUES (%1, '%2', %3, 0, %4, %5, %6)")
                                .arg(rec)
                                .arg(QString::fromLatin1(e.name))
                                .arg(e.code)
                                .arg(e.tax)
                                .arg(e.type)
                                .arg(entity));
        } else {
            books::Exec(db, QStringLiteral("INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (%1, %2, %3)")
                                .arg(entity)
                                .arg(e.account)
                                .arg(++acctPos));
        }
        books::Exec(db, QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, "
                                       "Pass, Group_No) VALUES (%1, %2, %3, %4, %5, 0, %6)")
                            .arg(entity)
                            .arg(i + 1)
                            .arg(e.code)
                            .arg(e.tax)
                            .arg(e.type)
                            .arg(rec));
    }
    // Written last because acctPos is final only after the loop: two accounts take positions 1 and
    // 2, then Account_No here is 2.
    books::Exec(db, QStringLiteral("INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (%1, %2, 0)")
                        .arg(entity)
                        .arg(acctPos));
}

}  // namespace testsupport
