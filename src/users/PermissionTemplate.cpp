/*
 * Turns the text of a permission template into the rows of a fresh profile grid.
 * BuildPermissionGrid lays out the heading rows, ReadPermissionTemplate appends the root and sends
 * each accepted line through AddPermissionTemplateLine, and KeepAdminEssentials and SetNodeBoxes
 * then complete the result. kindOfLine alone decides what a line is, so the reader's row limit and
 * its report agree with what is added. The order matters: the node boxes are derived from the
 * function rows, so they come after the last row has been added and checked.
 */
#include "users/PermissionTemplate.h"

#include <QFile>

#include <cmath>

#include "app/CommonDefaults.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "platform/ErrorBox.h"
#include "platform/ProfileStrings.h"
#include "platform/RuntimeErrors.h"
#include "users/UserProfiles.h"

namespace users {
namespace {

// A right's value is read for its number: "1.0" and "+1" are 1. A blank value ("Name=5,1,,1"), a word or a fraction
// gives no box and does not count as a refusal, as any number other than -1, 0 and 1 does: a slip in one value must
// not turn a right off (or its All box) that the line otherwise gives.
int stateOfValue(const QString& value, bool& ok) {
    const double number = value.trimmed().toDouble(&ok);
    // NaN is refused here as well, since it is unequal to itself, and the range test keeps the
    // cast below within what an int can hold.
    if (!ok || number != std::trunc(number) || std::fabs(number) > 1) {
        ok = false;
        return NoBox;
    }
    // -1 is a valid answer and leaves ok true, unlike a slip, although both return NoBox.
    switch (static_cast<int>(number)) {
    case -1: return NoBox;
    case 0: return Unchecked;
    case 1: return Checked;
    default: ok = false; return NoBox;
    }
}

// Columns 0 and 2 take the name and the optional number. "[Reports]=12" has its "=" at index 9, so
// 9 + 1 - 3 = 7 characters from index 1 give "Reports". The lower bound of 0 matters because mid()
// takes a negative length as "to the end", which would put the rest of a line such as "[=5" into
// the name.
void addNode(ProfileGrid& grid, const QString& line, int level) {
    const int row = grid.rows();
    grid.appendRow();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
        grid.setText(row, 0, line.mid(1, line.size() - 2));
    } else {
        // "[Name]=n": the p - 3 characters from the second one drop the closing bracket before "=".
        grid.setText(row, 0, line.mid(1, std::max<qsizetype>(eq + 1 - 3, 0)));
        grid.setText(row, 2, line.mid(eq + 1));
    }
    grid.setNode(row, true);
    grid.setLevel(row, level);
}

// The row is neither marked as a node nor given a level; parentNode then finds its parent as the
// nearest node above, so the order of the template's lines decides where a function belongs.
void addFunction(ProfileGrid& grid, const QString& line) {
    const int row = grid.rows();
    grid.appendRow();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    grid.setText(row, 1, line.left(eq));
    // The search starts after "=", because a name may hold commas itself, as "Families, Entities
    // and Securities=315" does.
    const qsizetype comma = line.indexOf(QLatin1Char(','), eq + 1);
    grid.setText(row, 2, comma < 0 ? line.mid(eq + 1) : line.mid(eq + 1, comma - eq - 1));
    const int all = kFirstUserColumn + 4;
    if (comma < 0) {
        for (int c = kFirstUserColumn; c <= all && c < grid.cols(); ++c) grid.setCheck(row, c, Checked);
        return;
    }
    // The k-th value goes to column 2 + k. "Name=5,1,0,1,-1" checks View and Change, leaves Add
    // unchecked, gives Delete no box, and the 0 leaves All unchecked. With "Name=5,1,-1,-1,-1" All
    // is checked, since a right without a box withholds nothing.
    const QStringList values = line.mid(comma + 1).split(QLatin1Char(','));
    bool anyZero = false;
    for (qsizetype k = 1; k <= values.size() && k <= kBlockWidth; ++k) {
        bool ok = false;
        const int state = stateOfValue(values[k - 1], ok);
        if (ok) grid.setCheck(row, 2 + static_cast<int>(k), state);
        if (ok && state == Unchecked) anyZero = true;
    }
    if (all < grid.cols()) grid.setCheck(row, all, anyZero ? Unchecked : Checked);
}

}  // namespace

// Reads the version from the file as a settings value, without building a grid; the grid gets its
// own copy from the "Version" line in AddPermissionTemplateLine.
QString PermissionTemplateVersion() {
    return app::settings::ReadIniFileKey(PermissionTemplatePath(), QStringLiteral("Last Updated"),
                                         QStringLiteral("Version"));
}

namespace {

enum class LineKind { Skipped, Version, Section, Group, Function, Invalid };

// Splitting a CRLF file at the line feed leaves the carriage return on each line, and it would
// stop "[Last Updated]" from matching. Running this twice on a line does no harm.
QString withoutLineEnd(const QString& rawLine) {
    QString line = rawLine;
    while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n'))) line.chop(1);
    return line;
}

// The order of the tests decides. "Version" comes before the "=" test, because "Version=1.0" would
// otherwise be Invalid: 1.0 is no whole number. The word is compared on the first seven letters in
// either case, so a function's name must not begin with it. "[Last Updated]" must match exactly;
// any other line starting with "[" becomes a section.
LineKind kindOfLine(const QString& line) {
    if (line.startsWith(QLatin1Char('['))) return line == QLatin1String("[Last Updated]") ? LineKind::Skipped : LineKind::Section;
    if (line.startsWith(QLatin1Char('{'))) return LineKind::Group;
    if (line.startsWith(QLatin1Char(';'))) return LineKind::Skipped;
    if (line.left(7).compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) return LineKind::Version;
    if (line.contains(QLatin1Char('='))) {
        // "Name=number[,values]": a number that is no whole number makes no function the program can ask about, so
        // the line is skipped and reported with the invalid ones.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const qsizetype comma = line.indexOf(QLatin1Char(','), eq + 1);
        bool ok = false;
        // Without a comma the length is -1, which makes mid() take the rest of the line. Blanks
        // around the number are allowed.
        line.mid(eq + 1, comma < 0 ? -1 : comma - eq - 1).trimmed().toLong(&ok);
        return ok ? LineKind::Function : LineKind::Invalid;
    }
    return line.trimmed().isEmpty() ? LineKind::Skipped : LineKind::Invalid;
}

bool addsRow(LineKind kind) {
    return kind == LineKind::Section || kind == LineKind::Group || kind == LineKind::Function;
}

// A line as the report shows it: printable, and short.
QString shownLine(const QString& line) {
    // At most 60 characters are shown; the dots tell that the line went on.
    constexpr qsizetype kShown = 60;
    QString out;
    for (const QChar ch : line.left(kShown)) out += ch.isPrint() ? ch : QLatin1Char('?');
    if (line.size() > kShown) out += QStringLiteral("...");
    return out;
}

// Every line the reading skipped, in one box after the reading: a damaged template of many lines asks for one OK,
// not one "Invalid" box a line.
void reportTemplateLines(const QString& path, int invalid, const QStringList& firstInvalid, int overLimit) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Invalid permission template:") + crlf + path;
    if (invalid > 0) {
        text += crlf + crlf + QString::number(invalid) +
                (invalid == 1 ? QStringLiteral(" invalid line was skipped:") : QStringLiteral(" invalid lines were skipped, the first:"));
        for (const QString& line : firstInvalid) text += crlf + line;
    }
    if (overLimit > 0)
        text += crlf + crlf + QString::number(overLimit) + QStringLiteral(" lines beyond the first ") +
                QString::number(kMaxTemplateRows) + QStringLiteral(" functions and headings were skipped.");
    app::InfoBoxPlain(text);
}

}  // namespace

// No row limit applies here; ReadPermissionTemplate keeps it. KeepAdminEssentials can therefore
// still add its rows after a template that reached the limit.
bool AddPermissionTemplateLine(ProfileGrid& grid, const QString& rawLine) {
    const QString line = withoutLineEnd(rawLine);
    switch (kindOfLine(line)) {
    case LineKind::Skipped: return true;
    case LineKind::Section: addNode(grid, line, 1); return true;
    case LineKind::Group: addNode(grid, line, 2); return true;
    case LineKind::Version: {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        SetProfileVersion(grid, eq < 0 ? QString() : line.mid(eq + 1).trimmed());
        return true;
    }
    case LineKind::Function: addFunction(grid, line); return true;
    case LineKind::Invalid: return false;
    }
    return false;
}

void ReadPermissionTemplate(const QString& path, ProfileGrid& grid, const QString& rootText) {
    // The root is added before the file is looked at, so a template that cannot be read still
    // leaves an outline with its root. Its index is also the base for counting the template's own
    // rows.
    const int root = grid.rows();
    grid.appendRow();
    grid.setText(root, 0, rootText);
    grid.setNode(root, true);
    grid.setLevel(root, 0);
    auto run = platform::StepRunner([path](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("Adding Nodes to grid from file:\r\n") + path);
    });
    // A pipe, a device or a huge file is no template: told of once, and read as an empty one.
    if (!platform::SettingsFileReadable(path)) return;
    QFile file(path);
    if (!run.step([&] {
            if (!file.open(QIODevice::ReadOnly))
                throw platform::RuntimeError(platform::RuntimeErrorFromFileError(file.error(), errno, path),
                                             file.errorString());
        }, platform::StepRunner::NoIgnore))
        return;
    // Read as its settings value ("Version") is read: UTF-8 when it is UTF-8, else the Windows code page.
    const QStringList lines = platform::DecodeProfileText(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    constexpr int kShownLines = 5;
    int invalid = 0, overLimit = 0;
    QStringList firstInvalid;
    for (const QString& raw : lines) {
        const QString line = withoutLineEnd(raw);
        const LineKind kind = kindOfLine(line);
        if (kind == LineKind::Invalid) {
            // Each invalid line is counted but only the first five are kept for the box. The limit
            // is tested before a row is added: with 10000 rows below the root, the next section,
            // group or function is counted in overLimit instead. A "Version" line adds no row and
            // is still read beyond that point.
            if (++invalid <= kShownLines) firstInvalid << shownLine(line);
        } else if (addsRow(kind) && grid.rows() - root - 1 >= kMaxTemplateRows) {
            ++overLimit;
        } else {
            AddPermissionTemplateLine(grid, line);
        }
    }
    if (invalid > 0 || overLimit > 0) reportTemplateLines(path, invalid, firstInvalid, overLimit);
}

// Needs at least one user block and does nothing without it. A missing function is added under a
// section of its own, as a line without values, so all its boxes are checked and it is the last
// row. An existing one gets its View box checked even where the template says 0 or -1. Run it
// before SetNodeBoxes, so that the nodes take this box into account.
void KeepAdminEssentials(ProfileGrid& grid) {
    if (grid.cols() <= kFirstUserColumn) return;
    int row = FunctionRow(grid, kRunProgramFunction);
    if (row < 0) {
        AddPermissionTemplateLine(grid, QStringLiteral("[Program]"));
        AddPermissionTemplateLine(grid, QStringLiteral("Run Orbisk=") + QString::number(kRunProgramFunction));
        row = grid.rows() - 1;
    }
    grid.setCheck(row, kFirstUserColumn, Checked);
}

// The first pass gives every node a box, and the second settles them from the bottom up. An outer
// node's range contains the inner nodes, so going down instead would meet inner boxes still
// unchecked from the first pass and leave the outer one unchecked. Rows without a box do not
// count, and a node with no rows below ends up checked. No "*" is written here.
void SetNodeBoxes(ProfileGrid& grid, int firstColumn, int lastColumn) {
    for (int r = kFirstOutlineRow; r < grid.rows(); ++r)
        if (grid.isNode(r))
            for (int c = firstColumn; c <= lastColumn; ++c) grid.setCheck(r, c, Unchecked);
    for (int r = grid.rows() - 1; r >= kFirstOutlineRow; --r) {
        if (!grid.isNode(r)) continue;
        const int end = grid.nodeRangeEnd(r);
        for (int c = firstColumn; c <= lastColumn; ++c) {
            bool anyUnchecked = false;
            for (int i = r + 1; i <= end && !anyUnchecked; ++i) anyUnchecked = grid.check(i, c) == Unchecked;
            grid.setCheck(r, c, anyUnchecked ? Unchecked : Checked);
        }
    }
}

void BuildPermissionGrid(ProfileGrid& grid) {
    grid.clear();
    grid.setCols(kFirstUserColumn + kBlockWidth);
    // Rows 0 to 3 hold the headings and the user's details, so the root that
    // ReadPermissionTemplate appends lands in row 4.
    grid.setRows(4);
    grid.setText(0, 1, QStringLiteral("Function"));
    grid.setText(0, 2, QStringLiteral("#"));
    grid.setColHidden(2, !IsTestMode());
    SetUserBlockHeaders(grid, kFirstUserColumn);
    grid.setText(1, 0, QStringLiteral("Version"));
    grid.setText(1, 1, QStringLiteral("User Name"));
    grid.setText(2, 1, QStringLiteral("Description"));
    grid.setText(3, 1, QStringLiteral("Disabled"));
    ReadPermissionTemplate(PermissionTemplatePath(), grid, QStringLiteral("Functions"));
    KeepAdminEssentials(grid);
    // Runs after KeepAdminEssentials, so that a section added there is labelled too, for example
    // "All Program".
    for (int r = kFirstOutlineRow; r < grid.rows(); ++r)
        if (grid.isNode(r)) grid.setText(r, 1, QStringLiteral("All ") + grid.text(r, 0));
    SetNodeBoxes(grid, kFirstUserColumn, kFirstUserColumn + 4);
    // ADMIN, described as the administrator, in the first block.
    SetUserPassword(grid, kFirstUserColumn, NewProfilePassword());
    SetUserName(grid, kFirstUserColumn, QStringLiteral("ADMIN"));
    SetUserDescription(grid, kFirstUserColumn, QStringLiteral("Administrator"));
    SetUserDisabled(grid, kFirstUserColumn, 0);
    SetUserInfoRowsHidden(grid, true);
}

// The function lines carry no values, so a grid built from this text has every box checked. A new
// line must keep the form kindOfLine accepts, with a whole number after "=", and its place under a
// section or group decides its parent.
QString DefaultPermissionTemplateText() {
    return QStringLiteral(
        "; Permission functions of Orbisk. A line \"Name=number,View,Add,Change,Delete\" gives ADMIN's rights\r\n"
        "; (1 allowed, 0 refused, -1 no box); a line without values allows everything.\r\n"
        "[Last Updated]\r\n"
        "Version=1.0\r\n"
        "[Program]\r\n"
        "Run Orbisk=314\r\n"
        "[Reports]\r\n"
        "{Report Groups}\r\n"
        "Income and Cash Flow=301\r\n"
        "Balance Sheets=302\r\n"
        "Tax Reports=303\r\n"
        "Investments=304\r\n"
        "Transaction Entries=305\r\n"
        "Transactions by Account=306\r\n"
        "Transactions by Payee or Payor=307\r\n"
        "Chart of Accounts=308\r\n"
        "Payee or Payor Names=309\r\n"
        "Return on Investment and Asset Allocation=313\r\n"
        "{Editors}\r\n"
        "Families, Entities and Securities=315\r\n"
        "[Account Selection]\r\n"
        "Account Properties=401\r\n"
        "Chart of Accounts Selection=402\r\n"
        "Account Dates=404\r\n"
        "Account Qualifiers=407\r\n"
        "[Report Window]\r\n"
        "Show Toolbar=701\r\n"
        "Customize Toolbar=706\r\n"
        "Reset Toolbar=707\r\n"
        "Software Update Reminder=725\r\n"
        "[Help]\r\n"
        "Software Update=801\r\n"
        "Send Email=802\r\n"
        "Support Web Page=803\r\n"
        "Logged In Users=804\r\n"
        "About=809\r\n");
}

}  // namespace users
