#include "report/CustomReports.h"

#include "app/IniFiles.h"
#include "platform/NumberFormat.h"
#include "report/ReportSettingsFile.h"

namespace Report {

namespace {
QString Key(int i) { return QStringLiteral("Report%1").arg(i); }
QString JtitleKey(int i) { return QStringLiteral("Report%1Jtitle").arg(i); }
}  // namespace

QString ReadCustomReportName(const QString& section, int i) {
    QString buffer;
    WinIni::GetIniString(section, Key(i), buffer, 256, ReportSettingsFile());
    const int nul = static_cast<int>(buffer.indexOf(QChar(0)));
    if (nul >= 0) buffer.truncate(nul);
    while (buffer.endsWith(QLatin1Char(' '))) buffer.chop(1);
    return buffer;
}

int ReadCustomReportJtitle(const QString& section, int i) {
    const QString value = WinIni::ReadIniDefault(section, JtitleKey(i), QString(), ReportSettingsFile());
    return static_cast<int>(platform::Val(value));
}

void WriteCustomReportEntry(const QString& section, int i, const QString& title, int jtitle, int& errorShown) {
    if (!IsWritableSectionName(section)) return;
    const QString file = ReportSettingsFile();
    WinIni::WriteIniChecked(section, Key(i), title, file, QString(), errorShown);
    WinIni::WriteIniChecked(section, JtitleKey(i), QString::number(jtitle), file, QString(), errorShown);
}

void DeleteCustomReportEntry(const QString& section, int i, int& errorShown) {
    const QString file = ReportSettingsFile();
    WinIni::WriteIniChecked(section, Key(i), QString(), file, QString(), errorShown);
    WinIni::WriteIniChecked(section, JtitleKey(i), QString(), file, QString(), errorShown);
}

void RemoveCustomReport(const QString& section, int n) {
    const QString title = ReadCustomReportName(section, n);
    if (title.isEmpty()) return;
    DeleteReportSection(title);
    int errorShown = 0;
    int i = n + 1;
    for (;; ++i) {
        const QString next = ReadCustomReportName(section, i);
        if (next.isEmpty()) break;
        WriteCustomReportEntry(section, i - 1, next, ReadCustomReportJtitle(section, i), errorShown);
    }
    DeleteCustomReportEntry(section, i - 1, errorShown);
}

void CopyReportSection(const QString& fromSection, const QString& toSection) {
    if (!IsWritableSectionName(toSection)) return;
    QString entries;
    const QString file = ReportSettingsFile();
    WinIni::ReadIniSection(fromSection, entries, 32767, file);
    if (entries.isEmpty()) return;
    int errorShown = 0;
    WinIni::WriteIniSectionChecked(toSection, entries, file, QString(), errorShown);
}

void DeleteReportSection(const QString& section) {
    int errorShown = 0;
    WinIni::DeleteIniSection(section, ReportSettingsFile(), QString(), errorShown);
}

}  // namespace Report
