/*
 * Looks up, reads and writes payee addresses, and reads the master chart, mostly through
 * RunFileOperation with the legacy file number and kind of operation. LoadAddressIndex fills two
 * parallel arrays in GLOBAL, and PayeeAddressNo searches them, so the load has to come first. The
 * address number found there is what ReadAddress takes.
 */
#include "ledger/LegacyAddresses.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "chart/AddressTable.h"
#include "chart/MasterChartTable.h"
#include "chart/PayeeTable.h"
#include "ledger/LegacyFileStatus.h"
#include "platform/ErrorBox.h"

namespace ledger::legacy::addresses {

db::LegacyFileStatus Status;

void OpenADRFile() {}
void CloseADRFile() {}

void LoadAddressIndex() {
    // Both arrays restart as 51 zeros, a count and 50 entries, so entries from an earlier load are
    // gone and a count of 0 means an empty index.
    GLOBAL.lAdrAddressNo.assign(51, 0);
    GLOBAL.lAdrPayNo.assign(51, 0);
    ledger::legacy::RunFileOperation(Status, 19, ledger::legacy::kOpen, [] {
        chart::payees::PAYSQLReadAllAddresses(GLOBAL.lAdrAddressNo, GLOBAL.lAdrPayNo);
    });
}

int32_t PayeeAddressNo(int32_t payNo) {
    const std::vector<int32_t>& adr = GLOBAL.lAdrAddressNo;
    const std::vector<int32_t>& pay = GLOBAL.lAdrPayNo;
    if (adr.empty()) return 0;
    const long n = std::clamp<long>(adr[0], 0, static_cast<long>(std::min(adr.size(), pay.size())) - 1);
    // The arrays run in parallel: if pay holds 7, 12, 9 and adr holds 101, 102, 103 from element 1
    // on, payee 12 gives 102.
    for (long i = 1; i <= n; ++i)
        if (pay[static_cast<size_t>(i)] == payNo) return adr[static_cast<size_t>(i)];
    return 0;
}

void ReadAddress(int32_t addressNo, std::vector<QString>& texts) {
    if (texts.size() < 15) texts.resize(15);
    ledger::legacy::RunFileOperation(Status, 18, ledger::legacy::kRead, [&] {
        long count = 0;
        chart::addresses::ADRSQLRead(addressNo, texts, count);
        // Clearing keeps the texts of a previously read address from showing up under this one;
        // element 0 is left as it was.
        if (count == 0)
            for (int i = 1; i <= 14; ++i) texts[static_cast<size_t>(i)].clear();
    });
}

int AddressFieldColumn(int field) {
    if (field >= 0 && field <= 8) return field;
    switch (field) {
    // Fields 9 and 10 trade places and 11 to 14 move up by two, so no field maps to column 11 or
    // 12.
    case 9: return 10;
    case 10: return 9;
    case 11: return 13;
    case 12: return 14;
    case 13: return 15;
    case 14: return 16;
    default: break;
    }
    app::PlainBox(QStringLiteral("Undefined ADRtxttoCol") + platform::SignedNumberText(field));
    return 0;
}

bool WriteAddress(int32_t addressNo, const std::vector<QString>& texts, int32_t payNo) {
    if (!chart::addresses::ADRTableExists()) {
        app::PlainBox(QStringLiteral("Address Table does not exist."));
        return false;
    }
    // The address is written first, so a payee is not pointed at an address whose write failed. If
    // the payee update fails, the address row is not undone here.
    return chart::addresses::ADRSQLWrite(addressNo, texts) && chart::payees::PAYSQLUpdateAddressNo(payNo, addressNo);
}

long AddressCount() { return chart::addresses::ADRSQLCount(); }

}  // namespace ledger::legacy::addresses

namespace ledger::legacy::master_chart {

db::LegacyFileStatus Status;

void CloseMCAFile() { ledger::legacy::RunFileOperation(Status, 14, ledger::legacy::kClose, [] {}); }

void ReadMCA(int32_t lineNo, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType, int16_t& taxCode) {
    ledger::legacy::RunFileOperation(Status, 14, ledger::legacy::kRead, [&] {
        chart::master_chart::MCASQLRead(lineNo, code, name, groupType, formatType, taxCode);
    });
}

void MCACount(long& count) {
    // The caller's count is assigned only once the table has answered, so it should be set to a
    // start value before the call.
    ledger::legacy::RunFileOperation(Status, 14, ledger::legacy::kCount, [&] { count = chart::master_chart::MCARecordCount(); });
}

}  // namespace ledger::legacy::master_chart

namespace ledger::legacy {
// No legacy file number is ever open here: every table module closes its own record set before it returns, so
// there is nothing left to close.
void CloseAllFiles() {}
}  // namespace ledger::legacy
