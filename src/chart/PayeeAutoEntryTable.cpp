#include "chart/PayeeAutoEntryTable.h"

#include <map>

#include "app/CommonArea.h"
#include "chart/ChartTableSupport.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::payee_auto_entries {

using db::GetFieldLong;
using db::GetFieldText;

namespace {

// Counted from 1 in the order of the column list in spec(); PAYAEFieldName depends on the two
// agreeing.
enum Column { kEntity = 1, kPayNo, kLineNo, kAccountNo, kAction, kMemo, kAmount };
const QString kCrLf = QStringLiteral("\r\n");

db::TableSpec spec() {
    db::TableSpec s;
    s.table = QStringLiteral("PayeeAE");
    s.shortName = QStringLiteral("PAYAE");
    s.columns = {QStringLiteral("Entity_No"),  QStringLiteral("Pay_No"),   QStringLiteral("Line_No"),
                 QStringLiteral("Account_No"), QStringLiteral("Pay_Action"), QStringLiteral("Pay_Memo"),
                 QStringLiteral("Amount")};
    s.keyColumns = {kEntity, kPayNo, kLineNo};
    s.rowLabel = QStringLiteral("for payee:");
    return s;
}

// The boxes of this module have no description line.
std::function<QString(const platform::RuntimeError&)> boxText(const QString& title, const QString& context) {
    // Title and context are captured by value, since the returned function is called after the
    // arguments of this call are gone.
    return [title, context](const platform::RuntimeError& e) {
        return title + platform::SignedNumberText(e.number()) + kCrLf + context;
    };
}

// Line i from the current row of rs, each column read as text and converted. An empty column reads as 0: the line
// then carries no value of its own rather than the one a previous payee left in the array.
void copyLine(platform::StepRunner& runner, const RecordSetPtr& rs, int i, ActionLines& actions,
              AccountLines& accounts, AmountLines& amounts, MemoLines& memos) {
    // Each column is a step of its own, so a bad value in one is reported for that column alone.
    // Callers check aborted() afterwards to learn whether to go on with the next line.
    const size_t at = static_cast<size_t>(i);
    runner.step([&] {
        const QString text = GetFieldText(PAYAEFieldName(kAccountNo), rs);
        accounts[at] = text.trimmed().isEmpty() ? 0 : TextToLong(text);
    });
    runner.step([&] {
        const QString text = GetFieldText(PAYAEFieldName(kAction), rs);
        actions[at] = text.trimmed().isEmpty() ? int16_t(0) : TextToInteger(text);
    });
    runner.step([&] {
        const QString text = GetFieldText(PAYAEFieldName(kAmount), rs);
        // The column holds whole currency units and the array hundredths: a text of 12.34 becomes
        // 1234, give or take floating-point rounding.
        amounts[at] = text.trimmed().isEmpty() ? 0.0 : TextToDouble(text) * 100.0;
    });
    runner.step([&] { memos[at] = GetFieldText(PAYAEFieldName(kMemo), rs); });
}

}  // namespace

db::TableModule& Module() {
    static db::TableModule module(spec());
    return module;
}

QString PAYAEFieldName(int number) { return Module().FieldName(number); }

void PAYAEClearLines(ActionLines& actions, AccountLines& accounts, AmountLines& amounts, MemoLines& memos,
                     int firstLine) {
    // A firstLine equal to kAutoEntryLines is a normal case: it comes from a payee whose lines
    // fill the arrays, with nothing left to clear.
    if (firstLine < 0 || firstLine >= kAutoEntryLines) return;
    for (size_t i = static_cast<size_t>(firstLine); i < static_cast<size_t>(kAutoEntryLines); ++i) {
        actions[i] = 0;
        accounts[i] = 0;
        amounts[i] = 0.0;
        memos[i].clear();
    }
}

void ReadPayeeAutomaticEntries(int32_t payNo, ActionLines& actions, AccountLines& accounts, AmountLines& amounts,
                               MemoLines& memos, const RecordSetPtr& rs) {
    const auto text = boxText(QStringLiteral("SQL Read Error"), QStringLiteral("for payee:") + platform::SignedNumberText(payNo));
    if (rs) {
        // The payee's rows of the caller's record set, by line number; the caller's cursor does not move.
        platform::StepRunner runner(text);
        // Maps line number to row position, so the rows of the caller's record set may stand in
        // any order.
        std::map<long, long> rowOfLine;
        if (!runner.step(
                [&] {
                    const RecordSetPtr walk = rs->Clone();
                    for (long position : MatchingRows(rs, {PAYAEFieldName(kPayNo)}, {payNo})) {
                        walk->setAbsolutePosition(position);
                        const QVariant line = walk->Field(PAYAEFieldName(kLineNo));
                        // A row without a line number has no place in the arrays and is left out.
                        // If a number occurs twice, emplace keeps the row met first.
                        if (!line.isNull()) rowOfLine.emplace(line.toLongLong(), position);
                    }
                },
                platform::StepRunner::NoIgnore))
            return;
        const RecordSetPtr row = rs->Clone();
        for (int i = 0; i < kAutoEntryLines; ++i) {
            const auto found = rowOfLine.find(i);
            if (found == rowOfLine.end()) {
                // Clears from the missing line to the end, which also covers a payee without rows:
                // i is then 0 and all lines are emptied.
                PAYAEClearLines(actions, accounts, amounts, memos, i);
                return;
            }
            row->setAbsolutePosition(found->second);
            copyLine(runner, row, i, actions, accounts, amounts, memos);
            if (runner.aborted()) return;
        }
        return;
    }
    // All lines of the payee in one statement, walked in line order up to the first missing number.
    db::TableModule& m = Module();
    // Uses the module's record set, and the statement sorts by line number, which the single
    // forward pass below depends on.
    RunMember(m, true, text, [&](platform::StepRunner& runner) {
        const QString sql = QStringLiteral("SELECT *  FROM PayeeAE WHERE ") +
                            m.WhereKey(GLOBAL.IEntityNo, {payNo}) + QStringLiteral(" ORDER BY ") +
                            PAYAEFieldName(kLineNo);
        long error = 0;
        if (!runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); }, platform::StepRunner::NoIgnore))
            return;
        if (!runner.step(
                [&] {
                    RequireRecordSet(m.rs);
                    m.rs->MoveFirst();
                },
                platform::StepRunner::NoIgnore))
            return;
        // Serves both as the line number looked for and as the number of lines filled so far.
        int next = 0;
        while (next < kAutoEntryLines && !m.rs->eof()) {
            long line = 0;
            if (!runner.step([&] { line = GetFieldLong(PAYAEFieldName(kLineNo), m.rs); }, platform::StepRunner::NoIgnore))
                return;
            // Rows come in ascending order, so a number above next proves that next is missing. A
            // number below next, negative or repeated, is passed over by MoveNext without being
            // copied.
            if (line > next) break;
            if (line == next) {
                copyLine(runner, m.rs, next, actions, accounts, amounts, memos);
                if (runner.aborted()) return;
                ++next;
            }
            m.rs->MoveNext();
        }
        // Reached at the end of the rows, at a gap or with full arrays; the aborted reads above
        // return before it.
        PAYAEClearLines(actions, accounts, amounts, memos, next);
    });
}

// The key values stand in key order after the entity: payee, then line. The result stays false
// when a step fails before the rows are counted, so false does not prove that the line is absent.
bool PAYAESQLExist(int32_t payNo, int lineNo) {
    db::TableModule& m = Module();
    bool found = false;
    RunMember(m, true,
              boxText(QStringLiteral("SQL Record Exist Error"),
                      QStringLiteral("for payee:") + platform::SignedNumberText(payNo) + kCrLf +
                          QStringLiteral("for line no:") + platform::SignedNumberText(lineNo)),
              [&](platform::StepRunner& runner) {
                  const QString sql = QStringLiteral("SELECT ") + PAYAEFieldName(kPayNo) +
                                      QStringLiteral(" FROM PayeeAE WHERE ") +
                                      m.WhereKey(GLOBAL.IEntityNo, {payNo, lineNo});
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  runner.step([&] {
                      RequireRecordSet(m.rs);
                      found = m.rs->RecordCount() > 0;
                  });
              });
    return found;
}

void PAYAESQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace chart::payee_auto_entries
