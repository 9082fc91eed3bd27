#include "ReportRunner.h"
#include "RunnerLogin.h"
#include "RunnerNames.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/CommonArea.h"
#include "output/ReportOutput.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "db/BooksPagesCheck.h"
#include "app/FiscalCalendar.h"
#include "db/EntityTable.h"
#include "engines/investments/Investments.h"
#include "platform/ProgramEnd.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "families/FamilyTable.h"
#include "platform/ReportGrid.h"
#include "platform/ScratchFiles.h"
#include "platform/ScriptedUiService.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/CustomReports.h"
#include "report/ProgramFiles.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"
#include "report/SavedReportFiles.h"
#include "report/RunEntitySettings.h"
#include "report/SelectionChoices.h"
#include "report/SetAsideRows.h"
#include "report/TotalsCheck.h"

namespace runner {
namespace {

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

// The options in the order --help lists them; the value name is empty for a switch.
struct OptionText {
    const char* name;
    const char* value;
    const char* meaning;
};
constexpr OptionText kOptions[] = {
    {"home", "DIR", "The program folder with qxsql.ini (default: ORBISK_HOME)."},
    {"family", "NAME", "Run the report for this family, member by member (or as its summary)."},
    {"entity", "NAME", "Run the report for this entity."},
    {"group", "N", "The report group, 1 to 12 (1 income and cash flow, 2 balance sheets)."},
    {"report", "N", "The built-in report number within the group (group 9 also 24 to 29, the mailing labels)."},
    {"position", "P", "The line of the group's report list, from 1, custom reports included (see --list)."},
    {"list", "", "Write the group's report list for the family or entity (position,report,name) and stop."},
    {"month-year", "M,FROM,TO", "As-of fiscal month and first and last year (groups 1-4, 11)."},
    {"period", "FM,FY,TM,TY", "Period from month FM of year FY to month TM of year TY (groups 5-7, 10)."},
    {"year-range", "FROM,TO", "First and last year (groups 8, 9, 12)."},
    {"payee-set", "FROM,TO", "Groups 7 and 9: only the payees of sets FROM to TO."},
    {"qualifier", "TEXT", "Account qualifier; a list \"A;B\" runs one pass per qualifier."},
    {"journal-kind", "K", "Group 5: the journal kind, 1 to 13."},
    {"journal-account", "N", "Group 5: one journal account (default: all accounts of the kind)."},
    {"account", "NAME", "Group 6: the account, by its whole name or its number."},
    {"payee", "NAME", "Group 7: the payee or payor, by its whole name (NAME/FOR with its For text) or its number."},
    {"symbol", "TEXT", "Group 4, report 7: the securities' symbols (wildcards, or a list separated by commas or blanks)."},
    {"answers", "FILE", "Answers for message boxes, one a line (default buttons otherwise)."},
    {"output", "FILE", "Write the CSV there (default: standard output)."},
    {"heading", "", "Write the page heading's lines first, then an empty line."},
    {"check-totals", "",
     "Check that every total row adds up to the lines it stands for; each fault to standard error as"
     " \"[totals] text\"."},
    {"save", "FILE",
     "Also save the report as Save As does, the kind by the end of the name (.qor, .pdf, .csv, .txt, .prn, .htm,"
     " .html, .xls, .xlsx; group 10 also .tv5)."},
    {"save-as", "FILE", "The same as --save: File | Save As of the finished report (group 10 also .tv5)."},
    {"no-report", "", "Start, connect to the books and end without a report (the start-up benchmark)."},
    {"user", "NAME",
     "With user profiles installed (qxu2.dat): the user the run is for, held to that user's rights and entities."},
    {"password-file", "FILE",
     "The user's password: the first line of FILE (without it the password is asked on the terminal)."},
};

const char* const kDescription =
    "Runs one report the way the selection window's Screen button does, without windows, and writes the report\n"
    "grid's visible texts as CSV.\n"
    "Without a date range the remembered ranges of QXWIN.INI ([Orbisk], in ORBISK_WINDIR) apply.\n"
    "ORBISK_FIXED_NOW=2026-01-31T09:00:00 fixes today's date and the time the heading prints.\n"
    "Every message box of the run goes to standard error as \"[box] text\".\n"
    "With user profiles installed the run needs --user; a password is never taken on the command line.\n"
    "Exit codes: 0 a complete report (or the list), 1 no complete report (empty, stopped, or a group whose\n"
    "engine is not built yet; --output and --save are then left as they were), an --output or --save that is\n"
    "no regular file (a pipe, a device or a folder: never replaced, named in a box), or a report that could not\n"
    "be written to standard output (a full device),\n"
    "2 bad arguments or a run the user's rights refuse, 3 no connection to the books, or books that cannot be\n"
    "read (no database, without the tables, held by another program's lock, or a server lost in the middle).\n"
    "A missing --journal-kind (group 5), --account (the first report of group 6, one account's transactions)\n"
    "or --qualifier (the qualifier reports of group 10) is a bad argument,\n"
    "and so is an --output or --save naming a file the run reads (the books, a settings file, the answers),\n"
    "an --answers file that cannot be read, a --qualifier list that holds no qualifier (\";;\"),\n"
    "and a --qualifier, --account, --payee, --journal-account or --symbol pattern that none of the run's\n"
    "entities holds.\n"
    "When the --answers run out, boxes take their default button. One box is retried twice in a row at most,\n"
    "whether the answers or its default button say Retry; then it is answered Abort. An --answers pipe that no\n"
    "program writes into within a second gives no answers.";

void DescribeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    for (const OptionText& o : kOptions)
        parser.addOption(*o.value ? QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.meaning),
                                                       QString::fromLatin1(o.value))
                                  : QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.meaning)));
}

// A whole number; false for anything else (blanks around it are allowed).
bool wholeNumber(const QString& text, long& out) {
    bool ok = false;
    out = text.trimmed().toLong(&ok);
    return ok;
}

// A list of `count` whole numbers separated by commas.
bool takeNumbers(const QString& text, int count, QList<int>& out) {
    out.clear();
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count) return false;
    for (const QString& part : parts) {
        long n = 0;
        // Any whole number a count can hold: the caller says what range it must lie in ("the years must be 1950 to
        // 2049"), not that 99999 is no whole number.
        if (!wholeNumber(part, n) || n < INT32_MIN || n > INT32_MAX) return false;
        out << static_cast<int>(n);
    }
    return true;
}

bool isMonth(int m) { return m >= 1 && m <= 12; }
// The years the date-range dialogs and the remembered ranges accept.
bool isYear(int y) { return y >= 1950 && y <= 2049; }

QString quoted(const QString& text) { return QLatin1Char('"') + OneLogLine(text) + QLatin1Char('"'); }

// Checks a date range's numbers; empty when they are good, else what is wrong.
QString dateRangeError(const QString& option, const QString& value, const QList<int>& n) {
    const QString head = QStringLiteral("--") + option + QLatin1Char(' ') + value + QStringLiteral(": ");
    if (option == QLatin1String("month-year")) {
        if (!isMonth(n[0])) return head + QStringLiteral("the month must be 1 to 12");
        if (!isYear(n[1]) || !isYear(n[2])) return head + QStringLiteral("the years must be 1950 to 2049");
        if (n[1] > n[2]) return head + QStringLiteral("the first year is after the last");
    } else if (option == QLatin1String("period")) {
        if (!isMonth(n[0]) || !isMonth(n[2])) return head + QStringLiteral("the months must be 1 to 12");
        if (!isYear(n[1]) || !isYear(n[3])) return head + QStringLiteral("the years must be 1950 to 2049");
        // The months are the chosen entity's periods: within one year their order is that of the calendar months
        // they name, which only the books tell (PeriodOrderRefusal).
        if (n[1] > n[3]) return head + QStringLiteral("the first month is after the last");
    } else {
        if (!isYear(n[0]) || !isYear(n[1])) return head + QStringLiteral("the years must be 1950 to 2049");
        if (n[0] > n[1]) return head + QStringLiteral("the first year is after the last");
    }
    return {};
}

// The endings --save writes, each by the writer of File | Save As; .tv5 (the cash flows of a return period) only
// for group 10. Any other name would get the text export under an ending that promises something else.
const char* const kSaveEndings[] = {".qor", ".pdf", ".csv", ".txt", ".prn", ".htm", ".html", ".xls", ".xlsx"};

QString saveEndingError(const QString& file, int group) {
    const QString name = QFileInfo(file).fileName();
    if (name.endsWith(QLatin1String(".tv5"), Qt::CaseInsensitive)) {
        if (group == 10) return QString();
        return QStringLiteral("--save %1: a .tv5 file holds the cash flows of a return-on-investment report (group 10)")
            .arg(file);
    }
    QStringList endings;
    for (const char* ending : kSaveEndings) {
        const QLatin1String end(ending);
        if (name.endsWith(end, Qt::CaseInsensitive) && name.size() > end.size()) return QString();
        endings << end;
    }
    return QStringLiteral("--save %1: the runner saves files ending in %2 (and .tv5 for group 10)")
        .arg(file, endings.join(QStringLiteral(", ")));
}

}  // namespace

QString Usage() {
    QCommandLineParser parser;
    DescribeOptions(parser);
    // The parser names the program by the running executable; the tests call this in-process.
    QString text = parser.helpText();
    text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
    return QStringLiteral("Usage: orbisk-report-runner [options]\n") + text;
}

bool ParseArguments(const QStringList& arguments, Options& o, QString* error) {
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    // A password among the arguments is visible to every user of the machine (ps, /proc): refused outright.
    for (const QString& a : arguments)
        if (a == QLatin1String("--password") || a.startsWith(QLatin1String("--password=")))
            return fail(QStringLiteral("--password: a password is never taken on the command line (others can read "
                                       "it there); give --password-file FILE or type it at the prompt"));
    QCommandLineParser parser;
    DescribeOptions(parser);
    if (!parser.parse(QStringList{QStringLiteral("orbisk-report-runner")} + arguments)) {
        QString text = parser.errorText();
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        return fail(text);
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        o.help = true;
        return true;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected argument ") + quoted(parser.positionalArguments().first()) +
                    QStringLiteral(" (options begin with --)"));
    // An option given twice names two runs, or two files: which one was meant is not known, so none is taken.
    QSet<QString> given;
    for (const QString& name : parser.optionNames())
        if (!given.contains(name)) given.insert(name);
        else return fail(QStringLiteral("--%1 is given twice: give each option once").arg(name));
    const auto has = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    const auto value = [&](const char* name) { return parser.value(QString::fromLatin1(name)); };
    if (has("save") && has("save-as")) return fail(QStringLiteral("Give --save or --save-as, not both"));

    o.home = value("home");
    // A family is named as an entity is: the blanks around the name are no part of it.
    o.family = value("family").trimmed();
    o.entity = value("entity").trimmed();
    o.qualifier = value("qualifier");
    // A list ("A;B") whose every item is blank names no qualifier: a pass for none of them would run nothing.
    if (const QStringList items = o.qualifier.split(QLatin1Char(';'));
        items.size() > 1 && std::all_of(items.cbegin(), items.cend(), [](const QString& item) { return item.trimmed().isEmpty(); }))
        return fail(QStringLiteral("--qualifier %1: the list holds no qualifier (give \"A;B\")").arg(o.qualifier));
    o.account = value("account");
    o.payee = value("payee");
    o.symbol = value("symbol").trimmed();
    if (has("symbol") && o.symbol.isEmpty()) return fail(QStringLiteral("--symbol needs a text"));
    o.answersFile = value("answers");
    o.output = value("output");
    o.save = value("save");
    if (has("save") && o.save.trimmed().isEmpty()) return fail(QStringLiteral("--save needs a file name"));
    if (has("save-as")) {
        o.save = value("save-as");
        if (o.save.trimmed().isEmpty()) return fail(QStringLiteral("--save-as needs a file name"));
    }
    o.user = value("user");
    if (has("user") && o.user.trimmed().isEmpty()) return fail(QStringLiteral("--user needs a name"));
    o.passwordFile = value("password-file");
    if (has("password-file") && o.passwordFile.isEmpty()) return fail(QStringLiteral("--password-file needs a file"));
    o.heading = has("heading");
    o.checkTotals = has("check-totals");
    o.list = has("list");
    o.noReport = has("no-report");
    if (o.noReport) return true;

    if (has("family") && has("entity")) return fail(QStringLiteral("Give --family or --entity, not both"));
    if (!has("family") && !has("entity")) return fail(QStringLiteral("Give --family NAME or --entity NAME"));
    if (has("family") && o.family.trimmed().isEmpty()) return fail(QStringLiteral("--family needs a name"));
    if (has("entity") && o.entity.trimmed().isEmpty()) return fail(QStringLiteral("--entity needs a name"));

    long n = 0;
    if (!has("group")) return fail(QStringLiteral("Give --group N (1 to 12)"));
    if (!wholeNumber(value("group"), n) || n < 1 || n > 12)
        return fail(QStringLiteral("--group ") + value("group") + QStringLiteral(": the report groups are 1 to 12"));
    o.group = static_cast<int>(n);
    if (!o.save.isEmpty()) {
        if (const QString wrong = saveEndingError(o.save, o.group); !wrong.isEmpty()) return fail(wrong);
    }

    if (!o.list) {
        if (has("report") && has("position")) return fail(QStringLiteral("Give --report or --position, not both"));
        if (!has("report") && !has("position"))
            return fail(QStringLiteral("Give --report N or --position P (--list shows them)"));
    }
    if (has("report")) {
        if (!wholeNumber(value("report"), n) || n < 1 || n > INT16_MAX)
            return fail(QStringLiteral("--report ") + value("report") +
                        QStringLiteral(": a report number is a whole number from 1"));
        o.reportNo = static_cast<int>(n);
    }
    if (has("position")) {
        if (!wholeNumber(value("position"), n) || n < 1 || n > INT16_MAX)
            return fail(QStringLiteral("--position ") + value("position") +
                        QStringLiteral(": the lines of a report list count from 1"));
        o.position = static_cast<int>(n);
    }

    const struct {
        const char* option;
        const char* shape;
        int count;
        QList<int>& out;
    } ranges[] = {{"month-year", "M,FROM,TO", 3, o.monthYear},
                  {"period", "FM,FY,TM,TY", 4, o.period},
                  {"year-range", "FROM,TO", 2, o.yearRange}};
    if (has("payee-set") && (!takeNumbers(value("payee-set"), 2, o.payeeSet) || o.payeeSet[0] < 1 ||
                             o.payeeSet[1] < o.payeeSet[0] || o.payeeSet[1] > 9999))
        return fail(QStringLiteral("--payee-set %1: give FROM,TO, set numbers 1 to 9999").arg(value("payee-set")));
    for (const auto& r : ranges) {
        if (!has(r.option)) continue;
        const QString text = value(r.option);
        if (!takeNumbers(text, r.count, r.out))
            return fail(QStringLiteral("--%1 %2: give %3, whole numbers")
                            .arg(QLatin1String(r.option), text, QLatin1String(r.shape)));
        const QString wrong = dateRangeError(QLatin1String(r.option), text, r.out);
        if (!wrong.isEmpty()) return fail(wrong);
    }

    if (has("journal-kind")) {
        if (!wholeNumber(value("journal-kind"), n) || n < 1 || n > 13)
            return fail(QStringLiteral("--journal-kind ") + value("journal-kind") +
                        QStringLiteral(": the journal kinds are 1 to 13"));
        o.journalKind = static_cast<int>(n);
    }
    if (has("journal-account")) {
        if (!wholeNumber(value("journal-account"), n) || n < 0)
            return fail(QStringLiteral("--journal-account ") + value("journal-account") +
                        QStringLiteral(": an account number is a whole number (0: all accounts of the kind)"));
        o.journalAccount = n;
    }
    // A transaction entry report lists the entries of one kind of journal: without it the report would be empty.
    if (o.group == 5 && !o.list && o.journalKind == 0)
        return fail(QStringLiteral("Group 5 needs --journal-kind K (the journal kind, 1 to 13)"));
    return true;
}

std::vector<ListLine> ReportListLines(int group) {
    std::vector<ListLine> lines;
    const std::vector<int>& list = report::ReportList(group);
    int position = 0;
    for (int reportNo : list) {
        ++position;
        if (reportNo < 0) continue;  // a heading line of group 10
        lines.push_back({position, reportNo, report::selection::ReportLineText(group, reportNo)});
    }
    ++position;  // the custom reports' heading line
    const QString section = report::CustomReportSection(group);
    for (int i = 1;; ++i) {
        const QString name = report::ReadCustomReportName(section, i);
        if (name.isEmpty()) break;
        lines.push_back({++position, report::ReadCustomReportJtitle(section, i), name});
    }
    return lines;
}

QString ListCsv(const std::vector<ListLine>& lines) {
    QString out;
    for (const ListLine& l : lines)
        out += QString::number(l.position) + QLatin1Char(',') + QString::number(l.reportNo) + QLatin1Char(',') +
               csvField(l.name) + QLatin1Char('\n');
    return out;
}

namespace {
void AppendCsvBytes(std::string& out, QByteArrayView text, bool quote);

// A set-aside row's text (UTF-8, as kept) as its CSV field: the grid's display text of the column (a column with a
// number format shows a number text formatted), quoted as csvField quotes it. Appended to out.
void AppendCsvField(std::string& out, const platform::ReportGrid& g, int c, QByteArrayView text) {
    QByteArray shown;
    if (!text.isEmpty() && !g.column(c).format.isEmpty()) {
        shown = g.displayTextIn(c, QString::fromUtf8(text)).toUtf8();
        text = shown;
    }
    // The characters that make a field quoted are all ASCII: a byte of them is the character in UTF-8.
    bool quote = false;
    for (const char ch : text)
        if (ch == ',' || ch == '"' || ch == '\n' || ch == '\r') {
            quote = true;
            break;
        }
    AppendCsvBytes(out, text, quote);
}

// UTF-8 bytes of a field appended to out, in double quotes with each quote doubled when `quote` says so.
void AppendCsvBytes(std::string& out, QByteArrayView text, bool quote) {
    if (!quote) {
        out.append(text.data(), size_t(text.size()));
        return;
    }
    out.push_back('"');
    for (const char ch : text) {
        if (ch == '"') out.push_back('"');
        out.push_back(ch);
    }
    out.push_back('"');
}

// A grid text as its CSV field in UTF-8 (quoted as csvField quotes it), appended to out: a text of ASCII alone is
// copied a character at a time, any other made UTF-8 first.
void AppendCsvText(std::string& out, const QString& text) {
    bool ascii = true, quote = false;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0x80) ascii = false;
        else if (u == ',' || u == '"' || u == '\n' || u == '\r') quote = true;
    }
    if (!ascii) {
        const QByteArray utf8 = text.toUtf8();
        AppendCsvBytes(out, QByteArrayView(utf8), quote);
        return;
    }
    if (quote) out.push_back('"');
    for (const QChar ch : text) {
        const char c = char(ch.unicode());
        if (quote && c == '"') out.push_back('"');
        out.push_back(c);
    }
    if (quote) out.push_back('"');
}

// The visible rows as CSV lines in UTF-8 in order, handed to `lines` a block of whole lines at a time (at least
// `block` bytes but for the last); the rows a listing set aside stand under the fixed row (they are never hidden)
// and are written from their kept UTF-8 texts. False as soon as `lines` gives false, or when a row set aside cannot
// be read back.
bool ForEachCsvBlock(size_t block, const std::function<bool(const QByteArray&)>& lines) {
    const platform::ReportGrid& g = report::Grid();
    std::string out;
    out.reserve(block + 4096);
    bool ok = true;
    const auto flush = [&](bool last) {
        if (out.size() < block && !(last && !out.empty())) return true;
        ok = lines(QByteArray(out.data(), qsizetype(out.size())));
        out.clear();
        return ok;
    };
    std::vector<int> shown;  // the visible columns
    for (int c = 1; c < g.cols(); ++c)
        if (!g.column(c).hidden) shown.push_back(c);
    const auto setAside = [&] {
        return report::ForEachSetAsideRowUtf8([&](const std::vector<QByteArrayView>& texts) {
            bool first = true;
            for (const int c : shown) {
                if (!first) out.push_back(',');
                first = false;
                AppendCsvField(out, g, c, size_t(c) < texts.size() ? texts[size_t(c)] : QByteArrayView());
            }
            out.push_back('\n');
            return flush(false);
        }) && ok;
    };
    bool setAsideWritten = report::SetAsideRowCount() == 0;
    for (int r = 0; r < g.rows(); ++r) {
        if (!setAsideWritten && r == 1) {
            if (!setAside()) return false;
            setAsideWritten = true;
        }
        if (g.rowHidden(r)) continue;
        bool first = true;
        for (const int c : shown) {
            if (!first) out.push_back(',');
            first = false;
            AppendCsvText(out, g.displayText(r, c));
        }
        out.push_back('\n');
        if (!flush(false)) return false;
    }
    if (!setAsideWritten && !setAside()) return false;
    return flush(true);
}
}  // namespace

QString GridCsv() {
    QString out;
    ForEachCsvBlock(0, [&](const QByteArray& lines) {
        out += QString::fromUtf8(lines);
        return true;
    });
    return out;
}

bool WriteGridCsv(const std::function<bool(const QByteArray&)>& write) {
    return ForEachCsvBlock(size_t(1) << 20, write);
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

namespace {

// The positions of the lines as ranges: "1 to 13 and 15 to 16".
QString PositionRanges(const std::vector<ListLine>& lines) {
    QStringList ranges;
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1].position == lines[j].position + 1) ++j;
        ranges << (i == j ? QString::number(lines[i].position)
                          : QStringLiteral("%1 to %2").arg(lines[i].position).arg(lines[j].position));
        i = j + 1;
    }
    return ranges.join(QStringLiteral(", "));
}

// The exit code of books that cannot be had: no connection, books that are no database, hold no tables or are held
// by another program's lock.
constexpr int kExitNoBooks = 3;

QString BusyBooksText(const QString& where) {
    return QStringLiteral("The books are busy: another program holds a lock on them (%1); run the report again once "
                          "it has finished").arg(where);
}

// A first read of the books: nothing when they can be read, else the one line that says why not.
std::optional<QString> UnreadableBooks() {
    const db::BooksProbe probe = db::ProbeBooks();
    switch (probe.reading) {
    case db::BooksReading::Read: return std::nullopt;
    case db::BooksReading::NotADatabase: {
        // Books damaged where SQLite reads their tables (the schema's page: "malformed database schema") stop the run
        // with the box the program shows at its start for damaged books; a file that is no database at all says so
        // in its one line.
        if (!probe.description.contains(QLatin1String("malformed"), Qt::CaseInsensitive))
            return QStringLiteral("The books are not a database, or are damaged: %1 (%2)")
                .arg(probe.where, probe.description);
        const QString crlf = QStringLiteral("\r\n");
        platform::MessageBoxRequest box;
        box.title = GLOBAL.sTitle;
        box.icon = platform::MB_ICONHAND;
        box.text = QStringLiteral("The books are not a database, or are damaged:") + crlf + QStringLiteral("     ") +
                   probe.where + crlf + probe.description + crlf + crlf +
                   QStringLiteral("Restore the books from a backup, or name the right books in the connection settings:") +
                   crlf + QStringLiteral("     ") + db::GetSqlIniPath();
        platform::ui().messageBox(box);
        return QStringLiteral("The books are damaged: %1 (%2)").arg(probe.where, probe.description);
    }
    case db::BooksReading::NoTables:
        return QStringLiteral("The books hold no tables of Orbisk (no Entity table): %1").arg(probe.where);
    case db::BooksReading::Busy: return BusyBooksText(probe.where);
    case db::BooksReading::Failed: break;
    }
    return QStringLiteral("Cannot read the books: %1 (%2)").arg(probe.where, probe.description);
}

// A report never takes the place of a file the run reads (the books, the connection settings, a settings file, the
// answers, ...): the next run would find the report there. The one line that says which, or nothing.
std::optional<QString> ReadFileInTheWay(const Options& o) {
    const QStringList runFiles{o.answersFile, o.passwordFile};
    const std::pair<QLatin1String, QString> targets[] = {{QLatin1String("--output"), o.output},
                                                         {QLatin1String("--save"), o.save}};
    for (const auto& [option, file] : targets) {
        if (file.isEmpty()) continue;
        if (const QString role = report::ProgramFileRole(file, runFiles); !role.isEmpty())
            return QStringLiteral("%1 %2: the file is %3; a report is never written over a file the run reads")
                .arg(option, file, role);
    }
    return std::nullopt;
}

// A target of --output or --save that exists and is no regular file (a named pipe, a device, a socket, a folder):
// named in a box (one line on the log), and true. The run writes only into regular files.
bool NonRegularTargetRefused(const Options& o) {
    for (const QString& file : {o.output, o.save}) {
        if (file.isEmpty()) continue;
        const QString kind = platform::NonRegularFileKind(file);
        if (kind.isEmpty()) continue;
        platform::MessageBoxRequest box;
        box.title = QStringLiteral("Orbisk");
        box.icon = platform::MB_ICONEXCLAMATION;
        box.text = QStringLiteral("The file\r\n%1\r\nis %2, not a regular file.\r\n\r\nA report is written only into "
                                  "a regular file, never in the place of a pipe, a device or a folder: nothing is "
                                  "written.")
                       .arg(file, kind);
        platform::ui().messageBox(box);
        return true;
    }
    return false;
}

// Checks the chosen family or entity against the books and the report or position against the group's list as the
// selection dialog shows it, then fills the choice's line. An exit code when the runner stops here: 0 after the list
// (--list), 2 with one line to `log` for what the books do not know.
std::optional<int> ChooseReport(const Options& o, report::run::RunChoice& choice, QTextStream& log) {
    auto bad = [&](const QString& text) {
        log << "orbisk-report-runner: " << OneLogLine(text) << "\n";
        log.flush();
        return std::optional<int>(kExitBadArguments);
    };
    const QString kind = choice.familyChosen ? QStringLiteral("family") : QStringLiteral("entity");
    // Looked up as the run looks it up; the names the selection dialog offers help the user to the right one.
    const long damageBefore = db::DamagedBooksMet();
    const bool known = choice.familyChosen ? families::family::FamilyNoByName(choice.chosenName) > 0
                                           : db::entity::GetEntityNo(choice.chosenName) > 0;
    if (!known && db::DamagedBooksMet() > damageBefore) {
        // Not an unknown name: the books could not be read where it is kept (the boxes above say how).
        log << "orbisk-report-runner: The books are damaged: the " << kind << " " << quoted(choice.chosenName)
            << " could not be looked up in them\n";
        log.flush();
        return std::optional<int>(kExitNoBooks);
    }
    // A name the books hold only in a damaged row (numbered below 1, or a fraction that the look-up would round to
    // another entity's number) is no unknown name: the box names the damage.
    if (const std::optional<QString> damage = DamagedChoiceNumber(choice.familyChosen, choice.chosenName)) {
        platform::MessageBoxRequest box;
        box.title = GLOBAL.sTitle;
        box.icon = platform::MB_ICONEXCLAMATION;
        box.text = *damage;
        platform::ui().messageBox(box);
        return std::optional<int>(1);
    }
    if (!known) {
        // Read only: a refused run changes nothing in the books (the dialog's list completes "(All Entities)").
        const QStringList names =
            choice.familyChosen ? report::selection::ReadFamilyNames() : report::selection::ReadEntityNames(false);
        return bad(QStringLiteral("Unknown %1 %2").arg(kind, quoted(choice.chosenName)) +
                   (names.isEmpty() ? QString() : QStringLiteral(" (the books have: %1)").arg(ShownNames(names))));
    }

    const QString home = QString::fromUtf8(qgetenv("ORBISK_HOME"));
    const QString masterFile = QDir(home).filePath(QStringLiteral("master_securities.mdb"));
    const QString userFile = QDir(home).filePath(QStringLiteral("user_securities.mdb"));
    const bool master = fileWithContent(masterFile), user = fileWithContent(userFile);
    report::BuildReportLists(master, user);
    // The securities reference file without which the lists lack what `holds` looks for, or "": the lists hold
    // their reports of securities only when the files are there.
    const auto missingReferenceFile = [&](const std::function<bool()>& holds) {
        const auto holdsWith = [&](bool withMaster, bool withUser) {
            report::BuildReportLists(withMaster, withUser);
            const bool held = holds();
            report::BuildReportLists(master, user);
            return held;
        };
        return !master && holdsWith(true, user) ? masterFile : !user && holdsWith(master, true) ? userFile : QString();
    };
    const std::vector<ListLine> lines = ReportListLines(o.group);
    if (o.list) {
        const QString csv = ListCsv(lines);
        if (o.output.isEmpty()) {
            QTextStream(stdout) << csv;
            return 0;
        }
        platform::FileReplacement file(o.output);
        if (!(file.open() && file.write(csv.toUtf8()) && file.commit())) {
            log << "Cannot write " << o.output << ": " << file.errorText() << "\n";
            return 1;
        }
        return 0;
    }

    const QString whose = QStringLiteral("group %1's list for a%2 %3").arg(o.group).arg(
        choice.familyChosen ? QString() : QStringLiteral("n"), kind);
    if (o.position > 0) {
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const ListLine& l) { return l.position == o.position; });
        if (line == lines.end()) {
            const QString missing = missingReferenceFile([&] {
                const std::vector<ListLine> all = ReportListLines(o.group);
                return std::any_of(all.begin(), all.end(), [&](const ListLine& l) { return l.position == o.position; });
            });
            if (!missing.isEmpty())
                return bad(QStringLiteral("--position %1: %2 has no report there without the securities reference "
                                          "file %3, which is missing or empty")
                               .arg(o.position).arg(whose, missing));
            return bad(QStringLiteral("--position %1: %2 has no report there (its reports are at %3)")
                           .arg(o.position).arg(whose, PositionRanges(lines)));
        }
        // A custom report runs the built-in report it was saved from; one the list does not hold cannot run.
        const std::vector<int>& list = report::ReportList(o.group);
        if (o.position > static_cast<int>(list.size()) &&
            std::find(list.begin(), list.end(), line->reportNo) == list.end())
            return bad(QStringLiteral("--position %1: the custom report %2 names report %3, which %4 does not have")
                           .arg(QString::number(o.position), quoted(line->name), QString::number(line->reportNo),
                                whose));
        choice.listPosition = o.position;
        report::run::ResolveListPosition(choice);
    } else {
        choice.reportNo = o.reportNo;
        const std::vector<int>& list = report::ReportList(o.group);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == o.reportNo) choice.listPosition = static_cast<int>(i) + 1;
        // The mailing labels of group 9 are no line of its list; they run by their number.
        const bool label = o.group == 9 && o.reportNo >= 24 && o.reportNo <= 29;
        if (choice.listPosition == 0 && !label) {
            const QString missing = missingReferenceFile([&] {
                const std::vector<int>& l = report::ReportList(o.group);
                return std::find(l.begin(), l.end(), o.reportNo) != l.end();
            });
            if (!missing.isEmpty())
                return bad(QStringLiteral("--report %1: %2 has no report %1 without the securities reference file %3, "
                                          "which is missing or empty")
                               .arg(o.reportNo).arg(whose, missing));
            return bad(QStringLiteral("--report %1: %2 has no report %1 (--list shows its reports)")
                           .arg(o.reportNo).arg(whose));
        }
    }
    return std::nullopt;
}

// A --period whose first month comes after its last. Its months are periods of the calendar of the choice's first
// entity (the dialog shows them in its months), and each year is the calendar year of its month: in a year that
// begins in July, 7,2008,6,2008 runs from January to December 2008, while in a January year it runs backwards.
std::optional<QString> PeriodOrderRefusal(const Options& o, const report::run::RunChoice& choice) {
    if (o.period.size() != 4 || o.period[1] != o.period[3]) return std::nullopt;
    QString calendar;
    if (int entityNo = 0, year = 0;
        report::selection::FirstChoiceEntity(choice.chosenName, choice.familyChosen, entityNo, year))
        calendar = db::entity::GetEntityCalendar(static_cast<int16_t>(entityNo));
    // A calendar that is no calendar is named by the run, which stops at it.
    if (!report::IsCalendarString(calendar)) calendar.clear();
    const auto calendarMonth = [&](int p) { return app::SameMonthInCalendar(p, calendar, app::kCalendarMonths); };
    if (calendarMonth(o.period[0]) <= calendarMonth(o.period[2])) return std::nullopt;
    QStringList numbers;
    for (int n : o.period) numbers << QString::number(n);
    return QStringLiteral("--period %1: the first month is after the last").arg(numbers.join(QLatin1Char(',')));
}

int RunReportOnBooks(const Options& o, QTextStream& log);

}  // namespace

int RunReport(const Options& o, QTextStream& log) {
    const long pagesDamageBefore = db::DamagedPagesFound();
    try {
        return RunReportOnBooks(o, log);
    } catch (const platform::RunAborted&) {
        // A table the look-ups before the run read (the name chosen, the names given) that SQLite's check finds
        // damaged: its box names it, and nothing more is read.
        if (db::DamagedPagesFound() == pagesDamageBefore) throw;
        log << "orbisk-report-runner: The books are damaged: " << GLOBAL.SQL.DBConnection.defaultDatabase()
            << " fails SQLite's check of the file (the box above says what it finds)\n";
        log.flush();
        return kExitNoBooks;
    }
}

namespace {

int RunReportOnBooks(const Options& o, QTextStream& log) {
    // A program folder that is not there is named before anything is read or written: the settings files and the
    // scratch files of a run would otherwise make it, empty, on the way to the box that qxsql.ini is missing.
    const QString named = o.home.isEmpty() ? QString::fromUtf8(qgetenv("ORBISK_HOME")) : o.home;
    if (!named.isEmpty() && !QFileInfo(named).isDir()) {
        log << "orbisk-report-runner: " << (o.home.isEmpty() ? "ORBISK_HOME " : "--home ")
            << OneLogLine(QDir(named).absolutePath())
            << (QFileInfo::exists(named) ? ": not a folder" : ": no such folder")
            << " (the program folder that holds qxsql.ini)\n";
        log.flush();
        return kExitNoBooks;
    }
    if (!o.home.isEmpty()) qputenv("ORBISK_HOME", QDir(o.home).absolutePath().toUtf8());
    // What an earlier run killed outright left in the temporary folder (a workbook being made, rows set aside).
    platform::RemoveLeftoverScratch();
    std::unique_ptr<platform::ScriptedUiService> ui;
    if (!o.answersFile.isEmpty()) {
        QString error;
        ui = platform::ScriptedUiService::fromFile(o.answersFile, &error);
        // A run without the answers it was given would take every box's default: refused as a missing password
        // file is.
        if (!error.isEmpty()) {
            log << "orbisk-report-runner: --answers " << o.answersFile << ": " << error << "\n";
            return kExitBadArguments;
        }
    }
    if (!ui) ui = std::make_unique<platform::ScriptedUiService>();
    // Unattended, with or without answers: once they have run out, a failure whose box defaults to Retry is
    // retried a few times, then given up. Boxes go to the log as they come and are only counted, so that a long
    // run holds no growing record of them.
    ui->setDefaultRetryLimit(platform::ScriptedUiService::kUnattendedRetries);
    ui->setKeepShown(false);
    platform::ScriptedUiService* boxes = ui.get();
    platform::setUi(std::move(ui));
    // Every box goes to the log as it is answered, so that one watching the run sees what it waits for.
    bool busyGivenUp = false;  // a busy database's "Retry?" answered No: the run waited for another's lock in vain
    boxes->setShownHook([&](const platform::ShownBox& box) {
        // A box without a text of its own (an option box) is named by its title.
        log << "[box] " << OneLogLine(box.text.isEmpty() ? box.title : box.text) << "\n";
        log.flush();
        if (box.text.startsWith(QLatin1String("Database is currently busy.")) && box.answer == QLatin1String("No"))
            busyGivenUp = true;
    });
    // The hook outlives no run: the log it writes to is the caller's.
    struct HookReset {
        platform::ScriptedUiService* boxes;
        ~HookReset() { boxes->setShownHook({}); }
    } hookReset{boxes};

    ResetCommonArea();
    report::run::PrepareRunWithoutWindows();  // as the start-up does (today from the clock, QXWIN.INI flags, ranges)
    auto& c = GLOBAL.ICommon;
    if (o.monthYear.size() == 3)
        for (int i = 0; i < 3; ++i) c[static_cast<size_t>(107 + i)] = static_cast<int16_t>(o.monthYear[i]);
    if (o.period.size() == 4)
        for (int i = 0; i < 4; ++i) c[static_cast<size_t>(99 + i)] = static_cast<int16_t>(o.period[i]);
    if (o.yearRange.size() == 2)
        for (int i = 0; i < 2; ++i) c[static_cast<size_t>(105 + i)] = static_cast<int16_t>(o.yearRange[i]);
    if (o.payeeSet.size() == 2)
        for (int i = 0; i < 2; ++i) c[static_cast<size_t>(47 + i)] = static_cast<int16_t>(o.payeeSet[i]);

    auto refuse = [&](const QString& text) {
        log << "orbisk-report-runner: " << OneLogLine(text) << "\n";
        log.flush();
        return kExitBadArguments;
    };
    // With user profiles installed the run is the user's: refused before the books are opened when the user cannot
    // log in or has no right to the group.
    if (!o.noReport)
        if (const std::optional<QString> refused = LogInUser(o)) return refuse(*refused);
    // A missing or unreadable settings file, a missing books file and a refused connection end the program; here
    // they end the run with exit code 3 and the boxes on the log.
    const int ended = platform::RunUntilEnd([] { db::EnsureConnected(); });
    if (ended >= 0 || !GLOBAL.SQL.bDBConnected) {
        log << "No connection to the books (qxsql.ini in " << qgetenv("ORBISK_HOME") << ").\n";
        return kExitNoBooks;
    }
    // Books that cannot be read end the run here, whatever it was to do: nothing the run would read is there.
    if (const std::optional<QString> unreadable = UnreadableBooks()) {
        log << "orbisk-report-runner: " << OneLogLine(*unreadable) << "\n";
        log.flush();
        return kExitNoBooks;
    }
    if (o.noReport) return 0;
    // A books file that SQLite's own check finds damaged (its box names it) cannot be read for figures.
    if (!db::BooksPagesSound()) {
        log << "orbisk-report-runner: The books are damaged: " << GLOBAL.SQL.DBConnection.defaultDatabase()
            << " fails SQLite's check of the file (the box above says what it finds)\n";
        log.flush();
        return kExitNoBooks;
    }
    // The tables the look-ups before the run read are checked as the run's are (RunReport ends the command on a
    // damaged one).
    db::BooksTablesCheck lookUps;
    if (const std::optional<QString> inTheWay = ReadFileInTheWay(o)) return refuse(*inTheWay);
    // A named pipe, a device or a folder in the place of --output or --save is never replaced nor written into.
    if (NonRegularTargetRefused(o)) return 1;

    if (const std::optional<QString> refused = CheckEntityAccess(o)) return refuse(*refused);

    report::run::RunChoice choice;
    choice.group = o.group;
    choice.familyChosen = !o.family.isEmpty();
    choice.entityChosen = !choice.familyChosen;
    choice.chosenName = choice.familyChosen ? o.family : o.entity;
    GLOBAL.Rpt.optFamily = choice.familyChosen;
    GLOBAL.Rpt.optEntity = choice.entityChosen;
    (choice.familyChosen ? GLOBAL.Rpt.FamilyBoxText : GLOBAL.Rpt.EntityBoxText) = choice.chosenName;
    if (const std::optional<int> exitCode = ChooseReport(o, choice, log)) return *exitCode;
    GLOBAL.sAcctQual = o.qualifier;
    choice.qualifierButtonEnabled = !o.qualifier.isEmpty();
    // The investment of a qualifier report is the accounts of its qualifier: without one there is nothing to run.
    if (report::run::MissesQualifier(choice.group, choice.reportNo)) {
        log << "orbisk-report-runner: Report " << choice.reportNo << " of group " << choice.group
            << " needs --qualifier TEXT (the account qualifier of its investment)\n";
        log.flush();
        return kExitBadArguments;
    }
    // The first report of group 6 lists one account: without one there is nothing to run.
    if (choice.group == 6 && choice.listPosition == 1 && o.account.trimmed().isEmpty()) {
        log << "orbisk-report-runner: Report " << choice.reportNo << " of group " << choice.group
            << " needs --account NAME (the account it lists, by its whole name or its number)\n";
        log.flush();
        return kExitBadArguments;
    }
    if (o.group == 5) {
        choice.journalKindIndex = o.journalKind - 1;
        if (o.journalKind != 13) {
            choice.journalAccountNumbers = o.journalAccount > 0 ? std::vector<long>{o.journalAccount, 0}
                                                                : std::vector<long>{0};
            choice.journalAccountCount = static_cast<int>(choice.journalAccountNumbers.size());
            choice.journalAccountLine = 0;
        }
    }
    // A name that cannot be looked up in a damaged table is named as the damage, in a box (exit 1).
    if (const std::optional<QString> damage = DamagedNameTable(o, choice)) {
        platform::MessageBoxRequest box;
        box.title = GLOBAL.sTitle;
        box.icon = platform::MB_ICONEXCLAMATION;
        box.text = *damage;
        platform::ui().messageBox(box);
        return 1;
    }
    // A name the books do not hold is refused as an unknown family or entity is: the run would find nothing by it.
    if (const std::optional<QString> unknown = UnknownNameRefusal(o, choice)) return refuse(*unknown);
    if (const std::optional<QString> backwards = PeriodOrderRefusal(o, choice)) return refuse(*backwards);
    if (!o.account.isEmpty()) GLOBAL.sActName = o.account.leftJustified(255, QLatin1Char(' '));
    if (!o.payee.isEmpty()) GLOBAL.sPayName = o.payee;

    // Report 7's symbol question is answered by --symbol; without it the UI service asks (answers file or Cancel).
    investments::SetSymbolPrompt(o.symbol.isEmpty() ? investments::SymbolPrompt()
                                                    : investments::SymbolPrompt([symbol = o.symbol](QString& typed) {
                                                          typed = symbol;
                                                          return true;
                                                      }));

    bool complete = false;
    const long lossesBefore = db::ConnectionLossesMet();
    const long damageBefore = db::DamagedBooksMet();
    const long pagesDamageBefore = db::DamagedPagesFound();
    // A run whose grid is only written out as CSV lets a long listing set its finished rows aside (into a file of
    // their own) until they are written: its memory then does not grow with its rows. The totals check and a saved
    // report need the whole grid.
    std::optional<report::SetAsideScope> setAside;
    if (o.save.isEmpty() && !o.checkTotals) setAside.emplace();
    // A box that ends the program during the run (a lost connection's Abort) ends it as an incomplete run.
    platform::RunUntilEnd([&] {
        // The CSV has no widths: columns are measured only for a saved report.
        std::optional<platform::UnmeasuredColumnsScope> unmeasured;
        if (o.save.isEmpty()) unmeasured.emplace();
        complete = report::run::RunSelectedReport(report::run::kModeScreen, choice, report::run::RunHooks{});
    });
    investments::SetSymbolPrompt({});
    // A server that went away or stopped answering in the middle (its reads wait [SQL] ServerTimeout at most): the
    // books could not be had, as when there is no connection at all.
    const bool lost = db::ConnectionLossesMet() > lossesBefore;
    // A read that met a damaged page of the books (or a file that is no database) and left the report incomplete:
    // the books cannot be read there, whatever the boxes were answered.
    const bool damaged = db::DamagedBooksMet() > damageBefore;
    // A table the run reads that SQLite's check finds damaged (its box names it): nothing of the run is written.
    if (db::DamagedPagesFound() > pagesDamageBefore) {
        log << "orbisk-report-runner: The books are damaged: " << GLOBAL.SQL.DBConnection.defaultDatabase()
            << " fails SQLite's check of the file (the box above says what it finds)\n";
        log.flush();
        return kExitNoBooks;
    }
    if (!complete && busyGivenUp) {
        log << "orbisk-report-runner: " << BusyBooksText(GLOBAL.SQL.DBConnection.defaultDatabase()) << "\n";
        log.flush();
    } else if (!complete && lost && db::BooksDatabaseGone()) {
        log << "orbisk-report-runner: The books' database is gone from the server ("
            << GLOBAL.SQL.DBConnection.defaultDatabase() << "): it was dropped or renamed while the report ran\n";
        log.flush();
    } else if (!complete && lost) {
        log << "orbisk-report-runner: Lost connection to the books' server (" << GLOBAL.SQL.DBConnection.defaultDatabase()
            << "); run the report again once the server answers\n";
        log.flush();
    } else if (!complete && damaged) {
        log << "orbisk-report-runner: The books are damaged: " << GLOBAL.SQL.DBConnection.defaultDatabase()
            << " could not be read where this report reads them (the boxes above say where)\n";
        log.flush();
    }

    if (o.checkTotals) {
        for (const report::TotalsFault& f : report::CheckReportTotals(report::Grid()))
            log << "[totals] " << OneLogLine(f.text) << "\n";
        log.flush();
    }
    // The run has read the settings files of its family or entity by now: none of them is written over either.
    if (const std::optional<QString> inTheWay = ReadFileInTheWay(o)) return refuse(*inTheWay);
    // The CSV is written in blocks as the grid's rows are turned into lines: a listing of a million transactions
    // never stands whole in memory a second time.
    const QByteArray heading = o.heading ? HeadingCsv().toUtf8() : QByteArray();
    // The report on standard output is flushed before the run ends: a full device or a closed pipe fails there, and
    // the run with it (exit 1, one line on the log).
    const auto toStdout = [&heading, &log] {
        QFile out;
        bool written = out.open(stdout, QIODevice::WriteOnly);
        if (written) {
            const auto write = [&out](const QByteArray& bytes) { return out.write(bytes) == bytes.size(); };
            written = write(heading) && WriteGridCsv(write);
            errno = 0;
            written = out.flush() && written;
        }
        if (!written) {
            const int code = errno;
            log << "Cannot write the report to standard output: "
                << (code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : out.errorString()) << "\n";
            log.flush();
        }
        return written;
    };
    // A family none of whose members the user may open is refused (its one box said so) as an entity the user may
    // not open is: nothing is written.
    if (!complete && report::run::LastRunRefusedByRights()) return kExitBadArguments;
    // Files are replaced only by a complete report: an incomplete one leaves --output and --save as they were.
    if (!complete) {
        if (o.output.isEmpty()) toStdout();
        for (const QString& file : {o.output, o.save})
            if (!file.isEmpty()) log << "Not written (the report is not complete): " << file << "\n";
        log.flush();
        return busyGivenUp || lost || damaged ? kExitNoBooks : 1;
    }
    // The CSV file is written beside its old one first and takes its place only once the save succeeded too.
    std::optional<platform::FileReplacement> output;
    if (!o.output.isEmpty()) {
        output.emplace(o.output);
        const auto write = [&output](const QByteArray& bytes) { return output->write(bytes); };
        if (!(output->open() && write(heading) && WriteGridCsv(write))) {
            // A file that took the writes: the rows the listing set aside could not be read back.
            const QString why =
                output->errorText().isEmpty()
                    ? QStringLiteral("the report's rows set aside in %1 could not be read back").arg(QDir::tempPath())
                    : output->errorText();
            log << "Cannot write " << o.output << ": " << why << "\n";
            return 1;
        }
    }

    bool saved = true;
    if (!o.save.isEmpty()) {
        // The report as File | Save As writes it: the kind of file by the end of its name.
        output::InstallReportWriters();
        // A writer that shows its own error box (the PDF's) leaves its mark on the scope instead of throwing.
        platform::FailureScope scope;
        try {
            // False: the writer told the user why (its box is on the log).
            saved = report::SaveReportAs(o.save);
            if (!saved) log << "Cannot save " << o.save << "\n";
        } catch (const platform::RuntimeError& e) {
            log << "Cannot save " << o.save << ": " << e.description() << "\n";
            saved = false;
        } catch (const platform::RunAborted&) {
            saved = false;  // its box said why
        }
        if (scope.failed()) saved = false;
    }
    if (!saved) {
        if (output) log << "Not written (the report was not saved): " << o.output << "\n";
        else toStdout();
        log.flush();
        return 1;  // the CSV file's replacement is cancelled: the old file stays
    }
    if (!output) {
        if (!toStdout()) return 1;
    } else if (!output->commit()) {
        // Written whole or not at all: a full disk leaves the old file as it was and the run fails.
        log << "Cannot write " << o.output << ": " << output->errorText() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace runner
