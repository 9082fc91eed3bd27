#pragma once
// The ten report-setup flags (which standard lines report headings and footers carry), kept in QXWIN.INI section
// "Page Setup" and carried as one bit word that is copied into settings word 36, where the report steps read it.
#include <QString>
#include <array>
#include <cstdint>

namespace output {

extern int16_t ReportSetupWord;  // 0 when the program starts
extern std::array<QString, 11> SetupKeyNames;  // 1..10

void FillSetupKeyNames();
// Decodes a bit word into flags 1..10 (1 on, 0 off); element 0 is unused.
void ReportSetupFlags(int16_t word, std::array<int, 11>& flags);
// Folds flag n of the array into ReportSetupWord; any other n changes nothing.
void SetReportSetupFlag(int n, const std::array<int, 11>& flags);
// Sets or clears in settings word 36 the bits that the setup word owns.
void CopySetupWordToCommon();
// Start-up: reads the ten keys into ReportSetupWord, then copies it into word 36.
void ReadPageSetupIni();

}  // namespace output
