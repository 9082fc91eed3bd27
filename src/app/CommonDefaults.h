#pragma once
// Start-up values of the common area: the settings words, the file table and the size-class limits.
#include <QString>
#include <array>
#include <cstdint>

#include "app/CommonArea.h"

void InitCommonArea();
void SetCommonDefaults();
void FillSuiteFileTable(std::array<QString, kFileCodes>& names, std::array<int16_t, kFileCodes>& kinds);
// Names of kind above 0 move into the program folder (never twice; kind-0 names stay as they are).
void PrefixFileTableWithProgramFolder(std::array<QString, kFileCodes>& names,
                                      const std::array<int16_t, kFileCodes>& kinds, const QString& programFolder,
                                      const QString& currentFolder);
QString LogFileName();
void SetTestMode(bool on);
bool IsTestMode();
bool IsUnrealGainAcct(long account);
long MaxAccountNo();
long MaxRecordLimit();
