// One path: every report of every group, for an entity and for the family, run from the selection window's Screen
// button (offscreen, the scripted UI answering its boxes) and from the report runner on the same choices, gives the
// same report: the same heading and cells, the same boxes, complete or not alike. Both run in this process: the
// window's runs of the group first, then the runner's (a runner run starts the program's state afresh). The clock is
// fixed in May, so that the window's period (today's month) is no default of either side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTextStream>

#include <tuple>
#include <vector>

#include "ReportRunner.h"
#include "RunnerNames.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "engines/investments/Investments.h"
#include "generator/ProgramFolder.h"
#include "report/ReportEngines.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"
#include "report/ui/ReportSelectionDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

struct Owner {
    bool family;
    const char* name;
};
const Owner kOwners[] = {{false, "Hollis & Mae Tarrow"}, {true, "Tarrow Family"}};

// The choices both sides are given: December 2008 (groups 1 to 4, 11), the year 2008 by months (5 to 7, 10), the
// year 2008 (8, 9, 12); the household's checking account, a payee, a payor and a payee who is both; the IRA's
// qualifier for the reports that need one; every symbol for the symbol report.
constexpr int kMonth = 12, kYear = 2008;
const QString kAccount = QStringLiteral("First Harbor Checking");
const QString kPayees[] = {QStringLiteral("Harbor Visa"), QStringLiteral("Crane & Hollow Engineering"),
                           QStringLiteral("Brenner Securities")};
const QString kQualifier = QStringLiteral("IRA");
const QString kSymbols = QStringLiteral("*");

// What a run showed: complete or not, the heading and the grid as the runner writes them, the boxes as its log
// names them.
struct Shown {
    bool complete = false;
    QString csv;
    QStringList boxes;
};

QString BoxLine(const platform::ShownBox& b) { return runner::OneLogLine(b.text.isEmpty() ? b.title : b.text); }

class ScreenRunnerParity : public testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override {
        qputenv("ORBISK_FIXED_NOW", "2026-05-31T09:00:00");
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::SetTodayFromClock();  // as the program's start does
        app::startup::LoadDateRangeSettings();
        SetTestMode(true);  // the data files' group is offered in test mode
        report::RegisterBuiltInEngines();
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        investments::SetSymbolPrompt({});
        qunsetenv("ORBISK_FIXED_NOW");
    }

    const Owner& owner() const { return kOwners[std::get<0>(GetParam())]; }
    int group() const { return std::get<1>(GetParam()); }

    // The extra choice a line of the group needs (beside the dates): the option and its value for the runner.
    static QStringList Extra(int group, int position, int reportNo) {
        if (group == 5) return {QStringLiteral("--journal-kind"), QStringLiteral("1")};
        if (group == 6 && position == 1) return {QStringLiteral("--account"), kAccount};
        if (group == 7 && position >= 1 && position <= 3)
            return {QStringLiteral("--payee"), kPayees[position - 1]};
        if (report::run::MissesQualifier(group, reportNo)) return {QStringLiteral("--qualifier"), kQualifier};
        if (group == 4 && reportNo == 7) return {QStringLiteral("--symbol"), kSymbols};
        return {};
    }

    static void SetDates() {
        auto& c = GLOBAL.ICommon;
        c[107] = kMonth, c[108] = kYear, c[109] = kYear;
        c[99] = 1, c[100] = kYear, c[101] = 12, c[102] = kYear;
        c[105] = kYear, c[106] = kYear;
    }

    // The line's report from the window's Screen button.
    Shown ScreenRun(ReportSelectionDialog* d, int row, const QStringList& extra) {
        d->show();
        QApplication::processEvents();
        d->Form_Activate();
        d->SetGroup(group());
        d->lstRepSel->setCurrentRow(row);
        GLOBAL.sAcctQual.clear();
        if (extra.value(0) == QLatin1String("--journal-kind")) {
            d->cboRptSel[1]->setCurrentIndex(extra.value(1).toInt() - 1);
            d->FillJournalAccountBox();
            d->cboRptSel[4]->setCurrentIndex(d->cboRptSel[4]->count() - 1);  // all accounts of the kind
        } else if (extra.value(0) == QLatin1String("--account")) {
            d->cboRptSel[2]->setEditText(extra.value(1));
        } else if (extra.value(0) == QLatin1String("--payee")) {
            d->cboRptSel[3]->setEditText(extra.value(1));
        } else if (extra.value(0) == QLatin1String("--qualifier")) {
            GLOBAL.sAcctQual = extra.value(1);
        }
        SetDates();
        ui->clearShown();
        d->cmdRptSel_Click(12);
        Shown s;
        s.complete = !d->isVisible();  // Screen hides the window once the report is made
        if (s.complete) s.csv = runner::HeadingCsv() + runner::GridCsv();
        for (const platform::ShownBox& b : ui->shown()) s.boxes << BoxLine(b);
        return s;
    }

    // The same line's report from the runner.
    Shown RunnerRun(int position, const QStringList& extra) {
        const QString out = folders.root() + QStringLiteral("/runner.csv");
        QFile::remove(out);
        const QStringList arguments =
            QStringList{owner().family ? QStringLiteral("--family") : QStringLiteral("--entity"),
                        QString::fromUtf8(owner().name),
                        QStringLiteral("--group"),
                        QString::number(group()),
                        QStringLiteral("--position"),
                        QString::number(position),
                        QStringLiteral("--month-year"),
                        QStringLiteral("%1,%2,%2").arg(kMonth).arg(kYear),
                        QStringLiteral("--period"),
                        QStringLiteral("1,%1,12,%1").arg(kYear),
                        QStringLiteral("--year-range"),
                        QStringLiteral("%1,%1").arg(kYear),
                        QStringLiteral("--heading"),
                        QStringLiteral("--output"),
                        out} +
            extra;
        runner::Options o;
        QString error;
        EXPECT_TRUE(runner::ParseArguments(arguments, o, &error)) << error.toStdString();
        QString log;
        QTextStream stream(&log);
        const int code = runner::RunReport(o, stream);
        stream.flush();
        Shown s;
        s.complete = code == 0;
        QFile file(out);
        if (s.complete && file.open(QIODevice::ReadOnly)) s.csv = QString::fromUtf8(file.readAll());
        for (const QString& line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("[box] "))) s.boxes << line.mid(6);
            else if (code == runner::kExitBadArguments) s.boxes << line;  // a refusal: the window's box says it
        }
        return s;
    }

    TempFolders folders;
    ScopedScriptedUi ui;
};

TEST_P(ScreenRunnerParity, TheWindowAndTheRunnerGiveTheSameReport) {
    ReportSelectionDialog* d = ReportSelectionDialog::load();
    d->show();
    QApplication::processEvents();
    d->Form_Activate();
    if (owner().family) {
        d->optEntityFamily[1]->setFocus();
        QApplication::processEvents();
        d->cboEntityFamily[1]->setCurrentIndex(d->cboEntityFamily[1]->findText(QString::fromUtf8(owner().name)));
        d->EntityFamilyItemClicked(1);
    } else {
        d->optEntityFamily[2]->setFocus();
        QApplication::processEvents();
        d->cboEntityFamily[2]->setCurrentIndex(d->cboEntityFamily[2]->findText(QString::fromUtf8(owner().name)));
        d->EntityFamilyItemClicked(2);
    }
    d->SetGroup(group());
    ASSERT_TRUE(d->optRptSel[group()]->isChecked());
    investments::SetSymbolPrompt([](QString& typed) {
        typed = kSymbols;
        return true;
    });

    // The window's runs, every report line of the group (heading lines run nothing).
    struct Line {
        int row, position, reportNo;
        QString text;
        QStringList extra;
        Shown screen;
    };
    std::vector<Line> lines;
    const int count = d->lstRepSel->count();
    for (int row = 0; row < count; ++row) {
        d->SetGroup(group());
        d->lstRepSel->setCurrentRow(row);
        const QString text = d->lstRepSel->item(row)->text();
        if (text.trimmed().startsWith(QLatin1String("----"))) continue;
        const int position = d->SelectedReportPosition();
        const std::vector<int>& list = report::ReportList(group());
        const int reportNo = position >= 1 && position <= int(list.size()) ? list[size_t(position - 1)] : 0;
        const QStringList extra = Extra(group(), position, reportNo);
        lines.push_back({row, position, reportNo, text, extra, ScreenRun(d, row, extra)});
    }
    ASSERT_FALSE(lines.empty());
    investments::SetSymbolPrompt({});
    ReportSelectionDialog::unload();

    // The runner's, on the same choices. The scripted UI of the window is the runner's own from here on.
    for (Line& line : lines) {
        SCOPED_TRACE(QStringLiteral("%1 %2: %3-%4 (position %5) \"%6\"")
                         .arg(owner().family ? QStringLiteral("family") : QStringLiteral("entity"),
                              QString::fromUtf8(owner().name))
                         .arg(group())
                         .arg(line.reportNo)
                         .arg(line.position)
                         .arg(line.text)
                         .toStdString());
        const Shown fromRunner = RunnerRun(line.position, line.extra);
        EXPECT_EQ(fromRunner.complete, line.screen.complete);
        EXPECT_EQ(fromRunner.boxes, line.screen.boxes);
        EXPECT_EQ(fromRunner.csv.toStdString(), line.screen.csv.toStdString());
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<int, int>>& info) {
    return (std::get<0>(info.param) == 0 ? std::string("Entity") : std::string("Family")) + "Group" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryGroup, ScreenRunnerParity,
                         testing::Combine(testing::Values(0, 1), testing::Range(1, 13)), CaseName);

}  // namespace
