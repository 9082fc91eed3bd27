#include "ReportRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/CommonArea.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramEnd.h"
#include "db/SqlConnection.h"
#include "platform/ReportGrid.h"
#include "platform/ScriptedUiService.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"

namespace runner {
namespace {

// Retries a box that defaults to Retry takes when no answers are given, before it is answered Abort.
constexpr int kUnattendedRetries = 2;

bool takeNumbers(const QString& text, int count, QList<int>& out) {
    out.clear();
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count) return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok) return false;
        out << n;
    }
    return true;
}

QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool fileWithContent(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.size() > 0;
}

}  // namespace

QString Usage() {
    return QStringLiteral(
        "Usage: orbisk-report-runner --home DIR (--family NAME | --entity NAME) --group N\n"
        "                            (--report N | --position P) [date ranges] [options]\n"
        "Date ranges (settings words of the selection dialog's date buttons):\n"
        "  --month-year M,FROM,TO     as-of fiscal month and years (groups 1-4, 11)\n"
        "  --period FM,FY,TM,TY       period range (groups 5-7, 10)\n"
        "  --year-range FROM,TO       year range (groups 8, 9, 12)\n"
        "Options:\n"
        "  --qualifier TEXT           account qualifier (\"A;B\" runs one pass per qualifier)\n"
        "  --journal-kind K           group 5: journal kind 1..13\n"
        "  --journal-account N        group 5: one journal account (default: all accounts of the kind)\n"
        "  --account NAME             group 6: the account\n"
        "  --payee NAME               group 7: the payee or payor\n"
        "  --answers FILE             answers for message boxes, one a line (default buttons otherwise)\n"
        "  --output FILE              write the CSV there (default: standard output)\n"
        "  --heading                  write the page heading's lines first, then an empty line\n"
        "The clock: ORBISK_FIXED_NOW=2026-01-31T09:00:00 fixes today's date and the time the heading prints.\n");
}

bool ParseArguments(const QStringList& arguments, Options& o, QString* error) {
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--heading")) {
            o.heading = true;
            continue;
        }
        if (i + 1 >= arguments.size()) return fail(QStringLiteral("Missing value after ") + arg);
        const QString value = arguments.at(++i);
        bool ok = true;
        if (arg == QLatin1String("--home")) o.home = value;
        else if (arg == QLatin1String("--family")) o.family = value;
        else if (arg == QLatin1String("--entity")) o.entity = value;
        else if (arg == QLatin1String("--group")) o.group = value.toInt(&ok);
        else if (arg == QLatin1String("--report")) o.reportNo = value.toInt(&ok);
        else if (arg == QLatin1String("--position")) o.position = value.toInt(&ok);
        else if (arg == QLatin1String("--month-year")) ok = takeNumbers(value, 3, o.monthYear);
        else if (arg == QLatin1String("--period")) ok = takeNumbers(value, 4, o.period);
        else if (arg == QLatin1String("--year-range")) ok = takeNumbers(value, 2, o.yearRange);
        else if (arg == QLatin1String("--qualifier")) o.qualifier = value;
        else if (arg == QLatin1String("--journal-kind")) o.journalKind = value.toInt(&ok);
        else if (arg == QLatin1String("--journal-account")) o.journalAccount = value.toLong(&ok);
        else if (arg == QLatin1String("--account")) o.account = value;
        else if (arg == QLatin1String("--payee")) o.payee = value;
        else if (arg == QLatin1String("--answers")) o.answersFile = value;
        else if (arg == QLatin1String("--output")) o.output = value;
        else return fail(QStringLiteral("Unknown argument ") + arg);
        if (!ok) return fail(QStringLiteral("Bad value for ") + arg + QStringLiteral(": ") + value);
    }
    if (o.family.isEmpty() == o.entity.isEmpty()) return fail(QStringLiteral("Give either --family or --entity."));
    if (o.group < 1 || o.group > 12) return fail(QStringLiteral("--group must be 1 to 12."));
    if ((o.reportNo == 0) == (o.position == 0)) return fail(QStringLiteral("Give either --report or --position."));
    return true;
}

QString GridCsv() {
    const platform::ReportGrid& g = report::Grid();
    QString out;
    for (int r = 0; r < g.rows(); ++r) {
        if (g.rowHidden(r)) continue;
        QStringList fields;
        // Column 0 is the grid's row-header column; a frozen name column of a 12-month layout is fixed but shown.
        for (int c = 1; c < g.cols(); ++c) {
            if (g.column(c).hidden) continue;
            fields << csvField(g.displayText(r, c));
        }
        out += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

QString HeadingCsv() {
    const QStringList& parts = GLOBAL.Rpt.HeadingParts;
    const QStringList& layouts = GLOBAL.Rpt.HeadingLayouts;
    // The statement groups keep their layout in element 1; the other engines by report number.
    const int index = GLOBAL.IReportMenu == 1 || GLOBAL.IReportMenu == 2 ? 1 : GLOBAL.JTITLE;
    const QString layout = layouts.value(index);
    const int n = static_cast<int>(platform::Val(layout.left(3)));
    QString out;
    for (int i = 1; i <= n; ++i) {
        const QString line = parts.value(report::LayoutLineNumber(layout, i)).trimmed();
        if (!line.isEmpty()) out += csvField(line) + QLatin1Char('\n');
    }
    return out + QLatin1Char('\n');
}

int RunReport(const Options& o, QTextStream& log) {
    if (!o.home.isEmpty()) qputenv("ORBISK_HOME", QDir(o.home).absolutePath().toUtf8());
    std::unique_ptr<platform::ScriptedUiService> ui;
    if (!o.answersFile.isEmpty()) {
        QString error;
        ui = platform::ScriptedUiService::fromFile(o.answersFile, &error);
        if (!error.isEmpty()) log << "Cannot read the answers: " << error << "\n";
    }
    if (!ui) ui = std::make_unique<platform::ScriptedUiService>();
    // Unattended: a failure whose box defaults to Retry is retried a few times, then given up.
    if (o.answersFile.isEmpty()) ui->setDefaultRetryLimit(kUnattendedRetries);
    platform::ScriptedUiService* boxes = ui.get();
    platform::setUi(std::move(ui));

    ResetCommonArea();
    report::run::PrepareRunWithoutWindows();  // as the start-up does (today from the clock, QXWIN.INI flags, ranges)
    auto& c = GLOBAL.ICommon;
    if (o.monthYear.size() == 3)
        for (int i = 0; i < 3; ++i) c[static_cast<size_t>(107 + i)] = static_cast<int16_t>(o.monthYear[i]);
    if (o.period.size() == 4)
        for (int i = 0; i < 4; ++i) c[static_cast<size_t>(99 + i)] = static_cast<int16_t>(o.period[i]);
    if (o.yearRange.size() == 2)
        for (int i = 0; i < 2; ++i) c[static_cast<size_t>(105 + i)] = static_cast<int16_t>(o.yearRange[i]);

    auto flushBoxes = [&] {
        for (const platform::ShownBox& box : boxes->shown())
            log << "[box] " << QString(box.text).replace(QStringLiteral("\r\n"), QStringLiteral(" | ")) << "\n";
        log.flush();
        boxes->clearShown();
    };
    // A missing or unreadable settings file, a missing books file and a refused connection end the program; here
    // they end the run with exit code 3 and the boxes on the log.
    const int ended = platform::RunUntilEnd([] { db::EnsureConnected(); });
    if (ended >= 0 || !GLOBAL.SQL.bDBConnected) {
        flushBoxes();
        log << "No connection to the books (qxsql.ini in " << qgetenv("ORBISK_HOME") << ").\n";
        return 3;
    }

    report::run::RunChoice choice;
    choice.group = o.group;
    choice.familyChosen = !o.family.isEmpty();
    choice.entityChosen = !choice.familyChosen;
    choice.chosenName = choice.familyChosen ? o.family : o.entity;
    GLOBAL.Rpt.optFamily = choice.familyChosen;
    GLOBAL.Rpt.optEntity = choice.entityChosen;
    (choice.familyChosen ? GLOBAL.Rpt.FamilyBoxText : GLOBAL.Rpt.EntityBoxText) = choice.chosenName;
    const QString home = QString::fromUtf8(qgetenv("ORBISK_HOME"));
    report::BuildReportLists(fileWithContent(QDir(home).filePath(QStringLiteral("master_securities.mdb"))),
                             fileWithContent(QDir(home).filePath(QStringLiteral("user_securities.mdb"))));
    if (o.position > 0) {
        choice.listPosition = o.position;
        report::run::ResolveListPosition(choice);
    } else {
        choice.reportNo = o.reportNo;
        const std::vector<int>& list = report::ReportList(o.group);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == o.reportNo) choice.listPosition = static_cast<int>(i) + 1;
    }
    GLOBAL.sAcctQual = o.qualifier;
    choice.qualifierButtonEnabled = !o.qualifier.isEmpty();
    if (o.group == 5) {
        choice.journalKindIndex = o.journalKind - 1;
        if (o.journalKind != 13) {
            choice.journalAccountNumbers = o.journalAccount > 0 ? std::vector<long>{o.journalAccount, 0}
                                                                : std::vector<long>{0};
            choice.journalAccountCount = static_cast<int>(choice.journalAccountNumbers.size());
            choice.journalAccountLine = 0;
        }
    }
    if (!o.account.isEmpty()) GLOBAL.sActName = o.account.leftJustified(255, QLatin1Char(' '));
    if (!o.payee.isEmpty()) GLOBAL.sPayName = o.payee;

    bool complete = false;
    // A box that ends the program during the run (a lost connection's Abort) ends it as an incomplete run.
    platform::RunUntilEnd([&] {
        complete = report::run::RunSelectedReport(report::run::kModeScreen, choice, report::run::RunHooks{});
    });
    flushBoxes();

    const QString csv = (o.heading ? HeadingCsv() : QString()) + GridCsv();
    if (o.output.isEmpty()) {
        QTextStream out(stdout);
        out << csv;
    } else {
        QFile file(o.output);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            log << "Cannot write " << o.output << "\n";
            return 1;
        }
        file.write(csv.toUtf8());
    }
    return complete ? 0 : 1;
}

}  // namespace runner
