#pragma once
// The legacy program chain: a queue of report requests in GLOBAL.sChain that drives the report engines instead of
// the selection dialog. The chain is made of 23-character entries; the front entry (characters 1-23) is the
// current one, the last character of the text holds as its code the index k of the entry last moved to the front
// (entry k begins at character k x 23 + 1), and a front entry whose first character has code 0 ends the chain.
//
// An entry: 1 engine number (high nibble) and report-family index 1..12 (low nibble); 2 report number; 3 status
// selection (high) and period (low); 4 first and last month; 5-6 account and 7-8 payee number (2-byte integers,
// low byte first); 9-20 account qualifier (none when character 9 has a code of 32 or less); 21 output device (low
// nibble). Character codes are Windows-1252.
//
// The suite's end-of-run protocol: an engine with a non-empty chain calls ReadChainRecord; when IChainMatch is 0 it
// calls RunChainedProgram with the code it gave and returns, otherwise it runs the next report itself. Nothing in
// this program fills GLOBAL.sChain (reports are chosen in the selection dialog or the runner's arguments, and the
// report run empties it before each engine call), so no engine of this program reads the chain at the end of a run.
// The dispatcher runs what is registered with it (report/BuiltInEngines.cpp): the financial statements (29), the
// lists (34), the investments (36) and the transactions by account (38), a chained report running for the
// selection's family or entity as a report chosen there runs. A code that no engine has registered (20, the
// transaction entries) answers "Missing Program".
#include <QString>
#include <array>
#include <functional>

namespace app {

inline constexpr int kChainEntryLength = 23;
// Character i (1..12) gives as its code the report family (JPGM) of family index i.
const QString& ChainFamilyMap();
// Decodes the front entry. programCode is set only when the entry belongs to another engine.
void ReadChainRecord(int16_t& programCode);
// 37 for engine 0 (the chain ends), 29, 20, 34, 36, 38 for engines 1..5, else 0.
int16_t ProgramCodeOfEngine(int engine);
// Lets the user drop the rest of the chain: Escape drops it, a blank keeps it. Without a key (no key source) the
// chain is kept.
void AbandonChain();
// The key source AbandonChain reads (the legacy key reader unless set); tests set their own.
void SetChainKeySource(std::function<QString()> readKey);

// The run entry of a report engine: report number (JTITLE), status output, and the 13 title texts (empty on entry).
using ChainedRun = std::function<void(int jtitle, int& status, std::array<QString, 13>& titles)>;
// The run entry of a program under its code: 20 transaction entry, 29 financial statements, 34 lists,
// 36 investments, 38 transactions by account. An empty function removes the registration. The program registers
// 29, 34, 36 and 38; 20 asks "Missing Program" (report/BuiltInEngines.cpp says why).
void RegisterChainedProgram(int programCode, ChainedRun run);
bool IsChainedProgramRegistered(int programCode);
// Runs the engine of the code with the current JTITLE. 37 runs nothing. A code without an engine asks
// "Missing Program " and its file-table name (OK asks again, Cancel stops); no other program is started.
void RunChainedProgram(int16_t programCode);

}  // namespace app
