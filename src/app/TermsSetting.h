#pragma once
// The register terminology setting "Terms" of the suite's section in QXWIN.INI: 2 "Credit"/"Debit" (the default),
// 1 "Charge"/"Deposit". The register captions read GLOBAL.ITerms.
namespace app {

void ReadTermsSetting();
void WriteTermsSetting();

}  // namespace app
