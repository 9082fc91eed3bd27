/*
 * Passes the report side's qualifier-list calls straight to pickers, so no list or last-pass state
 * is held here. InstallQualifierServices links the other direction: once it has run, GLOBAL.Rpt,
 * the chart-selection reset and the run's services reach the pickers through callbacks.
 */
#include "report/QualifierPasses.h"

#include "app/CommonArea.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/AccountLookup.h"
#include "pickers/ChartSelection.h"
#include "pickers/PayeeLookup.h"
#include "report/ReportRun.h"
#include "report/RunEntitySettings.h"

namespace report {

bool HasQualifierList(const QString& text) { return pickers::HasQualifierList(text); }
void NextQualifierPass(QString& list, QString& current, bool& more) { pickers::TakeFirstQualifier(list, current, more); }
void SaveQualifierList(const QString& list) { pickers::SaveQualifierList(list); }
QString GetQualifierList() { return pickers::GetQualifierList(); }
void SetLastQualifierPass(bool last) { pickers::SetLastQualifierPass(last); }
bool IsLastQualifierPass() { return pickers::IsLastQualifierPass(); }

void InstallQualifierServices() {
    // The lambdas ask the pickers at each call, so the texts follow the qualifier in force then,
    // not the one at installation.
    GLOBAL.Rpt.QualifierOrTableText = [] { return pickers::QualifierOrTableText(); };
    GLOBAL.Rpt.GetQualifierTableName = [] { return pickers::GetQualifierTableName(); };
    GLOBAL.Rpt.QualifierHeadingText = [] { return pickers::QualifierOrTableHeading(); };
    // A reset also marks both pick lists stale, in the same call as the selection.
    SetChartSelectionReset([] {
        pickers::ResetChartSelection();
        pickers::MarkAccountListStale();
        pickers::MarkPayeeListStale();
    });
    run::Services().findAccountWhole = [](const QString& text) { return int(pickers::FindAccountWhole(text)); };
    run::Services().findPayeeWhole = [](const QString& name, const QString& forText, int payeeType) {
        return int(pickers::FindPayeeWhole(name, forText, payeeType));
    };
}

}  // namespace report
