/*
 * Reads, clears and writes payee records and searches the payee index in GLOBAL.lPayIdx. Payee
 * reads, WritePayee and the checked index routines run as the body of RunFileOperation, which may
 * run a body more than once, so results leave through captured references and must be set afresh
 * on each run. MemoPayeeName, InsertPayeeName and ReadPayeeIndex work without that wrapper, so an
 * exception there goes on to the caller. FindPayIndexPos and GetHighestPayNo look only at the
 * array in memory, which has to be loaded first.
 */
#include "ledger/LegacyPayees.h"

#include <algorithm>
#include <cstdlib>

#include "app/CommonArea.h"
#include "app/StringHelpers.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "ledger/LegacyFileStatus.h"

namespace ledger::legacy::payees {

db::LegacyFileStatus Status;

// Does nothing itself, but passed as reopen it is callable, and that is what earns error 52 a
// silent second attempt.
void OpenPAYFile() {}
void ClosePAYFile() {}

void ReadPayee(PayeeFields& f, const RecordSetPtr& rs, int flag) {
    ledger::legacy::RunFileOperation(
        Status, 3, ledger::legacy::kRead,
        [&] {
            chart::payees::PAYSQLRead(f.payNo, f.name, f.forText, f.payeePayor, f.md, f.howOften, f.legacyFlag1,
                                  f.legacyFlag2, f.howOftenNo, f.dueDate, f.setNo, f.readAutoEntry, f.actions,
                                  f.accounts, f.amounts, f.memos, rs, flag);
        },
        OpenPAYFile);
}

// The common area is both input and output: lPayNo and IPayReadAE must be set before the call, and
// the other payee fields are read straight into it.
void ReadCurrentPayee(const RecordSetPtr& rs, int flag) {
    CommonArea& g = GLOBAL;
    ledger::legacy::RunFileOperation(
        Status, 3, ledger::legacy::kRead,
        [&] {
            chart::payees::PAYSQLRead(g.lPayNo, g.sPayName, g.sPayFor, g.Ipayee, g.Ipaymd, g.Ipayfreq, g.Ipaystd,
                                  g.Ipayuse, g.Ipaycyl, g.IPayDueDate, g.IPaySetNo, g.IPayReadAE, g.IPayAEAction,
                                  g.lPayAEAct, g.dPayAEAmt, g.sPayAEMemo, rs, flag);
        },
        OpenPAYFile);
}

// The payee's name alone (a memo payee's of the year): its one reader, the returns' detail rows, shows the name
// without the For text, so the name-and-For form of the payee lists (PayNameAndFor) is not built here.
QString PayeeNameForYear(int32_t payNo, int year) {
    if (payNo < 0) return chart::memo_payees::MemoPayeeName(payNo, year);
    // readAutoEntry keeps its default 0, so the automatic-entry lines are not asked for.
    PayeeFields f;
    f.payNo = payNo;
    ReadPayee(f);
    return f.name;
}

int32_t PayRecordNo(int32_t payNo) { return std::abs(payNo); }

void ClearPayeeAE(chart::payee_auto_entries::ActionLines& actions, chart::payee_auto_entries::AccountLines& accounts,
                  chart::payee_auto_entries::AmountLines& amounts, chart::payee_auto_entries::MemoLines& memos) {
    actions.fill(0);
    accounts.fill(0);
    amounts.fill(0);
    memos.fill(QString());
}

// readAutoEntry is left as it was, along with payNo, so a reused record goes on asking for the
// lines if it did before.
void ClearPayeeRecord(PayeeFields& f) {
    f.name.clear();
    f.forText.clear();
    f.payeePayor = 3;
    f.md = 1;
    f.howOften = 0;
    f.legacyFlag1 = 0;
    f.howOftenNo = 0;
    f.dueDate = 0;
    f.setNo = 0;
    f.field12 = 0;
    f.legacyFlag2 = -1;
    ClearPayeeAE(f.actions, f.accounts, f.amounts, f.memos);
}

// The two legacy flags and field12 are not handed to the table module, so changes to them are not
// written.
bool WritePayee(const PayeeFields& f) {
    bool written = false;
    ledger::legacy::RunFileOperation(Status, 3, ledger::legacy::kWrite, [&] {
        written = chart::payees::PAYSQLWrite(f.payNo, f.name, f.forText, f.payeePayor, f.md, f.howOften, f.howOftenNo,
                                         f.dueDate, f.setNo, f.actions, f.accounts, f.amounts, f.memos);
    });
    return written;
}

bool InsertPayeeName(int32_t& payNo, const QString& name, const QString& forText) {
    // Success needs both a completed insert and a number other than 0 in payNo.
    return chart::payees::PAYSQLInsertNew(payNo, name.trimmed(), forText.trimmed()) && payNo != 0;
}

}  // namespace ledger::legacy::payees

namespace {

// Limits the stored count to the entries really there: a count of 12 in a vector of 10 elements
// gives 9, the last valid index.
long indexCount(const std::vector<int32_t>& index) {
    if (index.empty()) return 0;
    return std::clamp<long>(index[0], 0, static_cast<long>(index.size()) - 1);
}

}  // namespace

namespace ledger::legacy::payee_index {

db::LegacyFileStatus Status;

// A failed load leaves by exception before OpenPAYFile; LoadPayeeIndexChecked is the form that
// shows the file-error box.
void ReadPayeeIndex() {
    chart::payee_index::LoadPayeeIndex();
    ledger::legacy::payees::OpenPAYFile();
}

void LoadPayeeIndexChecked() {
    ledger::legacy::RunFileOperation(Status, 4, ledger::legacy::kOpen, [] { chart::payee_index::LoadPayeeIndex(); });
}

bool WritePayeeIndex() {
    bool written = true;
    ledger::legacy::RunFileOperation(Status, 4, ledger::legacy::kWrite, [&] {
        const auto& index = GLOBAL.lPayIdx;
        const int32_t count = index.empty() ? 0 : index[0];
        // Set again inside the body so that a Retry starts over from position 1 with a fresh
        // result. An empty index or a count of 0 writes nothing and returns true.
        written = true;
        for (int32_t i = 1; i <= count && static_cast<size_t>(i) < index.size() && written; ++i)
            written = chart::payee_index::PAYIDXSQLWrite(i, index[static_cast<size_t>(i)]);
    });
    return written;
}

long PayeeIndexCount() {
    long count = 0;
    // The count comes from the table module, not from lPayIdx[0], so the two can differ while the
    // array has unsaved changes.
    ledger::legacy::RunFileOperation(Status, 4, ledger::legacy::kOpen,
                                    [&] { count = chart::payee_index::PAYIDXSQLReadCount(); });
    return count;
}

}  // namespace ledger::legacy::payee_index

namespace ledger::legacy {

void FindPayIndexPos(long& position) {
    position = 0;
    const int32_t payNo = GLOBAL.lPayNo;
    if (payNo < 0) return;
    const std::vector<int32_t>& idx = GLOBAL.lPayIdx;
    const long n = indexCount(idx);
    // Entries may be negative, so absolute values are compared: lPayNo 12 matches an entry of -12.
    // If the number occurs twice, the lower position wins.
    for (long i = 1; i <= n; ++i)
        if (std::abs(idx[static_cast<size_t>(i)]) == payNo) {
            position = i;
            return;
        }
}

void GetHighestPayNo(long& number) {
    number = 0;
    const std::vector<int32_t>& idx = GLOBAL.lPayIdx;
    const long n = indexCount(idx);
    // With entries 4, -9 and 7 the result is 9; without absolute values the negative entry would
    // be passed over.
    for (long i = 1; i <= n; ++i) number = std::max<long>(number, std::abs(idx[static_cast<size_t>(i)]));
}

}  // namespace ledger::legacy
