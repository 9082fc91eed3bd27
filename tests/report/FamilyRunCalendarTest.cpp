// Family runs whose members keep fiscal years that begin in different months: a family run reads every member for
// the run's months, the months of the calendar of the first member it runs (the member alone keeps its own year).
// A year to date, a multi-year column and the sum of the 12 month statement's months then cover the same months for
// every member, whatever month its own year begins in; every year asked for has its column, whichever calendar the
// first member keeps; the run's check of the books measures each member's dates by the member's own calendar; and the
// average fair market value of a family is the family's, not its first member's. The sample books (January years)
// with members moved onto years that begin in April or in July (each year file holding what the calendar year of its
// number held, each date moved on by the same months); each report runs in-process as the report runner runs it.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <map>
#include <optional>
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

namespace {

const QString kFamily = QStringLiteral("Tarrow Family");
const QString kTrustFirst = QStringLiteral("Trust First");
const QString kHousehold = QStringLiteral("Hollis & Mae Tarrow");
const QString kTrust = QStringLiteral("Tarrow Family Trust");
const QString kBusiness = QStringLiteral("Tarrow Woodworks LLC");

class Books : public testsupport::SampleBooksCopy {
public:
    Books() : SampleBooksCopy(QStringLiteral("family_run_calendar")) {}

    std::optional<double> value(const QString& sql) {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        if (!q.next() || q.value(0).isNull()) return std::nullopt;
        return q.value(0).toDouble();
    }

    // The entity's books moved on by `months` into a fiscal year that begins in month 1 + months: its year 2008
    // holds what the calendar year 2008 held, each date `months` later (a day past the 28th becomes the 28th), and
    // its ownership rows are keyed by the year's new name ("2008-2009"), each under the same period. The July move is
    // the one of the suite's second family.
    void moveYear(const QString& name, int months) {
        if (months == 6) {
            for (const QString& sql : test_support::MoveToJulyYearSql(name)) exec(sql);
            return;
        }
        const QString all = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
        const QString calendar = all.mid(3 * months) + all.left(3 * months);
        const QString later = QStringLiteral("CASE WHEN CAST(strftime('%d', %1) AS INTEGER) > 28 THEN date(%1, 'start "
                                             "of month', '+%2 months', '+27 days') ELSE date(%1, '+%2 months') END");
        const QString entity = QStringLiteral("(SELECT Entity_No FROM Entity WHERE Entity_Name = '%1')").arg(name);
        exec(QStringLiteral("UPDATE Entity SET Calendar = '%1' || substr(Calendar, 37) WHERE Entity_No = %2")
                 .arg(calendar, entity));
        exec(QStringLiteral("UPDATE Transactions SET Trans_Date = %1 WHERE Entity_No = %2")
                 .arg(later.arg(QStringLiteral("Trans_Date")).arg(months), entity));
        exec(QStringLiteral("UPDATE Memos SET Inv_Date = %1 WHERE Entity_No = %2 AND Inv_Date IS NOT NULL")
                 .arg(later.arg(QStringLiteral("Inv_Date")).arg(months), entity));
        exec(QStringLiteral("UPDATE EntityAllocation SET Yr = Yr || '-' || (CAST(Yr AS INTEGER) + 1) WHERE Entity_No = "
                            "%1")
                 .arg(entity));
    }

    // "Trust First": the trust, the household and the business in that order, with the sample family's shares.
    void addTrustFirst() {
        exec(QStringLiteral("INSERT INTO Family (Family_No, Family_Name, Family_Last_Modified) VALUES (4, '%1', "
                            "'2009-01-02 09:00:00')")
                 .arg(kTrustFirst));
        int order = 0;
        for (const QString& member : {kTrust, kHousehold, kBusiness})
            exec(QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order, "
                                "EntityFamily_Last_Updated) SELECT 4, Entity_No, %1, '2009-01-02 09:00:00' FROM Entity "
                                "WHERE Entity_Name = '%2'")
                     .arg(++order)
                     .arg(member));
        exec(QStringLiteral("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) SELECT 4, "
                            "Entity_No, Yr, Mth, Allocation FROM EntityAllocation WHERE Family_No = 2"));
    }
};

// ---- a run as the reader sees it

struct Line {
    QString entity, name;     // the entity column's label (or the member above it); the first text column, trimmed
    std::vector<QString> amounts;  // the shown amount columns, in order
};

struct Shown {
    int exitCode = -1;
    QString boxes;
    QStringList headings;  // the shown amount columns' headings, in order
    bool entityColumn = false;
    std::vector<Line> lines;

    // The line of the name (of the member, or of none), or nullptr.
    const Line* line(const QString& name, const QString& entity = QString()) const {
        for (const Line& l : lines)
            if (l.name == name && l.entity == entity) return &l;
        return nullptr;
    }
};

Shown RunReport(const Books& books, const QStringList& arguments) {
    Shown shown;
    runner::Options options;
    QString error, log;
    EXPECT_TRUE(runner::ParseArguments(QStringList{"--home", books.home(), "--output", books.output()} + arguments,
                                       options, &error))
        << error.toStdString();
    QTextStream stream(&log);
    shown.exitCode = runner::RunReport(options, stream);
    stream.flush();
    QStringList boxes;
    for (const QString& line : log.split(u'\n'))
        if (line.startsWith(QStringLiteral("[box] "))) boxes << line.mid(6);
    shown.boxes = boxes.join(u'\n');
    const platform::ReportGrid& g = report::Grid();
    int entityCol = -1, nameCol = -1;
    std::vector<int> amountCols;
    for (int c = 1; c < g.cols(); ++c) {
        if (platform::FlexIsColumnHidden(g, c)) continue;
        const QString heading = g.text(0, c).simplified();
        if (heading == QStringLiteral("Entity")) {
            entityCol = c;
        } else if (g.column(c).dataType == platform::TypeDouble) {
            amountCols.push_back(c);
            shown.headings << heading;
        } else if (nameCol < 0) {
            nameCol = c;
        }
    }
    shown.entityColumn = entityCol > 0;
    QString member;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        const QString entity = entityCol > 0 ? g.displayText(r, entityCol).trimmed() : QString();
        if (!entity.isEmpty()) member = entity;
        if (platform::FlexIsRowHidden(g, r)) continue;
        Line line;
        line.entity = entity.isEmpty() ? member : entity;
        line.name = nameCol > 0 ? g.displayText(r, nameCol).trimmed() : QString();
        for (int c : amountCols) line.amounts.push_back(g.displayText(r, c).trimmed());
        shown.lines.push_back(std::move(line));
    }
    return shown;
}

std::optional<double> Amount(QString text) {
    text = text.trimmed();
    if (text.isEmpty() || text.endsWith(u'%')) return std::nullopt;
    bool negative = false;
    if (text.size() > 2 && text.startsWith(u'(') && text.endsWith(u')')) {
        negative = true;
        text = text.mid(1, text.size() - 2);
    }
    const std::optional<double> v = platform::ParseRegionalNumber(text);
    if (!v) return std::nullopt;
    return negative ? -*v : *v;
}

// The amount under a heading of a line.
std::optional<double> Cell(const Shown& s, const Line* l, const QString& heading) {
    if (l == nullptr) return std::nullopt;
    const qsizetype at = s.headings.indexOf(heading);
    if (at < 0 || size_t(at) >= l->amounts.size()) return std::nullopt;
    return Amount(l->amounts[size_t(at)]);
}

// The first amount shown on a line (the consolidated statement's one column of figures).
std::optional<double> FirstAmount(const Line* l) {
    if (l == nullptr) return std::nullopt;
    for (const QString& text : l->amounts)
        if (const std::optional<double> v = Amount(text)) return v;
    return std::nullopt;
}

QString Text(const std::optional<double>& v) { return v ? QString::number(*v, 'f', 2) : QStringLiteral("(none)"); }

// Item 3 of the hand figures: the sample family, the trust (50 % in every month of calendar 2008) on a July
// year, as of December 2008. From the books' rows:
//   the trust's Interest Income - Tax Exempt: 900 on 1 February and 900 on 1 August 2008 (its periods 8 of 2007-2008
//     and 2 of 2008-2009): (900 + 900) x 50 % = 900;
//   its Trustee Fees: 150 on 28 March, 28 June, 28 September and 28 December 2008: 600 x 50 % = 300;
//   Dividend Income: the household's 201 (March) + 111 (June) + 111 (September) + 111 (December) = 534 at 100 %, the
//     trust's 300 + 250 + 250 + 250 = 1,050 x 50 % = 525: 1,059.
// Before, the Consolidated Summary Income Statement counted the trust's own year to date, July to December 2008:
// 450, 150 and 534 + 250 = 784, beside the Multi-Year one's calendar 2008.
// The other way, "Trust First" as of December 2008 (the trust's period 6 of 2008-2009): the run's year to date is
// July to December 2008 for every member; the business's Sales - Custom Furniture, 40 % in 2008, July to December
// 5,830 + 6,710 + 5,390 + 6,160 + 7,480 + 8,140 = 39,710 x 40 % = 15,884, as the 12 Month Income Statement's months
// add it. Before, 1-35 counted the business's January to December, 72,600 x 40 % = 29,040.
TEST(FamilyRunCalendar, AMemberOnAnotherYearCountsTheRunsMonthsInEveryYearToDate) {
    Books books;
    ASSERT_TRUE(books.ok());
    books.moveYear(kTrust, 6);
    books.addTrustFirst();
    const QStringList dec2008 = {"--month-year", "12,2008,2008"};
    struct Case {
        const char* line;
        double figure;
    };
    const Case cases[] = {{"Interest Income - Tax Exempt", 900}, {"Trustee Fees", 300}, {"Dividend Income", 1059}};
    const Shown consolidated = RunReport(books, QStringList{"--family", kFamily, "--group", "1", "--report", "35"} + dec2008);
    const Shown years = RunReport(books, QStringList{"--family", kFamily, "--group", "1", "--report", "37"} + dec2008);
    ASSERT_EQ(consolidated.exitCode, 0) << consolidated.boxes.toStdString();
    ASSERT_EQ(years.exitCode, 0) << years.boxes.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Text(FirstAmount(consolidated.line(QString::fromLatin1(c.line)))).toStdString(),
                  Text(c.figure).toStdString());
        EXPECT_EQ(Text(Cell(years, years.line(QString::fromLatin1(c.line)), QStringLiteral("2008"))).toStdString(),
                  Text(c.figure).toStdString());
    }

    const QStringList trustDec2008 = {"--month-year", "6,2008,2008"};
    const Shown trustFirst =
        RunReport(books, QStringList{"--family", kTrustFirst, "--group", "1", "--report", "35"} + trustDec2008);
    const Shown months = RunReport(books, QStringList{"--family", kTrustFirst, "--group", "1", "--report", "8"} + trustDec2008);
    ASSERT_EQ(trustFirst.exitCode, 0) << trustFirst.boxes.toStdString();
    ASSERT_EQ(months.exitCode, 0) << months.boxes.toStdString();
    const QString sales = QStringLiteral("Sales - Custom Furniture");
    EXPECT_EQ(Text(FirstAmount(trustFirst.line(sales))).toStdString(), "15884.00");
    double sum = 0;
    for (const char* month : {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        sum += Cell(months, months.line(sales, QStringLiteral("WOOD")), QString::fromLatin1(month)).value_or(0);
    EXPECT_EQ(sum, 15884);
    // A statement as of the run's month names none of the months after it as empty.
    EXPECT_FALSE(trustFirst.boxes.contains(QStringLiteral("keeps no year"))) << trustFirst.boxes.toStdString();
}

// A family whose first member keeps a July year, as of December 2008 (its period 6 of 2008-2009) over 2006 to 2008:
// the run's years are the trust's, one column for each year asked for, named as the trust's years are, and each
// member's figures stand in the column of the year holding the run's months. By hand, the business's Sales - Custom
// Furniture in 2008-2009 (July to December 2008 at 40 %) is 15,884, as in the Consolidated statement above. Before,
// the columns were named 2005-2006 to 2007-2008 and every step ended with "No column for the year 2008-2009": an
// empty grid and exit 1.
TEST(FamilyRunCalendar, EveryYearAskedForHasItsColumnWhenTheFirstMemberKeepsAJulyYear) {
    Books books;
    ASSERT_TRUE(books.ok());
    books.moveYear(kTrust, 6);
    books.addTrustFirst();
    for (const char* report : {"1,37", "2,33", "2,49"}) {
        SCOPED_TRACE(report);
        const QString group = QString::fromLatin1(report).section(u',', 0, 0);
        const QString number = QString::fromLatin1(report).section(u',', 1, 1);
        const Shown shown = RunReport(books, QStringList{"--family", kTrustFirst, "--group", group, "--report", number,
                                                   "--month-year", "6,2006,2008"});
        EXPECT_EQ(shown.exitCode, 0) << shown.boxes.toStdString();
        EXPECT_FALSE(shown.boxes.contains(QStringLiteral("No column"))) << shown.boxes.toStdString();
        EXPECT_EQ(shown.headings.mid(0, 3).join(u',').toStdString(), "2008-2009,2007-2008,2006-2007");
        if (group == QLatin1String("1")) {
            EXPECT_EQ(Text(Cell(shown, shown.line(QStringLiteral("Sales - Custom Furniture")),
                                QStringLiteral("2008-2009")))
                          .toStdString(),
                      "15884.00");
        }
    }
}

// The 12 Month A/L Info Activity (4-28) of the sample family with the trust on a July year, as of December 2008,
// reads the trust's years 2007-2008 and 2008-2009: each is checked by the trust's calendar (July to June), in which
// every one of its transactions lies in its year. Before, the check measured them by the run's calendar and named
// nine of the trust's sound transactions dated outside their year ("dated 01/03/2009, outside the year it is posted
// in (01/01/2008 to 12/31/2008)").
TEST(FamilyRunCalendar, TheChecksOfTheBooksMeasureEachMemberByItsOwnCalendar) {
    Books books;
    ASSERT_TRUE(books.ok());
    books.moveYear(kTrust, 6);
    const Shown shown =
        RunReport(books, QStringList{"--family", kFamily, "--group", "4", "--report", "28", "--month-year", "12,2008,2008"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_FALSE(shown.boxes.contains(QStringLiteral("outside the year"))) << shown.boxes.toStdString();
    EXPECT_FALSE(shown.boxes.contains(QStringLiteral("damaged"))) << shown.boxes.toStdString();
}

// The Average Fair Market Value (2-46) of a family: its rows are the family's (every member adds into the months),
// so none names a member and no member adds rows of its own below them. The family's figures are the members'
// weighted months: as of December 2008 the December row is the household's at 100 %, the trust's at 75 % and the
// business's at 40 % of their own December rows. Before, every row was labelled TARROW, and three rows followed the
// Qualifying Distribution: TARROW's, TFT's and WOOD's, empty.
TEST(FamilyRunCalendar, TheAverageFairMarketValueOfAFamilyNamesNoMember) {
    Books books;
    ASSERT_TRUE(books.ok());
    const QStringList what = {"--group", "2", "--report", "46", "--month-year", "12,2008,2008"};
    const Shown family = RunReport(books, QStringList{"--family", kFamily} + what);
    ASSERT_EQ(family.exitCode, 0) << family.boxes.toStdString();
    EXPECT_FALSE(family.entityColumn);
    QStringList names;
    for (const Line& l : family.lines) names << l.name;
    EXPECT_EQ(names.join(u',').toStdString(),
              "January,February,March,April,May,June,July,August,September,October,November,December,Total,Average,"
              "Qualifying Distribution (5%),");
    double december = 0;
    for (const auto& [member, share] : {std::pair{kHousehold, 1.0}, std::pair{kTrust, 0.75}, std::pair{kBusiness, 0.4}}) {
        const Shown alone = RunReport(books, QStringList{"--entity", member} + what);
        december += Cell(alone, alone.line(QStringLiteral("December")), QStringLiteral("Total")).value_or(0) * share;
    }
    // Each member alone shows its rounded month: the family's unrounded sum differs by less than a dollar.
    EXPECT_NEAR(Cell(family, family.line(QStringLiteral("December")), QStringLiteral("Total")).value_or(0), december,
                1.0);
}

// ---- the cross-report sweep of year-to-date income

struct Member {
    QString name, label;
    int firstMonth;  // the calendar month its fiscal year begins in
};

// The member's share of calendar month `month` of `year` in the family, a fraction: its ownership row of the period
// holding the month in the fiscal year holding it (100 % where none is set).
double Share(Books& books, int family, const Member& m, int year, int month) {
    const int fiscalYear = month >= m.firstMonth ? year : year - 1;
    const int period = (month - m.firstMonth + 12) % 12 + 1;
    const QString key = m.firstMonth == 1 ? QString::number(fiscalYear)
                                          : QStringLiteral("%1-%2").arg(fiscalYear).arg(fiscalYear + 1);
    const std::optional<double> percent =
        books.value(QStringLiteral("SELECT a.Allocation FROM EntityAllocation a JOIN Entity e ON e.Entity_No = "
                                   "a.Entity_No WHERE a.Family_No = %1 AND e.Entity_Name = '%2' AND a.Yr = '%3' AND "
                                   "a.Mth = %4")
                        .arg(family)
                        .arg(m.name, key)
                        .arg(period));
    return percent.value_or(100) / 100;
}

// What the member's transactions of the account dated in calendar month `month` of `year` add up to (the books are
// sound: each lies in the month it is posted in).
double Posted(Books& books, const Member& m, const QString& account, int year, int month) {
    const QDate first(year, month, 1);
    return books
        .value(QStringLiteral("SELECT SUM(t.Amount) FROM Transactions t JOIN Entity e ON e.Entity_No = t.Entity_No "
                              "JOIN Accounts a ON a.Entity_No = t.Entity_No AND a.Account_No = t.Account_No WHERE "
                              "e.Entity_Name = '%1' AND a.Account_Name = '%2' AND t.Status <> 0 AND t.Trans_Date >= "
                              "'%3' AND t.Trans_Date < '%4'")
                   .arg(m.name, account, first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate)))
        .value_or(0);
}

// Year-to-date income of a member read the same in every report that shows it, as the rows and shares give it: the
// Income Statement's "Ytd Actual" (1-4), the Year-to-Date Income Analysis's "Actual" (1-15), the sum of the 12 Month
// Income Statement's months (1-8), and, for the family, the Consolidated Summary Income Statement (1-35) and the
// Multi-Year one's column of the year (1-37). The books: the household on its January year, the business moved onto
// an April year, the trust onto a July year; run for the sample family (the household first: the run's year is the
// calendar year) and for "Trust First" (the trust first: the run's year runs from July), as of March, June, September
// and December 2008. Each expected figure is the sum over the run's months to the "as of" month of each month's
// posted amounts times that month's share (a fraction of a dollar apart at most where the report adds rounded months).
TEST(FamilyRunCalendar, YearToDateIncomeReadsTheSameInEveryReportWhateverYearEachMemberKeeps) {
    Books books;
    ASSERT_TRUE(books.ok());
    books.moveYear(kBusiness, 3);
    books.moveYear(kTrust, 6);
    books.addTrustFirst();
    // The accounts: each member's own, and one the household and the trust both hold.
    const std::vector<std::pair<Member, QStringList>> held = {
        {{kHousehold, QStringLiteral("TARROW"), 1}, {QStringLiteral("Dividend Income")}},
        {{kBusiness, QStringLiteral("WOOD"), 4}, {QStringLiteral("Sales - Custom Furniture"), QStringLiteral("Shop Rent")}},
        {{kTrust, QStringLiteral("TFT"), 7},
         {QStringLiteral("Dividend Income"), QStringLiteral("Interest Income - Tax Exempt"), QStringLiteral("Trustee Fees")}}};
    struct Family {
        QString name;
        int number, firstMonth;
    };
    const Family families[] = {{kFamily, 2, 1}, {kTrustFirst, 4, 7}};
    const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QStringList disagreements;
    int checked = 0;
    for (const Family& f : families) {
        for (int asOf : {3, 6, 9, 12}) {
            // The run's months: from the first month of the run's year holding the as-of month, to it.
            const QDate end(2008, asOf, 1);
            const QDate start(asOf >= f.firstMonth ? 2008 : 2007, f.firstMonth, 1);
            const int period = (asOf - f.firstMonth + 12) % 12 + 1;
            const QStringList when = {"--month-year", QStringLiteral("%1,2008,2008").arg(period)};
            std::map<QString, Shown> shown;
            for (const char* report : {"4", "15", "8", "35", "37"}) {
                shown[QString::fromLatin1(report)] =
                    RunReport(books, QStringList{"--family", f.name, "--group", "1", "--report", report} + when);
                if (shown[QString::fromLatin1(report)].exitCode != 0)
                    disagreements << QStringLiteral("%1 1-%2 as of %3: exit %4 %5")
                                         .arg(f.name, QString::fromLatin1(report))
                                         .arg(asOf)
                                         .arg(shown[QString::fromLatin1(report)].exitCode)
                                         .arg(shown[QString::fromLatin1(report)].boxes);
            }
            const int fiscal = start.year();
            const QString yearHeading =
                f.firstMonth == 1 ? QStringLiteral("2008") : QStringLiteral("%1-%2").arg(fiscal).arg(fiscal + 1);
            std::map<QString, double> familyTotal;
            const auto check = [&](const QString& where, const std::optional<double>& shownValue, double expected,
                                   double slack) {
                ++checked;
                // A line of nothing is left out of the reports.
                if (!shownValue && std::fabs(expected) < 0.5) return;
                if (!shownValue || std::fabs(*shownValue - expected) > slack + 1e-6)
                    disagreements << QStringLiteral("%1 as of %2/2008, %3: shows %4, the rows give %5")
                                         .arg(f.name)
                                         .arg(asOf)
                                         .arg(where, Text(shownValue), Text(expected));
            };
            for (const auto& [member, accounts] : held) {
                for (const QString& account : accounts) {
                    double expected = 0;
                    int months = 0;
                    for (QDate m = start; m <= end; m = m.addMonths(1), ++months)
                        expected += Posted(books, member, account, m.year(), m.month()) *
                                    Share(books, f.number, member, m.year(), m.month());
                    familyTotal[account] += expected;
                    const QString what = member.label + QStringLiteral(" ") + account;
                    const Shown& is = shown[QStringLiteral("4")];
                    check(QStringLiteral("1-4 Ytd Actual of ") + what,
                          Cell(is, is.line(account, member.label), QStringLiteral("Ytd Actual")), expected, 0.5);
                    const Shown& ytd = shown[QStringLiteral("15")];
                    check(QStringLiteral("1-15 Actual of ") + what,
                          Cell(ytd, ytd.line(account, member.label), QStringLiteral("Actual")), expected, 0.5);
                    const Shown& twelve = shown[QStringLiteral("8")];
                    double sum = 0;
                    bool any = false;
                    for (QDate m = start; m <= end; m = m.addMonths(1))
                        if (const std::optional<double> v =
                                Cell(twelve, twelve.line(account, member.label), QString::fromLatin1(monthNames[m.month() - 1]))) {
                            sum += *v;
                            any = true;
                        }
                    check(QStringLiteral("the sum of 1-8's months of ") + what,
                          any ? std::optional<double>(sum) : std::nullopt, expected, 0.5 * months);
                }
            }
            for (const auto& [account, expected] : familyTotal) {
                const Shown& consolidated = shown[QStringLiteral("35")];
                check(QStringLiteral("1-35 ") + account, FirstAmount(consolidated.line(account)), expected, 0.5);
                const Shown& years = shown[QStringLiteral("37")];
                check(QStringLiteral("1-37 ") + yearHeading + QStringLiteral(" ") + account,
                      Cell(years, years.line(account), yearHeading), expected, 0.5);
            }
        }
    }
    EXPECT_GT(checked, 200);
    EXPECT_TRUE(disagreements.isEmpty()) << disagreements.join(u'\n').toStdString();
}

}  // namespace
