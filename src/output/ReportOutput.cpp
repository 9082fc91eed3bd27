#include "output/ReportOutput.h"

#include <algorithm>
#include <vector>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "output/GridExportCells.h"
#include "output/GridTextExport.h"
#include "output/GridXlsExport.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportServices.h"
#include "report/SavedReportFiles.h"

namespace output {

namespace {

std::vector<void (*)()>& AddedWriters() {
    static std::vector<void (*)()> installers;
    return installers;
}

void ExportReport(const QString& fileName, int format) {
    platform::ReportGrid& grid = report::Grid();
    switch (format) {
    case report::FormatXls:
        SaveReportGridAsXls(grid, fileName, ReportHeadingLead());
        return;
    case report::FormatText:
        SaveGridAsText(fileName, grid);
        return;
    default:
        // TValue files go to the return-on-investment calculation's own writer (report::SetTValueWriter); HTML pages
        // to the Gui library (output/gui/GuiReportWriters.cpp), workbooks to the workbook writer (output/xlsx/).
        throw platform::RuntimeError(platform::kErrInvalidCall,
                                     QStringLiteral("No writer for this kind of file is installed"));
    }
}

}  // namespace

void InstallReportWriters() {
    GLOBAL.Rpt.ExportReport = &ExportReport;
    for (void (*install)() : AddedWriters()) install();
}

void AddReportWriters(void (*install)()) {
    std::vector<void (*)()>& installers = AddedWriters();
    if (std::find(installers.begin(), installers.end(), install) == installers.end()) installers.push_back(install);
}

QString ReportHeadingLead() {
    QString lead = platform::ParseRtf(GLOBAL.Rpt.HeaderRtf).plainText();
    // The two line breaks set a heading apart from the table; without a heading the table starts on the first row.
    if (lead.isEmpty()) return QString();
    lead.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return lead + QStringLiteral("\r\n\r\n");
}

void SaveReportGridAsXls(platform::ReportGrid& grid, const QString& path, const QString& leadingText) {
    struct Restore {
        platform::ReportGrid& grid;
        platform::GridFont font;
        int fixedCols;
        ~Restore() {
            if (grid.fixedCols() != fixedCols) grid.setFixedCols(fixedCols);
            grid.setFont(font);
        }
    } restore{grid, grid.font(), grid.fixedCols()};
    // Only the cells' back colour is set to the window colour for the save; the selection and fixed-cell colours
    // are left as they are: the workbook's cells are written with no fill, so no screen colour reaches the file.
    platform::GridFont font = grid.font();
    font.backColor = kSystemWindowColour;
    grid.setFont(font);
    if (grid.fixedCols() >= 2) grid.setFixedCols(1);
    SaveGridAsXls(grid, path, leadingText);
}

void SaveGridFile(const QString& path, platform::ReportGrid& grid) {
    const QString kind = path.right(4).toLower();
    if (kind == QLatin1String(".txt")) platform::WriteWholeFileOrRaise(path, GridOwnText(grid, QLatin1Char('\t')));
    else if (kind == QLatin1String(".csv")) platform::WriteWholeFileOrRaise(path, GridOwnText(grid, QLatin1Char(',')));
    else if (kind == QLatin1String(".xls")) SaveReportGridAsXls(grid, path);
    else SaveGridAsText(path, grid);
}

}  // namespace output
