// A family run whose members keep report options of their own (the options dialogs' words are kept per entity):
// each member's lines stand in the run's columns and read as that member's report run alone with the run's options,
// weighted by its ownership of the report's month. The run's columns are set up by its first step, so the run's
// options are those of the family's first member; a member alone is run with that member's words copied from the
// first member's. The reports run in-process as the report runner runs them, on the sample books as of a month.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "ReportRunner.h"
#include "app/FormatTypes.h"
#include "generator/ProgramFolder.h"
#include "output/ReportOptionWords.h"
#include "platform/DatedFlowRate.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "support/SampleBooksCopy.h"
#include "support/SecondFamily.h"

namespace {

const QString kFamily = QStringLiteral("Tarrow Family");

// The Entity table's column of the decimal places of a group's percentages.
QString PercentColumnOf(int cell) {
    switch (cell) {
    case 110: return QStringLiteral("Rpt_Opt_BS_PercentNo");
    case 111: return QStringLiteral("Rpt_Opt_IS_PercentNo");
    case 120: return QStringLiteral("Rpt_Opt_AllocPercentNo");
    case 104: return QStringLiteral("Rpt_Opt_ROIPercentNo");
    default: return QString();
    }
}

// An option by the name the engines ask it by: a check box on (1) or off (0), the button of an option group
// (its index), or "%" the decimal places of percentages.
struct Setting {
    const char* key;
    int value;
};

class SampleBooks : public testsupport::SampleBooksCopy {
public:
    SampleBooks() : SampleBooksCopy(QStringLiteral("family_member_options")) {}

    // The family's members in their order: abbreviation (the entity column's label) and name.
    std::vector<std::pair<QString, QString>> members(const QString& family = kFamily) {
        std::vector<std::pair<QString, QString>> out;
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT e.Entity_Abbr, e.Entity_Name FROM EntityFamily f JOIN Entity e ON "
                                          "e.Entity_No = f.Entity_No JOIN Family m ON m.Family_No = f.Family_No WHERE "
                                          "m.Family_Name = '%1' ORDER BY f.Entity_Order")
                               .arg(family)))
            << q.lastError().text().toStdString();
        while (q.next()) out.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString());
        return out;
    }
    // The member's ownership of the month, a fraction.
    double share(const QString& name, int month, int year) {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT a.Allocation FROM EntityAllocation a JOIN Entity e ON e.Entity_No = "
                                          "a.Entity_No JOIN Family m ON m.Family_No = a.Family_No WHERE m.Family_Name = "
                                          "'%1' AND e.Entity_Name = '%2' AND a.Yr = '%3' AND a.Mth = %4")
                               .arg(kFamily, Quoted(name))
                               .arg(year)
                               .arg(month)) &&
                    q.next())
            << q.lastError().text().toStdString();
        return q.value(0).toDouble() / 100.0;
    }
    // The dialog's words of an entity as its row holds them, and their store as the dialog's O&K writes them.
    output::OptionCells cells(const output::OptionDialogSpec& d, const QString& name) {
        output::OptionCells cells{};
        QStringList columns;
        for (const output::OptionWordSpec& w : d.words) columns << QString::fromLatin1(w.columnName);
        if (d.percentCell != 0) columns << PercentColumnOf(d.percentCell);
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM Entity WHERE Entity_Name = '%2'").arg(columns.join(u','), Quoted(name))) &&
                    q.next())
            << q.lastError().text().toStdString();
        for (size_t i = 0; i < d.words.size(); ++i) cells[size_t(d.words[i].cell)] = int16_t(q.value(int(i)).toInt());
        if (d.percentCell != 0) cells[size_t(d.percentCell)] = int16_t(q.value(int(d.words.size())).toInt());
        return cells;
    }
    void store(const output::OptionDialogSpec& d, const QString& name, const output::OptionCells& cells) {
        QStringList sets;
        for (const output::OptionWordSpec& w : d.words)
            sets << QStringLiteral("%1 = %2").arg(QString::fromLatin1(w.columnName)).arg(cells[size_t(w.cell)]);
        if (d.percentCell != 0) sets << QStringLiteral("%1 = %2").arg(PercentColumnOf(d.percentCell)).arg(cells[size_t(d.percentCell)]);
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE Entity SET %1 WHERE Entity_Name = '%2'").arg(sets.join(QStringLiteral(", ")), Quoted(name))))
            << q.lastError().text().toStdString();
    }
    // The named options set in the entity's words, the others kept.
    void set(int group, const QString& name, const std::vector<Setting>& settings) {
        const output::OptionDialogSpec* d = output::OptionDialogOf(group);
        ASSERT_NE(d, nullptr);
        output::OptionCells c = cells(*d, name);
        output::OptionValues v = output::DecodeOptionWords(*d, c);
        for (const Setting& s : settings) {
            const std::string key = s.key;
            bool found = key == "%";
            if (found) v.percent = s.value;
            for (const output::OptionCheckSpec& check : d->checks)
                if (key == check.key) {
                    v.checks[size_t(check.index)] = s.value != 0;
                    found = true;
                }
            for (size_t g = 0; g < d->groups.size(); ++g)
                if (key == d->groups[g].key) {
                    v.choices[g] = s.value;
                    found = true;
                }
            ASSERT_TRUE(found) << key;
        }
        output::EncodeOptionWords(*d, v, c);
        store(*d, name, c);
    }

    // The member's books moved six months on into a fiscal year that begins in July: its year 2008 runs from July
    // 2008 to June 2009 and holds what the year of January 2008 held, each date six months later (a day past the
    // 28th becomes the 28th) and each ownership under the year's new name ("2008-2009").
    void moveToJulyYear(const QString& name) {
        for (const QString& sql : test_support::MoveToJulyYearSql(name)) exec(sql);
    }
    void addSecondFamily() {
        QString error;
        EXPECT_TRUE(test_support::AddSecondFamily(db(), &error)) << error.toStdString();
    }

private:
    static QString Quoted(QString text) { return text.replace(u'\'', QStringLiteral("''")); }
};

// ---- a run as the reader sees it

struct Line {
    QString entity, name;  // the entity column's label; the texts of the line's other shown text columns
    std::vector<std::pair<QString, QString>> texts;  // those columns by heading
    bool total = false;
    std::map<QString, QString> cells;  // the shown cells of the other columns by heading
};

struct Shown {
    int exitCode = -1;
    QStringList boxes, faults;
    QStringList headings;  // the shown columns but the entity column, in order
    std::vector<Line> lines;
};

Shown RunReport(const SampleBooks& books, const QStringList& arguments) {
    Shown shown;
    runner::Options options;
    QString error, log;
    EXPECT_TRUE(runner::ParseArguments(QStringList{"--home", books.home(), "--check-totals", "--output", books.output()} + arguments,
                                       options, &error))
        << error.toStdString();
    QTextStream stream(&log);
    shown.exitCode = runner::RunReport(options, stream);
    stream.flush();
    for (const QString& line : log.split(u'\n')) {
        if (line.startsWith(QStringLiteral("[box] "))) shown.boxes << line.mid(6);
        if (line.startsWith(QStringLiteral("[totals] "))) shown.faults << line.mid(9);
    }
    const platform::ReportGrid& g = report::Grid();
    int entityCol = -1;
    std::vector<int> textCols, otherCols;
    for (int c = 1; c < g.cols(); ++c) {
        if (platform::FlexIsColumnHidden(g, c)) continue;
        const QString heading = g.text(0, c).simplified();
        if (heading == QStringLiteral("Entity")) {
            entityCol = c;
            continue;
        }
        shown.headings << heading;
        (g.column(c).dataType != platform::TypeDouble ? textCols : otherCols).push_back(c);
    }
    // A class's total within a member leaves the entity column blank: it belongs to the member of the lines above
    // it, shown or not (a report that shows only its total lines hides them).
    QString member;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        const QString entity = entityCol > 0 ? g.displayText(r, entityCol).trimmed() : QString();
        if (!entity.isEmpty() && !g.isSubtotal(r)) member = entity;
        if (platform::FlexIsRowHidden(g, r)) continue;
        Line line;
        line.entity = entity.isEmpty() ? member : entity;
        for (int c : textCols) {
            line.name += u'|' + g.displayText(r, c).trimmed();
            line.texts.emplace_back(g.text(0, c).simplified(), g.displayText(r, c).trimmed());
        }
        line.total = g.isSubtotal(r);
        for (int c : otherCols) line.cells[g.text(0, c).simplified()] = g.displayText(r, c).trimmed();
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

// How the member's lines in the family run differ from the member's run alone: the family's line of a holding, or
// of a class's total within the member, shows under each heading what the member alone shows there, amounts
// weighted by the share. An amount shown in whole dollars (or cents) is the rounded weighted amount,
// and the member alone shows its own rounded amount: they may differ by half a unit each way, (1 + share) / 2 of a
// unit in all. A percentage is the member's own share of its own total either way and reads the same; a text too.
QStringList Differences(const Shown& family, const QString& member, const Shown& alone, double share) {
    QStringList out;
    if (alone.exitCode != 0) out << QStringLiteral("the member alone ends with %1").arg(alone.exitCode);
    // Lines by kind and name: a holding's line, or a total of a class within the member (the family's total of the
    // member and its grand totals have no line of that name alone and are passed over).
    auto key = [](const Line& l) { return (l.total ? QStringLiteral("total") : QStringLiteral("line")) + l.name; };
    std::map<QString, std::vector<const Line*>> byName;
    for (const Line& l : alone.lines)
        if (!QString(l.name).remove(u'|').isEmpty()) byName[key(l)].push_back(&l);
    std::map<QString, size_t> seen;
    int found = 0;
    for (const Line& l : family.lines) {
        if (l.entity != member || QString(l.name).remove(u'|').isEmpty()) continue;
        const std::vector<const Line*>& named = byName[key(l)];
        const size_t n = seen[key(l)]++;
        if (n >= named.size()) {
            if (!l.total) out << QStringLiteral("line \"%1\" is not in the member's report alone").arg(l.name);
            continue;
        }
        ++found;
        const Line& a = *named[n];
        for (const auto& [heading, text] : l.cells) {
            const auto at = a.cells.find(heading);
            const QString was = at == a.cells.end() ? QString() : at->second;
            const std::optional<double> x = Amount(text), y = Amount(was);
            bool same = text == was;
            if (!same && (x || y)) {
                const double unit = (text + was).contains(u'.') ? 0.01 : 1.0;
                same = std::fabs(x.value_or(0) - y.value_or(0) * share) <= unit * (1 + share) / 2 + 1e-9;
            }
            if (!same)
                out << QStringLiteral("line \"%1\", column \"%2\": \"%3\" in the family, \"%4\" alone (share %5)")
                           .arg(l.name.mid(1), heading, text, was)
                           .arg(share);
        }
    }
    if (found == 0) out << QStringLiteral("no line of the member in the family's report");
    return out;
}

// How a member alone reads the run's month where the family's ownership rows do not say it: its own as-of month
// and year (a member on another fiscal year) and its share of the month (ownership not set counts at 100 %).
struct MemberReading {
    QString monthYear;
    double share;
};

// A family report with its members on options of their own, each member's lines checked against the member alone
// with the run's options (the first member's), as of the run's month and weighted by the member's ownership of it
// (or as `readings` says, by member name). Returns the family run for further checks.
Shown CheckMembers(SampleBooks& books, int group, int report, const QStringList& when,
                   const std::vector<std::vector<Setting>>& memberSettings, const QString& familyName = kFamily,
                   const std::map<QString, MemberReading>& readings = {}) {
    const auto members = books.members(familyName);
    EXPECT_GE(members.size(), memberSettings.size());
    for (size_t i = 0; i < memberSettings.size() && i < members.size(); ++i)
        books.set(group, members[i].second, memberSettings[i]);
    const QStringList what = {"--group", QString::number(group), "--report", QString::number(report)};
    const Shown family = RunReport(books, QStringList{"--family", familyName} + what + when);
    EXPECT_EQ(family.exitCode, 0);
    EXPECT_TRUE(family.faults.isEmpty()) << family.faults.join(u'\n').toStdString();
    const output::OptionDialogSpec* d = output::OptionDialogOf(group);
    const output::OptionCells run = books.cells(*d, members.front().second);
    const int month = when.value(1).section(u',', 0, 0).toInt(), year = when.value(1).section(u',', -1).toInt();
    for (size_t i = 0; i < members.size(); ++i) {
        const auto& [label, name] = members[i];
        SCOPED_TRACE(name.toStdString());
        const output::OptionCells own = books.cells(*d, name);
        books.store(*d, name, run);
        const auto reading = readings.find(name);
        const Shown alone = RunReport(books, QStringList{"--entity", name} + what +
                                                 (reading == readings.end()
                                                      ? when
                                                      : QStringList{when.value(0), reading->second.monthYear}));
        books.store(*d, name, own);
        // A member with no line of its own in the family's report (no bond, no holding) has none alone either.
        if (std::none_of(family.lines.begin(), family.lines.end(), [&](const Line& l) { return l.entity == label; })) {
            EXPECT_TRUE(std::all_of(alone.lines.begin(), alone.lines.end(), [](const Line& l) { return l.total; }))
                << "the member's lines are missing from the family's report";
            continue;
        }
        EXPECT_EQ(alone.headings.join(u',').toStdString(), family.headings.join(u',').toStdString())
            << "the member's report alone has other columns";
        const QStringList diff = Differences(
            family, label, alone, reading == readings.end() ? books.share(name, month, year) : reading->second.share);
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    }
    return family;
}

QString Row(const Shown& s, const QString& entity, const QString& name) {
    for (const Line& l : s.lines)
        if (l.entity == entity && l.name == u'|' + name) {
            QStringList cells;
            for (const QString& h : s.headings)
                if (l.cells.count(h)) cells << l.cells.at(h);
            return cells.join(u';');
        }
    return QString();
}

// Fixed Income Projected Cash Flow, December 2008, the household on "3 - Quarters" and the trust on its own
// "1 - Month/Qtr/Year": the run's columns are the household's (the first member's), and the trust's Hadley County
// bond stands in them by its payment dates. By hand: 4.5 % x 30,000 (40,000 face held 75 %) / 2 = 675 on 1 February
// and 1 August, maturing 1 August 2018: 675 in Jan-Mar and Jul-Sep of 2009, 2010 and 2011; after 2011 the fourteen
// coupons of 2012 to the maturity day and the principal, 9,450 + 30,000 = 39,450; in all 43,500. The household's
// Brandt Rail 5% 2015 (10,000, 250 on 30 June and 30 December): 250 in each Apr-Jun and Oct-Dec quarter, after 2011
// the seven coupons of 2012 to 30 June 2015 and the principal, 11,750; 13,250. The notice names the trust's periods.
TEST(FamilyMemberOptions, ProjectedCashFlowPutsEachMembersFlowsInTheRunsColumns) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    const QStringList dec2008 = {"--month-year", "12,2008,2008"};
    const Shown family = CheckMembers(books, 11, 31, dec2008, {{{"CashFlowPeriods", 3}}, {{"CashFlowPeriods", 1}}});
    EXPECT_EQ(family.headings.join(u','),
              "Fixed Income,Dec,Jan-Mar 2009,Apr-Jun 2009,Jul-Sep 2009,Oct-Dec 2009,Jan-Mar 2010,Apr-Jun 2010,"
              "Jul-Sep 2010,Oct-Dec 2010,Jan-Mar 2011,Apr-Jun 2011,Jul-Sep 2011,Oct-Dec 2011,After Dec 2011,Total");
    EXPECT_EQ(Row(family, "TFT", "Hadley County 4.5% 2018"), ";675;;675;;675;;675;;675;;675;;39,450;43,500");
    EXPECT_EQ(Row(family, "TARROW", "Brandt Rail 5% 2015"), ";;250;;250;;250;;250;;250;;250;11,750;13,250");
    EXPECT_TRUE(family.boxes.join(u'\n').contains(QStringLiteral(
        "TFT's Cash Flow Periods \"1 - Month/Qtr/Year\" are not the run's: its payments stand by their dates in the run's "
        "columns, the Cash Flow Periods \"3 - Quarters\" of TARROW.")))
        << family.boxes.join(u'\n').toStdString();
}

// The sweep: reports of groups 4 and 11 whose members may keep their own cash-flow periods, decimal places, cents,
// Percent From and display boxes, run for the family with the members on different options, each member's lines against the
// member alone with the run's options. The first member's options are varied too, since they are the run's.
TEST(FamilyMemberOptions, EachMembersLinesReadAsTheMemberAloneWithTheRunsOptions) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    struct Case {
        int group, report;
        const char* monthYear;
        std::vector<std::vector<Setting>> members;  // in the family's order
        const char* notice = nullptr;               // what the box after the run says of a member's own options
    };
    const Case cases[] = {
        {11, 31, "6,2008,2008", {{{"CashFlowPeriods", 1}}, {{"CashFlowPeriods", 3}}, {{"CashFlowPeriods", 4}}},
         "TFT's Cash Flow Periods \"3 - Quarters\" are not the run's"},
        {11, 31, "12,2008,2008", {{{"CashFlowPeriods", 2}, {"Cents", 1}}, {{"CashFlowPeriods", 4}, {"Cents", 0}}, {}}},
        {11, 31, "3,2007,2007", {{{"CashFlowPeriods", 4}}, {{"CashFlowPeriods", 2}}, {{"CashFlowPeriods", 1}}}},
        {11, 13, "12,2008,2008", {{{"%", 2}, {"PercentageBars", 0}}, {{"%", 0}, {"PercentageBars", 1}, {"Cents", 1}}, {}}},
        {11, 15, "12,2008,2008", {{{"%", 3}, {"CategoryNames", 0}}, {{"%", 1}, {"CategoryNames", 1}}, {}}},
        {11, 16, "12,2008,2008", {{{"%", 0}, {"Cents", 1}}, {{"%", 2}, {"Cents", 0}}, {}}},
        {4, 1, "12,2008,2008", {{{"Cents", 0}}, {{"PercentFrom", 2}, {"CategoryNames", 0}}, {{"SymbolSubtotals", 0}}}},
        {4, 16, "12,2008,2008", {{{"PercentFrom", 1}}, {{"PercentFrom", 2}}, {}}, "TFT's Percent From \"Begin of Year\""},
        {11, 3, "12,2008,2008", {{{"%", 1}}, {{"%", 4}, {"PercentFrom", 2}}, {{"%", 0}}},
         "TFT's Percent From \"Begin of Year\" is not the run's: its figures stand in the run's columns, the Percent "
         "From \"Cost Basis\" of TARROW."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2 as of %3").arg(c.group).arg(c.report).arg(QString::fromLatin1(c.monthYear)).toStdString());
        const Shown family = CheckMembers(books, c.group, c.report, {"--month-year", QString::fromLatin1(c.monthYear)}, c.members);
        if (c.notice) {
            EXPECT_TRUE(family.boxes.join(u'\n').contains(QString::fromUtf8(c.notice))) << family.boxes.join(u'\n').toStdString();
        }
    }
}

// The same sweep over the second family (tests/support/SecondFamily.h): the business first, whose options are the
// run's, then the trust on a July year. As of June 2008 the business alone reads its June (ownership left blank:
// 100 %) and the trust alone its period 12 of 2007-2008 (50 %); as of December 2008 the business its December (80 %)
// and the trust its period 6 of 2008-2009 (rows keyed "2008", which its calendar does not use: 100 %).
TEST(FamilyMemberOptions, EachMembersLinesOfAFamilyOfAnyShapeReadAsTheMemberAloneWithTheRunsOptions) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.addSecondFamily();
    const QString business = QStringLiteral("Tarrow Woodworks LLC"), trust = QStringLiteral("Tarrow Family Trust");
    const std::map<QString, MemberReading> june = {{business, {"6,2008,2008", 1.0}}, {trust, {"12,2008,2008", 0.5}}};
    const std::map<QString, MemberReading> december = {{business, {"12,2008,2008", 0.8}},
                                                       {trust, {"6,2008,2008", 1.0}}};
    struct Case {
        int group, report;
        const char* monthYear;
        std::vector<std::vector<Setting>> members;  // in the family's order
        const char* notice = nullptr;
    };
    const Case cases[] = {
        {11, 31, "12,2008,2008", {{{"CashFlowPeriods", 3}}, {{"CashFlowPeriods", 1}}},
         "TFT's Cash Flow Periods \"1 - Month/Qtr/Year\" are not the run's"},
        {11, 31, "6,2008,2008", {{{"CashFlowPeriods", 2}, {"Cents", 1}}, {{"CashFlowPeriods", 4}, {"Cents", 0}}}},
        {4, 16, "12,2008,2008", {{{"PercentFrom", 1}}, {{"PercentFrom", 2}}}, "TFT's Percent From \"Begin of Year\""},
        {4, 1, "6,2008,2008", {{{"Cents", 0}}, {{"PercentFrom", 2}, {"CategoryNames", 0}}}},
        {11, 3, "6,2008,2008", {{{"%", 1}}, {{"%", 4}, {"PercentFrom", 2}}}},
        {11, 13, "12,2008,2008", {{{"%", 2}, {"PercentageBars", 0}}, {{"%", 0}, {"PercentageBars", 1}, {"Cents", 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2 as of %3").arg(c.group).arg(c.report).arg(QString::fromLatin1(c.monthYear)).toStdString());
        const bool inJune = QLatin1String(c.monthYear).startsWith(QLatin1String("6,"));
        const Shown family = CheckMembers(books, c.group, c.report, {"--month-year", QString::fromLatin1(c.monthYear)},
                                          c.members, test_support::kSecondFamily, inJune ? june : december);
        if (c.notice) {
            EXPECT_TRUE(family.boxes.join(u'\n').contains(QString::fromUtf8(c.notice))) << family.boxes.join(u'\n').toStdString();
        }
    }
    // The business holds no bond, yet its "3 - Quarters" are the run's columns, which the trust's bond fills by its
    // dates. By hand: the Hadley County 4.5% 2018, 40,000 face at 100 % (2008-2009 not set), pays 4.5 % x 40,000 / 2 =
    // 900 on 1 February and 1 August, maturing 1 August 2018: 900 in Jan-Mar and Jul-Sep of 2009, 2010 and 2011; after
    // 2011 the fourteen coupons of 2012 to the maturity day and the principal, 12,600 + 40,000 = 52,600; 58,000 in all.
    books.set(11, business, {{"CashFlowPeriods", 3}, {"Cents", 0}});
    books.set(11, trust, {{"CashFlowPeriods", 1}});
    const Shown flows = RunReport(books, QStringList{"--family", test_support::kSecondFamily, "--group", "11",
                                                     "--report", "31", "--month-year", "12,2008,2008"});
    EXPECT_EQ(flows.headings.join(u',').toStdString(),
              "Fixed Income,Dec,Jan-Mar 2009,Apr-Jun 2009,Jul-Sep 2009,Oct-Dec 2009,Jan-Mar 2010,Apr-Jun 2010,"
              "Jul-Sep 2010,Oct-Dec 2010,Jan-Mar 2011,Apr-Jun 2011,Jul-Sep 2011,Oct-Dec 2011,After Dec 2011,Total");
    EXPECT_EQ(Row(flows, "TFT", "Hadley County 4.5% 2018").toStdString(),
              ";900;;900;;900;;900;;900;;900;;52,600;58,000");
    EXPECT_TRUE(flows.boxes.join(u'\n').contains(QStringLiteral(
        "TFT's Cash Flow Periods \"1 - Month/Qtr/Year\" are not the run's: its payments stand by their dates in the run's "
        "columns, the Cash Flow Periods \"3 - Quarters\" of WOOD.")))
        << flows.boxes.join(u'\n').toStdString();
}

// The second family's Fixed Income Projected Cash Flow as of December over 2007 and 2008, whose first member (the
// business) holds no bond: the run's first step, the business as of December 2008, sets up the columns in its
// periods, and each of the trust's years stands in the business's periods of its valuation date, the calendar's
// months and years. By hand, the trust's Hadley County 4.5% 2018 (40,000 face, 900 on 1 February and 1 August,
// maturing 1 August 2018):
//   As of 31 December 2008 (2008-2009, not set: 100 %): 900 in Jan-Mar and Jul-Sep 2009, 1,800 in each of 2010, 2011
//   and 2012; after 2012 the ten coupons of 2013 to 2017, the two of 2018 and the principal, 10,800 + 40,000 =
//   50,800; 58,000 in all.
//   As of 31 December 2007 (2007-2008, 50 %): 450 in Jan-Mar and Jul-Sep 2008, 900 in each of 2009, 2010 and 2011;
//   after 2011 fourteen coupons and the principal, 6,300 + 20,000 = 26,300; 29,900 in all, under a heading line of
//   the business's periods of December 2007.
// Before, the business's second step (December 2007, the grid still empty) started the run afresh, and the trust's
// December 2008 stood in its own periods: "Jan-Mar 2010", "Apr-Jun 2010", then its July years captioned "2010" on.
TEST(FamilyMemberOptions, AProjectedCashFlowOverYearsStandsInTheFirstMembersPeriodsWhereItHoldsNoBond) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.addSecondFamily();
    const Shown flows = RunReport(books, QStringList{"--family", test_support::kSecondFamily, "--group", "11",
                                                     "--report", "31", "--month-year", "12,2007,2008"});
    EXPECT_EQ(flows.exitCode, 0);
    EXPECT_TRUE(flows.faults.isEmpty()) << flows.faults.join(u'\n').toStdString();
    EXPECT_EQ(flows.headings.join(u',').toStdString(), "Fixed Income,Dec,Jan-Mar 2009,Apr-Jun 2009,Jul-Sep 2009,"
                                                       "Oct-Dec 2009,2010,2011,2012,After 2012,Total");
    EXPECT_EQ(Row(flows, "TFT 08-09", "Hadley County 4.5% 2018").toStdString(),
              ";900;;900;;1,800;1,800;1,800;50,800;58,000");
    EXPECT_EQ(Row(flows, "Entity", "Fixed Income").toStdString(),
              "Dec;Jan-Mar 2008;Apr-Jun 2008;Jul-Sep 2008;Oct-Dec 2008;2009;2010;2011;After 2011;Total");
    EXPECT_EQ(Row(flows, "TFT 07-08", "Hadley County 4.5% 2018").toStdString(), ";450;;450;;900;900;900;26,300;29,900");
}

// A member whose fiscal year begins in July (the trust's books moved six months on) in a family run as of December
// 2008, which is the household's period 12 and the trust's period 6: the run takes the trust's year holding that
// December (July 2008 to June 2009), and the trust's lines are its report alone as of its own December, weighted by
// its ownership of that month, 50 %. By hand, Fixed Income Projected Cash Flow: the trust's Hadley County 4.5% 2018,
// 40,000 face held 50 %, pays 4.5 % x 20,000 / 2 = 450 on 1 February and 1 August, maturing 1 August 2018: 450 in
// Jan-Mar and Jul-Sep 2009, 900 in each of 2010 to 2012, after 2012 twelve coupons and the principal, 5,400 + 20,000
// = 25,400; 29,000 in all, in the run's (the household's) columns.
TEST(FamilyMemberOptions, AMemberWhoseYearBeginsInJulyIsReadAsOfTheRunsMonth) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    const QString trust = QStringLiteral("Tarrow Family Trust");
    books.moveToJulyYear(trust);
    const QStringList dec2008 = {"--month-year", "12,2008,2008"};
    const Shown flows = RunReport(books, QStringList{"--family", kFamily, "--group", "11", "--report", "31"} + dec2008);
    EXPECT_EQ(flows.exitCode, 0);
    EXPECT_TRUE(flows.faults.isEmpty()) << flows.faults.join(u'\n').toStdString();
    EXPECT_EQ(flows.headings.join(u','), "Fixed Income,Dec,Jan-Mar 2009,Apr-Jun 2009,Jul-Sep 2009,Oct-Dec 2009,2010,"
                                         "2011,2012,After 2012,Total");
    EXPECT_EQ(Row(flows, "TFT", "Hadley County 4.5% 2018"), ";450;;450;;900;900;900;25,400;29,000");
    EXPECT_EQ(Row(flows, "TARROW", "Brandt Rail 5% 2015"), ";;250;;250;500;500;500;11,250;13,250");
    // Neither the as-of reports nor the statements with a column for each month (the 12 month cash flows among
    // them, which read the trust's transactions from each of its years) have anything to say of the trust's year:
    // no notice, no damage.
    EXPECT_FALSE(flows.boxes.join(u'\n').contains(QStringLiteral("keeps a fiscal year")));
    for (const char* report : {"8", "27", "28"}) {
        const Shown months = RunReport(books, QStringList{"--family", kFamily, "--group", "1", "--report", report} + dec2008);
        EXPECT_EQ(months.exitCode, 0);
        EXPECT_FALSE(months.boxes.join(u'\n').contains(QStringLiteral("keeps a fiscal year")))
            << months.boxes.join(u'\n').toStdString();
        EXPECT_FALSE(months.boxes.join(u'\n').contains(QStringLiteral("damaged"))) << months.boxes.join(u'\n').toStdString();
    }
    // Holdings and allocation: the trust's lines against the trust alone as of its period 6.
    for (const auto& [group, report] : {std::pair{4, 16}, std::pair{4, 8}, std::pair{11, 13}}) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(group).arg(report).toStdString());
        const QStringList what = {"--group", QString::number(group), "--report", QString::number(report)};
        const Shown family = RunReport(books, QStringList{"--family", kFamily} + what + dec2008);
        EXPECT_EQ(family.exitCode, 0);
        EXPECT_TRUE(family.faults.isEmpty()) << family.faults.join(u'\n').toStdString();
        const Shown alone = RunReport(books, QStringList{"--entity", trust} + what + QStringList{"--month-year", "6,2008,2008"});
        EXPECT_EQ(alone.headings, family.headings);
        const QStringList diff = Differences(family, "TFT", alone, 0.5);
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    }
}

// The same trust in a family register of January to December 2008: the run's months are the trust's periods 7 of
// its year 2007 (January 2008) to 6 of its year 2008 (December 2008), so the trust's lines come from both its years,
// as the trust's register alone over those periods lists them; its checking account's balance runs on across them.
// In a January year the same numbers run backwards and are refused.
TEST(FamilyMemberOptions, AFamilyPeriodTakesTheMonthsOfEachYearOfAMemberWhoseYearBeginsInJuly) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    const QString trust = QStringLiteral("Tarrow Family Trust");
    books.moveToJulyYear(trust);
    const QStringList what = {"--group", "5", "--report", "1", "--journal-kind", "1", "--journal-account", "2"};
    const Shown family = RunReport(books, QStringList{"--family", kFamily} + what + QStringList{"--period", "1,2008,12,2008"});
    EXPECT_EQ(family.exitCode, 0);
    const Shown alone = RunReport(books, QStringList{"--entity", trust} + what + QStringList{"--period", "7,2008,6,2008"});
    EXPECT_EQ(alone.exitCode, 0);
    // A line as shown but for the entity column (the trust alone has none).
    const auto text = [](const Line& l) {
        QString t = l.name;
        for (const auto& [heading, cell] : l.cells) t += u'|' + cell;
        return t;
    };
    QStringList familyLines, aloneLines;
    for (const Line& l : family.lines)
        if (l.entity.startsWith(QStringLiteral("TFT"))) familyLines << l.entity + text(l);
    for (const Line& l : alone.lines) aloneLines << text(l);
    // The trust's years by their short names, the checks of January and of December among them, the balance
    // carried from the one year into the next.
    EXPECT_TRUE(familyLines.join(u'\n').contains(QStringLiteral("TFT 07-08||Jan  1 08|Beginning Balance||12,375.00||")))
        << familyLines.join(u'\n').toStdString();
    EXPECT_TRUE(familyLines.join(u'\n').contains(QStringLiteral("TFT 07-08||Jun 30 08|Ending Balance||12,775.00||")));
    EXPECT_TRUE(familyLines.join(u'\n').contains(QStringLiteral("TFT 08-09||Jul  1 08|Beginning Balance||12,775.00||")));
    EXPECT_TRUE(familyLines.join(u'\n').contains(QStringLiteral("TFT 08-09|531|Dec 28 08|Ledgeport Trust Services")));
    QStringList familyWithoutEntity = familyLines;
    for (QString& line : familyWithoutEntity) line = line.mid(line.indexOf(u'|'));
    // The family's member heading (a blank line and the account's name) stands above the lines the trust alone shows.
    ASSERT_FALSE(aloneLines.isEmpty());
    while (familyWithoutEntity.size() > aloneLines.size() && familyWithoutEntity.first() != aloneLines.first())
        familyWithoutEntity.removeFirst();
    EXPECT_EQ(familyWithoutEntity.join(u'\n').toStdString(), aloneLines.join(u'\n').toStdString());
    const Shown backwards = RunReport(books, QStringList{"--entity", "Hollis & Mae Tarrow"} + what +
                                                 QStringList{"--period", "7,2008,6,2008"});
    EXPECT_EQ(backwards.exitCode, 2);
}

// Part of a member's months in a family report with a column for each month: the member alone as of `asOf` (its
// own periods and year) shows them under the same heading, or a budget month's heading that names its month last,
// and the family's lines show them weighted by `share`. `months` are the family's headings of those months.
struct MemberMonths {
    const char* asOf;
    QStringList months;
    double share;
};

QStringList MonthByMonthDifferences(const SampleBooks& books, const Shown& family, const QStringList& what,
                                    const QString& label, const QString& name, const MemberMonths& part) {
    Shown alone = RunReport(books, QStringList{"--entity", name} + what + QStringList{"--month-year", part.asOf});
    Shown inPart = family;
    // A variance's percentage is worked out from the whole-dollar figures shown, which the share rounds otherwise
    // (the trust's June dividends: 125 against a budget of 42.50, shown 43, read 190.7 %; alone 250 against 85,
    // 194.1 %): the figures it comes from are compared, the percentage is not, as a line (the 12 Month Income
    // Analysis) or as a column (with Budget Variance).
    const auto isVariancePercent = [](const QString& text) {
        return text.contains(QStringLiteral("Variance%")) || text.contains(QStringLiteral("Var%"));
    };
    for (Shown* s : {&inPart, &alone}) {
        s->lines.erase(std::remove_if(s->lines.begin(), s->lines.end(),
                                      [&](const Line& l) { return isVariancePercent(l.name); }),
                       s->lines.end());
        for (Line& l : s->lines) {
            l.name.clear();
            for (const auto& [heading, text] : l.texts)
                if (!isVariancePercent(heading)) l.name += u'|' + text;
        }
    }
    for (Line& l : inPart.lines)
        for (auto it = l.cells.begin(); it != l.cells.end();)
            it = part.months.contains(it->first) ? std::next(it) : l.cells.erase(it);
    for (Line& l : alone.lines) {
        std::map<QString, QString> byMonth;
        for (const auto& [heading, cell] : l.cells)
            if (part.months.contains(heading)) byMonth[heading] = cell;
        for (const auto& [heading, cell] : l.cells)
            if (!part.months.contains(heading) && part.months.contains(heading.section(u' ', -1)))
                byMonth.emplace(heading.section(u' ', -1), cell);
        l.cells = byMonth;
    }
    // The net worth's lines that split it by the year (its beginning, the income of prior years and of the year)
    // split it by the run's year in the family (the income before its January and since) and by the member's own
    // year alone, and the family's changes in account balances hold what a change of the share moves (a flow, not a
    // change of the member's books); the net worth they add to is the same, and is compared. Likewise a cash flow's
    // beginning balance of a month is the month before's ending balance at that month's share, where the share may
    // change; the ending balances are compared.
    const auto bySplit = [](const Line& l) {
        const QString name = l.name.toUpper();
        return name.contains(QStringLiteral("-BEGINNING")) || name.contains(QStringLiteral("-PRIOR YEARS")) ||
               name.contains(QStringLiteral("-CURRENT YEAR")) || name.contains(QStringLiteral("IN ACCT BALANCES")) ||
               name == QStringLiteral("|BEGINNING BALANCE");
    };
    // A line with nothing in this part's months (the family shows it for the other part's) is not looked for alone;
    // nor is such a line alone looked at, so that the lines of one name (a budget's and a variance's under each
    // account) are paired in their order. A percentage is something.
    const auto nothingHere = [](const Line& l) {
        return !l.total && std::all_of(l.cells.begin(), l.cells.end(), [](const auto& cell) {
            const std::optional<double> amount = Amount(cell.second);
            return amount ? *amount == 0 : cell.second.isEmpty();
        });
    };
    for (Shown* s : {&inPart, &alone})
        s->lines.erase(std::remove_if(s->lines.begin(), s->lines.end(),
                                      [&](const Line& l) { return bySplit(l) || nothingHere(l); }),
                       s->lines.end());
    return Differences(inPart, label, alone, part.share);
}

// The trust's books moved into a fiscal year that begins in July (its year 2007-2008 runs from July 2007 to June 2008
// and holds what the calendar year 2007 held, each date six months later; 2008-2009 likewise 2008's), its share 50 %
// in 2007-2008 and 75 % in 2008-2009 (from July 2008). In the family's 12 Month Income Statement and 12 Month Balance
// Sheet as of December 2008 each of its figures stands under the calendar month it belongs to: January to June from
// its year 2007-2008 (its periods 7 to 12), July to December from 2008-2009 (its periods 1 to 6). By hand, from the
// trust's sample books:
//   Dividend Income: 20 Mar 2008 300 (1,200 shares at .25, moved from 20 Sep 2007) x 50 % = 150; 20 Jun 2008 250 x
//   50 % = 125; 20 Sep 2008 250 x 75 % = 187.50 -> 188; 20 Dec 2008 250 x 75 % -> 188; Total 650.
//   Interest Income - Tax Exempt: 1 Feb 2008 900 x 50 % = 450; 1 Aug 2008 900 x 75 % = 675; Total 1,125.
//   Capital Gains - Short Term: May 2008 (moved from 12 Nov 2007) 7,020 - 6,700 = 320 x 50 % = 160.
//   TOTAL INCOME: Feb 450, Mar 150, May 160, Jun 125, Aug 675, Sep 188, Dec 188; Total 450 + 150 + 160 + 125 + 675 +
//   187.50 + 187.50 = 1,935. (Before, the trust's July 2008 stood under "Jan" and its budget under "Jul" to "Dec".)
//   Trust Checking - Ledgeport Bank at each month's end: 31 Dec 2007 12,375; Jan +1,500 = 13,875 x 50 % = 6,937.50
//   -> 6,938; Feb 6,938; Mar -150 -100 -300 = 13,325 -> 6,662.50 -> 6,663; Apr, May 6,663; Jun -550 = 12,775 ->
//   6,387.50 -> 6,388; Jul +1,500 = 14,275 x 75 % = 10,706.25 -> 10,706; Aug 10,706; Sep -550 = 13,725 -> 10,293.75
//   -> 10,294; Oct -450 (tax preparation) = 13,275 -> 9,956.25 -> 9,956; Nov 9,956; Dec -550 = 12,725 -> 9,543.75
//   -> 9,544. (Before, December stood under "June" and the family's December held no trust figure.)
// Month by month the family's trust lines are the trust's reports alone (as of June 2008, its period 12 of 2007-2008,
// and as of December 2008, its period 6 of 2008-2009) under the same month's heading, weighted by that month's share.
TEST(FamilyMemberOptions, AMemberWhoseYearBeginsInJulyStandsUnderTheCalendarMonthsOfTheRun) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    const QString trust = QStringLiteral("Tarrow Family Trust");
    books.moveToJulyYear(trust);
    books.exec(QStringLiteral("UPDATE EntityAllocation SET Allocation = 75 WHERE Yr = '2008-2009' AND Entity_No = "
                              "(SELECT Entity_No FROM Entity WHERE Entity_Name = 'Tarrow Family Trust')"));
    const QStringList dec2008 = {"--month-year", "12,2008,2008"};
    const Shown income = RunReport(books, QStringList{"--family", kFamily, "--group", "1", "--report", "8"} + dec2008);
    EXPECT_EQ(income.exitCode, 0);
    EXPECT_TRUE(income.faults.isEmpty()) << income.faults.join(u'\n').toStdString();
    EXPECT_TRUE(income.boxes.isEmpty()) << income.boxes.join(u'\n').toStdString();
    EXPECT_EQ(income.headings.join(u','), ",Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec,Total");
    EXPECT_EQ(Row(income, "TFT", "Dividend Income"), "0;0;150;0;0;125;0;0;188;0;0;188;650");
    EXPECT_EQ(Row(income, "TFT", "Interest Income - Tax Exempt"), "0;450;0;0;0;0;0;675;0;0;0;0;1,125");
    EXPECT_EQ(Row(income, "TFT", "Capital Gains - Short Term"), "0;0;0;0;160;0;0;0;0;0;0;0;160");
    EXPECT_EQ(Row(income, "TFT", "TOTAL INCOME"), "0;450;150;0;160;125;0;675;188;0;0;188;1,935");
    const Shown balances = RunReport(books, QStringList{"--family", kFamily, "--group", "2", "--report", "8"} + dec2008);
    EXPECT_EQ(balances.exitCode, 0);
    EXPECT_TRUE(balances.faults.isEmpty()) << balances.faults.join(u'\n').toStdString();
    EXPECT_TRUE(balances.boxes.isEmpty()) << balances.boxes.join(u'\n').toStdString();
    const QString checking = Row(balances, "TFT", "Trust Checking - Ledgeport Bank");
    EXPECT_TRUE(checking.endsWith("6,938;6,938;6,663;6,663;6,663;6,388;10,706;10,706;10,294;9,956;9,956;9,544"))
        << checking.toStdString();

    // Month by month against the trust alone, in each of its two years.
    for (const auto& [group, report] : {std::pair{1, 8}, std::pair{2, 8}}) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(group).arg(report).toStdString());
        const QStringList what = {"--group", QString::number(group), "--report", QString::number(report)};
        const MemberMonths halves[] = {{"12,2008,2008", {"Jan", "Feb", "Mar", "Apr", "May", "Jun"}, 0.5},
                                       {"6,2008,2008", {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}, 0.75}};
        for (const MemberMonths& h : halves) {
            SCOPED_TRACE(h.asOf);
            const QStringList diff =
                MonthByMonthDifferences(books, group == 1 ? income : balances, what, "TFT", trust, h);
            EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
        }
    }
    // The 12 Month Statement of Changes in Net Worth shows each month's change as the trust's own books have it,
    // also in July, where its year ends and its closing moves balances (its share 50 % throughout here).
    SampleBooks even;
    ASSERT_TRUE(even.ok());
    even.moveToJulyYear(trust);
    const QStringList changes = {"--group", "2", "--report", "7"};
    const Shown family = RunReport(even, QStringList{"--family", kFamily} + changes + dec2008);
    EXPECT_EQ(family.exitCode, 0);
    for (const MemberMonths& h : {MemberMonths{"12,2008,2008", {"Jan", "Feb", "Mar", "Apr", "May", "Jun"}, 0.5},
                                  MemberMonths{"6,2008,2008", {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}, 0.5}}) {
        SCOPED_TRACE(h.asOf);
        const QStringList diff = MonthByMonthDifferences(even, family, changes, "TFT", trust, h);
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    }
}

// The same trust (50 % in 2007-2008, 75 % in 2008-2009) in the family's 12 month cash flows as of a month of 2008:
// each flow stands under the calendar month of its transaction, read from the trust's year holding that month
// (January to June its periods 7 to 12 of 2007-2008, July to December its periods 1 to 6 of 2008-2009) at that
// month's share, and the cash balances are the balances of those months. The trust's Dividend Income is marked for
// the cash flows and budgeted 85 a month in 2007-2008 (as the sample books have it) and 100 a month in 2008-2009.
// By hand, from the trust's sample books:
// 12 Month Cash-Flow Report as of December 2008:
//   Dividend Income: Mar 300 x 50 % = 150; Jun 250 x 50 % = 125; Sep 250 x 75 % = 187.50 -> 188; Dec 188; Total 650.
//   Interest Income - Tax Exempt: Feb 900 x 50 % = 450; Aug 900 x 75 % = 675; Total 1,125.
//   Capital Gains - Short Term: May 7,020 - 6,700 = 320 x 50 % = 160.
//   Meridian Total Market Fund - May 2007 (bought for 6,700 in November 2007, before the run's year, sold in May
//   2008): a source of 6,700 x 50 % = 3,350 in May.
//   TOTAL SOURCES OF CASH: Feb 450, Mar 150, May 160 + 3,350 = 3,510, Jun 125, Aug 675, Sep 188, Dec 188; 5,285.
//   Trustee Fees: Mar 150 x 50 % = 75, Jun 75, Sep 150 x 75 % = 112.50 -> 113, Dec 113; Total 375.
//   Tax Preparation: Oct 450 x 75 % = 337.50 -> 338 (the 425 of October 2007 is before the run's year).
//   Fiduciary Income Tax: Mar 100 x 50 % = 50, Jun 50, Sep 75, Dec 75; Total 250.
//   Distributions to Beneficiaries: Mar 300 x 50 % = 150, Jun 150, Sep 225, Dec 225; Total 750.
//   NET CASH FLOW of the report: Feb 450; Mar 150 - 75 - 50 - 150 = -125; May 3,510; Jun 125 - 75 - 50 - 150 =
//   -150; Aug 675; Sep 187.50 - 112.50 - 75 - 225 = -225; Oct -337.50 -> -338; Dec -225; Total 5,285 - 375 - 337.50
//   - 250 - 750 = 3,572.50 -> 3,573.
//   Cash (Trust Checking + Trust Brokerage Cash) at the months' ends: Dec 2007 12,375 + 1,670 = 14,045 x 50 % =
//   7,022.50 -> 7,023 (the BEGINNING BALANCE of January and of the year); Jun 12,775 + 8,640 = 21,415 x 50 % =
//   10,707.50 -> 10,708; Jul 14,275 + 7,140 = 21,415 x 75 % = 16,061.25 -> 16,061; Dec 12,725 + 8,540 = 21,265 x
//   75 % = 15,948.75 -> 15,949 (the ENDING BALANCE).
//   CHANGES IN ACCT BALANCES: July alone, 16,061.25 - 10,707.50 - 0 = 5,353.75 -> 5,354 (25 % more of 21,415); the
//   year 15,948.75 - 7,022.50 - 3,572.50 = 5,353.75.
//   Trust Brokerage Cash: Jan 170 x 50 % = 85, Jun 8,640 x 50 % = 4,320, Jul 7,140 x 75 % = 5,355, Dec 8,540 x 75 %
//   = 6,405.
// 12 Month Cash-Flow Report as of June 2008: January to June as above, July to December the budgets of 2008-2009's
//   periods 1 to 6: Dividend Income 100 x 75 % = 75 a month; Total 150 + 125 + 6 x 75 = 725.
// 12 Month Cash-Flow Budget Report (every month a budget): Dividend Income Jan-Jun 85 x 50 % = 42.50 -> 43, Jul-Dec
//   100 x 75 % = 75 (each month's budget at its own share: not the run's year to date, 510 at 50 % in June and 610
//   at 75 % in July, whose difference would put 202.50 in July); Total 6 x 42.50 + 6 x 75 = 705. The cash runs on from
//   7,022.50: ENDING BALANCE Jun 7,022.50 + 255 = 7,277.50 -> 7,278, Jul 7,352.50 -> 7,353, Dec 7,727.50 -> 7,728.
// (Before, the trust's July 2008 stood under "Jan" (Dividend Income 0;0;188;0;0;188;0;0;0;0;0;0;375 as of December),
// and the budget report began at the trust's July 2008, 21,415 x 75 % = 16,061.)
TEST(FamilyMemberOptions, AMemberWhoseYearBeginsInJulyHasItsCashFlowsUnderTheCalendarMonthsOfTheRun) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    const QString trust = QStringLiteral("Tarrow Family Trust");
    books.moveToJulyYear(trust);
    const QString trustNo = QStringLiteral("(SELECT Entity_No FROM Entity WHERE Entity_Name = '%1')").arg(trust);
    books.exec(QStringLiteral("UPDATE EntityAllocation SET Allocation = 75 WHERE Yr = '2008-2009' AND Entity_No = %1")
                   .arg(trustNo));
    books.exec(QStringLiteral("UPDATE Accounts SET Cash_Flow = 1 WHERE Account_No = 11 AND Entity_No = %1").arg(trustNo));
    QStringList budgets;
    for (int p = 1; p <= 12; ++p) budgets << QStringLiteral("Budget%1 = %2").arg(p).arg(-100 * p);
    books.exec(QStringLiteral("UPDATE Balances SET %1 WHERE Account_No = 11 AND Yr = 2008 AND Entity_No = %2")
                   .arg(budgets.join(QStringLiteral(", ")), trustNo));

    struct Case {
        const char* report;
        const char* asOf;
        std::vector<std::pair<const char*, const char*>> rows;  // line, its months and Total
    };
    const Case cases[] = {
        {"27", "12,2008,2008",
         {{"Dividend Income", "0;0;150;0;0;125;0;0;188;0;0;188;650"},
          {"Interest Income - Tax Exempt", "0;450;0;0;0;0;0;675;0;0;0;0;1,125"},
          {"Capital Gains - Short Term", "0;0;0;0;160;0;0;0;0;0;0;0;160"},
          {"Meridian Total Market Fund - May 2007", "0;0;0;0;3,350;0;0;0;0;0;0;0;3,350"},
          {"TOTAL SOURCES OF CASH", "0;450;150;0;3,510;125;0;675;188;0;0;188;5,285"},
          {"Trustee Fees", "0;0;75;0;0;75;0;0;113;0;0;113;375"},
          {"Tax Preparation", "0;0;0;0;0;0;0;0;0;338;0;0;338"},
          {"Fiduciary Income Tax", "0;0;50;0;0;50;0;0;75;0;0;75;250"},
          {"Distributions to Beneficiaries", "0;0;150;0;0;150;0;0;225;0;0;225;750"},
          {"CASH FLOW AFTER TAXES", "0;450;25;0;3,510;0;0;675;0;-338;0;0;4,323"},
          {"BEGINNING BALANCE", "7,023;7,023;7,473;7,348;7,348;10,858;10,708;16,061;16,736;16,511;16,174;16,174;7,023"},
          {"CHANGES IN ACCT BALANCES", "0;0;0;0;0;0;5,354;0;0;0;0;0;5,354"},
          {"ENDING BALANCE", "7,023;7,473;7,348;7,348;10,858;10,708;16,061;16,736;16,511;16,174;16,174;15,949;15,949"},
          {"Trust Checking - Ledgeport Bank", "6,938;6,938;6,663;6,663;6,663;6,388;10,706;10,706;10,294;9,956;9,956;9,544;"},
          {"Trust Brokerage Cash", "85;535;685;685;4,195;4,320;5,355;6,030;6,218;6,218;6,218;6,405;"}}},
        {"27", "6,2008,2008", {{"Dividend Income", "0;0;150;0;0;125;75;75;75;75;75;75;725"}}},
        {"28", "12,2008,2008",
         {{"Dividend Income", "43;43;43;43;43;43;75;75;75;75;75;75;705"},
          {"ENDING BALANCE", "7,065;7,108;7,150;7,193;7,235;7,278;7,353;7,428;7,503;7,578;7,653;7,728;7,728"}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("1-%1 as of %2").arg(c.report, c.asOf).toStdString());
        const Shown flows = RunReport(books, QStringList{"--family", kFamily, "--group", "1", "--report", c.report,
                                                         "--month-year", c.asOf});
        EXPECT_EQ(flows.exitCode, 0);
        EXPECT_TRUE(flows.faults.isEmpty()) << flows.faults.join(u'\n').toStdString();
        EXPECT_TRUE(flows.boxes.isEmpty()) << flows.boxes.join(u'\n').toStdString();
        for (const auto& [line, figures] : c.rows) EXPECT_EQ(Row(flows, "TFT", line).toStdString(), figures) << line;
    }
}

// The net worth's split of a member on a July year in the family's 12 Month Balance Sheet as of December 2008, by
// calendar month (1 = January), worked out from the member's balance sheets alone: `first` as of June 2008 (its year
// 2007-2008, July 2007 to June 2008) and `second` as of December 2008 (2008-2009), with the member's share of each
// month (`share[1..12]`) and of the year's beginning (`share[0]`):
//   CURRENT YEAR: the run's year to date of the member's income, each month's at its share: a month's income is its
//   own year's to date less the month before's (January 2008 less December 2007; July 2008 its year's first month).
//   PRIOR YEARS: the income before January 2008 (its prior years and July to December 2007) at the share of the
//   year's beginning, in every month (it describes the first day of the year).
//   CHGS IN ACCT BALANCES: what the net worth moved at the shares beyond the income: nothing, where the share holds.
struct NetWorthSplit {
    std::array<double, 13> current{}, prior{}, changes{};
};

QString ShortMonthName(int m) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(names[std::clamp(m, 1, 12) - 1]);
}

NetWorthSplit NetWorthSplitOfMemberAlone(const Shown& first, const Shown& second, const std::array<double, 13>& share) {
    const auto figures = [](const Shown& s, const std::function<bool(const QString&)>& named) {
        std::map<QString, double> out;
        for (const Line& l : s.lines)
            if (named(l.name.toUpper())) {
                // Alone its months have their whole names ("July"), in the family their short ones.
                for (const auto& [heading, text] : l.cells) out[heading.left(3)] = Amount(text).value_or(0);
                break;
            }
        return out;
    };
    const auto part = [&](const Shown& s, const char* text) {
        return figures(s, [&](const QString& name) { return name.contains(QLatin1String(text)); });
    };
    // The net worth's total: the first total line below the split (named after the chart's net worth).
    const auto worth = [&](const Shown& s) {
        bool below = false;
        return figures(s, [&](const QString& name) {
            below = below || name.contains(QStringLiteral("-CURRENT YEAR"));
            return below && name.startsWith(QStringLiteral("|TOTAL "));
        });
    };
    const std::map<QString, double> cy1 = part(first, "-CURRENT YEAR"), cy2 = part(second, "-CURRENT YEAR");
    const std::map<QString, double> prior1 = part(first, "-PRIOR YEARS");
    const std::map<QString, double> nw1 = worth(first), nw2 = worth(second);
    const auto month = [](int m) { return ShortMonthName(m); };
    const auto at = [](const std::map<QString, double>& v, const QString& key) {
        const auto it = v.find(key);
        return it == v.end() ? 0.0 : it->second;
    };
    NetWorthSplit out;
    const double before = at(prior1, month(6)) + at(cy1, month(12));  // the income before January 2008
    const double startWorth = at(nw1, month(12));
    double toDate = 0;
    for (int m = 1; m <= 12; ++m) {
        const std::map<QString, double>& cy = m <= 6 ? cy1 : cy2;
        const double monthBefore = m == 1 ? at(cy1, month(12)) : m == 7 ? 0.0 : at(cy, month(m - 1));
        toDate += (at(cy, month(m)) - monthBefore) * share[size_t(m)];
        out.current[size_t(m)] = toDate;
        out.prior[size_t(m)] = before * share[0];
        out.changes[size_t(m)] = at(m <= 6 ? nw1 : nw2, month(m)) * share[size_t(m)] - startWorth * share[0] - toDate;
    }
    return out;
}

// How the family's split lines of a member differ from the split worked out from the member alone: each month's
// figure within the rounding of the figures it is worked out from (two units); CHGS IN ACCT BALANCES, shown only
// where it holds something, read as 0 where the family has no such line.
QStringList NetWorthSplitDifferences(const Shown& family, const QString& label, const NetWorthSplit& expected) {
    QStringList out;
    const auto line = [&](const char* text) -> const Line* {
        for (const Line& l : family.lines)
            if (l.entity == label && l.name.toUpper().contains(QLatin1String(text))) return &l;
        return nullptr;
    };
    const std::pair<const char*, const std::array<double, 13>*> parts[] = {
        {"-CURRENT YEAR", &expected.current}, {"-PRIOR YEARS", &expected.prior}, {"IN ACCT BALANCES", &expected.changes}};
    for (const auto& [text, values] : parts) {
        const Line* l = line(text);
        if (!l && std::string_view(text) != "IN ACCT BALANCES") {
            out << QStringLiteral("no line %1").arg(QLatin1String(text));
            continue;
        }
        for (int m = 1; m <= 12; ++m) {
            const QString heading = ShortMonthName(m);
            double shown = 0;
            if (l)
                for (const auto& [name, text] : l->cells)
                    if (name.left(3) == heading) shown = Amount(text).value_or(0);
            if (std::fabs(shown - (*values)[size_t(m)]) > 2.0)
                out << QStringLiteral("%1, %2: %3 in the family, %4 worked out from the member alone")
                           .arg(QLatin1String(text), heading)
                           .arg(shown)
                           .arg((*values)[size_t(m)]);
        }
    }
    return out;
}

// The trust on a July year (each of its years holds what the calendar year of that number held, each date six months
// later), its share 50 % in every month of 2008, in the family's 12 Month Balance Sheet as of December 2008: the
// lines that split its net worth by the run's year read the trust's months that each column stands for, January to
// June from its year 2007-2008 and July to December from 2008-2009. By hand, the trust's net income of each month of
// 2008 (January 2008 holds what July 2007 held):
//   Feb 900 (interest); Mar 300 dividends (1,200 shares at .25) - 150 trustee fees - 100 fiduciary tax - 300
//   distributions = -250; May 320 (the short-term gain, 7,020 - 6,700); Jun 250 - 550 = -300; Aug 900; Sep 250 - 550
//   = -300; Oct -450 (tax preparation); Dec 250 - 550 = -300; the other months 0.
//   Net Income-CURRENT YEAR, the year to date at 50 %: Jan 0, Feb 450, Mar 325, Apr 325, May 485, Jun 335, Jul 335,
//   Aug 785, Sep 635, Oct 410, Nov 410, Dec 260.
//   Net Income-PRIOR YEARS, the income before January 2008: July to December 2006 (2006 six months on: 900 interest
//   of August, none in February, the day the bond was bought; 4 x 250 dividends; 400 tax preparation; 4 x 550) =
//   -700, and January to June 2007 (900 + 250 + 300 dividends - 425 - 2 x 550) = -75; -775 x 50 % = -387.50 -> -388
//   in every month.
//   CHGS IN ACCT BALANCES: none (the share is the same in every month, and only the income moves the net worth).
// (Before, "Sep" read the trust's year to date of its period 9 of 2008-2009, March 2009: 5,000 x 50 % = 2,500, and
// the changes in account balances made up the difference.)
TEST(FamilyMemberOptions, TheNetWorthOfAMemberOnAJulyYearReadsTheMonthsOfTheRunsYear) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.moveToJulyYear(QStringLiteral("Tarrow Family Trust"));
    const Shown balances = RunReport(books, QStringList{"--family", kFamily, "--group", "2", "--report", "8",
                                                       "--month-year", "12,2008,2008"});
    EXPECT_EQ(balances.exitCode, 0);
    EXPECT_TRUE(balances.faults.isEmpty()) << balances.faults.join(u'\n').toStdString();
    std::map<QString, QString> rows;
    for (const Line& l : balances.lines)
        if (l.entity == QLatin1String("TFT")) rows[l.name.toUpper()] = Row(balances, "TFT", l.name.mid(1));
    const auto row = [&](const QString& part) {
        for (const auto& [name, cells] : rows)
            if (name.contains(part)) return cells;
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(row("-CURRENT YEAR").toStdString(), ";0;450;325;325;485;335;335;785;635;410;410;260");
    EXPECT_EQ(row("-PRIOR YEARS").toStdString(), "-388;-388;-388;-388;-388;-388;-388;-388;-388;-388;-388;-388;-388");
    EXPECT_EQ(row("IN ACCT BALANCES").toStdString(), "(none)");
    // The same worked out from the trust's two balance sheets alone, each of its months at 50 %.
    std::array<double, 13> half;
    half.fill(0.5);
    const NetWorthSplit split = NetWorthSplitOfMemberAlone(
        RunReport(books, {"--entity", "Tarrow Family Trust", "--group", "2", "--report", "8", "--month-year", "12,2008,2008"}),
        RunReport(books, {"--entity", "Tarrow Family Trust", "--group", "2", "--report", "8", "--month-year", "6,2008,2008"}),
        half);
    const QStringList diff = NetWorthSplitDifferences(balances, "TFT", split);
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
}

// The family's 12 Month Cash-Flow Report and 12 Month Cash-Flow Budget Report as of December 2008 label a member's
// net cash flow with its share of the "as of" month: the trust's 75 % of December 2008 (50 % to June) in both.
// Before, the budget report, which reads every month as a budget, labelled it with the share of the year's
// beginning, 50 %.
TEST(FamilyMemberOptions, BothTwelveMonthCashFlowsLabelAMembersShareOfTheAsOfMonth) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    for (const char* report : {"27", "28"}) {
        SCOPED_TRACE(report);
        const Shown flows = RunReport(books, QStringList{"--family", kFamily, "--group", "1", "--report", report,
                                                         "--month-year", "12,2008,2008"});
        EXPECT_EQ(flows.exitCode, 0);
        QStringList labels;
        for (const Line& l : flows.lines)
            if (l.entity == QLatin1String("TFT") && l.name.contains(QStringLiteral("%)"))) labels << l.name.mid(1);
        ASSERT_FALSE(labels.isEmpty());
        for (const QString& label : labels) EXPECT_TRUE(label.endsWith(QStringLiteral("(75%)"))) << label.toStdString();
    }
}

// The second family of the tests' fixtures (tests/support/SecondFamily.h): the business first, on a January year, then
// the trust on a July year, holding none of the business's accounts; the business's 2008 ownership set from July
// only, the trust's 2008-2009 keyed "2008". In each statement with a column for each month, as of December 2008,
// each member's lines are the member alone month by month, weighted by the month's share: the business January to
// June at 100 % (not set), July to December at 80 %; the trust January to June from its year 2007-2008 at 50 %, July
// to December from its year 2008-2009 at 100 % (not set). The box after the run names each ownership not set, as
// the family's ownership (no damage).
// (The 12 month changes in net worth count a change of share as a flow, so their lines are no weighted member alone.)
TEST(FamilyMemberOptions, ASecondFamilyOfAnyShapeReadsEachMemberAsTheMemberAlone) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.addSecondFamily();
    const QString business = QStringLiteral("Tarrow Woodworks LLC"), trust = QStringLiteral("Tarrow Family Trust");
    const QStringList firstHalf = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    const QStringList secondHalf = {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString businessNotice = QStringLiteral(
        "The family \"Tarrow Holdings\" holds no ownership of \"Tarrow Woodworks LLC\" for 2008, the beginning of the "
        "year, January, February, March, April, May and June, where its other months hold one: they count at 100 %.");
    const QString trustNotice = QStringLiteral(
        "The family \"Tarrow Holdings\" holds no ownership of \"Tarrow Family Trust\" for 2008-2009: it counts at "
        "100 % in every month. Its ownership rows of \"2008\" name no year of its fiscal year, whose years read "
        "\"2008-2009\": key them so in Edit Families & Entities.");
    // The family's headings of some months in each report: the month's short name, or in the Income Analysis with
    // Budget Variance its amounts' three columns, or in the 12 Month Account Balances its whole name.
    const auto shortNames = [](const QStringList& months) { return months; };
    const auto withBudget = [](const QStringList& months) {
        QStringList headings;
        for (const QString& m : months)
            headings << m << QStringLiteral("Budget ") + m << QStringLiteral("Variance ") + m;
        return headings;
    };
    const auto wholeNames = [](const QStringList& months) {
        static const QStringList names = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
        QStringList headings;
        for (const QString& m : months)
            for (const QString& name : names)
                if (name.startsWith(m)) headings << name;
        return headings;
    };
    struct MonthlyReport {
        int group, report;
        std::function<QStringList(const QStringList&)> headings;
    };
    const MonthlyReport reports[] = {{1, 8, shortNames},  {1, 9, shortNames},   {1, 27, shortNames},
                                     {2, 8, shortNames},  {1, 19, shortNames},  {1, 20, withBudget},
                                     {2, 45, wholeNames}};
    for (const auto& [group, report, headings] : reports) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(group).arg(report).toStdString());
        const QStringList what = {"--group", QString::number(group), "--report", QString::number(report)};
        const Shown family = RunReport(books, QStringList{"--family", test_support::kSecondFamily} + what +
                                                  QStringList{"--month-year", "12,2008,2008"});
        EXPECT_EQ(family.exitCode, 0);
        EXPECT_TRUE(family.faults.isEmpty()) << family.faults.join(u'\n').toStdString();
        const QString boxes = family.boxes.join(u'\n');
        EXPECT_EQ(boxes.count(businessNotice), 1) << boxes.toStdString();
        EXPECT_EQ(boxes.count(trustNotice), 1) << boxes.toStdString();
        EXPECT_FALSE(boxes.contains(QStringLiteral("keeps a fiscal year"))) << boxes.toStdString();
        // Ownership not set is no damage of the books: told under a heading that says what it is.
        EXPECT_TRUE(boxes.startsWith(QStringLiteral("The family's members and ownership as this report counts them:")))
            << boxes.toStdString();
        EXPECT_FALSE(boxes.contains(QStringLiteral("damaged"))) << boxes.toStdString();
        const std::tuple<QString, QString, MemberMonths> parts[] = {
            {"WOOD", business, {"12,2008,2008", headings(firstHalf), 1.0}},
            {"WOOD", business, {"12,2008,2008", headings(secondHalf), 0.8}},
            {"TFT", trust, {"12,2008,2008", headings(firstHalf), 0.5}},
            {"TFT", trust, {"6,2008,2008", headings(secondHalf), 1.0}}};
        for (const auto& [label, name, part] : parts) {
            SCOPED_TRACE((name + u' ' + part.months.first()).toStdString());
            const QStringList diff = MonthByMonthDifferences(books, family, what, label, name, part);
            EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
        }
    }
    // Across the trust's year end by hand, its share 50 % to June (2007-2008) and 100 % from July (2008-2009 not set):
    //   12 Month Income Analysis, Dividend Income: Mar 300 x 50 % = 150; Jun 250 x 50 % = 125; Sep 250; Dec 250;
    //   Total 775.
    //   12 Month Account Balances, Trust Checking: Starting Balance 12,375 x 50 % = 6,187.50 -> 6,188; Jan 13,875 ->
    //   6,938; Mar 13,325 -> 6,663; Jun 12,775 -> 6,388; Jul 14,275; Sep 13,725; Oct 13,275; Dec 12,725.
    const QStringList dec2008 = {"--month-year", "12,2008,2008"};
    const Shown analysis = RunReport(books, QStringList{"--family", test_support::kSecondFamily, "--group", "1",
                                                        "--report", "19"} + dec2008);
    EXPECT_EQ(Row(analysis, "TFT", "Dividend Income"), "0;0;150;0;0;125;0;0;250;0;0;250;775");
    const Shown accounts = RunReport(books, QStringList{"--family", test_support::kSecondFamily, "--group", "2",
                                                        "--report", "45"} + dec2008);
    EXPECT_EQ(Row(accounts, "TFT", "Checking|Acct 88-1020|Trust Checking - Ledgeport Bank"),
              "6,188;6,938;6,938;6,663;6,663;6,663;6,388;14,275;14,275;13,725;13,275;13,275;12,725");
    // December 2006: the business's 2006 holds no ownership row, and the trust keeps no year before 2006-2007 (the
    // cash flow finds no transactions there, and no transaction of the year it reads is taken for one of another).
    for (const char* report : {"8", "27"}) {
        SCOPED_TRACE(report);
        const Shown early = RunReport(books, QStringList{"--family", test_support::kSecondFamily, "--group", "1",
                                                         "--report", report, "--month-year", "12,2006,2006"});
        EXPECT_EQ(early.exitCode, 0);
        const QString boxes = early.boxes.join(u'\n');
        EXPECT_TRUE(boxes.contains(QStringLiteral("The family \"Tarrow Holdings\" holds no ownership of \"Tarrow "
                                                  "Woodworks LLC\" for 2006: it counts at 100 % in every month.")))
            << boxes.toStdString();
        EXPECT_TRUE(boxes.contains(QStringLiteral("\"Tarrow Family Trust\" keeps no year 2005-2006: the months of it in "
                                                  "this report (January 2006, February 2006, March 2006, April 2006, "
                                                  "May 2006 and June 2006) show nothing of it.")))
            << boxes.toStdString();
        EXPECT_FALSE(boxes.contains(QStringLiteral("outside the year"))) << boxes.toStdString();
    }
}

// The trust moved onto a July year in the sample family (its share 50 % in every month of 2008: its 2007-2008 at 50 %,
// and its 2008-2009's first six periods, July to December 2008, at 50 %), in the reports whose rows or columns name
// the run's calendar months or the first day of its year. The Balances rows keep their years and periods, so the
// trust's period p of 2008-2009 holds what the sample books' month p of 2008 holds, and its period 6 of 2007-2008
// (December 2007) their June 2007. By hand, from the sample books' month-end balances of the assets:
// Average Fair Market Value as of December 2008, each month's row the members' assets at that month's end:
//   July: household 760,186.72 x 100 % + trust (its period 1 of 2008-2009: Trust Checking 14,275 + Brokerage Cash
//   7,140 + Hadley County 40,480 + Meridian Total Market Fund 30,000 = 91,895) x 50 % = 45,947.50 + business 39,364.85
//   x 40 % = 15,745.94; 821,880.16 -> 821,880.
//   September: Cash (checking, savings, broker cash) household 59,581.10 + 67,820.44 + 69,062 = 196,463.54, trust
//   (period 3) 13,725 + 8,290 = 22,015 x 50 % = 11,007.50, business 17,399.45 x 40 % = 6,959.78; 214,430.82 -> 214,431.
//   Other: household 772,786.04 - 196,463.54 = 576,322.50, trust 70,480 x 50 % = 35,240, business (receivables 5,390
//   + equipment 18,000) x 40 % = 9,356; 620,918.50 -> 620,919. Total 835,349.32 -> 835,349.
//   (Before, the trust's July 2008 stood under January and no trust figure under October to December.)
// Consolidating Summary Balance Sheet-Starting Balances as of December 2008 and as of June 2008, the trust on 1
//   January 2008 (its December 2007): Trust Checking 12,375 + Brokerage Cash 1,670 + Hadley County 40,480 + Meridian
//   Total Market Fund - Jan 2006 30,000 + - May 2007 6,700 = 91,225 x 50 % = 45,612.50 -> 45,613. (Before, its 1 July
//   2008, 91,895 -> 45,948, or 1 July 2007, 91,300 -> 45,650.)
// 12 Month A/L Info Activity as of December 2008: the trust's Hadley County cost 40,480 x 50 % = 20,240 from Begin (1
//   January 2008) to December.
TEST(FamilyMemberOptions, AJulyYearMembersMonthsAndStartOfYearStandUnderTheRunsCalendar) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    const QString trust = QStringLiteral("Tarrow Family Trust");
    books.moveToJulyYear(trust);
    const QStringList dec2008 = {"--month-year", "12,2008,2008"}, jun2008 = {"--month-year", "6,2008,2008"};
    const auto run = [&](int group, int report, const QStringList& when) {
        const Shown shown = RunReport(books, QStringList{"--family", kFamily, "--group", QString::number(group),
                                                         "--report", QString::number(report)} + when);
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_TRUE(shown.faults.isEmpty()) << shown.faults.join(u'\n').toStdString();
        return shown;
    };
    // The average fair market value's rows by their month caption (the family's: no row names a member).
    const auto monthRow = [](const Shown& s, const QString& month) {
        for (const Line& l : s.lines)
            if (l.name.contains(u'|' + month)) {
                QStringList cells;
                for (const QString& h : s.headings)
                    if (l.cells.count(h)) cells << l.cells.at(h);
                return cells.join(u';');
            }
        return QString();
    };
    const Shown fmv = run(2, 46, dec2008);
    EXPECT_TRUE(monthRow(fmv, "Jul").endsWith(";821,880")) << monthRow(fmv, "Jul").toStdString();
    EXPECT_TRUE(monthRow(fmv, "Sep").endsWith("214,431;620,919;835,349")) << monthRow(fmv, "Sep").toStdString();
    // As of June the run's six months, none labelled by a member.
    const Shown fmvJune = run(2, 46, jun2008);
    EXPECT_TRUE(monthRow(fmvJune, "Jul").isEmpty()) << monthRow(fmvJune, "Jul").toStdString();
    for (const Line& l : fmvJune.lines)
        if (std::any_of(l.cells.begin(), l.cells.end(), [](const auto& cell) { return !cell.second.isEmpty(); })) {
            EXPECT_EQ(l.entity.toStdString(), "") << l.name.toStdString();
        }
    for (const char* asOf : {"12,2008,2008", "6,2008,2008"}) {
        SCOPED_TRACE(asOf);
        const Shown start = run(2, 48, {"--month-year", asOf});
        QString trustTotal;
        for (const Line& l : start.lines)
            if (l.name.contains(QStringLiteral("TOTAL ASSETS"), Qt::CaseInsensitive))
                for (const auto& [heading, cell] : l.cells)
                    if (heading.startsWith(QStringLiteral("TFT"))) trustTotal = cell;
        EXPECT_EQ(trustTotal.toStdString(), "45,613");
    }
    const Shown info = run(4, 28, dec2008);
    // The trust's first line of cost is its bond's.
    EXPECT_EQ(Row(info, "TFT", "Cost*").toStdString(),
              "20,240;20,240;20,240;20,240;20,240;20,240;20,240;20,240;20,240;20,240;20,240;20,240;20,240");
}

// The trust of the second family (on a July year, its dates six months on, the dates of its Meridian Total Market
// Fund lot too: bought on 14 November 2007, sold on 12 May 2008) on its own and in the family's reports that name
// years. Its starting balances are those of the first day of its year: 1 July 2008 as of December 2008 (its
// 2008-2009), 1 July 2007 as of June 2008, so the lot is in neither (before, both ended on "1 January 2008", which
// kept the lot's cost, 6,700, on 1 July 2008). The multi-year returns over 2007 and 2008 keep the run's years and
// "Cumulative" as their headings, though the trust's years 2006-2007 to 2008-2009 meet the range; a one-year listing
// names the trust's year beside its name, as a run over several years does.
TEST(FamilyMemberOptions, AJulyYearMembersYearsAreNamedAsTheyAre) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.addSecondFamily();
    const QString trust = QStringLiteral("Tarrow Family Trust");
    books.exec(QStringLiteral("UPDATE Accounts SET Start_Date = '2007-11-14', Date_Acquired = '2007-11-14', Delete_Date "
                              "= '2008-05-12', Date_Sold = '2008-05-12' WHERE Account_No = 42 AND Entity_No = (SELECT "
                              "Entity_No FROM Entity WHERE Entity_Name = '%1')")
                   .arg(trust));
    for (const char* asOf : {"6,2008,2008", "12,2008,2008"}) {
        SCOPED_TRACE(asOf);
        const Shown start = RunReport(books, {"--entity", trust, "--group", "2", "--report", "52", "--month-year", asOf});
        EXPECT_EQ(start.exitCode, 0);
        EXPECT_FALSE(std::any_of(start.lines.begin(), start.lines.end(), [](const Line& l) {
            return l.name.contains(QStringLiteral("Meridian Total Market Fund - May 2007"));
        }));
    }
    EXPECT_EQ(Row(RunReport(books, {"--entity", trust, "--group", "2", "--report", "52", "--month-year", "6,2008,2008"}),
                  "", "TOTAL ASSETS")
                  .toStdString(),
              "91,895;91,895;91,895");
    const Shown returns = RunReport(books, {"--family", test_support::kSecondFamily, "--group", "10", "--report", "7",
                                            "--period", "1,2007,12,2008"});
    EXPECT_EQ(returns.exitCode, 0);
    EXPECT_TRUE(returns.headings.join(u',').endsWith(QStringLiteral("2008,2007,Cumulative")))
        << returns.headings.join(u',').toStdString();
    const Shown accounts = RunReport(books, {"--family", test_support::kSecondFamily, "--group", "12", "--report", "14",
                                             "--year-range", "2008,2008"});
    EXPECT_EQ(accounts.exitCode, 0);
    QStringList labels;
    for (const Line& l : accounts.lines)
        if (!labels.contains(l.entity)) labels << l.entity;
    EXPECT_EQ(labels.join(u',').toStdString(), "WOOD,TFT 08-09");
    // Its months are named as its year has them, on a heading line of its own above its accounts (the run's columns
    // are the business's, January first): its Trust Checking - Ledgeport Bank begins 2008-2009 at 12,775.00 (1 July
    // 2008) and takes the 1,500.00 moved in from the brokerage cash on 3 July under "Jul Chg", 14,275.00 under "Jul".
    // (Before, the trust's July stood under the business's "Jan Chg" and "Jan".)
    QStringList trustLines;
    for (const Line& l : accounts.lines)
        if (l.entity == QLatin1String("TFT 08-09")) trustLines << l.name;
    ASSERT_GE(trustLines.size(), 2);
    EXPECT_TRUE(trustLines[0].startsWith(QStringLiteral("|No|Account|Qualifier|Code|Jul Chg|Aug Chg|"))) << trustLines[0].toStdString();
    EXPECT_TRUE(trustLines[0].contains(QStringLiteral("|Jun Chg|Beg Bal|Jul|"))) << trustLines[0].toStdString();
    EXPECT_TRUE(trustLines[1].startsWith(QStringLiteral("|2|Trust Checking - Ledgeport Bank||102|1,500.00|")))
        << trustLines[1].toStdString();
    EXPECT_TRUE(trustLines[1].contains(QStringLiteral("|12,775.00|14,275.00|"))) << trustLines[1].toStdString();
}

// The family's headings that name the months: a month's short name, a budget's or variance's heading ending with it,
// or its whole name.
QStringList HeadingsOfMonths(const Shown& family, const QStringList& months) {
    QStringList out;
    for (const QString& heading : family.headings)
        for (const QString& m : months)
            if (heading == m || heading.endsWith(u' ' + m) ||
                (heading.startsWith(m) && QLocale::c().monthName(QLocale::c().toDate(m, QStringLiteral("MMM")).month()) == heading))
                out << heading;
    return out;
}

// A run's lines with the percentages of the text columns left out of their names: a member's share of its own total
// is worked out from the rounded figures shown, which the ownership rounds otherwise (the figures it comes from are
// compared).
// With `netWorthBySplit` the lines that split the net worth by the year (its beginning, the income of prior years and
// of the year) are left out too.
Shown WithoutPercentTexts(Shown s, bool netWorthBySplit = false) {
    if (netWorthBySplit)
        s.lines.erase(std::remove_if(s.lines.begin(), s.lines.end(),
                                     [](const Line& l) {
                                         const QString name = l.name.toUpper();
                                         return name.contains(QStringLiteral("-BEGINNING")) ||
                                                name.contains(QStringLiteral("-PRIOR YEARS")) ||
                                                name.contains(QStringLiteral("-CURRENT YEAR"));
                                     }),
                      s.lines.end());
    for (Line& l : s.lines) {
        l.name.clear();
        for (const auto& [heading, text] : l.texts)
            if (!text.endsWith(u'%')) l.name += u'|' + text;
    }
    return s;
}

// The member's lines of a family report as texts: the text columns and the figures under the report's headings,
// without the entity column. A member over several years is labelled by its abbreviation and its year ("TFT 07-08").
QStringList LineTexts(const Shown& s, const QString& label = QString()) {
    QStringList out;
    for (const Line& l : s.lines) {
        if (!label.isNull() && l.entity != label && !l.entity.startsWith(label + u' ')) continue;
        QString text = l.name;
        for (const QString& h : s.headings) text += u'|' + (l.cells.count(h) ? l.cells.at(h) : QString());
        out << text;
    }
    return out;
}

// Where two lists of lines first part, for a message.
QString FirstDifference(const QStringList& family, const QStringList& alone) {
    for (qsizetype i = 0; i < std::max(family.size(), alone.size()); ++i)
        if (family.value(i) != alone.value(i))
            return QStringLiteral("line %1: \"%2\" in the family, \"%3\" alone (%4 lines against %5)")
                .arg(i + 1)
                .arg(family.value(i), alone.value(i))
                .arg(family.size())
                .arg(alone.size());
    return QString();
}

// A family report over a range of months or years whose figures are the members' own, unweighted (registers, trial
// balances, payee lists, tax reports, listings of the tables), against its members alone over the same range.
// With an entity column each member's lines are the member's report alone, where the family shows the member's
// heading (a blank line and the account's name) above each of its years; without one the family's rows are the
// members' rows alone one member after the other, or, for a listing of every entity's rows, the rows that each member
// alone lists, or, in a chart with a column for each member, the rows alone with the member's column in place of the
// member's name. A column's heading that follows the register captions of the last account written (the check
// number's "Chk #" or "ID") may differ; the lines may not.
QStringList RangeDifferences(const Shown& family, const std::vector<std::pair<QString, const Shown*>>& members) {
    QStringList out;
    const bool byMember =
        std::any_of(family.lines.begin(), family.lines.end(), [](const Line& l) { return !l.entity.isEmpty(); });
    if (!byMember) {
        QStringList joined;
        bool eachAlike = true, columnEach = true;
        for (const auto& [label, alone] : members) {
            joined += LineTexts(*alone);
            eachAlike = eachAlike && LineTexts(*alone) == LineTexts(family);
            columnEach = columnEach && family.headings.contains(label);
        }
        if (columnEach) {
            for (const auto& [label, alone] : members) {
                QStringList own, its;
                for (const Line& l : family.lines) {
                    QString text;
                    for (const auto& [heading, cell] : l.texts)
                        if (heading == label || std::none_of(members.begin(), members.end(),
                                                             [&](const auto& m) { return m.first == heading; }))
                            text += u'|' + cell;
                    own << text;
                }
                for (const Line& l : alone->lines) {
                    QString text;
                    for (const auto& [heading, cell] : l.texts) text += u'|' + cell;
                    its << text;
                }
                if (own != its) out << label + QStringLiteral(": ") + FirstDifference(own, its);
            }
        } else if (!eachAlike && joined != LineTexts(family)) {
            out << FirstDifference(LineTexts(family), joined);
        }
        return out;
    }
    for (const auto& [label, alone] : members) {
        QStringList own = LineTexts(family, label);
        const QStringList its = LineTexts(*alone);
        // A member with nothing the report lists (no such account or payee: refused alone) shows nothing.
        if (own.isEmpty() && (alone->exitCode == 2 || std::all_of(alone->lines.begin(), alone->lines.end(),
                                                                  [](const Line& l) { return l.total; })))
            continue;
        if (alone->exitCode > 1) out << QStringLiteral("%1 alone ends with %2").arg(label).arg(alone->exitCode);
        // A member whose columns read otherwise than the run's first member's (its months from July on) has its
        // own headings on a line above its lines, which stand under them as they stand alone.
        // Else the columns are the same, but for the first one's heading where it is the register captions'.
        const QString headingLine = u'|' + alone->headings.join(u'|') + QString(family.headings.size(), u'|');
        if (!own.isEmpty() && own.first() == headingLine && alone->headings != family.headings)
            own.removeFirst();
        else if (alone->headings.mid(1) != family.headings.mid(1))
            out << QStringLiteral("%1 alone has the columns %2").arg(label, alone->headings.join(u','));
        // The family's heading lines of each of the member's years, where the member alone has none.
        std::vector<bool> sectionHead;
        QString section;
        int sinceStart = 0;
        for (const Line& l : family.lines) {
            if (l.entity != label && !l.entity.startsWith(label + u' ')) continue;
            sinceStart = l.entity == section ? sinceStart + 1 : 0;
            section = l.entity;
            sectionHead.push_back(sinceStart < 2);
        }
        if (sectionHead.size() > size_t(own.size())) sectionHead.erase(sectionHead.begin());
        QStringList kept;
        qsizetype j = 0;
        for (qsizetype i = 0; i < own.size(); ++i) {
            if (j < its.size() && own[i] == its[j]) {
                kept << own[i];
                ++j;
            } else if (!(size_t(i) < sectionHead.size() && sectionHead[size_t(i)])) {
                kept << own[i];
                ++j;
            }
        }
        if (kept != its) out << label + QStringLiteral(": ") + FirstDifference(kept, its);
    }
    return out;
}

// The same months in the trust's July year: a run's period "M,Y" of the January calendar is the trust's period
// (M + 6) of the same calendar year.
QStringList InJulyPeriods(const QStringList& arguments) {
    if (arguments.value(0) != QLatin1String("--period")) return arguments;
    QList<int> n;
    for (const QString& part : arguments.value(1).split(u',')) n << part.toInt();
    const auto july = [](int month) { return (month + 5) % 12 + 1; };
    return {arguments.value(0), QStringLiteral("%1,%2,%3,%4").arg(july(n[0])).arg(n[1]).arg(july(n[2])).arg(n[3])};
}

// The balance sheets of starting balances, and the balance sheet of a month that shows the same columns.
const std::map<int, int> kStartOfYearReports = {{14, 13}, {52, 17}};

// ---- The returns of the second family by the members' parts of constant share (group 10)
// A calendar month as one number (year x 12 + month - 1), and a range of them as the run's "--period" in the
// January calendar.
int MonthIndex(int month, int year) { return year * 12 + month - 1; }
QStringList PeriodOfMonths(int first, int last) {
    return {"--period",
            QStringLiteral("%1,%2,%3,%4").arg(first % 12 + 1).arg(first / 12).arg(last % 12 + 1).arg(last / 12)};
}

// A member's share of a calendar month in the second family: the trust 50 % in 2006-2007 and 2007-2008 (to June
// 2008), 100 % in 2008-2009 (not set); the business 100 % to June 2008 (2007, and 2008's months left blank), 80 % from
// July 2008.
double SecondFamilyShare(const QString& label, int month) {
    const bool fromJuly2008 = month >= MonthIndex(7, 2008);
    return label == QLatin1String("TFT") ? (fromJuly2008 ? 1.0 : 0.5) : (fromJuly2008 ? 0.8 : 1.0);
}

// The months first..last cut where the member's share changes: each part with its share.
struct SharePart {
    int first, last;
    double share;
};
std::vector<SharePart> PartsOfConstantShare(const QString& label, int first, int last) {
    std::vector<SharePart> parts;
    for (int m = first; m <= last; ++m) {
        const double share = SecondFamilyShare(label, m);
        if (parts.empty() || parts.back().share != share) parts.push_back({m, m, share});
        parts.back().last = m;
    }
    return parts;
}

// A line's text under a heading ("" where it has none).
QString TextUnder(const Line& l, const QString& heading) {
    for (const auto& [h, text] : l.texts)
        if (h == heading) return text;
    const auto cell = l.cells.find(heading);
    return cell == l.cells.end() ? QString() : cell->second;
}
// The first text of a line: the caption of a return's row.
QString Caption(const Line& l) { return l.texts.empty() ? QString() : l.texts.front().second; }

// A member alone over calendar months first..last (the trust in its own periods), its report `report` of group 10.
using AloneRun = std::function<const Shown&(const QStringList&)>;
const Shown& ReturnAlone(const AloneRun& alone, const QString& label, int report, int first, int last) {
    const QString name =
        label == QLatin1String("TFT") ? QStringLiteral("Tarrow Family Trust") : QStringLiteral("Tarrow Woodworks LLC");
    const QStringList period = PeriodOfMonths(first, last);
    return alone(QStringList{"--entity", name, "--group", "10", "--report", QString::number(report)} +
                 (label == QLatin1String("TFT") ? InJulyPeriods(period) : period));
}

// The figure of a summary's row over the whole range of the member alone (its Cumulative, the last column).
std::optional<double> AloneWhole(const Shown& alone, const QString& caption) {
    for (const Line& l : alone.lines)
        if (Caption(l) == caption) return Amount(l.texts.back().second);
    return std::nullopt;
}
QString AloneWholeText(const Shown& alone, const QString& caption) {
    for (const Line& l : alone.lines)
        if (Caption(l) == caption) return l.texts.back().second;
    return QString();
}

// A run's cash flows as it shows them: date and event, the amount (money into the investment negative).
using Flow = std::pair<QString, double>;
std::vector<Flow> FlowsOf(const Shown& s, const QString& entity) {
    std::vector<Flow> flows;
    for (const Line& l : s.lines)
        if (l.entity == entity && !TextUnder(l, "Date").isEmpty() && Amount(TextUnder(l, "Amount")))
            flows.emplace_back(TextUnder(l, "Date") + u' ' + TextUnder(l, "Cash Flow"),
                               *Amount(TextUnder(l, "Amount")));
    return flows;
}
QDate DateOfFlow(const Flow& f) { return QDate::fromString(f.first.left(10), QStringLiteral("MM/dd/yyyy")); }

// The trust's cash flows in the family over months first..last from its cash flows alone over each part of constant
// share: each part's flows at its share, the first part's beginning value and the last part's ending value; where the
// share changes the share bought (the later part's beginning at its share less the earlier part's end at its share)
// is money in on the earlier part's last day. In date order; empty where a part alone has none.
std::vector<Flow> TrustFlowsByShare(int first, int last, const AloneRun& alone) {
    const std::vector<SharePart> parts = PartsOfConstantShare("TFT", first, last);
    std::vector<Flow> expected;
    double carried = 0;  // the part before's ending value at its share
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::vector<Flow> flows =
            FlowsOf(ReturnAlone(alone, "TFT", 19, parts[i].first, parts[i].last), QString());
        if (flows.size() < 2) return {};
        for (size_t j = 0; j < flows.size(); ++j) {
            double amount = flows[j].second * parts[i].share;
            QString dated = flows[j].first;
            if (j == 0 && i > 0) {
                amount += carried;
                dated = dated.left(10) + (amount < 0 ? QStringLiteral(" invest") : QStringLiteral(" return"));
            }
            if (j + 1 == flows.size() && i + 1 < parts.size()) {
                carried = amount;
                continue;
            }
            if (amount != 0) expected.emplace_back(dated, amount);
        }
    }
    std::sort(expected.begin(), expected.end(), [](const Flow& a, const Flow& b) {
        return DateOfFlow(a) != DateOfFlow(b) ? DateOfFlow(a) < DateOfFlow(b)
               : a.first != b.first           ? a.first < b.first
                                              : a.second < b.second;
    });
    return expected;
}

// The returns of dated flows (the first the beginning value, the last the ending value), in percent: the Modified
// Dietz return over the days from the first to the last, each flow between weighed by the days it is held; the
// annual rate a spreadsheet's XIRR gives.
double DietzReturnOf(const std::vector<Flow>& flows) {
    const QDate start = DateOfFlow(flows.front()), end = DateOfFlow(flows.back());
    const double days = double(start.daysTo(end)), begin = -flows.front().second, ending = flows.back().second;
    double net = 0, weighted = 0;
    for (size_t i = 1; i + 1 < flows.size(); ++i) {
        net -= flows[i].second;
        weighted -= flows[i].second * double(start.daysTo(end) - start.daysTo(DateOfFlow(flows[i]))) / days;
    }
    return (ending - begin - net) / (begin + weighted) * 100.0;
}
double AnnualRateOf(const std::vector<Flow>& flows) {
    std::vector<double> values, days;
    for (const Flow& f : flows) {
        values.push_back(f.second);
        days.push_back(double(DateOfFlow(f).toJulianDay()));
    }
    return 100.0 * platform::DatedFlowRate(values, days).value_or(0);
}
// Whether a percentage shown to the report's decimal places is the given one rounded.
bool ShowsPercent(const QString& text, double percent) {
    const std::optional<double> shown = platform::ParseRegionalNumber(QString(text).remove(u'%'));
    return shown && std::fabs(*shown - percent) <= 0.05 + 1e-6;
}

// The summary's column of a member over months first..last against the member's Security Performance Summary alone
// over each part of constant share: each flow the sum of the parts' at their shares, the share bought (or sold) where
// the share changes a flow in (Contributions) or out (Withdrawals) at the value the investment holds then, the
// beginning value the first part's at its share, the ending value the last part's; the months the parts' months. The
// return of a column over one share is the member's own. Each figure is rounded to the dollar alone and in the family:
// half a dollar each way for the family's and for each part's at its share.
QStringList SummaryColumnDifferences(const Shown& family, const QString& entity, const QString& heading,
                                     const QString& label, int first, int last, const AloneRun& alone) {
    QStringList out;
    const std::vector<SharePart> parts = PartsOfConstantShare(label, first, last);
    std::vector<const Shown*> runs;
    for (const SharePart& p : parts) runs.push_back(&ReturnAlone(alone, label, 1, p.first, p.last));
    const QString where =
        QStringLiteral("%1 under \"%2\" (%3)").arg(label, heading, PeriodOfMonths(first, last).value(1));
    // The rows of the components: from the beginning value to the ending value, as the member alone has them.
    QStringList captions;
    for (const Line& l : runs.front()->lines) {
        const QString c = Caption(l);
        if (c == QLatin1String("Beginning Value") ||
            (!captions.isEmpty() && !c.isEmpty() && captions.last() != QLatin1String("Ending Value")))
            captions << c;
    }
    if (captions.size() < 3) out << where + QStringLiteral(": the member alone has no components");
    for (const QString& caption : captions) {
        double expected = 0, tolerance = 0.5 + 1e-9;
        const auto add = [&](const Shown& run, const QString& row, double share) {
            expected += AloneWhole(run, row).value_or(0) * share;
            tolerance += 0.5 * std::fabs(share);
        };
        if (caption == QLatin1String("Beginning Value")) {
            add(*runs.front(), caption, parts.front().share);
        } else if (caption == QLatin1String("Ending Value")) {
            add(*runs.back(), caption, parts.back().share);
        } else {
            for (size_t i = 0; i < parts.size(); ++i) {
                add(*runs[i], caption, parts[i].share);
                if (i == 0) continue;
                const double bought = parts[i].share - parts[i - 1].share;
                if ((caption == QLatin1String("Contributions") && bought > 0) ||
                    (caption == QLatin1String("Withdrawals(-)") && bought < 0))
                    add(*runs[i - 1], QStringLiteral("Ending Value"), bought);
            }
        }
        const Line* row = nullptr;
        for (const Line& l : family.lines)
            if (l.entity == entity && Caption(l) == caption) row = &l;
        const std::optional<double> shown = row ? Amount(TextUnder(*row, heading)) : std::nullopt;
        if (!shown || std::fabs(*shown - expected) > tolerance)
            out << where + QStringLiteral(", %1: %2 in the family, %3 from the member alone")
                               .arg(caption, row ? TextUnder(*row, heading) : QStringLiteral("(none)"))
                               .arg(expected, 0, 'f', 2);
    }
    for (const Line& l : family.lines)
        if (l.entity == entity && Caption(l) == QLatin1String("Change in Account Balance") &&
            Amount(TextUnder(l, heading)).value_or(0) != 0)
            out << where + QStringLiteral(": the components do not balance");
    double months = 0;
    for (const Shown* run : runs) months += AloneWhole(*run, QStringLiteral("Number of Months in Period")).value_or(0);
    QStringList percents = {"Money Weighted Return", "Annualized Money Weighted Return"};
    for (const Line& l : family.lines) {
        if (l.entity != entity) continue;
        if (Caption(l) == QLatin1String("Number of Months in Period") && Amount(TextUnder(l, heading)) != months)
            out << where + QStringLiteral(": %1 months").arg(TextUnder(l, heading));
        if (!percents.contains(Caption(l))) continue;
        // The return over one share is the member's own; over a change of share the family investment's, that of the
        // member's flows at their shares with the share bought.
        if (parts.size() == 1) {
            if (TextUnder(l, heading) != AloneWholeText(*runs.front(), Caption(l)))
                out << where + QStringLiteral(", %1: %2 in the family, %3 alone")
                                   .arg(Caption(l), TextUnder(l, heading), AloneWholeText(*runs.front(), Caption(l)));
            continue;
        }
        // (The business holds no investment: no flows, no return.)
        const std::vector<Flow> flows =
            label == QLatin1String("TFT") ? TrustFlowsByShare(first, last, alone) : std::vector<Flow>{};
        const double percent = flows.empty()                    ? 0
                               : Caption(l) == percents.front() ? DietzReturnOf(flows)
                                                                : AnnualRateOf(flows);
        if (!TextUnder(l, heading).isEmpty() && !ShowsPercent(TextUnder(l, heading), percent))
            out << where + QStringLiteral(", %1: %2 in the family, %3 of the flows at their shares")
                               .arg(Caption(l), TextUnder(l, heading))
                               .arg(percent);
    }
    return out;
}

// The family's return summaries (1, 5, 6 and 7) over months first..last, each column by its months: the last month,
// the quarter to date (never before the first month), the range (Cumulative, and a member's column of the
// consolidating summary), a year of the run's within the range.
QStringList SummaryDifferences(const Shown& family, int report, int first, int last, const AloneRun& alone) {
    QStringList out;
    for (const QString& heading : family.headings) {
        int from = first, to = last;
        QString label = QStringLiteral("TFT");
        if (heading == QLatin1String("Month")) {
            from = last;
        } else if (heading == QLatin1String("Qtr-to-Date")) {
            from = std::max(last - last % 12 % 3, first);
        } else if (report == 7 && heading.size() == 4 && heading.toInt() > 0) {
            from = std::max(MonthIndex(1, heading.toInt()), first);
            to = std::min(MonthIndex(12, heading.toInt()), last);
        } else if (report == 6 && heading.startsWith(QLatin1String("WOOD"))) {
            label = QStringLiteral("WOOD");
        } else if (heading != QLatin1String("Cumulative") &&
                   !(report == 6 && heading.startsWith(QLatin1String("TFT")))) {
            continue;
        }
        out += SummaryColumnDifferences(family, report == 1 ? QStringLiteral("TFT") : QString(), heading, label, from,
                                        to, alone);
    }
    return out;
}

// The family's detail (2) against the trust's alone over the same months: each flow at the share of its month, the
// share bought (rows of their own) the part's ending value at the change of share, and each total the member's
// flows so far: each year's own at the year's share (a year of the trust holds one share), the share bought too.
QStringList DetailDifferences(const Shown& family, int first, int last, const AloneRun& alone) {
    QStringList out;
    const Shown& own = ReturnAlone(alone, "TFT", 2, first, last);
    const auto monthOf = [](const Line& l) {
        const QDate d = QLocale::c().toDate(TextUnder(l, "Date").simplified(), QStringLiteral("MMM d yy"));
        return d.isValid() ? MonthIndex(d.month(), d.year() < 1950 ? d.year() + 100 : d.year()) : -1;
    };
    std::vector<const Line*> lines, bought;
    for (const Line& l : family.lines)
        if (l.entity == QLatin1String("TFT"))
            (TextUnder(l, "Payee") == QLatin1String("Change of ownership share") ? bought : lines).push_back(&l);
    const QStringList amounts = {"Contributions",    "Interest",       "Dividends",      "Realized Gains",
                                 "Unrealized Gains", "Withdrawals(-)", "General Exp(-)", "Mgmt Exp(-)"};
    double boughtSum = 0;
    for (const Line* l : bought) boughtSum += Amount(TextUnder(*l, "Contributions")).value_or(0);
    // The share bought: the change of share at the value the first part holds at its end.
    const std::vector<SharePart> parts = PartsOfConstantShare("TFT", first, last);
    double expectedBought = 0;
    for (size_t i = 1; i < parts.size(); ++i)
        expectedBought +=
            (parts[i].share - parts[i - 1].share) *
            AloneWhole(ReturnAlone(alone, "TFT", 1, parts[i - 1].first, parts[i - 1].last), "Ending Value").value_or(0);
    // Dated the last day at the share before.
    for (const Line* l : bought)
        if (parts.size() < 2 ||
            TextUnder(*l, "Date").simplified() !=
                QLocale::c().toString(QDate(parts[0].last / 12, parts[0].last % 12 + 1, 1).addMonths(1).addDays(-1),
                                      QStringLiteral("MMM d yy")))
            out << QStringLiteral("a share bought on %1").arg(TextUnder(*l, "Date"));
    if (std::fabs(boughtSum - expectedBought) > 0.5 * 0.5 + 0.01)
        out << QStringLiteral("the share bought: %1 in the family, %2 from the member alone")
                   .arg(boughtSum)
                   .arg(expectedBought);
    if (lines.size() != own.lines.size())
        out << QStringLiteral("%1 lines in the family, %2 alone").arg(lines.size()).arg(own.lines.size());
    std::map<QString, double> sums, aloneBefore;  // the member's flows so far at their shares; alone at the last total
    double share = 0;
    for (size_t i = 0; i < std::min(lines.size(), own.lines.size()); ++i) {
        const Line& f = *lines[i];
        const Line& a = own.lines[i];
        QString fName, aName;
        for (const char* h : {"Journal", "ID", "Date", "Payee", "Account"}) {
            fName += u'|' + TextUnder(f, h);
            aName += u'|' + TextUnder(a, h);
        }
        if (fName != aName || f.total != a.total) {
            out << QStringLiteral("line %1: \"%2\" in the family, \"%3\" alone").arg(i + 1).arg(fName, aName);
            break;
        }
        if (!a.total && monthOf(a) >= 0) share = SecondFamilyShare("TFT", monthOf(a));
        for (const QString& h : amounts) {
            const std::optional<double> x = Amount(TextUnder(f, h)), y = Amount(TextUnder(a, h));
            double expected = y.value_or(0) * share;
            if (a.total) {
                // The year's own flows at its share, onto the member's flows before it and the share bought above.
                sums[h] += (y.value_or(0) - aloneBefore[h]) * share;
                aloneBefore[h] = y.value_or(0);
                expected = sums[h];
                for (const Line* b : bought)
                    if (b < lines[i]) expected += Amount(TextUnder(*b, h)).value_or(0);
            }
            if (x.has_value() != y.has_value() || std::fabs(x.value_or(0) - expected) > 0.01 + 1e-9)
                out << QStringLiteral("line %1 \"%2\", %3: %4 in the family, %5 alone at %6")
                           .arg(i + 1)
                           .arg(f.name, h, TextUnder(f, h), TextUnder(a, h))
                           .arg(share);
        }
    }
    return out;
}

// The family's cash flows (19) against the trust's alone over each part of constant share (TrustFlowsByShare), and
// the annual rate: the member's own over one share, else the rate of those flows.
QStringList CashFlowDifferences(const Shown& family, int first, int last, const AloneRun& alone) {
    QStringList out;
    const std::vector<Flow> expected = TrustFlowsByShare(first, last, alone);
    if (expected.empty())
        return {QStringLiteral("the trust alone has no flows over %1").arg(PeriodOfMonths(first, last).value(1))};
    std::vector<Flow> shown = FlowsOf(family, "TFT");
    std::stable_sort(shown.begin(), shown.end(), [](const Flow& a, const Flow& b) {
        return DateOfFlow(a) != DateOfFlow(b) ? DateOfFlow(a) < DateOfFlow(b)
               : a.first != b.first           ? a.first < b.first
                                              : a.second < b.second;
    });
    if (shown.size() != expected.size())
        out << QStringLiteral("%1 flows in the family, %2 from the trust alone").arg(shown.size()).arg(expected.size());
    for (size_t i = 0; i < std::min(shown.size(), expected.size()); ++i)
        if (shown[i].first != expected[i].first || std::fabs(shown[i].second - expected[i].second) > 0.01 + 1e-9)
            out << QStringLiteral("flow %1: %2 %3 in the family, %4 %5 from the trust alone")
                       .arg(i + 1)
                       .arg(shown[i].first)
                       .arg(shown[i].second, 0, 'f', 2)
                       .arg(expected[i].first)
                       .arg(expected[i].second, 0, 'f', 2);
    const auto rate = [](const Shown& s) {
        for (const Line& l : s.lines)
            if (TextUnder(l, "Cash Flow") == QLatin1String("Annualized Money Weighted Return"))
                return TextUnder(l, "%");
        return QStringLiteral("(none)");
    };
    if (PartsOfConstantShare("TFT", first, last).size() == 1) {
        const Shown& own = ReturnAlone(alone, "TFT", 19, first, last);
        if (rate(family) != rate(own))
            out << QStringLiteral("the rate: %1 in the family, %2 alone").arg(rate(family), rate(own));
    } else if (!ShowsPercent(rate(family), AnnualRateOf(expected))) {
        out << QStringLiteral("the rate: %1 in the family, %2 of the flows")
                   .arg(rate(family))
                   .arg(AnnualRateOf(expected));
    }
    return out;
}

// A family's return report of components or cash flows over a range of the run's, against its members alone: over
// the range itself, where the trust's share changes in July 2008, and the family's runs over each part of constant
// share of the range, where every figure is the member's alone at its share and the returns are the member's own.
const std::set<int> kReturnsByShare = {1, 2, 5, 6, 7, 19};
QStringList ReturnsByShareDifferences(const SampleBooks& books, const Shown& family, const QStringList& what,
                                      const QStringList& period, const AloneRun& alone) {
    const int report = what.value(3).toInt();
    const QStringList n = period.value(1).split(u',');
    const int first = MonthIndex(n.value(0).toInt(), n.value(1).toInt()),
              last = MonthIndex(n.value(2).toInt(), n.value(3).toInt());
    const auto differences = [&](const Shown& run, int from, int to) {
        if (report == 2) return DetailDifferences(run, from, to, alone);
        if (report == 19) return CashFlowDifferences(run, from, to, alone);
        return SummaryDifferences(run, report, from, to, alone);
    };
    QStringList out = differences(family, first, last);
    // The business holds no investment: it has no lines of its own.
    for (const Line& l : family.lines)
        if (!l.entity.isEmpty() && l.entity != QLatin1String("TFT")) {
            out << QStringLiteral("a line of %1: %2").arg(l.entity, l.name);
            break;
        }
    for (const SharePart& p : PartsOfConstantShare("TFT", first, last)) {
        if (p.first == first && p.last == last) continue;
        const Shown part = RunReport(
            books, QStringList{"--family", test_support::kSecondFamily} + what + PeriodOfMonths(p.first, p.last));
        const QString range = QStringLiteral("the family over %1").arg(PeriodOfMonths(p.first, p.last).value(1));
        if (part.exitCode != 0) out << range + QStringLiteral(" ends with %1").arg(part.exitCode);
        for (const QString& d : differences(part, p.first, p.last)) out << range + QStringLiteral(": ") + d;
    }
    return out;
}

// ---- The consolidating master chart and the projected cash flow against the members alone

// A consolidating master chart of a family against its members alone (in the family's order): the rows of the master
// chart, then the differences row; the columns before the members' (the code, the master's name) as each member alone
// shows them, and each member's column, whose heading names the member, its chart as the member alone shows it in its
// one column. The first member counts its differences from the master, as alone; a later member counts them from the
// first member: what it counts alone from the master, less the rows it differs from the master in, plus the rows it
// differs from the first member in (a group whose code has no master row is counted either way and listed in neither).
QStringList ConsolidatingChartDifferences(const Shown& family,
                                          const std::vector<std::pair<QString, const Shown*>>& members) {
    QStringList out;
    const auto texts = [](const Line& l) {
        QStringList t;
        for (const auto& text : l.texts) t << text.second;
        return t;
    };
    const Shown& first = *members.front().second;
    const qsizetype before = first.headings.size() - 1, masterAt = first.headings.indexOf(QStringLiteral("Master COA"));
    if (masterAt < 0 || family.headings.size() != before + qsizetype(members.size()))
        return {QStringLiteral("the family's columns %1 against %2 alone")
                    .arg(family.headings.join(u','), first.headings.join(u','))};
    for (size_t k = 0; k < members.size(); ++k) {
        const QString& heading = family.headings[before + qsizetype(k)];
        if (heading != members[k].first && !heading.startsWith(members[k].first + u' '))
            out << QStringLiteral("column \"%1\" for %2").arg(heading, members[k].first);
        if (members[k].second->lines.size() != family.lines.size())
            out << QStringLiteral("%1 alone has %2 lines, the family %3")
                       .arg(members[k].first)
                       .arg(members[k].second->lines.size())
                       .arg(family.lines.size());
    }
    if (!out.isEmpty()) return out;
    std::vector<int> fromMaster(members.size()), fromFirst(members.size());
    for (size_t i = 0; i < family.lines.size(); ++i) {
        const QStringList own = texts(family.lines[i]), firstAlone = texts(first.lines[i]);
        const bool counts = firstAlone.value(before) == QLatin1String("Number of differences");
        if (own.mid(0, before) != firstAlone.mid(0, before))
            out << QStringLiteral("line %1: \"%2\" in the family, \"%3\" alone")
                       .arg(i + 1)
                       .arg(own.join(u'|'), firstAlone.join(u'|'));
        for (size_t k = 0; k < members.size(); ++k) {
            const QStringList alone = texts(members[k].second->lines[i]);
            const QString cell = alone.value(before);
            QString expected = cell;
            if (counts && k > 0)
                expected = QString::number(alone.value(masterAt).toInt() - fromMaster[k] + fromFirst[k]);
            else if (!counts && !cell.isEmpty()) {
                if (!alone.value(masterAt).isEmpty() && cell != alone.value(masterAt)) ++fromMaster[k];
                if (cell != firstAlone.value(before)) ++fromFirst[k];
            }
            if (!counts && alone.mid(0, before) != firstAlone.mid(0, before))
                out << QStringLiteral("line %1: %2 alone lists \"%3\"")
                           .arg(i + 1)
                           .arg(members[k].first, alone.join(u'|'));
            if (own.value(before + qsizetype(k)) != expected)
                out << QStringLiteral("line %1, %2's column: \"%3\" in the family, \"%4\" from the member alone")
                           .arg(i + 1)
                           .arg(members[k].first, own.value(before + qsizetype(k)), expected);
        }
    }
    return out;
}

// The last day of the calendar months a projected cash flow's column is captioned with ("Dec", "Jul-Sep",
// "Jan-Mar 2009", "2010"), a caption without a year in the calendar year of the valuation; none for "After ..." and
// "Total".
QDate CaptionEnd(const QString& caption, int year) {
    if (caption == QLatin1String("Total") || caption.startsWith(QLatin1String("After"))) return {};
    if (caption.size() == 4 && caption.toInt() > 0) return QDate(caption.toInt(), 12, 31);
    const QString months = caption.section(u' ', 0, 0), in = caption.section(u' ', 1, 1);
    const int month = QLocale::c().toDate(months.section(u'-', -1), QStringLiteral("MMM")).month();
    if (month < 1) return {};
    const QDate first(in.isEmpty() ? year : in.toInt(), month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

// A member's bonds in a family's Fixed Income Projected Cash Flow as of a month, against the member alone as of its
// own month that is the run's, weighted by its share: the family's columns are its first member's periods, which are
// the calendar months they are captioned with, and each holds the share of what the member alone projects over those
// months. The member alone is run by months and by quarters (its own fiscal quarters fall on the calendar's), in
// cents: each family column is the difference of what it projects up to the column's end and up to the end before,
// and columns ending where neither run has a column end (a calendar year past the quarters' reach) are compared
// together, as is the rest after the last such end ("After ...") and the total. Amounts are the family's rounded: a
// group of n columns may read up to n halves of its unit off.
QStringList ProjectedCashFlowDifferences(SampleBooks& books, const Shown& family, const QString& label,
                                         const QString& name, const MemberReading& reading, int year) {
    QStringList out;
    const output::OptionDialogSpec* d = output::OptionDialogOf(11);
    const output::OptionCells own = books.cells(*d, name);
    std::map<QString, std::map<QDate, double>> upTo;  // by bond: what the member alone projects up to a month's end
    std::map<QString, double> total;
    for (int periods : {2, 3}) {
        books.set(11, name, {{"CashFlowPeriods", periods}, {"Cents", 1}});
        const Shown alone = RunReport(books, QStringList{"--entity", name, "--group", "11", "--report", "31",
                                                         "--month-year", reading.monthYear});
        books.store(*d, name, own);
        // A member without a bond has no report alone (exit code 1), and no line in the family's.
        if (alone.exitCode > 1) out << QStringLiteral("the member alone ends with %1").arg(alone.exitCode);
        for (const Line& l : alone.lines) {
            if (l.total) continue;
            double sum = 0;
            for (const QString& heading : alone.headings) {
                const double amount = Amount(l.cells.count(heading) ? l.cells.at(heading) : QString()).value_or(0);
                if (heading == QLatin1String("Total")) total[l.name] = amount;
                const QDate end = CaptionEnd(heading, year);
                if (!end.isValid()) continue;
                sum += amount;
                const auto [at, fresh] = upTo[l.name].emplace(end, sum);
                if (!fresh && std::fabs(at->second - sum) > 0.005)
                    out << QStringLiteral("%1 alone projects %2 and %3 to %4")
                               .arg(l.name)
                               .arg(at->second)
                               .arg(sum)
                               .arg(end.toString(Qt::ISODate));
            }
        }
    }
    std::map<QString, int> listed;
    for (const Line& l : family.lines) {
        if (l.entity != label || l.total) continue;
        ++listed[l.name];
        if (!upTo.count(l.name)) {
            out << QStringLiteral("line \"%1\" is not in the member's report alone").arg(l.name);
            continue;
        }
        const std::map<QDate, double>& known = upTo.at(l.name);
        double pending = 0, from = 0;
        int columns = 0;
        QStringList captions;
        const auto compare = [&](double expected, const QString& cell) {
            const double unit = cell.contains(u'.') ? 0.01 : 1.0;
            if (std::fabs(pending - reading.share * expected) > columns * unit / 2 + 1e-9)
                out << QStringLiteral("line \"%1\", %2: %3 in the family, %4 x %5 alone")
                           .arg(l.name, captions.join(u'+'))
                           .arg(pending)
                           .arg(expected)
                           .arg(reading.share);
            pending = 0;
            columns = 0;
            captions.clear();
        };
        for (const QString& heading : family.headings) {
            const QString cell = l.cells.count(heading) ? l.cells.at(heading) : QString();
            if (heading == QLatin1String("Fixed Income")) continue;
            if (heading == QLatin1String("Total")) {
                pending = Amount(cell).value_or(0);
                columns = 1;
                captions = {heading};
                compare(total[l.name], cell);
                continue;
            }
            pending += Amount(cell).value_or(0);
            ++columns;
            captions << heading;
            const QDate end = CaptionEnd(heading, year);
            if (heading.startsWith(QLatin1String("After"))) {
                compare(total[l.name] - from, cell);
            } else if (!end.isValid()) {
                out << QStringLiteral("a column captioned \"%1\"").arg(heading);
            } else if (const auto at = known.find(end); at != known.end()) {
                compare(at->second - from, cell);
                from = at->second;
            }
        }
    }
    for (const auto& [bond, ends] : upTo)
        if (!listed.count(bond))
            out << QStringLiteral("line \"%1\" of the member alone is not in the family").arg(bond);
    return out;
}

// ---- the balance sheets beside the year's start, the average fair market value and the 12 month changes in net worth
// of the second family, worked out from its members alone in cents.

// A member of the second family as these reports read it: alone as of its own month of June 2008, of December 2008 and
// of December 2007 (the trust's periods 12 of 2007-2008, 6 of 2008-2009 and 6 of 2007-2008), and its share of each
// month of 2008 in percent, month 0 the start of the year (December 2007's; the business's beginning of 2008 is not
// set: 100 %).
struct SecondFamilyMember {
    QString label, name;
    QString june, december, start;
    std::array<int, 13> percent;
    QString at(int month) const { return month <= 6 ? june : december; }  // the run alone that holds the month
    double share(int month) const { return percent[size_t(month)] / 100.0; }
};

const std::vector<SecondFamilyMember>& SecondFamilyMembers() {
    static const std::vector<SecondFamilyMember> members = {
        {"WOOD", "Tarrow Woodworks LLC", "6,2008,2008", "12,2008,2008", "12,2007,2007",
         {100, 100, 100, 100, 100, 100, 100, 80, 80, 80, 80, 80, 80}},
        {"TFT", "Tarrow Family Trust", "12,2008,2008", "6,2008,2008", "6,2007,2007",
         {50, 50, 50, 50, 50, 50, 50, 100, 100, 100, 100, 100, 100}}};
    return members;
}

// The members' balance sheets alone, each run once with cents (its options put back after), so that their amounts are
// exact: the family's whole dollars are the weighted amounts rounded.
class MembersInCents {
public:
    MembersInCents(SampleBooks& books, int& runs) : books_(books), runs_(runs) {}
    const Shown& operator()(const QString& name, int report, const QString& monthYear) {
        const QString key = QStringLiteral("%1 %2 %3").arg(name).arg(report).arg(monthYear);
        auto it = shown_.find(key);
        if (it != shown_.end()) return it->second;
        const output::OptionDialogSpec* d = output::OptionDialogOf(2);
        const output::OptionCells own = books_.cells(*d, name);
        books_.set(2, name, {{"Cents1", 1}, {"Cents12", 1}});
        Shown shown = RunReport(books_, {"--entity", name, "--group", "2", "--report", QString::number(report),
                                         "--month-year", monthYear});
        books_.store(*d, name, own);
        ++runs_;
        EXPECT_EQ(shown.exitCode, 0) << key.toStdString();
        return shown_.emplace(key, std::move(shown)).first->second;
    }

private:
    SampleBooks& books_;
    int& runs_;
    std::map<QString, Shown> shown_;
};

// A line's name without the share its total names ("Total Owner's Equity (80%)").
QString WithoutShare(const QString& name) {
    const qsizetype open = name.lastIndexOf(QStringLiteral(" ("));
    return name.endsWith(QStringLiteral("%)")) && open > 0 ? name.left(open) : name;
}

// A run's lines (of one member, or all) by name, the lines of one name in their order.
class LinesByName {
public:
    explicit LinesByName(const Shown& s, const QString& label = QString()) {
        for (const Line& l : s.lines)
            if ((label.isNull() || l.entity == label) && !QString(l.name).remove(u'|').isEmpty())
                lines_[WithoutShare(l.name)].push_back(&l);
    }
    const Line* find(const QString& name, size_t n = 0) const {
        const auto it = lines_.find(WithoutShare(name));
        return it != lines_.end() && n < it->second.size() ? it->second[n] : nullptr;
    }
    const std::map<QString, std::vector<const Line*>>& all() const { return lines_; }

private:
    std::map<QString, std::vector<const Line*>> lines_;
};

QString CellOf(const Line* l, const QString& heading) {
    return l && l->cells.count(heading) ? l->cells.at(heading) : QString();
}

// A line's amount under a heading in cents: 0 for no line or a blank or non-amount cell.
double CentsOf(const Line* l, const QString& heading) {
    const std::optional<double> v = Amount(CellOf(l, heading));
    return v ? std::round(*v * 100) : 0;
}

// The cents by which a family's figure may stand off the members' amounts alone weighted and added: none where each
// amount of the run alone is whole cents at the share (the family adds them as they are), else half a cent for each
// amount it rounded to whole cents before it added it (its own, or for a total every line of the run alone).
double Slack(const Shown& alone, double share, bool total) {
    for (const Line& l : alone.lines)
        for (const auto& [heading, text] : l.cells) {
            const double weighted = std::round(Amount(text).value_or(0) * 100) * share;
            if (std::fabs(weighted - std::round(weighted)) > 1e-6) return total ? 0.5 * double(alone.lines.size()) : 0.5;
        }
    return 0;
}

// How a figure shown in whole dollars differs from `cents` rounded half away from zero, where the family may have
// added whole cents up to `slack` cents off `cents` (see Slack; or the rounding of shown lines added up); empty when
// it is that figure.
QString RoundingDifference(const QString& what, const QString& shown, double cents, double slack) {
    const std::optional<double> v = Amount(shown);
    double low = std::ceil(cents - slack - 1e-6), high = std::floor(cents + slack + 1e-6);
    if (low > high) low = high = cents;  // no whole cent within the slack: the amount as it is
    if (v && *v >= std::round(low / 100) && *v <= std::round(high / 100)) return QString();
    return QStringLiteral("%1: \"%2\" in the family, %3 worked out from the members alone")
        .arg(what, shown)
        .arg(cents / 100, 0, 'f', 3);
}

// The lines that split the net worth by the year (its beginning, the income of prior years and of the year, the
// change in account balances beyond the income): by the run's year and each month's share in the family, by the
// member's own year alone; they are compared in their total.
bool SplitsNetWorth(const QString& name) {
    const QString n = name.toUpper();
    return n.contains(QStringLiteral("-BEGINNING")) || n.contains(QStringLiteral("-PRIOR YEARS")) ||
           n.contains(QStringLiteral("-CURRENT YEAR")) || n.contains(QStringLiteral("CHANGES IN ACCT BALANCES"));
}

// The Basis Balance Sheet (2-17) and the Statement of Financial Condition (2-40) as of June or December 2008, each
// member's lines against the member alone: the month's columns its sheet alone of that month at the month's share;
// the column of 1 January 2008 its balances alone at 31 December 2007 at the share of the year's start; the
// difference the one less the other. A line the member alone does not show reads 0 (or "-", the bases of a holding
// sold in the run's year); and every line alone with an amount is in the family.
QStringList SheetBesideYearStartDifferences(const Shown& family, int report, int asOfMonth, MembersInCents& alone) {
    QStringList out;
    const QString startHeading = QStringLiteral("Jan 1, 2008"), difference = QStringLiteral("Difference");
    for (const SecondFamilyMember& m : SecondFamilyMembers()) {
        const Shown& month = alone(m.name, report, m.at(asOfMonth));
        const Shown& start = alone(m.name, report, m.start);
        const double share = m.share(asOfMonth), startShare = m.share(0);
        const QString monthBalance = month.headings.value(1), startBalance = start.headings.value(1);
        const LinesByName monthLines(month), startLines(start);
        // A line's figure under a family heading from its lines alone, in cents, and the slack of the figure.
        const auto expected = [&](const Line* inMonth, const Line* atStart, const QString& heading) {
            if (heading == startHeading) return CentsOf(atStart, startBalance) * startShare;
            if (heading == difference)
                return CentsOf(inMonth, monthBalance) * share - CentsOf(atStart, startBalance) * startShare;
            return CentsOf(inMonth, heading) * share;
        };
        const auto slack = [&](const QString& heading, bool total) {
            return (heading == difference || heading != startHeading ? Slack(month, share, total) : 0) +
                   (heading == difference || heading == startHeading ? Slack(start, startShare, total) : 0);
        };
        std::map<QString, double> splitShown, splitExpected;
        std::map<QString, int> splitLines;
        std::map<QString, size_t> seen;
        for (const Line& l : family.lines) {
            if (l.entity != m.label || QString(l.name).remove(u'|').isEmpty()) continue;
            const size_t n = seen[WithoutShare(l.name)]++;
            const Line* inMonth = monthLines.find(l.name, n);
            const Line* atStart = startLines.find(l.name, n);
            for (const auto& [heading, text] : l.cells) {
                const QString what = QStringLiteral("%1 \"%2\", \"%3\"").arg(m.label, l.name.mid(1), heading);
                if (SplitsNetWorth(l.name)) {
                    splitShown[heading] += Amount(text).value_or(0) * 100;
                    ++splitLines[heading];
                } else if (!Amount(text)) {
                    // A text alone as it is, "-" where no line is (the bases of a holding sold in the run's year).
                    const Line* own = heading == startHeading ? atStart : inMonth;
                    const QString was = own ? CellOf(own, heading == startHeading ? startBalance : heading) : QStringLiteral("-");
                    if (text != was) out << what + QStringLiteral(": \"%1\" in the family, \"%2\" alone").arg(text, was);
                } else {
                    const QString d = RoundingDifference(what, text, expected(inMonth, atStart, heading), slack(heading, l.total));
                    if (!d.isEmpty()) out << d;
                }
            }
        }
        // The split lines alone, of the month and of the year's start.
        for (const auto& [name, lines] : monthLines.all())
            for (const Line* l : lines)
                for (const auto& [heading, sum] : splitShown)
                    if (SplitsNetWorth(name) && heading != startHeading) splitExpected[heading] += expected(l, nullptr, heading);
        for (const auto& [name, lines] : startLines.all())
            for (const Line* l : lines)
                for (const auto& [heading, sum] : splitShown)
                    if (SplitsNetWorth(name) && (heading == startHeading || heading == difference))
                        splitExpected[heading] += expected(nullptr, l, heading);
        for (const auto& [heading, sum] : splitShown) {
            const QString d = RoundingDifference(
                QStringLiteral("%1 the net worth's split lines, \"%2\"").arg(m.label, heading),
                QString::number(sum / 100, 'f', 2), splitExpected[heading], 50.0 * splitLines[heading] + slack(heading, true));
            if (!d.isEmpty()) out << d;
        }
        // Every line with an amount alone is the family's too.
        const LinesByName familyLines(family, m.label);
        for (const LinesByName* s : {&monthLines, &startLines})
            for (const auto& [name, lines] : s->all())
                for (const Line* l : lines)
                    if (!familyLines.find(name) && std::any_of(l->cells.begin(), l->cells.end(), [](const auto& c) {
                            return Amount(c.second).value_or(0) != 0;
                        }))
                        out << QStringLiteral("%1 \"%2\" alone is not in the family").arg(m.label, name.mid(1));
    }
    return out;
}

// The Average Fair Market Value (2-46) as of June or December 2008: each month's row adds every member's assets, so
// that it is the sum of the members' rows alone of that calendar month (named in whole) at the month's share; the
// Total, Average and Qualifying Distribution rows follow from the month rows.
QStringList AverageFairMarketValueDifferences(const Shown& family, int asOfMonth, MembersInCents& alone) {
    QStringList out;
    const LinesByName rows(family);
    const QStringList columns = {"Cash", "Other Assets", "Total"};
    const auto compare = [&](const QString& caption, const QString& column, double cents, double slack) {
        const QString d = RoundingDifference(caption + QStringLiteral(", ") + column,
                                             CellOf(rows.find(u'|' + caption), column), cents, slack);
        if (!d.isEmpty()) out << d;
    };
    std::map<QString, double> sum;
    double sumSlack = 0;
    for (int month = 1; month <= 12; ++month) {
        const QString name = QLocale::c().monthName(month);
        if (month > asOfMonth) {
            if (rows.find(u'|' + name)) out << QStringLiteral("a row of %1, after the run's month").arg(name);
            continue;
        }
        double slack = 0;
        for (const SecondFamilyMember& m : SecondFamilyMembers())
            slack += Slack(alone(m.name, 46, m.at(month)), m.share(month), true);
        sumSlack += slack;
        for (const QString& column : columns) {
            double cents = 0;
            for (const SecondFamilyMember& m : SecondFamilyMembers())
                cents += CentsOf(LinesByName(alone(m.name, 46, m.at(month))).find(u'|' + name), column) * m.share(month);
            sum[column] += cents;
            compare(name, column, cents, slack);
        }
    }
    for (const QString& column : columns) {
        compare(QStringLiteral("Total"), column, sum[column], sumSlack);
        compare(QStringLiteral("Average"), column, sum[column] / asOfMonth, sumSlack / asOfMonth);
    }
    compare(QStringLiteral("Qualifying Distribution (5%)"), QStringLiteral("Total"),
            sum[QStringLiteral("Total")] / asOfMonth * 5 / 100, sumSlack / asOfMonth * 5 / 100);
    return out;
}

// The 12 Month Statement of Changes in Net Worth (2-7) as of June or December 2008. A member's change in net worth of
// a month is its net worth at the month's end at that month's share less the month before's at its own:
// NW(m) x share(m) - NW(m - 1) x share(m - 1), NW from its 12 Month Balance Sheet alone (assets less liabilities).
// The realized lines (to NET REALIZED CHG IN NET WORTH) are the month's flows, its lines alone at the month's share;
// so are the lines below them in a month whose share is the month before's. In a month where the share changes those
// (account 1, the changes in account balances) hold what the change of share moved, and are compared in their total:
// the change in net worth less the realized change. The Total column adds the months.
QStringList ChangesInNetWorthDifferences(const Shown& family, int asOfMonth, MembersInCents& alone) {
    QStringList out;
    const QString netRealized = QStringLiteral("|NET REALIZED CHG IN NET WORTH"), year = QStringLiteral("Total");
    const auto compare = [&](const QString& what, const QString& shown, double cents, double slack) {
        const QString d = RoundingDifference(what, shown, cents, slack);
        if (!d.isEmpty()) out << d;
    };
    for (const SecondFamilyMember& m : SecondFamilyMembers()) {
        // The net worth of the months' ends, from December 2007, and the slack of its weighted amounts.
        std::array<double, 13> worth{}, worthSlack{};
        for (int month = 0; month <= asOfMonth; ++month) {
            const Shown& sheet = alone(m.name, 8, month == 0 ? m.start : m.at(month));
            const LinesByName lines(sheet);
            const QString column = QLocale::c().monthName(month == 0 ? 12 : month);
            worth[size_t(month)] = CentsOf(lines.find(QStringLiteral("|TOTAL ASSETS")), column) -
                                   CentsOf(lines.find(QStringLiteral("|TOTAL LIABILITIES")), column);
            worthSlack[size_t(month)] = Slack(sheet, m.share(month), true);
        }
        const auto change = [&](int month) {
            return worth[size_t(month)] * m.share(month) - worth[size_t(month - 1)] * m.share(month - 1);
        };
        const auto changeSlack = [&](int month) { return worthSlack[size_t(month)] + worthSlack[size_t(month - 1)]; };
        const auto changed = [&](int month) { return m.share(month) != m.share(month - 1); };
        bool anyChange = false;
        for (int month = 1; month <= asOfMonth; ++month) anyChange = anyChange || changed(month);
        // The lines below the realized change in the months of a change of share and in the Total: what the family
        // shows in all, and how many lines.
        std::map<QString, double> belowShown;
        std::map<QString, int> belowLines;
        bool realized = true;
        std::map<QString, size_t> seen;
        for (const Line& l : family.lines) {
            if (l.entity != m.label || std::all_of(l.cells.begin(), l.cells.end(), [](const auto& c) { return c.second.isEmpty(); }))
                continue;  // a heading or a blank line
            const size_t n = seen[l.name]++;
            const bool total = l.name.startsWith(QStringLiteral("|TOTAL CHANGES IN NET WORTH"));
            const bool below = !realized && !total;
            const QString what = m.label + QStringLiteral(" \"") + l.name.mid(1) + QStringLiteral("\", ");
            double sum = 0, sumSlack = 0;
            for (int month = 1; month <= 12; ++month) {
                const QString column = ShortMonthName(month);
                if (month > asOfMonth) {
                    if (!CellOf(&l, column).isEmpty()) out << what + column + QStringLiteral(": shown after the run's month");
                    continue;
                }
                const Shown& own = alone(m.name, 7, m.at(month));
                const double expected = total ? change(month) : CentsOf(LinesByName(own).find(l.name, n), column) * m.share(month);
                const double slack = total ? changeSlack(month) : Slack(own, m.share(month), l.total);
                sum += expected;
                sumSlack += slack;
                if (below && changed(month)) {
                    belowShown[column] += Amount(CellOf(&l, column)).value_or(0) * 100;
                    ++belowLines[column];
                } else {
                    compare(what + column, CellOf(&l, column), expected, slack);
                }
            }
            if (total) {
                compare(what + year, CellOf(&l, year), worth[size_t(asOfMonth)] * m.share(asOfMonth) - worth[0] * m.share(0),
                        worthSlack[size_t(asOfMonth)] + worthSlack[0]);
            } else if (below && anyChange) {
                belowShown[year] += Amount(CellOf(&l, year)).value_or(0) * 100;
                ++belowLines[year];
            } else {
                compare(what + year, CellOf(&l, year), sum, sumSlack);
            }
            realized = realized && !l.name.startsWith(netRealized);
        }
        // Below the realized change, the change in net worth less the realized change.
        double yearBelow = 0, yearSlack = 0;
        for (int month = 1; month <= asOfMonth; ++month) {
            const QString column = ShortMonthName(month);
            const Shown& own = alone(m.name, 7, m.at(month));
            const double below = change(month) - CentsOf(LinesByName(own).find(netRealized), column) * m.share(month);
            const double slack = changeSlack(month) + Slack(own, m.share(month), true);
            yearBelow += below;
            yearSlack += slack;
            if (changed(month))
                compare(QStringLiteral("%1 the lines below the realized change, %2").arg(m.label, column),
                        QString::number(belowShown[column] / 100, 'f', 2), below, 50.0 * belowLines[column] + slack);
        }
        if (anyChange)
            compare(QStringLiteral("%1 the lines below the realized change, Total").arg(m.label),
                    QString::number(belowShown[year] / 100, 'f', 2), yearBelow, 50.0 * belowLines[year] + yearSlack);
    }
    return out;
}

// ---- the reports whose members' lines are compared by a measure of their own

// The member's report alone with its amounts in cents (the option `centsKey` of the group's dialog on for the run):
// the figures the family weighs by the share and rounds, read as they are.
Shown AloneInCents(SampleBooks& books, int group, const char* centsKey, const QString& name,
                   const QStringList& arguments) {
    const output::OptionDialogSpec* d = output::OptionDialogOf(group);
    const output::OptionCells own = books.cells(*d, name);
    books.set(group, name, {{centsKey, 1}});
    Shown shown = RunReport(books, QStringList{"--entity", name} + arguments);
    books.store(*d, name, own);
    return shown;
}

// A shown figure against the exact one it stands for, rounded as the report rounds (half away from zero) to the
// unit the shown text keeps (its decimals); a blank stands for nothing. Empty when they agree.
QString FigureDifference(const QString& where, const QString& shown, double exact) {
    const qsizetype point = shown.lastIndexOf(u'.');
    double unit = 1;
    for (qsizetype i = point + 1; point >= 0 && i < shown.size() && shown[i].isDigit(); ++i) unit /= 10;
    const double n = exact / unit;
    const double expected = std::round(n + (n >= 0 ? 1e-7 : -1e-7)) * unit;
    if (std::fabs(Amount(shown).value_or(0) - expected) < unit / 100 && (!shown.trimmed().isEmpty() || expected == 0))
        return QString();
    return QStringLiteral("%1: \"%2\" in the family, %3 from the member alone").arg(where, shown).arg(exact, 0, 'f', 4);
}

// The cells of the first line of that name (a member's line where `label` is given).
std::map<QString, QString> CellsOf(const Shown& s, const QString& name, const QString& label = QString()) {
    for (const Line& l : s.lines)
        if (l.name == u'|' + name && (label.isNull() || l.entity == label)) return l.cells;
    return {};
}

// 12 Month Cash-Flow Budget Report: every month is a budget, and the cash runs on from the starting cash by them.
// The family's starting cash of a member is its cash at the end of the month before the run's year (the ending
// balance of that month in its 12 Month Cash-Flow Report alone) at the share of the year's beginning; each month's
// net flow is the member alone's of that calendar month (its ending less its beginning balance) at the month's share.
// The other lines are the member alone's month by month.
QStringList BudgetCashDifferences(SampleBooks& books, const Shown& family, const QString& label, const QString& name,
                                  const QString& startAsOf, double startShare, const std::vector<MemberMonths>& parts) {
    QStringList out;
    const QStringList cashFlow = {"--group", "1", "--report", "27", "--month-year", startAsOf};
    const std::map<QString, QString> before = CellsOf(AloneInCents(books, 1, "Cents12", name, cashFlow), "ENDING BALANCE");
    double cash = before.count(QStringLiteral("Dec")) ? Amount(before.at(QStringLiteral("Dec"))).value_or(0) : 0;
    if (cash == 0) out << QStringLiteral("no ending balance of December alone as of %1").arg(startAsOf);
    cash *= startShare;
    const double start = cash;
    std::vector<std::pair<QString, double>> beginning, ending;  // in the report's order
    for (const MemberMonths& part : parts) {
        const Shown alone = AloneInCents(books, 1, "Cents12", name,
                                         {"--group", "1", "--report", "28", "--month-year", part.asOf});
        const std::map<QString, QString> begin = CellsOf(alone, "BEGINNING BALANCE"), end = CellsOf(alone, "ENDING BALANCE");
        for (const QString& month : part.months) {
            if (!begin.count(month) || !end.count(month)) {
                out << QStringLiteral("no cash of %1 alone as of %2").arg(month, part.asOf);
                continue;
            }
            beginning.emplace_back(month, cash);
            cash += (Amount(end.at(month)).value_or(0) - Amount(begin.at(month)).value_or(0)) * part.share;
            ending.emplace_back(month, cash);
        }
    }
    beginning.emplace_back(QStringLiteral("Total"), start);
    ending.emplace_back(QStringLiteral("Total"), cash);
    for (const auto& [line, expected] : {std::pair{"BEGINNING BALANCE", beginning}, std::pair{"ENDING BALANCE", ending}}) {
        const std::map<QString, QString> shown = CellsOf(family, QString::fromLatin1(line), label);
        for (const auto& [heading, exact] : expected) {
            const QString d = FigureDifference(QStringLiteral("%1 %2").arg(QString::fromLatin1(line), heading),
                                               shown.count(heading) ? shown.at(heading) : QString(), exact);
            if (!d.isEmpty()) out << d;
        }
    }
    Shown others = family;
    others.lines.erase(std::remove_if(others.lines.begin(), others.lines.end(),
                                      [](const Line& l) { return l.name == QLatin1String("|ENDING BALANCE"); }),
                       others.lines.end());
    // Without a budget of cash flow (no account marked for it) the cash lines are the member's only lines.
    for (const MemberMonths& part : parts)
        for (const QString& d : MonthByMonthDifferences(books, others, {"--group", "1", "--report", "28"}, label, name, part))
            if (d != QLatin1String("no line of the member in the family's report")) out << d;
    return out;
}

// A column of the family's 12 Month A/L Info Activity and where the member alone shows it: its run as of a month, the
// column there, and the member's share of the month.
struct AlColumn {
    QString heading;
    QString asOf;
    QString aloneHeading;
    double share;
};

// 12 Month A/L Info Activity: the lines of one name (Cost, Tax, Qty) under each account pair by the account's name,
// since the family lists the accounts of its as-of month and the member alone as of another month lists its own (the
// trust alone as of June 2008 lists the fund sold in September). Each column is the member alone's of that month at
// the month's share; a total the sum of the accounts the family lists above it (a category's since the total before,
// the TOTAL all of the member's).
QStringList AlInfoDifferences(SampleBooks& books, const Shown& family, const QString& label, const QString& name,
                              const std::vector<AlColumn>& columns) {
    QStringList out;
    const auto holdsFigures = [](const Line& l) {
        return std::any_of(l.cells.begin(), l.cells.end(), [](const auto& c) { return !c.second.isEmpty(); });
    };
    std::map<QString, std::map<std::pair<QString, QString>, std::map<QString, QString>>> items;  // by run, account, line
    for (const AlColumn& c : columns) {
        if (items.count(c.asOf)) continue;
        const Shown alone = AloneInCents(books, 4, "Cents", name, {"--group", "4", "--report", "28", "--month-year", c.asOf});
        auto& byName = items[c.asOf];
        QString heading;
        for (const Line& l : alone.lines) {
            if (holdsFigures(l)) byName.emplace(std::pair{heading, l.name}, l.cells);
            else if (!QString(l.name).remove(u'|').isEmpty()) heading = l.name;
        }
    }
    QString heading;
    std::vector<QString> category, all;
    int compared = 0;
    for (const Line& l : family.lines) {
        if (l.entity != label) continue;
        if (!holdsFigures(l)) {
            if (QString(l.name).remove(u'|').isEmpty()) continue;
            if (heading.section(u'|', 1, 1).startsWith(QStringLiteral("Total "))) category.clear();
            heading = l.name;
            continue;
        }
        const QString title = heading.section(u'|', 1, 1);
        std::vector<QString> accounts = title == QLatin1String("TOTAL") ? all
                                        : title.startsWith(QStringLiteral("Total ")) ? category
                                                                                     : std::vector<QString>{heading};
        if (accounts.size() == 1 && accounts.front() == heading) {
            if (std::find(category.begin(), category.end(), heading) == category.end()) category.push_back(heading);
            if (std::find(all.begin(), all.end(), heading) == all.end()) all.push_back(heading);
        }
        for (const AlColumn& c : columns) {
            double exact = 0;
            for (const QString& account : accounts) {
                const auto it = items[c.asOf].find({account, l.name});
                if (it != items[c.asOf].end() && it->second.count(c.aloneHeading))
                    exact += Amount(it->second.at(c.aloneHeading)).value_or(0) * c.share;
            }
            const QString d = FigureDifference(QStringLiteral("%1, %2, %3").arg(title, l.name.section(u'|', 1, 1), c.heading),
                                               l.cells.count(c.heading) ? l.cells.at(c.heading) : QString(), exact);
            if (!d.isEmpty()) out << d;
            ++compared;
        }
    }
    if (compared == 0) out << QStringLiteral("no line of the member in the family's report");
    return out;
}

// Asset & Liability Information: caption and amount sides whose amounts are texts. The member's lines pair in order
// with the member alone's; a field of the member's cost, tax basis, proceeds or quantity (its label's codes D, F, G,
// H, L and Q) reads the member alone's at its share, every other field (a price, a rate, a payment, a check number, a
// date, a text) as the member alone's.
QStringList AmountTextDifferences(const Shown& family, const QString& label, const Shown& alone, double share) {
    std::vector<QString> labels, layouts, names;
    app::FillFmtFieldTables(labels, layouts, names);
    std::map<QString, std::set<bool>> weighed;  // by caption: whether a field under it is weighed
    for (const QString& field : labels)
        if (field.size() > 2) weighed[app::FmtLabelCaption(field).trimmed()].insert(QStringLiteral("DFGHLQ").contains(field[0]));
    const auto shownLines = [](const Shown& s, const QString& entity) {
        std::vector<const Line*> out;
        for (const Line& l : s.lines)
            if (l.entity == entity && !QString(l.name).remove(u'|').isEmpty()) out.push_back(&l);
        return out;
    };
    const std::vector<const Line*> own = shownLines(family, label), its = shownLines(alone, QString());
    QStringList out;
    if (own.empty() || own.size() != its.size())
        out << QStringLiteral("%1 lines in the family, %2 alone").arg(own.size()).arg(its.size());
    for (size_t i = 0; i < own.size() && i < its.size(); ++i) {
        const auto& f = own[i]->texts;
        const auto& a = its[i]->texts;
        for (size_t k = 0; k < f.size() && k < a.size(); ++k) {
            const QString where = QStringLiteral("line %1 \"%2\", field %3").arg(i + 1).arg(f.front().second).arg(k);
            const auto caption = k > 0 ? weighed.find(f[k - 1].second) : weighed.end();
            const std::optional<double> value = Amount(a[k].second);
            const bool byShare = caption != weighed.end() && caption->second.count(true) && value;
            const bool asItIs = !byShare || caption->second.count(false);
            if (asItIs && f[k].second == a[k].second) continue;
            const QString d = byShare ? FigureDifference(where, f[k].second, *value * share)
                                      : QStringLiteral("%1: \"%2\" in the family, \"%3\" alone").arg(where, f[k].second, a[k].second);
            if (!d.isEmpty()) out << d;
        }
    }
    return out;
}

// Combined Security Summary by Format Type: a line for each member with its holdings' market values by format type,
// the member alone's at its share (a type the member does not hold shows nothing); the Grand Total their sum and the
// "% of Total" each type's part of it.
QStringList FormatTypeSummaryDifferences(const Shown& family,
                                         const std::vector<std::tuple<QString, Shown, double>>& members) {
    QStringList out;
    std::map<QString, double> grand;
    const auto lineOf = [&](const QString& entity) -> const Line* {
        for (const Line& l : family.lines)
            if (l.entity == entity) return &l;
        return nullptr;
    };
    for (const auto& [label, alone, share] : members) {
        const Line* own = lineOf(label);
        const auto its = std::find_if(alone.lines.begin(), alone.lines.end(), [](const Line& l) { return !l.total; });
        if (own == nullptr || its == alone.lines.end()) {
            out << QStringLiteral("%1: no line in the family or alone").arg(label);
            continue;
        }
        for (const QString& heading : family.headings) {
            const double exact = its->cells.count(heading) ? Amount(its->cells.at(heading)).value_or(0) * share : 0;
            grand[heading] += exact;
            const QString d = FigureDifference(label + u' ' + heading, own->cells.count(heading) ? own->cells.at(heading) : QString(), exact);
            if (!d.isEmpty()) out << d;
        }
    }
    const Line* total = lineOf(QStringLiteral("Grand Total"));
    const Line* percent = lineOf(QStringLiteral("% of Total"));
    if (total == nullptr || percent == nullptr) return out << QStringLiteral("no Grand Total and \"% of Total\" lines");
    for (const QString& heading : family.headings) {
        const QString shown = total->cells.count(heading) ? total->cells.at(heading) : QString();
        QString d = FigureDifference(QStringLiteral("Grand Total ") + heading, shown, grand[heading]);
        if (!d.isEmpty()) out << d;
        const QString part = percent->cells.count(heading) ? percent->cells.at(heading) : QString();
        const double exact = grand[QStringLiteral("Total")] != 0 ? 100 * grand[heading] / grand[QStringLiteral("Total")] : 0;
        d = FigureDifference(QStringLiteral("% of Total ") + heading, QString(part).remove(u'%').trimmed(), exact);
        if (!d.isEmpty()) out << d;
    }
    return out;
}

// The sweep's reports whose members' lines are compared by a measure of their own above, for the run as of `when`
// (June or December 2008); nullopt for every other report.
std::optional<QStringList> OwnMeasureDifferences(SampleBooks& books, const Shown& family, int group, int report,
                                                 const QStringList& when,
                                                 const std::function<const Shown&(const QStringList&)>& alone) {
    const std::set<std::pair<int, int>> own = {{1, 28}, {4, 28}, {4, 3}, {4, 21}};
    if (!own.count({group, report})) return std::nullopt;
    const QString business = QStringLiteral("Tarrow Woodworks LLC"), trust = QStringLiteral("Tarrow Family Trust");
    const QStringList firstHalf = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    const QStringList secondHalf = {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const bool december = when.value(1).startsWith(QStringLiteral("12,"));
    // Each member alone as of the run's month, and its share of that month.
    struct Reading {
        QString name, label, asOf;
        double share;
    };
    // Periods 12 and 6 of the year of 2008: the business's December and June, the trust's June and December.
    const QString period12 = QStringLiteral("12,2008,2008"), period6 = QStringLiteral("6,2008,2008");
    std::vector<Reading> readings;
    readings.push_back({business, QStringLiteral("WOOD"), december ? period12 : period6, december ? 0.8 : 1.0});
    readings.push_back({trust, QStringLiteral("TFT"), december ? period6 : period12, december ? 1.0 : 0.5});
    const QStringList what = {"--group", QString::number(group), "--report", QString::number(report)};
    QStringList out;
    if (group == 1) {
        // The sample's accounts hold no budget of cash flow, and its cash would stand still: as of December the
        // members' income and expense accounts are marked for it, so that the cash runs on by their budgets (marked
        // 2, any mark but 0 is on, so that only these marks are taken off after).
        const QString marked = QStringLiteral("UPDATE Accounts SET Cash_Flow = %1 WHERE Cash_Flow = %2 AND Account_Code >= 20000 "
                                              "AND Entity_No IN (SELECT Entity_No FROM Entity WHERE Entity_Name IN ('%3', '%4'))");
        if (december) books.exec(marked.arg(2).arg(0).arg(business, trust));
        const Shown budgeted = december ? RunReport(books, QStringList{"--family", test_support::kSecondFamily} + what + when) : family;
        // As of either month every month of the year is a budget: January to December from the members' years. The
        // starting cash is that of 31 December 2007: the business's year 2007, the trust's 2007-2008 (at 50 %).
        out += BudgetCashDifferences(books, budgeted, "WOOD", business, "12,2007,2007", 1.0,
                                     {{"12,2008,2008", firstHalf, 1.0}, {"12,2008,2008", secondHalf, 0.8}});
        out += BudgetCashDifferences(books, budgeted, "TFT", trust, "12,2008,2008", 0.5,
                                     {{"12,2008,2008", firstHalf, 0.5}, {"6,2008,2008", secondHalf, 1.0}});
        if (december) books.exec(marked.arg(0).arg(2).arg(business, trust));
    } else if (report == 28) {
        // Begin is 31 December 2007: the business's own Begin of 2008, the trust's December of 2007-2008.
        for (const Reading& r : readings) {
            const bool isTrust = r.name == trust;
            const QString first = isTrust ? period12 : r.asOf;
            std::vector<AlColumn> columns;
            columns.push_back({QStringLiteral("Begin"), first, isTrust ? QStringLiteral("Dec") : QStringLiteral("Begin"),
                               isTrust ? 0.5 : 1.0});
            for (const QString& m : firstHalf) columns.push_back({m, first, m, isTrust ? 0.5 : 1.0});
            if (december)
                for (const QString& m : secondHalf) columns.push_back({m, r.asOf, m, isTrust ? 1.0 : 0.8});
            out += AlInfoDifferences(books, family, r.label, r.name, columns);
        }
    } else if (report == 3) {
        for (const Reading& r : readings)
            out += AmountTextDifferences(family, r.label,
                                         alone(QStringList{"--entity", r.name} + what + QStringList{"--month-year", r.asOf}),
                                         r.share);
    } else {
        std::vector<std::tuple<QString, Shown, double>> members;
        for (const Reading& r : readings)
            members.emplace_back(r.label, AloneInCents(books, 4, "Cents", r.name, what + QStringList{"--month-year", r.asOf}),
                                 r.share);
        out += FormatTypeSummaryDifferences(family, members);
    }
    return out;
}

// The sweep over every report of every group's family list, for the second family of the tests' fixtures (the
// business first, on a January year, its 2008 ownership 100 % to June and 80 % from July; the trust on a July year,
// 50 % in 2007-2008 and 100 % in 2008-2009). Each run ends with a report (or none, exit code 1, where the family holds
// nothing the report lists) whose totals add up. In the as-of groups (1 to 4 and 11) each member's lines are the
// member alone: as of December 2008 a report with a column for each month month by month from the member's years
// (the business January to June at 100 %, July to December at 80 %; the trust January to June from 2007-2008 at 50 %,
// July to December from 2008-2009 at 100 %); any other report as of the member's own month that is the run's, weighted
// by the share, where the share is the same in every month the member's figures hold (the trust as of June 2008, its
// period 12 of 2007-2008, and as of December 2008, its period 6 of 2008-2009; the business as of June 2008: a year to
// date across its change of share in July weighs each month by its own share, which no one share of the member
// alone gives; the trust's statements of groups 1 and 2, read for the run's months, by their balances alone). The
// other groups run over ranges of months and of years, each member alone over the same months (the
// trust in its own periods: January 2008 is its period 7 of 2008), its figures its own, unweighted, but in the returns
// (RangeDifferences). Each member alone runs once. The sweep takes about 30 s.
TEST(FamilyMemberOptions, EveryReportOfEveryGroupsFamilyListReadsEachMemberAsTheMemberAlone) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.addSecondFamily();
    const QString business = QStringLiteral("Tarrow Woodworks LLC"), trust = QStringLiteral("Tarrow Family Trust");
    const QStringList firstHalf = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    const QStringList secondHalf = {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct When {
        QStringList arguments;
        std::map<QString, MemberReading> readings;  // the member alone, for the as-of reports
    };
    const std::vector<When> asOf = {
        {{"--month-year", "6,2008,2008"}, {{business, {"6,2008,2008", 1.0}}, {trust, {"12,2008,2008", 0.5}}}},
        {{"--month-year", "12,2008,2008"}, {{trust, {"6,2008,2008", 1.0}}}}};
    const auto label = [&](const QString& name) { return name == business ? QStringLiteral("WOOD") : QStringLiteral("TFT"); };
    int runs = 0;
    // The members' runs alone, each run once.
    std::map<QString, Shown> aloneRuns;
    const auto alone = [&](const QStringList& arguments) -> const Shown& {
        const QString key = arguments.join(u' ');
        auto it = aloneRuns.find(key);
        if (it == aloneRuns.end()) {
            it = aloneRuns.emplace(key, RunReport(books, arguments)).first;
            ++runs;
        }
        return it->second;
    };
    MembersInCents inCents(books, runs);
    for (int group = 1; group <= 12; ++group) {
        for (int report : report::ReportNumberList(group, true, true, true)) {
            if (report <= 0) continue;
            const QStringList what = {"--group", QString::number(group), "--report", QString::number(report)};
            QStringList extra;
            if (group == 4 && report == 7) extra << "--symbol" << "MTMIX*";
            if (group == 5) extra << "--journal-kind" << (report == 13 ? "13" : "1") << "--journal-account" << "2";
            if (group == 6 && report == 8) extra << "--account" << "Trust Checking - Ledgeport Bank";
            if (group == 7 && report >= 3 && report <= 5) extra << "--payee" << "Brenner Securities";
            if (group == 10 && report >= 11 && report <= 20 && report != 19) continue;  // a qualifier no member holds
            std::vector<When> whens;
            if (group <= 4 || group == 11) whens = asOf;
            else if (group == 8 || group == 9 || group == 12)
                whens = {{{"--year-range", "2008,2008"}, {}}, {{"--year-range", "2007,2008"}, {}}};
            else
                whens = {{{"--period", "1,2008,12,2008"}, {}}, {{"--period", "4,2007,9,2008"}, {}}};
            for (const When& when : whens) {
                SCOPED_TRACE(QStringLiteral("%1-%2 %3").arg(group).arg(report).arg(when.arguments.join(u' ')).toStdString());
                const Shown family =
                    RunReport(books, QStringList{"--family", test_support::kSecondFamily} + what + extra + when.arguments);
                ++runs;
                EXPECT_TRUE(family.exitCode == 0 || family.exitCode == 1) << family.exitCode;
                EXPECT_TRUE(family.faults.isEmpty()) << family.faults.join(u'\n').toStdString();
                if (family.exitCode != 0) continue;
                // The returns' components and cash flows weigh each month by its own share: by the parts of the range
                // where no member's share changes (ReturnsByShareDifferences).
                if (group == 10 && kReturnsByShare.count(report)) {
                    const QStringList diff = ReturnsByShareDifferences(books, family, what, when.arguments, alone);
                    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
                    continue;
                }
                // Beside the year's start, the month rows of all members and the changes in net worth: from the members
                // alone in cents.
                if (group == 2 && (report == 7 || report == 17 || report == 40 || report == 46)) {
                    const int month = when.arguments.value(1).section(u',', 0, 0).toInt();
                    const QStringList diff = report == 7    ? ChangesInNetWorthDifferences(family, month, inCents)
                                             : report == 46 ? AverageFairMarketValueDifferences(family, month, inCents)
                                                            : SheetBesideYearStartDifferences(family, report, month, inCents);
                    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
                    continue;
                }
                // The reports compared by a measure of their own (OwnMeasureDifferences).
                if (const std::optional<QStringList> diff = OwnMeasureDifferences(books, family, group, report, when.arguments, alone)) {
                    EXPECT_TRUE(diff->isEmpty()) << diff->join(u'\n').toStdString();
                    continue;
                }
                if (when.readings.empty()) {
                    // A range: each member alone over the same months, the trust in its own periods.
                    // The business holds no investment: the returns leave it out of the family and show an empty
                    // one alone. The family's returns against indexes are the trust's own (a change of its share is
                    // a flow, never return).
                    QStringList aloneWhat = what;
                    if (group == 10 && (report == 8 || report == 9)) aloneWhat[3] = QString::number(report - 5);
                    std::vector<std::pair<QString, const Shown*>> members;
                    for (const QString& name : {business, trust})
                        if (group != 10 || name == trust)
                            members.emplace_back(label(name), &alone(QStringList{"--entity", name} + aloneWhat + extra +
                                                                     (name == trust ? InJulyPeriods(when.arguments)
                                                                                    : when.arguments)));
                    const QStringList diff = group == 8 && report == 5 ? ConsolidatingChartDifferences(family, members)
                                                                       : RangeDifferences(family, members);
                    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
                    continue;
                }
                // The projected cash flow stands in the run's first member's periods: by calendar months.
                if (group == 11 && report == 31) {
                    const int year = when.arguments.value(1).section(u',', 1, 1).toInt();
                    for (const auto& [name, reading] : when.readings) {
                        SCOPED_TRACE(name.toStdString());
                        const QStringList diff =
                            ProjectedCashFlowDifferences(books, family, label(name), name, reading, year);
                        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
                        runs += 2;
                    }
                    continue;
                }
                const bool december = when.arguments.value(1).startsWith(QStringLiteral("12,"));
                const bool byMonth = !HeadingsOfMonths(family, secondHalf).isEmpty();
                // A report with a column for each month as of December (as of June the trust's months after June
                // are budgets of a year no run of it alone as of June shows).
                if (byMonth && !december) continue;
                const std::map<QString, MemberReading> readings =
                    byMonth ? std::map<QString, MemberReading>{{business, {}}, {trust, {}}} : when.readings;
                for (const auto& [name, reading] : readings) {
                    SCOPED_TRACE(name.toStdString());
                    QStringList diff;
                    if (byMonth) {
                        const std::vector<MemberMonths> parts =
                            name == business ? std::vector<MemberMonths>{{"12,2008,2008", firstHalf, 1.0},
                                                                         {"12,2008,2008", secondHalf, 0.8}}
                                             : std::vector<MemberMonths>{{"12,2008,2008", firstHalf, 0.5},
                                                                         {"6,2008,2008", secondHalf, 1.0}};
                        for (MemberMonths part : parts) {
                            part.months = HeadingsOfMonths(family, part.months);
                            diff += MonthByMonthDifferences(books, family, what + extra, label(name), name, part);
                            ++runs;
                        }
                        // The trust's net worth split by the run's year, from its two years alone: 50 % from the
                        // year's beginning to June, 100 % from July (a change of share moves its net worth there).
                        if (group == 2 && report == 8 && name == trust) {
                            std::array<double, 13> share;
                            for (int m = 0; m <= 12; ++m) share[size_t(m)] = m <= 6 ? 0.5 : 1.0;
                            const QStringList sheet = {"--entity", trust, "--group", "2", "--report", "8", "--month-year"};
                            diff += NetWorthSplitDifferences(
                                family, label(name),
                                NetWorthSplitOfMemberAlone(alone(sheet + QStringList{"12,2008,2008"}),
                                                           alone(sheet + QStringList{"6,2008,2008"}), share));
                        }
                    } else {
                        // A statement reads the trust for the run's months (its calendar year): a figure to date adds
                        // months of two of its years at their own shares, which no run of the trust alone shows (the
                        // year to date is checked from the rows in FamilyRunCalendarTest), and its net worth splits by
                        // the run's year. Its balances are the trust's alone at the run's month.
                        const bool byRunsMonths = name == trust && (group == 1 || group == 2);
                        if (byRunsMonths && (group == 1 || report == 5 || report == 51)) continue;
                        // The starting balances of the run's year are the balances at the end of December 2007: the
                        // member alone's balance sheet of that month (its analysis, or its basis sheet for the
                        // basis one), whose net worth splits by the year otherwise (compared in their total).
                        const auto start = group == 2 ? kStartOfYearReports.find(report) : kStartOfYearReports.end();
                        const bool startOfYear = start != kStartOfYearReports.end();
                        const QStringList aloneWhat =
                            startOfYear ? QStringList{"--group", "2", "--report", QString::number(start->second)} : what;
                        const MemberReading at = !startOfYear ? reading
                                                 : name == business ? MemberReading{"12,2007,2007", 1.0}
                                                                    : MemberReading{"6,2007,2007", 0.5};
                        const Shown alone = RunReport(books, QStringList{"--entity", name} + aloneWhat + extra +
                                                                 QStringList{"--month-year", at.monthYear});
                        ++runs;
                        if (std::none_of(family.lines.begin(), family.lines.end(),
                                         [&](const Line& l) { return l.entity == label(name); }))
                            continue;
                        const auto withoutSplit = [&](const Shown& shown) {
                            Shown out = WithoutPercentTexts(shown, startOfYear || byRunsMonths);
                            if (byRunsMonths)
                                out.lines.erase(std::remove_if(out.lines.begin(), out.lines.end(),
                                                               [](const Line& l) {
                                                                   return l.name.contains(QStringLiteral(
                                                                       "CHANGES IN ACCT BALANCES"));
                                                               }),
                                                out.lines.end());
                            return out;
                        };
                        diff = Differences(withoutSplit(family), label(name), withoutSplit(alone), at.share);
                    }
                    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
                }
            }
        }
    }
    EXPECT_GT(runs, 300);
}

// The second family's return over January to December 2008, where the trust's share is 50 % in its year 2007-2008
// (to June) and 100 % in 2008-2009 (not set): the change of share where its year ends is money into the family's
// investment at the investment's value then, never return. By hand, from the trust alone:
//   Beginning Value: 78,850 (31 December 2007) x 50 % = 39,425.
//   Contributions: the share bought on 1 July, 50 % of the 79,120 the investment holds at the end of June = 39,560.
//   Interest: February 900 x 50 % + August 900 = 1,350. Dividends: (300 + 250) x 50 % + 250 + 250 = 775. Realized
//   Gains: 320 x 50 % = 160. Withdrawals: 1,500 x 50 % + 1,500 = 2,250.
//   Ending Value: 79,020; 39,425 + 39,560 + 1,350 + 775 + 160 - 2,250 = 79,020, the components balance.
// The cash flows of the return hold the share bought, dated 30 June. (Before, the change was no flow: "Change in
// Account Balance" 39,560, the components did not balance and the return read 110.3 %.)
TEST(FamilyMemberOptions, AChangeOfShareWhereAMembersYearEndsIsAFlowOfTheFamilysReturn) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.addSecondFamily();
    const QStringList year = {"--period", "1,2008,12,2008"};
    for (const char* report : {"7", "1"}) {
        SCOPED_TRACE(report);
        const Shown returns = RunReport(books, QStringList{"--family", test_support::kSecondFamily, "--group", "10",
                                                           "--report", report} + year);
        EXPECT_EQ(returns.exitCode, 0);
        // The components' amounts stand as texts, the last column the whole period's.
        const auto cumulative = [&](const char* caption) {
            for (const Line& l : returns.lines)
                if (l.name.section(u'|', 1, 1) == QLatin1String(caption)) return l.name.section(u'|', -1);
            return QStringLiteral("(none)");
        };
        EXPECT_EQ(cumulative("Beginning Value").toStdString(), "39,425");
        EXPECT_EQ(cumulative("Contributions").toStdString(), "39,560");
        EXPECT_EQ(cumulative("Interest").toStdString(), "1,350");
        EXPECT_EQ(cumulative("Dividends").toStdString(), "775");
        EXPECT_EQ(cumulative("Realized Gains").toStdString(), "160");
        EXPECT_EQ(cumulative("Withdrawals(-)").toStdString(), "-2,250");
        EXPECT_EQ(cumulative("Ending Value").toStdString(), "79,020");
        EXPECT_EQ(cumulative("Change in Account Balance").toStdString(), "(none)");
    }
    const Shown flows = RunReport(books, QStringList{"--family", test_support::kSecondFamily, "--group", "10",
                                                     "--report", "19"} + year);
    QStringList dated;
    for (const Line& l : flows.lines)
        if (l.cells.count(QStringLiteral("Amount")) && !l.cells.at(QStringLiteral("Amount")).isEmpty())
            dated << l.name.mid(1) + u'|' + l.cells.at(QStringLiteral("Amount"));
    EXPECT_EQ(dated.join(u'\n').toStdString(),
              "12/31/2007|invest||-39,425.00\n01/03/2008|return||750.00\n06/30/2008|invest||-39,560.00\n"
              "07/03/2008|return||1,500.00\n12/31/2008|return||79,020.00");
}

// The second family's Statement of Financial Condition as of December 2008, the trust at 100 % (its period 6 of
// 2008-2009, whose ownership is not set) beside 1 January 2008 at 50 % (its December 2007, period 6 of 2007-2008).
// By hand, from the trust's sample books:
//   31 December 2008: Trust Checking 12,725 + Trust Brokerage Cash 8,540 + Hadley County 4.5% 2018 40,480 + Meridian
//   Total Market Fund - Jan 2006 30,000 = 91,745.
//   1 January 2008: (12,375 + 1,670 + 40,480 + 30,000 + Meridian Total Market Fund - May 2007 6,700) = 91,225 x 50 % =
//   45,612.50, shown 45,613.
//   TOTAL ASSETS' difference: 91,745 - 45,612.50 = 46,132.50 -> 46,133, which the lines' differences add to (12,725 -
//   6,187.50 = 6,537.50 -> 6,538; 7,705; 20,240; 15,000; -3,350) and the total trust principal's reads.
// (Before, 46,132: the shown 91,745 less the shown 45,613.)
TEST(FamilyMemberOptions, AClassTotalsDifferenceIsTheDifferenceOfItsUnroundedSums) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.addSecondFamily();
    const Shown sheet = RunReport(books, {"--family", test_support::kSecondFamily, "--group", "2", "--report", "40",
                                          "--month-year", "12,2008,2008"});
    EXPECT_EQ(sheet.exitCode, 0);
    EXPECT_EQ(sheet.headings.join(u',').toStdString(), ",Dec 31, 2008,Jan 1, 2008,Difference");
    EXPECT_EQ(Row(sheet, "TFT", "Trust Checking - Ledgeport Bank").toStdString(), "12,725;6,188;6,538");
    EXPECT_EQ(Row(sheet, "TFT", "TOTAL ASSETS").toStdString(), "91,745;45,613;46,133");
    EXPECT_EQ(Row(sheet, "TFT", "Total Trust Principal").toStdString(), "91,745;45,613;46,133");
}

// The statements over several years with a column for each (here 2006 to 2008 as of December) of the second family,
// whose trust keeps a July year: the trust's figures stand in the calendar years of the columns, each read from its
// two years that hold the year's months, each month at its share. By hand, from the sample's dates six months on:
//   Dividend Income, 2006: its year 2005-2006 is none (its books begin in July 2006), September 250 + December 250
//   (2006-2007, 50 %) = 250; 2007: March 250 + June 250 (2006-2007, 50 %) + September 250 + December 300
//   (2007-2008, 50 %) = 1,050 x 50 % = 525; 2008: March 300 + June 250 (2007-2008, 50 %) = 275, September 250 +
//   December 250 (2008-2009, not set: 100 %) = 500; 775.
//   Mutual Funds (the trust's alone: the fund bought in January 2006 for 30,000, the lot bought in May 2007 for 6,700
//   and sold in November 2007, the first sold in September 2008; here each six months on), at December of each year
//   (2-33): 2006, in 2006-2007, 30,000 x 50 % = 15,000; 2007, in 2007-2008, 36,700 x 50 % = 18,350; 2008, in
//   2008-2009 (100 %), 30,000. At the start of each year (2-49), the December before: 2006 none (its books begin in
//   July 2006); 2007, December 2006, 15,000; 2008, December 2007, 18,350.
// Before, each of the trust's years was left out with a box "No column for the year 2008-2009 in ..." that named
// neither the member nor what was missing.
TEST(FamilyMemberOptions, AMemberOnAJulyYearStandsInTheCalendarYearsOfAStatementOverSeveralYears) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.addSecondFamily();
    const auto figures = [](const Shown& s, const QString& name) {
        for (const Line& l : s.lines)
            if ((l.entity.isEmpty() || l.entity == QLatin1String("TFT")) && l.name.section(u'|', -1) == name) {
                QStringList cells;
                for (const char* year : {"2006", "2007", "2008"})
                    cells << (l.cells.count(QString::fromLatin1(year)) ? l.cells.at(QString::fromLatin1(year)) : QStringLiteral("-"));
                return cells.join(u';');
            }
        return QStringLiteral("(none)");
    };
    struct Case {
        const char* group;
        const char* report;
        const char* line;
        const char* figures;
    };
    const Case cases[] = {{"1", "37", "Dividend Income", "250;525;775"},
                          {"2", "33", "Mutual Funds", "15,000;18,350;30,000"},
                          {"2", "49", "Mutual Funds", ";15,000;18,350"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.group, c.report).toStdString());
        const Shown shown = RunReport(books, QStringList{"--family", test_support::kSecondFamily, "--group", c.group,
                                                         "--report", c.report, "--month-year", "12,2006,2008"});
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_TRUE(shown.faults.isEmpty()) << shown.faults.join(u'\n').toStdString();
        const QString boxes = shown.boxes.join(u'\n');
        EXPECT_FALSE(boxes.contains(QStringLiteral("No column"))) << boxes.toStdString();
        EXPECT_EQ(figures(shown, c.line).toStdString(), c.figures) << shown.headings.join(u',').toStdString();
    }
}


// The 12 Month A/L Info Activity of the second family as of December 2008 weighs each month's column by the
// member's share of that month, as the statements' month columns do. By hand, the trust's Hadley County 4.5% 2018
// (40 bonds at a cost and tax basis of 40,480, held all year): Begin (31 December 2007) and January to June, in its
// year 2007-2008 at 50 %: 20,240 and 20 bonds; July to December, in 2008-2009 (not set: 100 %): 40,480 and 40 bonds.
// Before, every month took December's share: 40,480 and 40 in all thirteen columns.
TEST(FamilyMemberOptions, TheTwelveMonthAssetInformationWeighsEachMonthByItsOwnShare) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    books.addSecondFamily();
    const Shown shown = RunReport(books, QStringList{"--family", test_support::kSecondFamily, "--group", "4", "--report",
                                                     "28", "--month-year", "12,2008,2008"});
    ASSERT_EQ(shown.exitCode, 0);
    EXPECT_TRUE(shown.faults.isEmpty()) << shown.faults.join(u'\n').toStdString();
    ASSERT_TRUE(std::any_of(shown.lines.begin(), shown.lines.end(), [](const Line& l) {
        return l.entity == QLatin1String("TFT") && l.name == QLatin1String("|Hadley County 4.5% 2018");
    }));
    const QString half = QStringLiteral("20,240;").repeated(7), whole = QStringLiteral("40,480;").repeated(6);
    for (const char* line : {"Cost*", "Tax*"})
        EXPECT_EQ(Row(shown, "TFT", QString::fromLatin1(line)).toStdString(), (half + whole).chopped(1).toStdString()) << line;
    EXPECT_EQ(Row(shown, "TFT", "Qty*").toStdString(),
              (QStringLiteral("20;").repeated(7) + QStringLiteral("40;").repeated(6)).chopped(1).toStdString());
}

}  // namespace
