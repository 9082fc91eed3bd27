#pragma once
// Custom reports: built-in reports saved under a title of the user's own, listed per report group in a section
// "Report Group:<group caption>" of the report settings file ("Report<i>" = title, "Report<i>Jtitle" = the
// built-in report number), numbered without gaps from 1. Each has its layout in a section named by its title.
#include <QString>

namespace Report {

QString ReadCustomReportName(const QString& section, int i);
int ReadCustomReportJtitle(const QString& section, int i);
void WriteCustomReportEntry(const QString& section, int i, const QString& title, int jtitle, int& errorShown);
void DeleteCustomReportEntry(const QString& section, int i, int& errorShown);
// Deletes custom report n: its layout section goes, the later entries move down one place.
void RemoveCustomReport(const QString& section, int n);
void CopyReportSection(const QString& fromSection, const QString& toSection);
void DeleteReportSection(const QString& section);

}  // namespace Report
