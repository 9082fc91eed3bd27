#pragma once
// Addresses and the master chart in the legacy record layer: the payee address index (lAdrAddressNo / lAdrPayNo of
// the common area), the address read with the legacy field order, and the master chart of accounts.
#include <QString>
#include <cstdint>
#include <vector>

#include "db/FileErrorBox.h"

namespace ledger::legacy::addresses {

extern db::LegacyFileStatus Status;  // files 18 and 19

void OpenADRFile();
void CloseADRFile();
// The payees with an address, into lAdrAddressNo (element 0 = the count) and lAdrPayNo.
void LoadAddressIndex();
// The address number of the payee; 0 when it has none or the index is empty.
int32_t PayeeAddressNo(int32_t payNo);
// Elements 1..14 of texts (grown to 0..14); all "" when the address has no row.
void ReadAddress(int32_t addressNo, std::vector<QString>& texts);
// Legacy field 0..14 -> Address column number; any other shows "Undefined ADRtxttoCol" and gives 0.
int AddressFieldColumn(int field);
// Texts 1..14 to address addressNo and the address number to the payee; without an Address table the box
// "Address Table does not exist." and nothing is written. False when nothing or not everything was written.
bool WriteAddress(int32_t addressNo, const std::vector<QString>& texts, int32_t payNo);
// The number of Address rows.
long AddressCount();

}  // namespace ledger::legacy::addresses

namespace ledger::legacy::master_chart {

extern db::LegacyFileStatus Status;  // file 14

void CloseMCAFile();
void ReadMCA(int32_t lineNo, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType, int16_t& taxCode);
void MCACount(long& count);

}  // namespace ledger::legacy::master_chart

namespace ledger::legacy {
// Nothing stays open on the SQL books; kept for the callers at the end of a run.
void CloseAllFiles();
}  // namespace ledger::legacy
