#pragma once
// db: the error box of the legacy record layer and of the report engines' record and file loops. It tells
// the error, its advice and the line where it happened, and returns only when the user chose Retry (the caller
// then runs the failed step again); the other way out is leaving the program.
#include <QString>
#include <cstdint>

namespace db {

// The caller's status of its current file operation (the legacy record layer keeps one per routine).
struct LegacyFileStatus {
    double errorNumber = 0;
    double errorLine = 0;
    int16_t fileCode = 0;
    int16_t operation = 0;
    // What the failure itself says beyond the error's standard description (a damaged value of the books: its column
    // and what it holds), shown below the error's text; empty when it says nothing more.
    QString detail;
};

// answer is set to CR (the Retry answer). "Cancel" then "Yes" to "Return to Windows?" ends the program.
void ShowFileError(double errorNumber, double errorLine, const LegacyFileStatus& status, QString& answer);
// The box text: the run-time error text, the detail with CR LF when there is one, and, for a line above 0, CR LF +
// "In line " + the signed line number.
QString FileErrorText(double errorNumber, double errorLine, const QString& detail = QString());

}  // namespace db
