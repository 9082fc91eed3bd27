/*
 * Reads payee rows: one by number, the whole list row by row, the highest number, or those with an
 * address. PAYSQLRangeExist fills a record set that PAYSQLReadNext then walks. PAYSQLRead runs its
 * own statement or takes the row from a clone of the caller's set, and can fill the
 * automatic-entry arrays as well; OpenPayeesWithAutomaticEntries supplies a joined set that
 * carries both. Most members share the record set of the one table module and the current entity
 * in GLOBAL. The last functions find payees by name and, in report runs, note payee numbers that
 * transactions use but the entity lacks.
 */
#include "chart/PayeeTable.h"

#include <cmath>
#include <optional>

#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "platform/NumberFormat.h"
#include "chart/ChartTableSupport.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::payees {

using db::GetFieldLong;
using db::GetFieldPackedDate;
using db::GetFieldText;

namespace {

// The numbers are 1-based positions in the column list of spec(), so kEntity is 4 although the
// entity comes first in the key.
enum Column {
    kName = 1, kPayNo, kFor, kEntity, kAddressNo, kStartDate, kDeleteDate, kSetNo, kDueDate, kPayeePayor, kHowOften,
    kHowOftenNo, kMD
};
const QString kCrLf = QStringLiteral("\r\n");

db::TableSpec spec() {
    db::TableSpec s;
    s.table = QStringLiteral("Payee");
    s.shortName = QStringLiteral("PAY");
    s.columns = {QStringLiteral("Pay_Name"),   QStringLiteral("Pay_No"),      QStringLiteral("Pay_For"),
                 QStringLiteral("Entity_No"),  QStringLiteral("Address_No"),  QStringLiteral("Start_Date"),
                 QStringLiteral("Delete_Date"), QStringLiteral("Set_No"),     QStringLiteral("Due_Date"),
                 QStringLiteral("PayeePayor"), QStringLiteral("How_Often"),   QStringLiteral("How_OftenNo"),
                 QStringLiteral("MD")};
    // Entity before payee number: WhereKey is called with the entity first and the number after
    // it, and the values must meet the key columns in this order.
    s.keyColumns = {kEntity, kPayNo};
    s.rowLabel = QStringLiteral("for payee:");
    return s;
}

QString n(long value) { return QString::number(value); }
QString entityCondition() { return PAYFieldName(kEntity) + QStringLiteral(" = ") + n(GLOBAL.IEntityNo); }
// Goes through a long and is then brought to 16 bits by ToInteger; periodicField filters unfit
// values before it gets this far.
int16_t integerField(int column, const RecordSetPtr& rs) { return ToInteger(GetFieldLong(PAYFieldName(column), rs)); }

// A payee's periodic whole numbers (how often, count of cycles, payee type) as a report run reads them: a value no
// reading can take (a text, a number beyond 16 bits) reads as none there, without the reader's box, since the payee
// lists, the one report that shows them, name it (engines/taxlists/PayeeLists.cpp); outside a run the reader's box
// says what failed.
int16_t periodicField(int column, const RecordSetPtr& rs) {
    // The check applies in a report run with a current row. An absent or NULL column also falls
    // through to the ordinary reader at the end.
    if (app::InReportRun() && rs && rs->isOpen() && !rs->eof())
        if (const std::optional<QVariant> stored = rs->FieldIfPresent(PAYFieldName(column)); stored && !stored->isNull()) {
            const std::optional<double> n = platform::NumberOfValue(*stored);
            // An empty or blank text is not treated as damage and is left to the ordinary reader.
            const bool blank = !platform::IsNumberValueType(*stored) && stored->toString().trimmed().isEmpty();
            // The limit is on the absolute value: 12 and 32767 pass on to the reader, while 40000,
            // -32768, an infinite value or the text "abc" give 0.
            if (!blank && (!n || !std::isfinite(*n) || std::fabs(*n) > 32767)) return 0;
        }
    return integerField(column, rs);
}

}  // namespace

db::TableModule& Module() {
    static db::TableModule module(spec());
    return module;
}

QString PAYFieldName(int number) { return Module().FieldName(number); }

// Opens the current entity's payees in number order in the caller's record set and leaves it open
// for PAYSQLReadNext. If the final check fails, found keeps the value it had, so the caller should
// set it beforehand.
void PAYSQLRangeExist(RecordSetPtr& rs, bool& found) {
    platform::StepRunner runner(TitledBoxText(QStringLiteral("SQL Payee Range Exist Error"), QString()));
    runner.step([&] { db::OpenTableReadOnly(Module().table(), rs); });
    const QString sql = QStringLiteral("SELECT *  FROM Payee WHERE ") + entityCondition() + QStringLiteral(" ORDER BY ") +
                        PAYFieldName(kPayNo);
    long error = 0;
    runner.step([&] { db::ExecuteSQL(sql, rs, error, false); });
    bool result = false;
    if (runner.step([&] {
            RequireRecordSet(rs);
            result = rs->RecordCount() > 0;
        }))
        found = result;
}

// Hands out the current row and moves on, so after the call the record set stands on the following
// row. At the end just found changes, to false, and the other arguments keep the values of the
// last payee.
void PAYSQLReadNext(RecordSetPtr& rs, int32_t& payNo, QString& name, QString& payFor, int16_t& payeePayor,
                    int16_t& md, int16_t& howOften, int16_t& howOftenNo, int16_t& dueDate, int16_t& setNo,
                    bool& found) {
    // The text is built when an error occurs and reads payNo by reference. Because the number is
    // the first field read, an error in a later field names the payee of this row; an error before
    // that names the number passed in.
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Read Error") + platform::SignedNumberText(e.number()) + kCrLf + e.description() +
               kCrLf + QStringLiteral("for payee:") + platform::SignedNumberText(payNo);
    });
    bool atEnd = true;
    // Run with NoIgnore, since without knowing whether there is a row no field can be read. After
    // a failure the member returns and found is left unchanged.
    if (!runner.step(
            [&] {
                RequireRecordSet(rs);
                atEnd = rs->eof();
            },
            platform::StepRunner::NoIgnore))
        return;
    if (atEnd) {
        found = false;
        return;
    }
    // Set before the fields are read, so a row with an unreadable field still counts as a payee
    // found.
    found = true;
    runner.step([&] { payNo = GetFieldLong(PAYFieldName(kPayNo), rs); });
    runner.step([&] { name = GetFieldText(PAYFieldName(kName), rs); });
    runner.step([&] { payFor = GetFieldText(PAYFieldName(kFor), rs); });
    runner.step([&] { payeePayor = periodicField(kPayeePayor, rs); });
    runner.step([&] { howOften = periodicField(kHowOften, rs); });
    runner.step([&] { howOftenNo = periodicField(kHowOftenNo, rs); });
    runner.step([&] { dueDate = GetFieldPackedDate(PAYFieldName(kDueDate), rs); });
    runner.step([&] { setNo = integerField(kSetNo, rs); });
    runner.step([&] { md = integerField(kMD, rs); });
    // A step of its own, because a walk that stays on the same row would not come to an end.
    runner.step([&] { rs->MoveNext(); });
}

void PAYSQLCloseRS(RecordSetPtr& rs) { Module().CloseRS(rs); }

// Reads one payee from one of three sources: without a record set by its own statement; with
// positionFlag -1 from the row the caller's set stands on; otherwise from the first row of that
// set with this number. IPayReadAE is an input: 0 leaves the four line arrays untouched.
void PAYSQLRead(int32_t& lPayNo, QString& sPayName, QString& sPayFor, int16_t& Ipayee, int16_t& Ipaymd,
                int16_t& Ipayfreq, int16_t& Ipaystd, int16_t& Ipayuse, int16_t& Ipaycyl, int16_t& IPayDueDate,
                int16_t& IPaySetNo, int16_t& IPayReadAE, chart::payee_auto_entries::ActionLines& IPayAEAction,
                chart::payee_auto_entries::AccountLines& lPayAEAct, chart::payee_auto_entries::AmountLines& dPayAEAmt,
                chart::payee_auto_entries::MemoLines& sPayAEMemo, const RecordSetPtr& rs, int positionFlag) {
    db::TableModule& m = Module();
    const int32_t payNo = lPayNo;
    RunMember(m, true,
              TitledBoxText(QStringLiteral("SQL Read Error"),
                            QStringLiteral("for payee:") + platform::SignedNumberText(payNo)),
              [&](platform::StepRunner& runner) {
                  // 1. The source row.
                  bool hasRow = true;     // false: no row of that payee in the caller's record set
                  // Filled just when the row was searched in the caller's set. In the other two
                  // cases it stays null, and the automatic entries are read by their own
                  // statement.
                  RecordSetPtr lines;     // the rows that carry the automatic-entry lines, if any
                  if (!rs) {
                      const QString sql = QStringLiteral("SELECT *  FROM Payee WHERE ") +
                                          m.WhereKey(GLOBAL.IEntityNo, {payNo});
                      long error = 0;
                      runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  } else if (positionFlag == -1) {
                      // The clone has its own position, so it must be set to the caller's row, and
                      // reading does not move the caller's set. The payee number of that row is
                      // not compared with the one asked for; the caller has to be on the right
                      // row.
                      runner.step([&] {
                          m.rs = rs->Clone();
                          m.rs->setAbsolutePosition(rs->AbsolutePosition());
                      });
                  } else {
                      runner.step([&] {
                          m.rs = rs->Clone();
                          // In the joined set a payee has one row per automatic-entry line, and
                          // its own fields repeat in each of them, so the first match is enough.
                          const std::vector<long> rows = MatchingRows(rs, {PAYFieldName(kPayNo)}, {payNo});
                          // Without a match the clone is not positioned; the flag makes the
                          // readers below give blanks instead of the fields of some other payee.
                          hasRow = !rows.empty();
                          if (hasRow) m.rs->setAbsolutePosition(rows.front());
                          lines = rs;
                      });
                  }
                  // 2. The fields; a missing row reads as "" and zeros.
                  auto text = [&](int column) { return hasRow ? GetFieldText(PAYFieldName(column), m.rs) : QString(); };
                  auto integer = [&](int column) { return hasRow ? integerField(column, m.rs) : int16_t(0); };
                  runner.step([&] { sPayName = text(kName); });
                  runner.step([&] { sPayFor = text(kFor); });
                  auto periodic = [&](int column) { return hasRow ? periodicField(column, m.rs) : int16_t(0); };
                  runner.step([&] { Ipayee = periodic(kPayeePayor); });
                  runner.step([&] { Ipayfreq = periodic(kHowOften); });
                  // Not taken from the row: this value and the 0 in Ipaystd are the same for
                  // whichever payee is read.
                  Ipayuse = -1;
                  runner.step([&] { Ipaycyl = periodic(kHowOftenNo); });
                  runner.step([&] {
                      IPayDueDate = hasRow ? GetFieldPackedDate(PAYFieldName(kDueDate), m.rs) : int16_t(0);
                  });
                  runner.step([&] { IPaySetNo = integer(kSetNo); });
                  Ipaystd = 0;
                  runner.step([&] { Ipaymd = integer(kMD); });
                  // After an aborted field read the line arrays are left as they were.
                  if (runner.aborted()) return;
                  // 3. The automatic-entry lines.
                  if (IPayReadAE != 0) {
                      chart::payee_auto_entries::ReadPayeeAutomaticEntries(payNo, IPayAEAction, lPayAEAct, dPayAEAmt, sPayAEMemo,
                                                             lines);
                      if (Ipaymd == 1) lPayAEAct[0] = static_cast<int32_t>(GLOBAL.lJournal);
                  }
              });
}

// Reads into the common area. lPayNo and IPayReadAE must be set there before the call, as they say
// which payee to read and whether its lines are wanted.
void PAYSQLRead(const RecordSetPtr& rs, int positionFlag) {
    CommonArea& g = GLOBAL;
    PAYSQLRead(g.lPayNo, g.sPayName, g.sPayFor, g.Ipayee, g.Ipaymd, g.Ipayfreq, g.Ipaystd, g.Ipayuse, g.Ipaycyl,
               g.IPayDueDate, g.IPaySetNo, g.IPayReadAE, g.IPayAEAction, g.lPayAEAct, g.dPayAEAmt, g.sPayAEMemo, rs,
               positionFlag);
}

QString PayeesWithAutomaticEntriesSql(int entity) {
    const QString e = n(entity);
    // The inner SELECT limits the lines to the entity before joining, so matching on Pay_No is
    // enough, and the LEFT JOIN keeps payees without lines as one row with empty line columns.
    // Pay_No and Entity_No exist on both sides and are therefore qualified and given their plain
    // names back, by which the field readers look them up. The order is by payee alone, so readers
    // must not count on the order of lines within one payee.
    return QStringLiteral("SELECT Pay_Name, P.Pay_No As Pay_No, P.Entity_No As Entity_No, Pay_For, Address_No, "
                          "Start_Date, Delete_Date, Set_No, Due_Date, PayeePayor, How_Often, How_OftenNo, MD, Line_no, "
                          "Account_no, Pay_Action, Pay_Memo, Amount FROM Payee P LEFT JOIN (SELECT * FROM PayeeAE WHERE "
                          "Entity_No = ") +
           e + QStringLiteral(" ) AS PAE ON P.Pay_No = PAE.Pay_No WHERE P.Entity_No = ") + e +
           QStringLiteral(" ORDER BY P.Pay_No");
}

void OpenPayeesWithAutomaticEntries(RecordSetPtr& rs) {
    db::TableModule& m = Module();
    RunMember(m, true, TitledBoxText(QStringLiteral("SQL Read Error"), QStringLiteral("for payee:")),
              [&](platform::StepRunner& runner) {
                  const QString sql = PayeesWithAutomaticEntriesSql(GLOBAL.IEntityNo);
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  // The caller receives a clone, so moving through it does not move the module's
                  // own record set.
                  runner.step([&] {
                      RequireRecordSet(m.rs);
                      rs = m.rs->Clone();
                  });
              });
}

// Gives the highest payee number of the current entity, or 0 when it has no payees or the read
// fails. Adding 1 therefore gives 1 for the first payee, which is how PAYSQLInsertNew uses it.
int32_t MAXPAYNo() {
    db::TableModule& m = Module();
    int32_t result = 0;
    RunMember(m, true,
              TitledBoxText(QStringLiteral("SQL MAXPAYNo Error"),
                            QStringLiteral("for PAY for Entity No:") + platform::SignedNumberText(GLOBAL.IEntityNo) +
                                kCrLf + QStringLiteral("for Year:") + platform::SignedNumberText(GLOBAL.IYear)),
              [&](platform::StepRunner& runner) {
                  const QString sql = QStringLiteral("SELECT MAX(") + PAYFieldName(kPayNo) +
                                      QStringLiteral(")  FROM Payee WHERE ") + entityCondition();
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  runner.step([&] {
                      RequireRecordSet(m.rs);
                      if (m.rs->RecordCount() == 0) return;
                      const QVariant value = m.rs->Field(0);
                      // MAX over no rows still returns one row, holding NULL, so the row count
                      // alone does not show that there are no payees.
                      if (value.isNull()) return;
                      // Converted through text, so it does not matter which number type the
                      // back-end returns for MAX.
                      result = TextToLong(value.toString());
                  });
              });
    return result;
}

// Fills two parallel arrays from element 1 on: the payee at element i of one has the address at
// element i of the other. Element 0 of the addresses holds the count; element 0 of the payee
// numbers is not set to it.
void PAYSQLReadAllAddresses(std::vector<int32_t>& addressNos, std::vector<int32_t>& payNos) {
    db::TableModule& m = Module();
    RunMember(m, true,
              TitledBoxText(QStringLiteral("SQL Read Error"), QStringLiteral("for all payees for  all Addresses")),
              [&](platform::StepRunner& runner) {
                  const QString sql = QStringLiteral("SELECT *  FROM Payee WHERE ") + PAYFieldName(kAddressNo) +
                                      QStringLiteral(" > 0 AND ") + entityCondition();
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  long count = 0;
                  if (!runner.step(
                          [&] {
                              RequireRecordSet(m.rs);
                              count = m.rs->RecordCount();
                          },
                          platform::StepRunner::NoIgnore))
                      return;
                  // One element is needed for the count, so an array of 5 holds 4 rows: with 4
                  // rows it is kept, with 5 both arrays are replaced by 6 zeros. A kept array may
                  // hold older values past the count, so readers must go by element 0.
                  if (static_cast<long>(addressNos.size()) - 1 < count) {
                      addressNos.assign(static_cast<size_t>(count) + 1, 0);
                      payNos.assign(static_cast<size_t>(count) + 1, 0);
                  }
                  // The two arrays go together: the second is never shorter than the first.
                  if (payNos.size() < addressNos.size()) payNos.resize(addressNos.size(), 0);
                  // A count of 0 has already given an empty array its one element above; this line
                  // serves a negative count, for which that test does not grow it.
                  if (addressNos.empty()) addressNos.resize(1);
                  addressNos[0] = static_cast<int32_t>(count);
                  if (count <= 0) return;
                  runner.step([&] { m.rs->MoveFirst(); });
                  for (long i = 1; i <= count && !runner.aborted(); ++i) {
                      // The move comes before the second and later rows and not after the last, so
                      // reaching the end here means that fewer rows came than were counted.
                      if (i > 1) {
                          runner.step([&] { m.rs->MoveNext(); });
                          if (m.rs->eof()) {
                              PlainBox(QStringLiteral("EOF before # of Pay address records") +
                                       platform::SignedNumberText(i) + platform::SignedNumberText(count));
                              return;
                          }
                      }
                      const size_t at = static_cast<size_t>(i);
                      runner.step([&] { payNos[at] = GetFieldLong(PAYFieldName(kPayNo), m.rs); });
                      runner.step([&] { addressNos[at] = GetFieldLong(PAYFieldName(kAddressNo), m.rs); });
                  }
              });
}

void PAYSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

void NoteMissingPayee(long payNo, int year) {
    // A number of 0 or less means that the transaction names no payee, so there is nothing missing
    // to report.
    if (payNo <= 0 || !app::InReportRun()) return;
    // (The run's notice keeps each text once.)
    app::AddRunNotice(QStringLiteral("Payee %1, which transactions of %2 in \"%3\" name, is not among the entity's "
                                     "payees: those transactions show no payee.")
                          .arg(payNo)
                          .arg(year)
                          .arg(db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed()));
}

// Looks a payee up by name and separates three results: no such row (held is false), a row with a
// usable number, and a row whose number cannot be used, which is described in damage. Names are
// compared here and not in the statement: spaces at the ends and upper or lower case make no
// difference.
PayeeRowOfName FindPayeeRowByName(int entity, const QString& name, const QString& forText) {
    PayeeRowOfName found;
    const QString wanted = name.trimmed(), wantedFor = forText.trimmed();
    // A blank name would match rows with a blank name, so it ends the search before a statement
    // runs.
    if (wanted.isEmpty() || entity < 1) return found;
    QVariant stored;
    db::ForEachRow(QStringLiteral("SELECT Pay_No, Pay_Name, Pay_For FROM Payee WHERE Entity_No = ") +
                       QString::number(entity),
                   [&](const platform::RecordSetPtr& rs) {
                       // The first usable number wins and later rows are passed over. A damaged
                       // row does not stop the search: with NULL in the first matching row and 14
                       // in the second, the result is 14 without a damage text.
                       if (found.number >= 1) return;
                       if (rs->Field(1).toString().trimmed().compare(wanted, Qt::CaseInsensitive) != 0) return;
                       // An empty forText accepts any Pay_For; otherwise it must match too, which
                       // tells payees of the same name apart.
                       if (!wantedFor.isEmpty() &&
                           rs->Field(2).toString().trimmed().compare(wantedFor, Qt::CaseInsensitive) != 0)
                           return;
                       found.held = true;
                       const QVariant number = rs->Field(0);
                       const std::optional<double> n = platform::NumberOfValue(number);
                       // Takes whole numbers from 1 to the largest 32-bit value. A 0, a 12.5 or a
                       // text goes to stored instead, to be quoted in the damage text if no better
                       // row follows.
                       if (n && *n >= 1 && *n <= 2147483647.0 && *n == std::floor(*n)) found.number = int32_t(*n);
                       else stored = number;
                   });
    if (!found.held || found.number >= 1) return found;
    // Tells NULL and an empty text apart in words, as both would show as nothing between the other
    // words, and cuts a long value to 40 characters.
    const QString held = stored.isNull() ? QStringLiteral("NULL")
                         : stored.toString().isEmpty() ? QStringLiteral("an empty text")
                                                       : stored.toString().left(40);
    found.damage = QStringLiteral("The payee \"%1\" of \"%2\" holds %3 as its number (Pay_No of its Payee row), which "
                                  "is no payee number: the transactions that name the payee cannot be found.")
                       .arg(wanted, db::entity::GetEntityName(static_cast<int16_t>(entity)).trimmed(), held);
    return found;
}

// Notes each payee number that the year's transactions use but the entity's Payee table does not
// have. It does nothing outside a report run or without a current entity.
void NoteMissingPayeesOfYear(int year) {
    if (!app::InReportRun() || GLOBAL.IEntityNo < 1) return;
    const QString entity = QString::number(GLOBAL.IEntityNo);
    platform::RecordSetPtr rs;
    long error = 0;
    // DISTINCT gives one row per number however many transactions use it. The upper limit keeps to
    // numbers a 32-bit payee number can hold, and Pay_No > 0 leaves out transactions without a
    // payee.
    db::ExecuteSQL(QStringLiteral("SELECT DISTINCT t.Pay_No FROM Transactions t WHERE t.Entity_No = ") + entity +
                       QStringLiteral(" AND t.Yr = ") + QString::number(year) +
                       QStringLiteral(" AND t.Pay_No > 0 AND t.Pay_No <= 2147483647 AND NOT EXISTS (SELECT 1 FROM "
                                      "Payee p WHERE p.Entity_No = t.Entity_No AND p.Pay_No = t.Pay_No) ORDER BY "
                                      "t.Pay_No"),
                   rs, error, false);
    // An answer that could not be read names nothing (its box was shown).
    if (error == 0 && rs && rs->isOpen())
        for (; !rs->eof(); rs->MoveNext())
            if (const std::optional<double> payNo = platform::NumberOfValue(rs->Field(0)))
                NoteMissingPayee(static_cast<long>(*payNo), year);
    // Reached after a failed statement as well, so the record set is closed on both paths.
    db::CloseRecordset(rs);
}

}  // namespace chart::payees
