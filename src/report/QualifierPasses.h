#pragma once
// The account-qualifier list of a report run: a qualifier text holding ";" is a list, and the run makes one pass
// per qualifier into the same grid. The engines ask whether the pass now running is the last.
#include <QString>

namespace report {

// True when the text holds ";".
bool HasQualifierList(const QString& text);
// Moves the next qualifier of the list into `current` and keeps the rest; more tells whether another follows.
// Empty items are passed over ("A;B;" makes two passes).
void NextQualifierPass(QString& list, QString& current, bool& more);
void SaveQualifierList(const QString& list);
QString GetQualifierList();
void SetLastQualifierPass(bool last);
bool IsLastQualifierPass();
// Puts the account-qualifier texts into GLOBAL.Rpt's hooks, the chart selection's reset into the entity load and
// the account and payee look-up into the run's services.
void InstallQualifierServices();

}  // namespace report
