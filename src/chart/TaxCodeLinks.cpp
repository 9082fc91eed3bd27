/*
 * Starts from the default callbacks and replaces three of them, so that code calling through
 * app::links() reaches the entity, payee and memo-payee modules. Building the set changes nothing
 * global; only the install call assigns it to app::links().
 */
#include "chart/TaxCodeLinks.h"

#include "app/CommonArea.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeTable.h"
#include "db/EntityTable.h"

namespace chart {

app::Links ProgramTaxCodeLinks() {
    app::Links l = app::DefaultLinks();
    l.setEntityOption = [](int entityNo, int column, long value) {
        db::entity::SetEntityOption(static_cast<int16_t>(entityNo), column, static_cast<int16_t>(value));
    };
    // The caller's record set stays the caller's: the readers get a handle that does not own it.
    auto borrowed = [](platform::RecordSet* rs) { return platform::RecordSetPtr(rs, [](platform::RecordSet*) {}); };
    l.readPayee = [borrowed](long payeeNo, platform::RecordSet* recordSet, int flag) {
        // PAYSQLRead is passed no payee number, so the number has to be in GLOBAL before the call.
        GLOBAL.lPayNo = static_cast<int32_t>(payeeNo);
        payees::PAYSQLRead(recordSet ? borrowed(recordSet) : nullptr, flag);
    };
    l.memoPayeeName = [borrowed](long payeeNo, int year, platform::RecordSet* recordSet, int flag) {
        return memo_payees::MemoPayeeName(static_cast<int32_t>(payeeNo), year, recordSet ? borrowed(recordSet) : nullptr,
                                          flag);
    };
    return l;
}

void InstallTaxCodeLinks() { app::links() = ProgramTaxCodeLinks(); }

}  // namespace chart
