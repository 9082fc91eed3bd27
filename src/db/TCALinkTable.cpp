/*
 * Maintains the rows that tie two transactions of one entity and year together, as a whole or by
 * line: adds, deletes, finds, renumbers and copies them. The functions build SQL text and run it
 * on the record set of one shared module, so rows are read out before the next statement runs. The
 * link functions go through member(), which opens the table, reports a failing step under the
 * caller's title and closes the table again. The three that alter line numbers hand changeLines a
 * select and a callback that decides the new number.
 */
#include "db/TCALinkTable.h"

#include <utility>

#include "app/CommonArea.h"
#include "db/EntityRowsCopy.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/RuntimeErrors.h"

namespace db::tca_link {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Ends in WHERE, so each use has to append a condition.
const QString kSelectSides = QStringLiteral("SELECT ToTransNo,ToLineNo,FromTransNo,FromLineNo FROM TCALink WHERE ");

// A link member: open for writing, its steps under its own box ("<title>" number CR LF description), the close.
void member(const QString& title, const std::function<void(platform::StepRunner&)>& body,
            const std::function<void()>& beforeBox = {}) {
    db::TableModule& m = Module();
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        // Runs while the box text is being made, so the caller's result is already set when the
        // box appears; TCALinkSQLReadLink uses it to turn its result into -1.
        if (beforeBox) beforeBox();
        return title + platform::SignedNumberText(e.number()) + kCrLf + e.description();
    });
    runner.step([&] { m.OpenUpdate(); });
    body(runner);
    // Stands outside the steps, so the table is closed after an aborted body as well.
    m.CloseUpdate();
}

// Uses the module's own record set, the one requireRows and sides look at next. A caller that
// still needs the rows of a select must copy them before it calls this again.
void exec(const QString& sql) {
    long error = 0;
    db::ExecuteSQL(sql, Module().rs, error, false);
}

// Turns a missing or closed record set into a RuntimeError that the running step can report, where
// using it directly would dereference a null pointer.
void requireRows() {
    const auto& rs = Module().rs;
    if (!rs || !rs->isOpen())
        throw platform::RuntimeError(platform::kErrNotOpen,
                                     QStringLiteral("Operation is not allowed when the object is closed."));
}

QString n(long value) { return QString::number(value); }

bool isNull(const QVariant& v) { return v.isNull(); }

// A stored line number in the program's 16-bit width. A damaged row holding more is run-time error 6 (Overflow),
// reported by the member's box, and never wrapped into another line of the transaction.
int16_t lineOf(const QVariant& v) {
    // Read in 64 bits first, so that the range test sees the true number: 40000 narrowed at once
    // would come out as -25536.
    const qlonglong line = v.toLongLong();
    if (line < -32768 || line > 32767) throw platform::RuntimeError(platform::kErrOverflow, QStringLiteral("Overflow"));
    return static_cast<int16_t>(line);
}

// The rows of the module record set as (ToTransNo, ToLineNo, FromTransNo, FromLineNo).
std::vector<QVariantList> sides() {
    // Callers index the lists by position: 0 and 1 are the to side, 2 and 3 the from side. The
    // copies stay usable while updates run on the same record set, which is left at its end.
    requireRows();
    std::vector<QVariantList> out;
    auto& rs = Module().rs;
    for (; !rs->eof(); rs->MoveNext())
        out.push_back({rs->Field(QStringLiteral("ToTransNo")), rs->Field(QStringLiteral("ToLineNo")),
                       rs->Field(QStringLiteral("FromTransNo")), rs->Field(QStringLiteral("FromLineNo"))});
    return out;
}

// One row's line number changed, found by its key (entity, year, to and from transaction).
QString setLineSql(int16_t entity, int16_t year, const QVariantList& row, bool toSide, long line) {
    return QStringLiteral("UPDATE TCALink SET ") + (toSide ? QStringLiteral("ToLineNo") : QStringLiteral("FromLineNo")) +
           QStringLiteral(" = ") + n(line) + QStringLiteral(" WHERE EntityNo = ") + n(entity) + QStringLiteral(" AND Yr = ") +
           n(year) + QStringLiteral(" AND ToTransNo = ") + n(row[0].toLongLong()) + QStringLiteral(" AND FromTransNo = ") +
           n(row[2].toLongLong());
}

}  // namespace

db::TableModule& Module() {
    // Built on the first call and shared from then on, its record set included. Being local to the
    // function, it does not depend on the order in which the statics of different source files are
    // set up.
    static db::TableModule module([] {
        db::TableSpec s;
        s.table = QStringLiteral("TCALink");
        s.shortName = QStringLiteral("TCALink");
        s.columns = {QStringLiteral("EntityNo"),   QStringLiteral("Yr"),          QStringLiteral("ToTransNo"),
                     QStringLiteral("ToLineNo"),   QStringLiteral("FromTransNo"), QStringLiteral("FromLineNo")};
        // With a single key column the module's key condition compares the entity and nothing
        // else, so the statements in this namespace name the year and the transactions themselves.
        s.keyColumns = {1};
        s.insertValueSeparator = QStringLiteral(",");
        return s;
    }());
    return module;
}

QString TCALinkFieldName(int number) { return Module().FieldName(number); }
void TCALinkSQLOpenRead() { Module().OpenRead(); }
void TCALinkSQLCloseRead() { Module().CloseRead(); }
void TCALinkSQLOpenUpdate() { Module().OpenUpdate(); }
void TCALinkSQLCloseUpdate() { Module().CloseUpdate(); }

// The table of new books, as the schema file gives it for the back-end: the suite's statement ("long" columns, the
// key's columns open to NULL on SQLite) in the form that means the same on each.
QString TCALinkCreateSql(const QString& dbType) { return db::ddl::BooksTableCreateSql(QStringLiteral("TCALink"), dbType); }

void TCALinkSQLCreateTable() {
    // Has a runner of its own in place of member(), so no open or close surrounds the statement,
    // and the box can end with the table's name.
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Create Table Error") + platform::SignedNumberText(e.number()) + kCrLf + e.description() +
               kCrLf + QStringLiteral("for table: TCALink");
    });
    runner.step([] { db::ExecuteDDL(QStringLiteral("TCALink"), TCALinkCreateSql(db::GetDBType()), QString()); });
}

QString TCALinkAddLinkSql(int16_t year, int32_t toTrans, int32_t fromTrans, int16_t toLine, int16_t fromLine) {
    QString columns = QStringLiteral("EntityNo,Yr,ToTransNo,FromTransNo");
    QStringList values = {db::QuoteSqlInt(static_cast<int16_t>(GLOBAL.IEntityNo)), db::QuoteSqlInt(year),
                          db::QuoteSqlLong(toTrans), db::QuoteSqlLong(fromTrans)};
    // Leaving the column out, rather than writing -1, is what lets the readers' IS NULL tests
    // recognise a side without a line. Columns and values grow in step: with toLine 3 and fromLine
    // -1 just ToLineNo and its 3 are added.
    if (toLine != -1) {
        columns += QStringLiteral(",ToLineNo");
        values << db::QuoteSqlInt(toLine);
    }
    if (fromLine != -1) {
        columns += QStringLiteral(",FromLineNo");
        values << db::QuoteSqlInt(fromLine);
    }
    return QStringLiteral("INSERT INTO TCALink (") + columns + QStringLiteral(")") + QStringLiteral(" VALUES (") +
           values.join(QLatin1Char(',')) + QLatin1Char(')');
}

void TCALinkSQLAddLink(int16_t year, int32_t toTrans, int32_t fromTrans, int16_t toLine, int16_t fromLine) {
    member(QStringLiteral("SQL TCA Link Write Error: "), [&](platform::StepRunner& r) {
        const QString sql = TCALinkAddLinkSql(year, toTrans, fromTrans, toLine, fromLine);
        r.step([&] { exec(sql); });
    });
}

void TCALinkSQLDeleteLink(int16_t year, int32_t a, int32_t b) {
    member(QStringLiteral("SQL TCA Delete Link Error: "), [&](platform::StepRunner& r) {
        // Lines play no part in the condition, so line links between the two transactions are
        // deleted along with a whole link.
        const QString sql = QStringLiteral("DELETE FROM TCALink WHERE EntityNo=") + n(GLOBAL.IEntityNo) +
                            QStringLiteral(" AND Yr=") + n(year) + QStringLiteral(" AND ((ToTransNo=") + n(a) +
                            QStringLiteral(" AND FromTransNo=") + n(b) + QStringLiteral(") OR (ToTransNo=") + n(b) +
                            QStringLiteral(" AND FromTransNo=") + n(a) + QStringLiteral("))");
        r.step([&] { exec(sql); });
    });
}

int32_t TCALinkSQLReadLink(int16_t entity, int16_t year, int32_t trans) {
    int32_t result = 0;
    member(
        QStringLiteral("SQL TCA Link Read Error: "),
        [&](platform::StepRunner& r) {
            r.step([&] {
                // Both line columns have to be NULL, which keeps line links out; the transaction
                // may stand on either side.
                exec(QStringLiteral("SELECT ToTransNo,FromTransNo FROM TCALink WHERE EntityNo = ") + n(entity) +
                     QStringLiteral(" AND Yr = ") + n(year) +
                     QStringLiteral(" AND ToLineNo IS NULL AND FromLineNo IS NULL AND (ToTransNo = ") + n(trans) +
                     QStringLiteral(" OR FromTransNo = ") + n(trans) + QLatin1Char(')'));
            });
            r.step([&] {
                requireRows();
                auto& rs = Module().rs;
                if (rs->eof()) return;
                const long to = rs->Field(QStringLiteral("ToTransNo")).toLongLong();
                // Takes the side that is not trans. In a row from 20 to 10, trans 10 equals the to
                // side and gives 20, while trans 20 differs from it and gives 10. Further rows are
                // not looked at.
                result = static_cast<int32_t>(to == trans ? rs->Field(QStringLiteral("FromTransNo")).toLongLong() : to);
            });
        },
        [&] { result = -1; });
    return result;
}

void TCALinkSQLReadDistLink(int16_t entity, int16_t year, int32_t trans, int32_t& otherTrans, int16_t& otherLine,
                            bool& found) {
    // When nothing is found, otherTrans and otherLine keep what the caller had in them, so found
    // has to be tested first.
    found = false;
    member(QStringLiteral("SQL TCA Dist Link Read Error: "), [&](platform::StepRunner& r) {
        r.step([&] {
            // The line that must be present is the one on the opposite side, since that is the
            // line handed back.
            exec(kSelectSides + QStringLiteral("EntityNo = ") + n(entity) + QStringLiteral(" AND Yr = ") + n(year) +
                 QStringLiteral(" AND ((ToTransNo = ") + n(trans) + QStringLiteral(" AND FromLineNo IS NOT NULL) OR (FromTransNo = ") +
                 n(trans) + QStringLiteral(" AND ToLineNo IS NOT NULL))"));
        });
        r.step([&] {
            const auto rows = sides();
            if (rows.empty()) return;
            const QVariantList& row = rows.front();
            if (row[0].toLongLong() == trans) {
                // The line is converted before anything is assigned: if lineOf throws, both
                // outputs are untouched and found is still false.
                otherLine = lineOf(row[3]);
                otherTrans = static_cast<int32_t>(row[2].toLongLong());
            } else {
                otherLine = lineOf(row[1]);
                otherTrans = static_cast<int32_t>(row[0].toLongLong());
            }
            found = true;
        });
    });
}

void TCALinkSQLReadDistLinks(int16_t entity, int16_t year, int32_t trans, std::vector<int32_t>& otherTrans,
                             std::vector<int16_t>& lines, int16_t& count) {
    count = 0;
    member(QStringLiteral("SQL TCA Dist Link Read Error: "), [&](platform::StepRunner& r) {
        r.step([&] {
            exec(kSelectSides + QStringLiteral("EntityNo = ") + n(entity) + QStringLiteral(" AND Yr = ") + n(year) +
                 QStringLiteral(" AND (ToTransNo = ") + n(trans) + QStringLiteral(" OR FromTransNo = ") + n(trans) +
                 QLatin1Char(')'));
        });
        r.step([&] {
            const auto rows = sides();
            // Every line is checked before any is handed back: a damaged one leaves the count at 0.
            for (const QVariantList& row : rows) {
                // Here the line wanted is the transaction's own, on the side where it stands;
                // TCALinkSQLReadDistLink returns the line of the other side.
                const QVariant own = row[0].toLongLong() == trans ? row[1] : row[3];
                // Called only for the error it may throw; the number itself is dropped.
                if (!isNull(own)) lineOf(own);
            }
            // The count goes back in 16 bits, so 32768 rows would not fit.
            if (rows.size() > 32767) throw platform::RuntimeError(platform::kErrOverflow, QStringLiteral("Overflow"));
            count = static_cast<int16_t>(rows.size());
            // Without rows the vectors keep their earlier contents, so callers must go by count
            // and not by the vectors' size.
            if (count == 0) return;
            // Sized for all rows, although whole links are passed over below. Three rows with one
            // whole link give a count of 2, slots 0 and 1 filled, and a last entry left at 0.
            otherTrans.assign(rows.size(), 0);
            lines.assign(rows.size(), 0);
            int slot = 0;
            for (const QVariantList& row : rows) {
                const bool toSide = row[0].toLongLong() == trans;
                const QVariant own = toSide ? row[1] : row[3];
                if (isNull(own)) {  // a whole link of t
                    // count started as the number of rows and loses one for each whole link, while
                    // slot stays put, so both agree after the loop.
                    --count;
                    continue;
                }
                lines[slot] = lineOf(own);
                otherTrans[slot] = static_cast<int32_t>((toSide ? row[2] : row[0]).toLongLong());
                ++slot;
            }
            TCALinkSortByLine(otherTrans, lines, 0, count - 1);
        });
    });
}

int TCALinkPartitionByLine(std::vector<int32_t>& otherTrans, std::vector<int16_t>& lines, int low, int high) {
    const int16_t pivot = lines[high];
    int boundary = low - 1;
    for (int i = low; i < high; ++i)
        if (lines[i] < pivot) {
            ++boundary;
            std::swap(lines[boundary], lines[i]);
            std::swap(otherTrans[boundary], otherTrans[i]);
        }
    std::swap(lines[boundary + 1], lines[high]);
    std::swap(otherTrans[boundary + 1], otherTrans[high]);
    return boundary + 1;
}

// A quicksort over low to high, both inclusive. The pivot's place p is left out of both halves, so
// the ranges shrink with each call. Equal lines end up in no promised order.
void TCALinkSortByLine(std::vector<int32_t>& otherTrans, std::vector<int16_t>& lines, int low, int high) {
    // Also catches the empty range: a count of 0 arrives here as high = -1.
    if (low >= high) return;
    const int p = TCALinkPartitionByLine(otherTrans, lines, low, high);
    TCALinkSortByLine(otherTrans, lines, low, p - 1);
    TCALinkSortByLine(otherTrans, lines, p + 1, high);
}

namespace {
// Reads the rows of the select, then writes each changed line back by the row's key.
void changeLines(const QString& title, int16_t entity, int16_t year, const QString& select, bool firstOnly,
                 const std::function<std::optional<std::pair<bool, long>>(const QVariantList&)>& change) {
    member(title, [&](platform::StepRunner& r) {
        std::vector<QVariantList> rows;
        r.step([&] { exec(select); });
        // All rows are copied out before the first update, because the updates run on the same
        // record set as the select.
        r.step([&] { rows = sides(); });
        for (const QVariantList& row : rows) {
            // The callback answers with the side (true for the to side) and the new number, or
            // with nullopt to leave the row as it is.
            if (const auto c = change(row)) r.step([&] { exec(setLineSql(entity, year, row, c->first, c->second)); });
            // With firstOnly the loop ends after the first row, whether or not that row was
            // changed. After an Abort no further row is tried.
            if (firstOnly || r.aborted()) break;
        }
    });
}
}  // namespace

// The select names the transaction columns beside the lines: each raised line is written back by its row's key.
void TCALinkSQLIncrementLineNo(int16_t entity, int16_t year, int32_t trans) {
    const QString select = QStringLiteral("SELECT ToTransNo,ToLineNo,FromTransNo,FromLineNo FROM TCALink WHERE EntityNo = ") +
                           n(entity) + QStringLiteral(" AND Yr = ") + n(year) + QStringLiteral(" AND ((ToTransNo = ") +
                           n(trans) + QStringLiteral(" AND ToLineNo IS NOT NULL) OR (FromTransNo = ") + n(trans) +
                           QStringLiteral(" AND FromLineNo IS NOT NULL))");
    // firstOnly is false, so the loop goes through all selected rows and runs a separate update
    // for each.
    changeLines(QStringLiteral("SQL TCA Update Line No Error: "), entity, year, select, false,
                [](const QVariantList& row) -> std::optional<std::pair<bool, long>> {
                    if (!row[1].isNull()) return std::make_pair(true, row[1].toLongLong() + 1);
                    if (!row[3].isNull()) return std::make_pair(false, row[3].toLongLong() + 1);
                    return std::nullopt;
                });
}

void TCALinkSQLChangeLineNo(int16_t entity, int16_t year, int32_t trans, int16_t oldLine, int16_t newLine) {
    const QString select = kSelectSides + QStringLiteral("EntityNo=") + n(entity) + QStringLiteral(" AND Yr=") + n(year) +
                           QStringLiteral(" AND ((ToTransNo=") + n(trans) + QStringLiteral(" AND ToLineNo=") + n(oldLine) +
                           QStringLiteral(") OR (FromTransNo=") + n(trans) + QStringLiteral(" AND FromLineNo=") +
                           n(oldLine) + QStringLiteral("))");
    // firstOnly is true, so at most one update is run, on the first row the select returns.
    changeLines(QStringLiteral("SQL TCA Link Write Error: "), entity, year, select, true,
                [newLine](const QVariantList& row) -> std::optional<std::pair<bool, long>> {
                    if (!row[1].isNull()) return std::make_pair(true, static_cast<long>(newLine));
                    if (!row[3].isNull()) return std::make_pair(false, static_cast<long>(newLine));
                    return std::nullopt;
                });
}

void TCALinkSQLShiftLineNo(int16_t entity, int16_t year, int32_t trans, int16_t firstLine, int16_t amount) {
    const QString select = kSelectSides + QStringLiteral("EntityNo=") + n(entity) + QStringLiteral(" AND Yr=") + n(year) +
                           QStringLiteral(" AND ((ToTransNo=") + n(trans) +
                           QStringLiteral(" AND ToLineNo IS NOT NULL) OR (FromTransNo=") + n(trans) +
                           QStringLiteral(" AND FromLineNo IS NOT NULL))");
    changeLines(QStringLiteral("SQL TCA Link Write Error: "), entity, year, select, false,
                [firstLine, amount](const QVariantList& row) -> std::optional<std::pair<bool, long>> {
                    if (!row[1].isNull()) {
                        if (row[1].toLongLong() >= firstLine) return std::make_pair(true, row[1].toLongLong() + amount);
                    } else if (!row[3].isNull() && row[3].toLongLong() >= firstLine) {
                        return std::make_pair(false, row[3].toLongLong() + amount);
                    }
                    return std::nullopt;
                });
}

void TCALinkSQLDeleteEntity(long entity, const QString& database) { Module().DeleteEntity(entity, database); }
void TCALinkSQLBackupEntity(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
bool TCALinkSQLRestoreEntity(long targetEntity, const QString& backupFile, long backupEntity) {
    return db::RestoreEntity(Module(), targetEntity, backupFile, backupEntity);
}

// Only adds rows: nothing the target entity already holds is deleted first.
void TCALinkSQLCopyEntity(long sourceEntity, long targetEntity) {
    db::TableModule& m = Module();
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Copy Entity Error") + platform::SignedNumberText(e.number()) + kCrLf + e.description() +
               kCrLf + QStringLiteral(" in  table TCALink for Entity No:") + platform::SignedNumberText(sourceEntity);
    });
    runner.step([&] { m.OpenUpdate(); });
    // Holds the source rows as text while the inserts run, since those use the record set the rows
    // came from.
    std::vector<QStringList> rows;
    runner.step([&] { exec(QStringLiteral("SELECT * FROM TCALink WHERE EntityNo = ") + n(sourceEntity)); });
    runner.step([&] {
        requireRows();
        // A NULL becomes the bare word NULL in the insert. toLongLong alone would make it 0, which
        // the readers would take for a line number.
        auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toLongLong()); };
        for (auto& rs = m.rs; !rs->eof(); rs->MoveNext())
            rows.push_back({text(rs->Field(QStringLiteral("Yr"))), text(rs->Field(QStringLiteral("ToTransNo"))),
                            text(rs->Field(QStringLiteral("ToLineNo"))), text(rs->Field(QStringLiteral("FromTransNo"))),
                            text(rs->Field(QStringLiteral("FromLineNo")))});
    });
    // The column order must match the order in which the fields were collected, with the new
    // entity put in front. For target 7 the row (2020, 10, 3, 20, NULL) ends in
    // VALUES(7,2020,10,3,20,NULL).
    const QString head = QStringLiteral("INSERT INTO TCALink (EntityNo,Yr,ToTransNo,ToLineNo,FromTransNo,FromLineNo) VALUES(");
    for (const QStringList& row : rows) {
        runner.step([&] { exec(head + n(targetEntity) + QLatin1Char(',') + row.join(QLatin1Char(',')) + QLatin1Char(')')); });
        if (runner.aborted()) break;
    }
    m.CloseUpdate();
}

}  // namespace db::tca_link
