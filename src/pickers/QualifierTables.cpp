/*
 * Turns the text of a qualifier-table file into QualifierTable records and back, and locates,
 * loads and saves that file. QualTableFilePath derives the path from the name chosen in the
 * selection dialog. ReadQualifierTables reads the bytes, lets ParseQualifierTables split them and
 * sorts the result by name, while WriteQualifierTables goes the other way through
 * QualifierTablesText. Both file operations run as a step of a runner from FileRunner, which
 * supplies the error box's text. The tables are not kept here between calls: callers hold them and
 * pass them in.
 */
#include "pickers/QualifierTables.h"

#include <QFile>
#include <algorithm>

#include "app/CommonArea.h"
#include "app/FileNames.h"
#include "app/FileServices.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"
#include "platform/RuntimeErrors.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The heading and path are captured by value because the runner uses them after this function has
// returned.
platform::StepRunner FileRunner(const QString& heading, const QString& path) {
    return platform::StepRunner(
        [heading, path](const platform::RuntimeError& e) {
            return heading + kCrLf + path + kCrLf + QStringLiteral("Error:") + platform::SignedNumberText(e.number()) +
                   kCrLf + e.description();
        },
        platform::StepRunner::Default::Ignore);
}

}  // namespace

// The Entity box counts only when optEntity is set and optFamily is not; with both or neither set,
// the Family box's text is taken.
QString ChosenFamilyOrEntityName() {
    return GLOBAL.Rpt.optEntity && !GLOBAL.Rpt.optFamily ? GLOBAL.Rpt.EntityBoxText : GLOBAL.Rpt.FamilyBoxText;
}

void QualTableFilePath(QString& path, QString& baseName) {
    baseName = ChosenFamilyOrEntityName();
    path = app::JoinPath(platform::ProgramFolder(), app::SafeFileName(baseName) + QStringLiteral(".aqt"));
}

std::vector<QualifierTable> ParseQualifierTables(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList rows = t.split(QLatin1Char('\n'));
    while (!rows.isEmpty() && rows.back().isEmpty()) rows.removeLast();
    std::vector<QualifierTable> tables;
    for (const QString& row : rows) {
        QStringList cells = row.split(QLatin1Char(';'));
        QualifierTable table;
        // A split gives at least one cell, even for an empty row inside the text, so there is a
        // name to take; such a row becomes a table with an empty name.
        table.name = cells.takeFirst();
        table.cells = cells;
        tables.push_back(table);
    }
    return tables;
}

std::vector<QualifierTable> ReadQualifierTables(const QString& path) {
    std::vector<QualifierTable> tables;
    if (!QFile::exists(path)) return tables;
    QByteArray bytes;
    auto run = FileRunner(QStringLiteral("Error Loading Data from Qualifier Table file:"), path);
    run.step([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::RuntimeError(platform::kErrPathFileAccess, file.errorString());
        bytes = file.readAll();
    });
    tables = ParseQualifierTables(platform::DecodeProfileText(bytes));
    // No table when the first cell of the first row is empty.
    if (tables.empty() || tables.front().name.isEmpty()) return {};
    // This order is case-sensitive ("Zeta" before "alpha"), whereas FindQualifierTable ignores
    // case.
    std::stable_sort(tables.begin(), tables.end(),
                     [](const QualifierTable& a, const QualifierTable& b) { return a.name < b.name; });
    return tables;
}

QString QualifierTablesText(const std::vector<QualifierTable>& tables) {
    qsizetype width = 0;
    for (const QualifierTable& t : tables) width = std::max(width, t.cells.size());
    QString text;
    // Short rows are padded on a copy: table A with cell x beside a table of three cells is
    // written as "A;x;;".
    for (const QualifierTable& t : tables) {
        QStringList cells = t.cells;
        while (cells.size() < width) cells << QString();
        text += t.name;
        for (const QString& c : cells) text += QLatin1Char(';') + c;
        text += QLatin1Char('\r');
    }
    return text;
}

bool WriteQualifierTables(const QString& path, const std::vector<QualifierTable>& tables) {
    auto run = FileRunner(QStringLiteral("Error Saving Data from Qualifier Table file:"), path);
    return run.step([&] {
        platform::WriteWholeFileOrRaise(path, QualifierTablesText(tables).toUtf8());
    });
}

// Cells "a", "", "b" give "a;b"; the gap is dropped here but stays in the table.
QString TableQualifiersText(const QualifierTable& table) {
    QStringList filled;
    for (const QString& c : table.cells)
        if (!c.isEmpty()) filled << c;
    return filled.join(QLatin1Char(';'));
}

int FindQualifierTable(const std::vector<QualifierTable>& tables, const QString& name) {
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool IsStorableQualifierText(const QString& text) {
    return !text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

}  // namespace pickers
