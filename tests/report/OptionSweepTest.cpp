// The option sweep: every report option a user can set - each options dialog's check boxes, option buttons and
// decimal places (the option words of the Entity table, as the dialogs write them), the Report Setup flags and the
// Layout settings (QXWIN.INI) - changed one at a time, from the options the sample books hold and from all check
// boxes off, over a small matrix of reports of the sample books; group 4's display boxes also in every combination.
// Each report runs in-process as the report runner runs it (the run of the selection window's Screen button) and is
// judged against the run of the starting options:
//   - it ends as that run did (exit code 0, no box that run did not show);
//   - its totals foot (the runner's totals check, report/TotalsCheck);
//   - no cell that holds a text in that run ("11.0%", "--", a name) holds a plain number;
//   - an option that changes only the layout (names, subtotals, lines joined or shown one by one, account numbers,
//     the heading, Move Amounts and the print settings) changes no amount of a line found in both runs (a line is
//     found by the texts of its text columns and its kind; a grand total by its place).
// What the options change by name (the lots listed, cents, the percent column's base, the budget column...) is
// judged by the first three only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "ReportRunner.h"
#include "app/MainSettingsFile.h"
#include "generator/ProgramFolder.h"
#include "output/ReportOptionWords.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"

namespace {

const QString kEntity = QStringLiteral("Hollis & Mae Tarrow");

// Sweep cases that are known to fail for a fault not looked into yet, by report and option: each must still fail (so
// that it is taken out of its list once the fault is gone); every other case must pass. None at present.
const std::set<std::pair<QString, QString>> kNotLookedIntoYet = {};

// ---- the sample program folder, the option words and the settings file

// The Entity table's column of each settings cell the option dialogs write.
QString PercentColumnOf(int cell) {
    switch (cell) {
    case 111: return QStringLiteral("Rpt_Opt_IS_PercentNo");
    case 110: return QStringLiteral("Rpt_Opt_BS_PercentNo");
    case 120: return QStringLiteral("Rpt_Opt_AllocPercentNo");
    case 104: return QStringLiteral("Rpt_Opt_ROIPercentNo");
    default: return QString();
    }
}

class SampleBooks {
public:
    SampleBooks() {
        home_ = QDir(dir_.path()).filePath(QStringLiteral("home"));
        windows_ = QDir(dir_.path()).filePath(QStringLiteral("windows"));
        books::SetUpProgramFolder(home_, windows_);
        qputenv("ORBISK_WINDIR", windows_.toUtf8());
        qputenv("ORBISK_FIXED_NOW", "2009-01-31T09:00:00");
        report::RegisterBuiltInEngines();
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("option_sweep"));
        db_.setDatabaseName(QDir(home_).filePath(books::kSampleBooksFile));
        ok_ = db_.open();
    }
    ~SampleBooks() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("option_sweep"));
    }
    bool ok() const { return ok_; }
    QString home() const { return home_; }
    QString output() const { return QDir(dir_.path()).filePath(QStringLiteral("report.csv")); }

    // The settings cells of the dialog as the entity's row holds them.
    output::OptionCells cells(const output::OptionDialogSpec& d) {
        output::OptionCells cells{};
        QStringList columns;
        for (const output::OptionWordSpec& w : d.words) columns << QString::fromLatin1(w.columnName);
        if (d.percentCell != 0) columns << PercentColumnOf(d.percentCell);
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM Entity WHERE Entity_Name = '%2'")
                               .arg(columns.join(u','), QString(kEntity).replace(u'\'', QStringLiteral("''"))))
                    && q.next())
            << q.lastError().text().toStdString();
        for (size_t i = 0; i < d.words.size(); ++i) cells[size_t(d.words[i].cell)] = int16_t(q.value(int(i)).toInt());
        if (d.percentCell != 0) cells[size_t(d.percentCell)] = int16_t(q.value(int(d.words.size())).toInt());
        return cells;
    }
    // Stores the dialog's words as its O&K does.
    void store(const output::OptionDialogSpec& d, const output::OptionCells& cells) {
        QStringList sets;
        for (const output::OptionWordSpec& w : d.words)
            sets << QStringLiteral("%1 = %2").arg(QString::fromLatin1(w.columnName)).arg(cells[size_t(w.cell)]);
        if (d.percentCell != 0)
            sets << QStringLiteral("%1 = %2").arg(PercentColumnOf(d.percentCell)).arg(cells[size_t(d.percentCell)]);
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE Entity SET %1 WHERE Entity_Name = '%2'")
                               .arg(sets.join(QStringLiteral(", ")), QString(kEntity).replace(u'\'', QStringLiteral("''")))))
            << q.lastError().text().toStdString();
    }

private:
    QTemporaryDir dir_;
    QString home_, windows_;
    QSqlDatabase db_;
    bool ok_ = false;
};

// ---- one run, as the reader sees it

enum class Kind { Empty, Number, Percent, Text };

struct Shown {
    Kind kind = Kind::Empty;
    double value = 0;
};

Shown Read(const QString& shown) {
    QString t = shown.trimmed();
    if (t.isEmpty()) return {};
    Shown s{Kind::Number, 0};
    if (t.endsWith(u'%')) {
        s.kind = Kind::Percent;
        t.chop(1);
    }
    bool negative = false;
    if (t.size() > 2 && t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    const std::optional<double> v = platform::ParseRegionalNumber(t.trimmed());
    if (!v) return {Kind::Text, 0};
    s.value = negative ? -*v : *v;
    return s;
}

struct Run {
    int exitCode = -1;
    QStringList boxes, faults;
    // Columns: heading (numbered when repeated), whether it is a text column and whether it is shown.
    std::vector<QString> headings;
    std::vector<bool> textColumn, shown;
    // Shown rows: kind ("grand" for the grid's grand totals, else the grid's subtotal mark and the engine's row
    // kind) and the shown texts by column.
    std::vector<QString> kinds;
    std::vector<std::vector<QString>> cells;

    int column(const QString& heading) const {
        for (size_t c = 0; c < headings.size(); ++c)
            if (headings[c] == heading) return int(c);
        return -1;
    }
};

Run RunReport(const SampleBooks& books, const QStringList& arguments) {
    Run run;
    runner::Options options;
    QString error, log;
    EXPECT_TRUE(runner::ParseArguments(
                    QStringList{"--home", books.home(), "--check-totals", "--output", books.output()} + arguments, options,
                    &error))
        << error.toStdString();
    QTextStream stream(&log);
    run.exitCode = runner::RunReport(options, stream);
    stream.flush();
    for (const QString& line : log.split(u'\n')) {
        if (line.startsWith(QStringLiteral("[box] "))) run.boxes << line;
        if (line.startsWith(QStringLiteral("[totals] "))) run.faults << line.mid(9);
    }
    const platform::ReportGrid& g = report::Grid();
    std::vector<int> cols;
    std::map<QString, int> seen;
    // Every column after the grid's own fixed column 0: a column frozen in view (the name column of a 12-month
    // statement) is a fixed column of the grid and names the lines as any other text column does.
    for (int c = 1; c < g.cols(); ++c) {
        cols.push_back(c);
        run.shown.push_back(!platform::FlexIsColumnHidden(g, c));
        const QString heading = g.text(0, c).simplified();
        const int n = seen[heading]++;
        run.headings.push_back(n == 0 ? heading : heading + u'#' + QString::number(n));
        run.textColumn.push_back(g.column(c).dataType != platform::TypeDouble);
    }
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        if (platform::FlexIsRowHidden(g, r)) continue;
        // The grid's own grand totals carry no row kind; an engine's total rows (a group's total, TOTAL ASSETS)
        // carry theirs and are found by their names, as an extra group total comes before them.
        run.kinds.push_back(g.isSubtotal(r) && g.row(r).subtotalGroup == -1 && g.rowData(r).toInt() == 0
                                ? QStringLiteral("grand")
                                : QStringLiteral("%1/%2").arg(int(g.isSubtotal(r))).arg(g.rowData(r).toInt()));
        std::vector<QString> texts;
        for (int c : cols) texts.push_back(g.displayText(r, c));
        run.cells.push_back(std::move(texts));
    }
    return run;
}

// The rows of a run by the name a reader finds them by: the texts of the text columns both runs show and the row's
// kind, numbered where repeated; a grand total by its place among the grand totals.
std::map<QString, size_t> RowNames(const Run& run, const std::vector<int>& keyColumns) {
    std::map<QString, size_t> names;
    std::map<QString, int> seen;
    QString owner;  // the texts of the last line with a name of its own
    for (size_t r = 0; r < run.cells.size(); ++r) {
        QString name = run.kinds[r];
        if (name != QStringLiteral("grand")) {
            QString texts;
            for (int c : keyColumns) texts += u'|' + run.cells[r][size_t(c)].trimmed();
            // A line without a name of its own (a blank line, an unnamed amount) cannot be found again.
            if (texts.count(u'|') == texts.size()) continue;
            // A line named in brackets ("(Budget)", "(Variance%)" under an account of a 12-month analysis) belongs
            // to the named line above it and is found with it: by its own name alone it would be found under
            // another account wherever the lines above it differ.
            const QString last = texts.section(u'|', -1);
            if (last.startsWith(u'(') && last.endsWith(u')') && !owner.isEmpty()) {
                name += owner + QStringLiteral(" > ") + texts.mid(1);
            } else {
                name += texts;
                owner = texts;
            }
        }
        const int n = seen[name]++;
        names[name + u'#' + QString::number(n)] = r;
    }
    return names;
}

// What the run does differently from the starting run, one line each.
QStringList Differences(const Run& start, const Run& run, bool layoutOnly) {
    QStringList out;
    if (run.exitCode != start.exitCode) out << QStringLiteral("exit code %1 (starting run %2)").arg(run.exitCode).arg(start.exitCode);
    for (const QString& box : run.boxes)
        if (!start.boxes.contains(box)) out << QStringLiteral("a box: ") + box;
    // A total with no line above it to add stands alone by what the options ask (the net worth printed as its
    // total, "Print Total": assets less liabilities, with no line of the net worth's detail when the equity accounts
    // hold nothing): there is nothing for it to foot with.
    for (const QString& fault : run.faults)
        if (!fault.contains(QStringLiteral(", its 0 lines add up to "))) out << QStringLiteral("totals: ") + fault;
    // The columns both runs show, by heading, are compared; the text columns the starting run shows name the rows
    // (read in the other run whether it shows them or not: a line that stands in for others keeps its own name).
    std::vector<std::pair<int, int>> common;
    std::vector<int> startKeys, runKeys;
    for (size_t c = 0; c < start.headings.size(); ++c) {
        const int at = run.column(start.headings[c]);
        if (at < 0 || !start.shown[c]) continue;
        if (run.shown[size_t(at)]) common.emplace_back(int(c), at);
        if (start.textColumn[c] && run.textColumn[size_t(at)]) {
            startKeys.push_back(int(c));
            runKeys.push_back(at);
        }
    }
    const std::map<QString, size_t> startRows = RowNames(start, startKeys), runRows = RowNames(run, runKeys);
    // A line that stands for several takes the name they share (a balance sheet's symbol subtotal with the accounts
    // off: "Meridian Income Fund" over "Meridian Income Fund" and "Meridian Income Fund - IRA/IRA"): a line of the
    // starting run is not found again where a line whose name begins with its name is gone.
    auto joined = [&](const QString& name) {
        const QString stem = name.section(u'#', 0, -2);
        for (auto it = startRows.upper_bound(stem); it != startRows.end() && it->first.startsWith(stem); ++it) {
            const QString rest = it->first.mid(stem.size());
            if (rest.startsWith(u'#') || rest.startsWith(QStringLiteral(" > "))) continue;  // itself, its own lines
            if (runRows.count(it->first) == 0) return true;
        }
        return false;
    };
    for (const auto& [name, s] : startRows) {
        const auto found = runRows.find(name);
        if (found == runRows.end() || joined(name)) continue;
        const size_t r = found->second;
        for (const auto& [sc, rc] : common) {
            const QString was = start.cells[s][size_t(sc)], now = run.cells[r][size_t(rc)];
            const Shown a = Read(was), b = Read(now);
            const QString where = QStringLiteral("line \"%1\", %2: \"%3\" (starting run \"%4\")")
                                      .arg(name.section(u'|', 1).remove(QRegularExpression(QStringLiteral("\\|+"))).left(60),
                                           start.headings[size_t(sc)], now.trimmed(), was.trimmed());
            if ((a.kind == Kind::Text || a.kind == Kind::Percent) && b.kind == Kind::Number)
                out << QStringLiteral("a text turned into a number: ") + where;
            else if (layoutOnly && a.kind == b.kind && (a.kind == Kind::Number || a.kind == Kind::Percent) &&
                     std::fabs(a.value - b.value) > 1e-9)
                out << QStringLiteral("an amount changed: ") + where;
        }
    }
    return out;
}

// ---- the options a user sets

struct Variation {
    QString name;
    output::OptionCells cells{};
    std::map<std::pair<QString, QString>, QString> settings;  // (QXWIN.INI section, key) -> value
    bool layoutOnly = true;
};

// The options that change figures by what they name: the lots a holdings report lists, cents, the percent
// column's base and kind, the market value's rule, the compare column, the period, the calculation of the tax
// schedules, cumulative subtotals, the order of a listing (its running balance follows the order) and the sections of
// the chart (a statement in sections totals each class per section, its first section's under the class's own name:
// "TOTAL EXPENSES" of the first section is not the whole statement's; and a balance sheet in sections shows account 1
// in its equity class, with its own basis, in place of the closing lines' account 1, whose basis makes the net
// worth's basis agree). "All off" keeps these options as the starting run has them.
bool ChangesFigures(const QString& key) {
    static const QStringList keys = {
        "Unrealized", "SoldThisYear", "SoldPriorYears", "Cents", "Cents1", "Cents12", "PrintPercent", "PercentFrom",
        "MarketValue", "PrintColumn", "CompareWithLastYear", "ExpensePercentOf", "TimePeriod", "CalculateUsing",
        "Budgets", "StartingBalance12", "CumulativeSubtotals", "FirstSort", "SecondSort", "SectionsFromChart"};
    return keys.contains(key);
}

QString Signature(const output::OptionValues& v) {
    QString s;
    for (size_t i = 1; i < v.checks.size(); ++i) s += v.checks[i] ? u'1' : u'0';
    for (int c : v.choices) s += u' ' + QString::number(c);
    return s + u' ' + QString::number(v.percent);
}

// Every check box changed from the starting options and turned on alone from all of them off; every option button
// chosen from both; the decimal places set to 0 and 3.
std::vector<Variation> DialogVariations(const output::OptionDialogSpec& d, const output::OptionCells& starting) {
    std::vector<Variation> out;
    const output::OptionValues start = output::DecodeOptionWords(d, starting);
    output::OptionValues allOff = start;
    std::fill(allOff.checks.begin(), allOff.checks.end(), false);
    std::set<QString> seen = {Signature(start)};
    auto add = [&](const QString& name, const output::OptionValues& v, bool layoutOnly) {
        if (!seen.insert(Signature(v)).second) return;
        Variation x;
        x.name = name;
        x.cells = starting;
        output::EncodeOptionWords(d, v, x.cells);
        if (d.percentCell != 0) x.cells[size_t(d.percentCell)] = int16_t(v.percent);
        x.layoutOnly = layoutOnly;
        out.push_back(std::move(x));
    };
    // All off, with the options that change figures kept (the sale statuses of the holdings reports: with none,
    // nothing is listed; the sections of the chart: the totals of a statement in sections cover other lines).
    output::OptionValues bare = allOff;
    for (const output::OptionCheckSpec& c : d.checks)
        if (ChangesFigures(QString::fromLatin1(c.key))) bare.checks[size_t(c.index)] = start.checks[size_t(c.index)];
    add(QStringLiteral("all off"), bare, true);
    for (const output::OptionCheckSpec& c : d.checks) {
        const QString key = QString::fromLatin1(c.key);
        const bool layoutOnly = !ChangesFigures(key);
        output::OptionValues v = start;
        v.checks[size_t(c.index)] = !v.checks[size_t(c.index)];
        add(key + (v.checks[size_t(c.index)] ? QStringLiteral(" on") : QStringLiteral(" off")), v, layoutOnly);
        v = bare;
        v.checks[size_t(c.index)] = !v.checks[size_t(c.index)];
        add(QStringLiteral("all off, ") + key + (v.checks[size_t(c.index)] ? QStringLiteral(" on") : QStringLiteral(" off")),
            v, layoutOnly);
    }
    for (size_t g = 0; g < d.groups.size(); ++g) {
        const QString key = QString::fromLatin1(d.groups[g].key);
        for (const output::OptionButtonSpec& b : d.groups[g].buttons) {
            output::OptionValues v = start;
            v.choices[g] = b.index;
            add(QString::fromLatin1(b.key), v, !ChangesFigures(key));
            v = bare;
            v.choices[g] = b.index;
            add(QStringLiteral("all off, ") + QString::fromLatin1(b.key), v, !ChangesFigures(key));
        }
    }
    if (d.percentShown)
        for (int places : {0, 3}) {
            output::OptionValues v = start;
            v.percent = places;
            add(QStringLiteral("Percent places %1").arg(places), v, false);
        }
    return out;
}

// The Report Setup flags (QXWIN.INI [Page Setup]) and the Layout settings ([PageSetup]), each set against what
// the starting settings file holds.
std::vector<Variation> SetupVariations() {
    std::vector<Variation> out;
    auto add = [&](const QString& name, const QString& section, const QString& key, const QString& value) {
        Variation v;
        v.name = name;
        v.settings[{section, key}] = value;
        out.push_back(std::move(v));
    };
    for (const char* key : {"FormFeed", "Time", "Pause", "PageBreaks", "Date", "Entity", "FootNote", "PreparedBy",
                            "PageNo", "Qualifier"}) {
        const QString k = QString::fromLatin1(key);
        const QString now = app::settings::ReadSuiteIni(QStringLiteral("Page Setup"), k);
        for (const char* value : {"0", "1"})
            if (now != QLatin1String(value))
                add(QStringLiteral("Report Setup %1=%2").arg(k, QLatin1String(value)), QStringLiteral("Page Setup"), k,
                    QString::fromLatin1(value));
    }
    const std::vector<std::pair<const char*, const char*>> layout = {
        {"MoveAmt", "1"},        {"WordWrap", "0"},       {"Merged", "0"},          {"Orientation", "1"},
        {"GridLines", "1"},      {"Border", "1"},         {"BodyFont", "1"},        {"Centered", "False"},
        {"SmartPrint", "False"}, {"ReduceColWidth", "0"}, {"ChgLandscape", "0"},    {"ReduceFontSize", "0"},
        {"MarginUnit", "Centimeters"}, {"MarginLeft", "2\""}};
    for (const auto& [key, value] : layout)
        add(QStringLiteral("Layout %1=%2").arg(QLatin1String(key), QLatin1String(value)), QStringLiteral("PageSetup"),
            QString::fromLatin1(key), QString::fromLatin1(value));
    return out;
}

// ---- the sweep

struct Report {
    QString name;  // "group-report"
    QStringList arguments;
};

Report Of(int group, int report, const QStringList& more) {
    return {QStringLiteral("%1-%2").arg(group).arg(report),
            QStringList{"--entity", kEntity, "--group", QString::number(group), "--report", QString::number(report)} + more};
}

const QStringList kAsOf = {"--month-year", "12,2008,2008"};
const QStringList kYear = {"--period", "1,2008,12,2008"};

class Sweep {
public:
    explicit Sweep(SampleBooks& books) : books_(books) {}

    // Runs the report with each variation against its run with the starting options (stored again afterwards).
    void run(const Report& report, const output::OptionDialogSpec* dialog, const output::OptionCells& starting,
             const std::vector<Variation>& variations) {
        if (dialog != nullptr) books_.store(*dialog, starting);
        const Run start = RunReport(books_, report.arguments);
        if (start.exitCode != 0 || !start.faults.isEmpty()) {
            ADD_FAILURE() << report.name.toStdString() << " with its starting options: exit code " << start.exitCode
                          << "\n  " << start.faults.join(QStringLiteral("\n  ")).toStdString();
            return;
        }
        for (const Variation& v : variations) {
            if (dialog != nullptr) books_.store(*dialog, v.cells);
            // The settings file is put back whole afterwards: a key it did not hold is not there again.
            QFile suite(app::settings::SuiteIniPath());
            QByteArray was;
            if (!v.settings.empty() && suite.open(QIODevice::ReadOnly)) {
                was = suite.readAll();
                suite.close();
            }
            for (const auto& [where, value] : v.settings) app::settings::WriteSuiteIni(where.first, where.second, value);
            const Run run = RunReport(books_, report.arguments);
            if (!v.settings.empty() && suite.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                suite.write(was);
                suite.close();
            }
            ++runs_;
            const QStringList differences = Differences(start, run, v.layoutOnly);
            const bool awaiting = kNotLookedIntoYet.count({report.name, v.name}) != 0;
            if (awaiting) {
                if (differences.isEmpty())
                    ADD_FAILURE() << report.name.toStdString() << " " << v.name.toStdString()
                                  << " passes now: take it out of its list of known faults (OptionSweepTest.cpp)";
                continue;
            }
            if (!differences.isEmpty())
                faults_ << QStringLiteral("%1 %2:\n    %3")
                               .arg(report.name, v.name, differences.mid(0, 6).join(QStringLiteral("\n    ")));
        }
        if (dialog != nullptr) books_.store(*dialog, starting);
    }

    // Each options dialog's variations over the group's reports.
    void runDialog(int group, const std::vector<Report>& reports) {
        const output::OptionDialogSpec* d = output::OptionDialogOf(group);
        ASSERT_NE(d, nullptr);
        const output::OptionCells starting = books_.cells(*d);
        const std::vector<Variation> variations = DialogVariations(*d, starting);
        for (const Report& r : reports) run(r, d, starting, variations);
    }

    void expectNoFaults() const {
        EXPECT_TRUE(faults_.isEmpty()) << faults_.size() << " of " << runs_ << " runs:\n"
                                       << faults_.join(u'\n').toStdString();
    }
    int runs() const { return runs_; }

private:
    SampleBooks& books_;
    QStringList faults_;
    int runs_ = 0;
};

// The holdings reports' display boxes in every combination, with every sale status listed (so that sold lots stand
// beside held ones of their symbol): the lines and totals foot in each, and no combination changes an amount of a
// line it shows or a grand total.
TEST(OptionSweep, HoldingsDisplayBoxesInEveryCombination) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    Sweep sweep(books);
    const output::OptionDialogSpec& d = *output::OptionDialogOf(4);
    output::OptionCells starting = books.cells(d);
    output::OptionValues start = output::DecodeOptionWords(d, starting);
    auto index = [&](const char* key) {
        for (const output::OptionCheckSpec& c : d.checks)
            if (QString::fromLatin1(c.key) == QLatin1String(key)) return size_t(c.index);
        ADD_FAILURE() << "no check box " << key;
        return size_t(0);
    };
    for (const char* key : {"Unrealized", "SoldThisYear", "SoldPriorYears"}) start.checks[index(key)] = true;
    output::EncodeOptionWords(d, start, starting);
    const std::vector<const char*> boxes = {"GroupNames",        "GroupTotals",     "CategoryNames",
                                            "CategorySubtotals", "SymbolSubtotals", "AccountsSameSymbol"};
    std::vector<Variation> variations;
    for (unsigned mask = 0; mask < (1u << boxes.size()); ++mask) {
        output::OptionValues v = start;
        QStringList on;
        for (size_t b = 0; b < boxes.size(); ++b) {
            v.checks[index(boxes[b])] = (mask & (1u << b)) != 0;
            if ((mask & (1u << b)) != 0) on << QString::fromLatin1(boxes[b]);
        }
        Variation x;
        x.name = on.isEmpty() ? QStringLiteral("none") : on.join(u'+');
        x.cells = starting;
        output::EncodeOptionWords(d, v, x.cells);
        variations.push_back(std::move(x));
    }
    for (int report : {2, 4, 16, 19}) sweep.run(Of(4, report, kAsOf), &d, starting, variations);
    sweep.expectNoFaults();
}

// Each dialog's options one at a time over its group's reports.
TEST(OptionSweep, EachOptionOfTheHoldingsAndAllocationReports) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    Sweep sweep(books);
    sweep.runDialog(4, {Of(4, 2, kAsOf), Of(4, 16, kAsOf), Of(4, 4, kAsOf)});
    sweep.runDialog(11, {Of(11, 3, kAsOf), Of(11, 4, kAsOf)});
    sweep.expectNoFaults();
}

TEST(OptionSweep, EachOptionOfTheStatementsAndReturns) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    Sweep sweep(books);
    sweep.runDialog(1, {Of(1, 4, kAsOf), Of(1, 19, kAsOf)});
    sweep.runDialog(2, {Of(2, 11, kAsOf), Of(2, 41, kAsOf), Of(2, 46, kAsOf)});
    sweep.runDialog(10, {Of(10, 19, kYear), Of(10, 1, kYear)});
    sweep.expectNoFaults();
}

TEST(OptionSweep, EachOptionOfTheTransactionAndTaxReports) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    Sweep sweep(books);
    sweep.runDialog(3, {Of(3, 5, kAsOf), Of(3, 1, kAsOf)});
    sweep.runDialog(5, {Of(5, 1, kYear + QStringList{"--journal-kind", "1"})});
    sweep.runDialog(6, {Of(6, 9, kYear), Of(6, 10, kYear)});
    sweep.runDialog(7, {Of(7, 19, kYear)});
    sweep.runDialog(8, {Of(8, 1, kAsOf)});
    sweep.expectNoFaults();
}

// The Report Setup flags and the Layout settings over one report of each group.
TEST(OptionSweep, ReportSetupAndLayout) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    Sweep sweep(books);
    const std::vector<Variation> variations = SetupVariations();
    for (const Report& r : {Of(1, 19, kAsOf), Of(2, 41, kAsOf), Of(3, 5, kAsOf), Of(4, 2, kAsOf), Of(4, 16, kAsOf),
                            Of(5, 1, kYear + QStringList{"--journal-kind", "1"}), Of(6, 9, kYear),
                            Of(7, 19, kYear), Of(8, 1, kAsOf),
                            Of(10, 19, kYear), Of(11, 3, kAsOf), Of(12, 3, {"--year-range", "2008,2008"})})
        sweep.run(r, nullptr, {}, variations);
    sweep.expectNoFaults();
}

}  // namespace
