// The money-weighted rate of dated cash flows, the merging of flows into events and the ".tv5" files.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "engines/returns/CashFlowCalculations.h"
#include "engines/returns/TValueFile.h"
#include "output/SheetFormulas.h"
#include "support/ScriptedUi.h"

using namespace returns;

namespace {

QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// Money in as a negative amount, money out as a positive one, in cents.
void addFlow(CashFlowCalculations& c, const char* iso, qint64 cents, int period = 1) {
    c.TvAddCashFlow(cents < 0 ? kInvestEvent : kReturnEvent, day(iso), cents < 0 ? -cents : cents, period);
}

}  // namespace

TEST(CashFlowRate, WorkedByHand) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, qint64>> flows;
        double percent;
    } cases[] = {
        {"1,000.00 in, 1,100.00 out a year later", {{"2023-01-01", -100000}, {"2024-01-01", 110000}}, 10.00},
        {"10,000.00 in, 5.00 out 364 days later", {{"2023-01-02", -1000000}, {"2024-01-01", 500}}, -99.95},
        {"0.1 % in one day", {{"2023-05-01", -1000000}, {"2023-05-02", 1001000}}, 44.03},
        {"a loss of everything but a cent over ten years", {{"2000-01-01", -10000000}, {"2009-12-29", 1}}, -80.05},
        {"doubled in 30 days", {{"2023-01-01", -100000}, {"2023-01-31", 200000}}, 459660.45},
    };
    for (const Case& c : cases) {
        CashFlowCalculations calc;
        calc.TvCreateCalculations(1, QStringLiteral("Family"));
        for (const auto& [iso, cents] : c.flows) addFlow(calc, iso, cents);
        EXPECT_NEAR(calc.TvComputeRate(1), c.percent, 0.005) << c.what;
    }
}

TEST(CashFlowRate, EqualsTheSpreadsheetsXirr) {
    QFile file(QStringLiteral(ORBISK_SOURCE_DIR "/tests/engines/returns/data/xirr-lists.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, double> expected;
    std::map<QString, CashFlowCalculations> lists;
    while (!file.atEnd()) {
        const QStringList f = QString::fromLatin1(file.readLine().trimmed()).split(QLatin1Char(','));
        if (f[0] == QLatin1String("rate")) expected[f[1]] = f[2].toDouble();
        if (f[0] != QLatin1String("flow")) continue;
        CashFlowCalculations& c = lists[f[1]];
        if (c.periodCount() == 0) c.TvCreateCalculations(1, f[1]);
        addFlow(c, f[2].toLatin1().constData(), qRound64(f[3].toDouble() * 100));
    }
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(lists[QStringLiteral("C")].TvEventCount(1), 2000);
    for (auto& [name, rate] : expected) EXPECT_NEAR(lists[name].TvComputeRate(1), 100 * rate, 1e-7) << name.toStdString();
}

TEST(CashFlowRate, NoRateGivesZero) {
    CashFlowCalculations calc;
    calc.TvCreateCalculations(3, QStringLiteral("E"));
    EXPECT_EQ(calc.TvComputeRate(1), 0);  // no events
    addFlow(calc, "2023-01-01", -5000, 2);
    addFlow(calc, "2023-06-01", -5000, 2);  // money in only
    EXPECT_EQ(calc.TvComputeRate(2), 0);
    addFlow(calc, "2023-01-01", -5000, 3);
    addFlow(calc, "2023-01-01", 6000, 3);  // one day: nothing to annualise
    EXPECT_EQ(calc.TvComputeRate(3), 0);
    EXPECT_EQ(calc.TvComputeRate(4), 0);  // no such period
}

// The report's money-weighted rate and the value a workbook stores with the list's XIRR formula come from one
// solver: for each list both give the same rate, or both none (the report prints 0, the sheet shows #NUM!).
TEST(CashFlowRate, TheReportAndTheSheetAgree) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, double>> flows;  // day, amount (money in negative)
        std::optional<double> rate;
    } cases[] = {
        {"no sign change", {{"2023-01-01", -1000}, {"2024-01-01", -500}}, std::nullopt},
        {"one flow", {{"2023-01-01", -1000}}, std::nullopt},
        {"flows on one date", {{"2023-01-01", -1000}, {"2023-01-01", 1100}}, std::nullopt},
        {"flows on one date that cancel", {{"2023-01-01", -1000}, {"2023-01-01", 1000}}, std::nullopt},
        // 1.00 grows to 51.00 in 365 days: 5,000 %, far above the guess of 10 %.
        {"a rate far above the guess", {{"2023-01-01", -1}, {"2024-01-01", 51}}, 50.0},
        // 1,000,000.00 shrinks to a cent in 365 days: a rate of 10^-8 - 1, next to -100 %.
        {"a rate next to -100 %", {{"2023-01-01", -1000000}, {"2024-01-01", 0.01}}, 1e-8 - 1},
        // -100, +230, -132 a year apart: 100 y^2 - 230 y + 132 = 0 at y = 1.1 and 1.2; the rate nearer the guess.
        {"two rates", {{"2021-01-01", -100}, {"2022-01-01", 230}, {"2023-01-01", -132}}, 0.1},
    };
    for (const Case& c : cases) {
        std::vector<CashFlowEvent> events;
        std::vector<double> values, days;
        for (const auto& [iso, amount] : c.flows) {
            events.push_back({amount < 0 ? kInvestEvent : kReturnEvent, day(iso), qRound64(std::fabs(amount) * 10000)});
            values.push_back(amount);
            days.push_back(double(day(iso).toJulianDay()));
        }
        double report = -1;
        const bool found = MoneyWeightedRate(events, report);
        const std::optional<double> sheet = output::Xirr(values, days);
        ASSERT_EQ(found, c.rate.has_value()) << c.what;
        ASSERT_EQ(sheet.has_value(), c.rate.has_value()) << c.what;
        if (!found) {
            EXPECT_EQ(report, 0) << c.what;
            continue;
        }
        EXPECT_EQ(report, *sheet) << c.what;
        EXPECT_NEAR(report, *c.rate, 1e-9 * std::max(1.0, std::fabs(*c.rate))) << c.what;
    }
}

TEST(CashFlowEvents, SameTypeAndDayMergeZeroIsNoEventAndNothingIsCapped) {
    CashFlowCalculations calc;
    calc.TvCreateCalculations(2, QStringLiteral("Smith Family"));
    for (int i = 0; i < 3; ++i) addFlow(calc, "2023-03-01", -12345);
    addFlow(calc, "2023-03-01", 500);   // the other type on that day: a new event
    addFlow(calc, "2023-03-02", 0);     // zero: never an event
    addFlow(calc, "2023-03-01", -100);  // same day, but the last event is a return
    ASSERT_EQ(calc.TvEventCount(1), 3);
    QString name;
    QDate date;
    double amount = 0;
    calc.TvGetEvent(1, 0, name, date, amount);
    EXPECT_EQ(name, QStringLiteral("invest"));
    EXPECT_EQ(date, day("2023-03-01"));
    EXPECT_DOUBLE_EQ(amount, 370.35);
    calc.TvGetEvent(1, 1, name, date, amount);
    EXPECT_EQ(name, QStringLiteral("return"));
    EXPECT_DOUBLE_EQ(amount, 5.00);
    calc.TvGetEvent(1, 7, name, date, amount);
    EXPECT_EQ(name, QStringLiteral("Event# 7 greater than count3"));
    EXPECT_EQ(amount, 0);

    const QDate first = day("2020-01-01");
    for (int i = 0; i < 2500; ++i) calc.TvAddCashFlow(i % 2 ? kReturnEvent : kInvestEvent, first.addDays(i), 100, 2);
    EXPECT_EQ(calc.TvEventCount(2), 2500);
}

TEST(TValueFiles, ASavedFileReadsBackEqualAndDamagedOnesAreRefused) {
    QTemporaryDir dir;
    CashFlowCalculations calc;
    calc.TvCreateCalculations(2, QStringLiteral("Smith, Family"));
    addFlow(calc, "2022-12-31", -123456789, 2);
    addFlow(calc, "2023-06-30", 1, 2);
    addFlow(calc, "2023-12-31", 130000001, 2);
    ScopedScriptedUi ui;
    const QString path = dir.filePath(QStringLiteral("flows.tv5"));
    ASSERT_TRUE(TvSaveFile(calc, 2, path));
    CashFlowCalculation back;
    ASSERT_TRUE(ReadTValueFile(path, back));
    EXPECT_EQ(back.name(), QStringLiteral("Smith, Family"));
    ASSERT_EQ(back.events().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.events()[i].type, calc.period(2)->events()[i].type);
        EXPECT_EQ(back.events()[i].date, calc.period(2)->events()[i].date);
        EXPECT_EQ(back.events()[i].amount, calc.period(2)->events()[i].amount);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("Event=invest,2022-12-31,1234567.8900\n")) << text.constData();
    f.close();

    for (const QByteArray& bad : {QByteArray("ORBISK TVALUE 1\nName=x\nEvent=invest,2023-02-30,1.0000\n"),
                                  QByteArray("ORBISK TVALUE 1\nName=x\nEvent=gift,2023-02-01,1.0000\n"),
                                  QByteArray("ORBISK TVALUE 1\nName=x\nEvent=return,2023-02-01,1.5\n"),
                                  QByteArray("ORBISK TVALUE 2\nName=x\n"), QByteArray()}) {
        QFile w(path);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(bad);
        w.close();
        EXPECT_FALSE(ReadTValueFile(path, back)) << bad.constData();
        EXPECT_TRUE(back.events().empty());
    }
}

// The events as a return walk adds them: the flows of the months first (a sale of 16 April read before a purchase of
// 15 April, from another account), the opening and closing values at the end. The file lists them by date, the
// opening value first; the two events of 31 December keep the order they were added in.
TEST(TValueFiles, TheEventsStandInDateOrder) {
    QTemporaryDir dir;
    CashFlowCalculations calc;
    calc.TvCreateCalculations(1, QStringLiteral("E"));
    addFlow(calc, "2008-04-16", 250000);
    addFlow(calc, "2008-04-15", -400000);
    addFlow(calc, "2008-12-31", 47200);
    addFlow(calc, "2007-12-31", -943250);
    addFlow(calc, "2008-12-31", 1333400);
    ScopedScriptedUi ui;
    const QString path = dir.filePath(QStringLiteral("flows.tv5"));
    ASSERT_TRUE(TvSaveFile(calc, 1, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ORBISK TVALUE 1\nName=E\n"
                                      "Event=invest,2007-12-31,9432.5000\n"
                                      "Event=invest,2008-04-15,4000.0000\n"
                                      "Event=return,2008-04-16,2500.0000\n"
                                      "Event=return,2008-12-31,472.0000\n"
                                      "Event=return,2008-12-31,13334.0000\n"));
}

// Save As of a ".tv5" name before any return report has run: a box says there is nothing to save, no file.
TEST(TValueFiles, NothingToSaveBeforeAnyCalculation) {
    QTemporaryDir dir;
    const CashFlowCalculations none;
    ScopedScriptedUi ui;
    const QString path = dir.filePath(QStringLiteral("flows.tv5"));
    EXPECT_FALSE(TvSaveFile(none, 1, path));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("There is no calculation to save.")))
        << ui->shown()[0].text.toStdString();
}

TEST(TValueFiles, AFolderThatCannotBeWrittenAsksAbortRetryIgnore) {
    CashFlowCalculations calc;
    calc.TvCreateCalculations(1, QStringLiteral("E"));
    addFlow(calc, "2023-01-01", -100);
    ScopedScriptedUi ui({QStringLiteral("Abort")});
    const QString path = QStringLiteral("/nonexistent-folder/flows.tv5");
    EXPECT_FALSE(TvSaveFile(calc, 1, path));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].buttons, QStringList({QStringLiteral("Abort"), QStringLiteral("Retry"), QStringLiteral("Ignore")}));
    EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("Error:")));
    EXPECT_TRUE(ui->shown()[0].text.contains(QRegularExpression(QStringLiteral("^Error:\\D+ \\d+\r\n"))))
        << ui->shown()[0].text.toStdString();  // the description, then the number
    EXPECT_TRUE(ui->shown()[0].text.endsWith(QStringLiteral("while writing TValue file:\r\n") + path));
}

TEST(TValueFiles, TheEventListOfAPeriod) {
    CashFlowCalculations calc;
    calc.TvCreateCalculations(2, QStringLiteral("E"));
    addFlow(calc, "2023-01-31", -123456, 2);
    addFlow(calc, "2023-12-31", 50, 2);
    EXPECT_EQ(TvEventsText(calc, 2), QStringLiteral("Cash flow for time period2\r\nStarting: 01/31/2023\r\nEvents:2\r\n"
                                                    "Event:\tDate:\t\tAmount:\r\n"
                                                    "invest\t01/31/2023\t1,234.56\r\n"
                                                    "return\t12/31/2023\t.5"));
    EXPECT_EQ(TvEventsText(calc, 1), QStringLiteral("Cash flow for time period1\r\nStarting: \r\nEvents:0"));
}
