/*
 * Converts stored numbers and texts to the program's narrower types, runs table reads whose errors
 * carry a box text, and loads index tables by position. The conversions build on one another: a
 * text becomes a double, then a rounded 32-bit value, then a 16-bit one, and each stage throws a
 * run-time error when the value does not fit. Reads through RunMember work as steps of a
 * StepRunner, while LoadIndex drives the module itself and lets errors reach its caller. The
 * replaceable reload wait is the one piece of changeable state kept between calls.
 */
#include "chart/ChartTableSupport.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "app/CommonArea.h"
#include "app/SystemServices.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/NumberFormat.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"

namespace chart {
namespace {

// Starts out empty, which selects app::WaitSeconds. Being local to the function, it is built on
// first use, whatever the order of static initialization.
ReloadWait& reloadWait() {
    static ReloadWait wait;
    return wait;
}

// No chart, account list or payee list comes near this many entries; a header count above it is damage.
constexpr long kMostIndexEntries = 10'000'000;

const QString kCrLf = QStringLiteral("\r\n");

platform::RuntimeError overflow() { return platform::RuntimeError(platform::kErrOverflow, QStringLiteral("Overflow")); }
platform::RuntimeError typeMismatch() {
    return platform::RuntimeError(platform::kErrTypeMismatch, QStringLiteral("Type mismatch"));
}

}  // namespace

void SetReloadWait(ReloadWait wait) { reloadWait() = std::move(wait); }

void WaitBeforeReload(int seconds) {
    if (reloadWait()) reloadWait()(seconds);
    else app::WaitSeconds(static_cast<float>(seconds));
}

int16_t ToInteger(int32_t value) {
    // The test must come before the cast, which would otherwise wrap silently: 32767 passes, 32768
    // throws.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) throw overflow();
    return static_cast<int16_t>(value);
}

// With the default rounding mode, 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38.
double DollarsToCents(double dollars) { return std::nearbyint(dollars * 100.0); }

double TextToDouble(const QString& text) {
    const std::optional<double> value = platform::ParseNumberText(text);
    if (!value) throw typeMismatch();
    return *value;
}

int32_t TextToLong(const QString& text) {
    // Rounding comes before the range test, so 2147483647.4 still fits and 2147483647.5 overflows.
    const double value = std::nearbyint(TextToDouble(text));
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) throw overflow();
    return static_cast<int32_t>(value);
}

int16_t TextToInteger(const QString& text) { return ToInteger(TextToLong(text)); }

// Sets an upper limit only; GrowIndexArray leaves the array alone for a negative count.
void CheckIndexCount(long n) {
    if (n > kMostIndexEntries)
        throw platform::RuntimeError(platform::kErrOutOfMemory, QStringLiteral("Out of memory"));
}

void PlainBox(const QString& text) {
    platform::MessageBoxRequest box;
    box.text = text;
    box.title = GLOBAL.sTitle;
    box.buttons = platform::MB_OK;
    box.icon = platform::MB_ICONNONE;
    platform::ui().messageBox(box);
}

void RunMember(db::TableModule& module, bool read,
               const std::function<QString(const platform::RuntimeError&)>& boxText,
               const std::function<void(platform::StepRunner&)>& body) {
    platform::StepRunner runner(boxText);
    // Opening is itself a step, so a failure here gets the same box text as the steps of the body.
    runner.step([&] { read ? module.OpenRead() : module.OpenUpdate(); });
    body(runner);
    read ? module.CloseRead() : module.CloseUpdate();
}

std::function<QString(const platform::RuntimeError&)> TitledBoxText(const QString& title, const QString& context) {
    // Title and context are captured by value because the returned function outlives the call that
    // made it.
    return [title, context](const platform::RuntimeError& e) {
        QString text = title + platform::SignedNumberText(e.number()) + kCrLf + e.description();
        if (!context.isEmpty()) text += kCrLf + context;
        return text;
    };
}

void RequireRecordSet(const RecordSetPtr& rs) {
    if (!rs)
        throw platform::RuntimeError(platform::kErrObjectNotSet,
                                     QStringLiteral("Object variable or With block variable not set"));
}

// Column names are resolved to positions once, ignoring case, before the rows are walked. The
// values pair with the columns by place, so there must be at least as many of them; with no
// columns, every row matches.
std::vector<long> MatchingRows(const RecordSetPtr& rs, const QStringList& columns, const std::vector<long>& values) {
    RequireRecordSet(rs);
    std::vector<long> rows;
    RecordSetPtr walk = rs->Clone();
    const QStringList names = walk->fieldNames();
    std::vector<int> indexes;
    for (const QString& column : columns) {
        int index = -1;
        for (int i = 0; i < names.size() && index < 0; ++i)
            if (names.at(i).compare(column, Qt::CaseInsensitive) == 0) index = i;
        if (index < 0)
            throw platform::RuntimeError(platform::kErrNoSuchField,
                                         QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                        "requested name or ordinal."));
        indexes.push_back(index);
    }
    long position = 0;
    for (walk->MoveFirst(); !walk->eof(); walk->MoveNext()) {
        ++position;
        bool match = true;
        for (size_t c = 0; c < indexes.size() && match; ++c) {
            const QVariant value = walk->Field(indexes[c]);
            const std::optional<double> number = platform::NumberOfValue(value);
            // A field that yields no number never matches, and the comparison is made in double,
            // so a stored 2.5 does not match 2.
            match = number && *number == static_cast<double>(values[c]);
        }
        if (match) rows.push_back(position);
    }
    return rows;
}

std::vector<int32_t> IndexTableRows(db::TableModule& module, const QString& statement,
                                    const platform::ColumnList& columns) {
    std::vector<int32_t> rows;
    RunMember(module, true, TitledBoxText(QStringLiteral("SQL Read Error"), QStringLiteral("for ") + module.spec().shortName),
              [&](platform::StepRunner& runner) {
                  long error = 0;
                  // The error number is not looked at here; a statement that left no record set is
                  // caught by RequireRecordSet in the next step.
                  runner.step([&] { db::ExecuteSQL(statement, module.rs, error, false); });
                  runner.step([&] {
                      RequireRecordSet(module.rs);
                      const std::vector<int>& at = module.rs->columnPositions(columns);
                      rows.clear();  // a Retry reads them again
                      // A negative record count is taken as 0, since cast to size_t it would ask
                      // for an enormous reservation. Three rows of two columns reserve 6 places.
                      rows.reserve(size_t(std::max(module.rs->RecordCount(), 0L)) * at.size());
                      for (module.rs->MoveFirst(); !module.rs->eof(); module.rs->MoveNext())
                          for (int i = 0; i < columns.names().size(); ++i)
                              rows.push_back(db::FieldLongAt(module.rs, at[size_t(i)], columns.names().at(i)));
                  });
              });
    return rows;
}

void LoadIndex(const IndexLoadRule& rule) {
    db::TableModule& module = *rule.module;
    // Whatever leaves the load, the module record set does not outlive it.
    struct CloseOnExit {
        db::TableModule& module;
        // The destructor may run while another error is unwinding, and an exception leaving it
        // would end the program, so a failed close is swallowed.
        ~CloseOnExit() {
            try {
                module.CloseRead();
            } catch (...) {
            }
        }
    };
    int retries = 0;
    for (;;) {
        bool reload = false;
        {
            // Declared before the header is read, so the close also runs when header() or OpenRead
            // throws. The enclosing block ends before the wait, so the record set is not held open
            // during it.
            CloseOnExit closer{module};
            const long n = rule.header();
            module.OpenRead();
            long error = 0;  // the executor has reported a failing statement already
            db::ExecuteSQL(rule.statement, module.rs, error, false);
            // Called before the count and the record set are tested, so it also runs for an empty
            // index and must cope with a missing record set.
            if (rule.opened) rule.opened(module.rs);
            if (n < 1) return;
            RecordSetPtr& rs = module.rs;
            RequireRecordSet(rs);
            rs->MoveFirst();
            static const platform::ColumnList indexColumn({QStringLiteral("Index_No")});
            const int indexAt = rs->columnPositions(indexColumn)[0];
            for (long i = 0; i <= n; ++i) {
                // The row is stored before its number is checked: a reload stores the positions
                // afresh, and once the reloads are used up the misplaced row is already in place.
                rule.store(rs, i);
                if (db::FieldLongAt(rs, indexAt, indexColumn.names().at(0)) != i) {
                    if (rule.mismatch) rule.mismatch(i, retries);
                    // The count carries over from pass to pass: misplaced rows in the first three
                    // passes each cause a reload, and the fourth pass reports them and reads on.
                    if (retries < 3) {
                        ++retries;
                        reload = true;
                        break;
                    }
                    rule.report(i, retries);
                }
                // Moves on only while another row is due. With n = 5 and rows 0 to 3 present, the
                // move after row 3 meets the end and earlyEnd(3, 5) is called.
                if (i < n) {
                    rs->MoveNext();
                    if (rs->eof()) {
                        rule.earlyEnd(i, n);
                        return;
                    }
                }
            }
        }
        if (!reload) return;
        WaitBeforeReload(retries);
    }
}

}  // namespace chart
