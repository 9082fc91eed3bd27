#include "users/PermissionTemplate.h"

#include <QFile>

#include "app/CommonDefaults.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "platform/ErrorBox.h"
#include "platform/RuntimeErrors.h"
#include "users/UserProfiles.h"

namespace users {
namespace {

int stateOfValue(const QString& value, bool& ok) {
    const int v = value.trimmed().toInt(&ok);
    if (!ok) return NoBox;
    switch (v) {
    case -1: return NoBox;
    case 0: return Unchecked;
    case 1: return Checked;
    default: ok = false; return NoBox;
    }
}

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

void addFunction(ProfileGrid& grid, const QString& line) {
    const int row = grid.rows();
    grid.appendRow();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    grid.setText(row, 1, line.left(eq));
    const qsizetype comma = line.indexOf(QLatin1Char(','), eq + 1);
    grid.setText(row, 2, comma < 0 ? line.mid(eq + 1) : line.mid(eq + 1, comma - eq - 1));
    const int all = kFirstUserColumn + 4;
    if (comma < 0) {
        for (int c = kFirstUserColumn; c <= all && c < grid.cols(); ++c) grid.setCheck(row, c, Checked);
        return;
    }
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

QString PermissionTemplateVersion() {
    return app::settings::ReadIniFileKey(PermissionTemplatePath(), QStringLiteral("Last Updated"),
                                         QStringLiteral("Version"));
}

void AddPermissionTemplateLine(ProfileGrid& grid, const QString& rawLine) {
    QString line = rawLine;
    while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n'))) line.chop(1);
    if (line.startsWith(QLatin1Char('['))) {
        if (line == QLatin1String("[Last Updated]")) return;
        addNode(grid, line, 1);
    } else if (line.startsWith(QLatin1Char('{'))) {
        addNode(grid, line, 2);
    } else if (line.startsWith(QLatin1Char(';'))) {
        return;
    } else if (line.left(7).compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        SetProfileVersion(grid, eq < 0 ? QString() : line.mid(eq + 1).trimmed());
    } else if (line.contains(QLatin1Char('='))) {
        addFunction(grid, line);
    } else if (!line.trimmed().isEmpty()) {
        app::InfoBoxPlain(QStringLiteral("Invalid\r\n") + line);
    }
}

void ReadPermissionTemplate(const QString& path, ProfileGrid& grid, const QString& rootText) {
    const int root = grid.rows();
    grid.appendRow();
    grid.setText(root, 0, rootText);
    grid.setNode(root, true);
    grid.setLevel(root, 0);
    auto run = platform::StepRunner([path](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("Adding Nodes to grid from file:\r\n") + path);
    });
    QFile file(path);
    if (!run.step([&] {
            if (!file.open(QIODevice::ReadOnly))
                throw platform::RuntimeError(platform::RuntimeErrorFromFileError(file.error(), errno, path),
                                             file.errorString());
        }, platform::StepRunner::NoIgnore))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    for (const QString& line : lines) run.step([&] { AddPermissionTemplateLine(grid, line); });
}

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
