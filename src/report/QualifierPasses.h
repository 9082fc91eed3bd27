#pragma once
// The account-qualifier list of a report run: a qualifier text holding ";" is a list, and the run makes one pass
// per qualifier into the same grid. The engines ask whether the pass now running is the last.
#include <QString>

namespace report {

// True when the text holds ";".
bool HasQualifierList(const QString& text);
// Moves the text before the first ";" of the list into `current` and keeps the rest (more = true); without ";"
// the whole list becomes the current qualifier, the list empty and more false.
void NextQualifierPass(QString& list, QString& current, bool& more);
void SaveQualifierList(const QString& list);
QString GetQualifierList();
void SetLastQualifierPass(bool last);
bool IsLastQualifierPass();

}  // namespace report
