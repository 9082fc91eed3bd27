#pragma once
// Books and runs for the tests of a family member whose share changes within the year (ShareChangeNetWorthTest,
// ShareChangeSweepTest): the sample books in a program folder of their own, the families those tests add to them,
// and a report run in-process as the report runner runs it, read as the reader sees it.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>
#include <vector>

#include "ReportRunner.h"
#include "generator/ProgramFolder.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "support/SampleBooksCopy.h"
#include "support/SecondFamily.h"

namespace sharetest {

inline const QString kShift = QStringLiteral("Shift Family");

class ShareBooks : public testsupport::SampleBooksCopy {
public:
    ShareBooks() : SampleBooksCopy(QStringLiteral("share_change_books")) {
        EXPECT_TRUE(ok()) << db().lastError().text().toStdString();
    }
    // The rows a query selects, each as its values in order.
    std::vector<std::vector<QVariant>> rows(const QString& sql) {
        std::vector<std::vector<QVariant>> out;
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << ": " << sql.toStdString();
        while (q.next()) {
            std::vector<QVariant> row;
            for (int i = 0; i < q.record().count(); ++i) row.push_back(q.value(i));
            out.push_back(std::move(row));
        }
        return out;
    }
    // "Shift Family", family number 4, its members on January years: WOOD 100 % to March 2008, 70 % April-September,
    // 50 % from October; TARROW 0 % in 2006, 2007 and January-May 2008 (the beginning of 2008 too), 60 % from June
    // 2008; TFT 50 % to March 2008, 25 % April-September, 75 % from October. WOOD first, whose options the runs take.
    void addShiftFamily() {
        exec(QStringLiteral("INSERT INTO Family (Family_No, Family_Name, Family_Last_Modified) VALUES (4, '%1', "
                            "'2009-01-02 09:00:00')")
                 .arg(kShift));
        int order = 0;
        for (int entity : {3, 1, 2})
            exec(QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order, EntityFamily_Last_Updated) "
                                "VALUES (4, %1, %2, '2009-01-02 09:00:00')")
                     .arg(entity)
                     .arg(++order));
        // Shares of 2008 by month (0 the beginning of the year); 2006 and 2007 keep the beginning's share.
        const auto shares = [](int entity, int m) -> double {
            switch (entity) {
            case 3: return m <= 3 ? 100 : m <= 9 ? 70 : 50;
            case 1: return m <= 5 ? 0 : 60;
            default: return m <= 3 ? 50 : m <= 9 ? 25 : 75;
            }
        };
        for (int entity : {3, 1, 2})
            for (int year : {2006, 2007, 2008})
                for (int m = 0; m <= 12; ++m)
                    exec(QStringLiteral("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES "
                                        "(4, %1, '%2', %3, %4)")
                             .arg(entity)
                             .arg(year)
                             .arg(m)
                             .arg(shares(entity, year == 2008 ? m : 0)));
    }
    void addSecondFamily() {
        QString error;
        EXPECT_TRUE(test_support::AddSecondFamily(db(), &error)) << error.toStdString();
    }
    // A balance-sheet option of every entity (cell 71 of the balance-sheet options' words): Quarterly (16384) or the
    // net worth's detail on the summary reports (4096).
    void setBalanceOption(int bit, bool on) {
        exec(QStringLiteral("UPDATE Entity SET Rpt_Opt_ISBS3 = %1")
                 .arg(on ? QStringLiteral("Rpt_Opt_ISBS3 | %1").arg(bit) : QStringLiteral("Rpt_Opt_ISBS3 & ~%1").arg(bit)));
    }
};

// A finished report as the reader sees it: each shown row's member, name and amounts by column heading.
struct Row {
    QString entity, name;
    std::map<QString, QString> cells;
    std::vector<QString> amounts;  // the row's amounts left to right
};

struct Shown {
    QString what;
    int exitCode = -1;
    std::vector<Row> rows;

    const Row* row(const QString& entity, const QString& name) const {
        for (const Row& r : rows)
            if (r.entity == entity && r.name == name) return &r;
        return nullptr;
    }
    bool hasLineEnding(const QString& entity, const QString& end) const {
        for (const Row& r : rows)
            if (r.entity == entity && r.name.endsWith(end)) return true;
        return false;
    }
    // The amount under a heading ("" for no such column; "(no line)" when the member has no such line).
    QString cell(const QString& entity, const QString& name, const QString& heading) const {
        const Row* r = row(entity, name);
        if (!r) return QStringLiteral("(no line)");
        const auto it = r->cells.find(heading);
        return it == r->cells.end() ? QString() : it->second;
    }
    // The first amount of the line (the summary reports' one amount).
    QString first(const QString& entity, const QString& name) const {
        const Row* r = row(entity, name);
        if (!r) return QStringLiteral("(no line)");
        return r->amounts.empty() ? QString() : r->amounts.front();
    }
};

inline Shown RunFor(const ShareBooks& books, const QString& family, int group, int report, int month) {
    Shown shown;
    shown.what = QStringLiteral("%1 %2-%3 as of %4/2008").arg(family).arg(group).arg(report).arg(month);
    runner::Options options;
    QString error, log;
    EXPECT_TRUE(runner::ParseArguments({"--home", books.home(), "--output", books.output(), "--family", family, "--group",
                                        QString::number(group), "--report", QString::number(report), "--month-year",
                                        QStringLiteral("%1,2008,2008").arg(month)},
                                       options, &error))
        << error.toStdString();
    QTextStream stream(&log);
    shown.exitCode = runner::RunReport(options, stream);
    EXPECT_EQ(shown.exitCode, 0) << shown.what.toStdString() << "\n" << log.toStdString();
    const platform::ReportGrid& g = report::Grid();
    int entityCol = -1, nameCol = -1;
    std::vector<int> cols;
    for (int c = 1; c < g.cols(); ++c) {
        if (platform::FlexIsColumnHidden(g, c)) continue;
        const QString heading = g.text(0, c).simplified();
        if (heading == QStringLiteral("Entity"))
            entityCol = c;
        else if (nameCol < 0 && g.column(c).dataType != platform::TypeDouble)
            nameCol = c;
        else
            cols.push_back(c);
    }
    QString member;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        if (platform::FlexIsRowHidden(g, r)) continue;
        Row row;
        const QString entity = entityCol > 0 ? g.displayText(r, entityCol).trimmed() : QString();
        if (!entity.isEmpty()) member = entity;
        row.entity = member;
        row.name = nameCol > 0 ? g.displayText(r, nameCol).trimmed() : QString();
        for (int c : cols) {
            const QString text = g.displayText(r, c).trimmed();
            row.cells[g.text(0, c).simplified()] = text;
            if (platform::ParseRegionalNumber(text)) row.amounts.push_back(text);
        }
        shown.rows.push_back(std::move(row));
    }
    return shown;
}


}  // namespace sharetest
