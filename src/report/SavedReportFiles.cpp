#include "report/SavedReportFiles.h"

#include <QDir>
#include <QFileInfo>

#include "app/CommonArea.h"
#include "app/FileServices.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "app/MessageBoxes.h"
#include "platform/RuntimeErrors.h"
#include "report/CustomReports.h"
#include "report/ProgramFiles.h"
#include "report/ReportServices.h"
#include "report/ReportHeading.h"

namespace report {

namespace {
const QString kReportFilter = QStringLiteral("Report files *.qor|*.qor");
const QString kCrLf = QStringLiteral("\r\n");

QString WithDefaultExtension(const QString& name, const QString& ext) {
    if (name.isEmpty() || ext.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
    return name + QLatin1Char('.') + ext;
}
}  // namespace

void EnableReportMenus() { EnableReportMenus(true); }

void SaveReportFile(const QString& fileName) {
    auto& g = Grid();
    const int r = g.rows();
    const int cols = g.cols();
    // The label rows (and any columns added for them) go again whatever happens, so a failed save leaves the
    // grid as it was.
    struct Restore {
        platform::ReportGrid& g;
        int rows;
        int cols;
        ~Restore() {
            g.setRows(rows);
            g.setCols(cols);
        }
    } restore{g, r, cols};
    if (cols < 3) g.setCols(3);
    g.setRows(r + 3);
    g.setText(r, 1, QStringLiteral("Caption"));
    g.setText(r, 2, GLOBAL.Rpt.ReportCaption);
    g.setText(r + 1, 1, QStringLiteral("Header"));
    g.setText(r + 1, 2, GLOBAL.Rpt.HeaderRtf);
    g.setText(r + 2, 1, QStringLiteral("Footer"));
    g.setText(r + 2, 2, GLOBAL.Rpt.FooterRtf);
    g.saveGrid(fileName);
}

void LoadReportFile(const QString& fileName) {
    auto& g = Grid();
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("While loading Orbisk file:") + kCrLf + fileName);
    });
    CountReportOnGrid();  // whatever the grid held before is no longer on it
    if (!runner.step([&] { g.loadGrid(fileName); })) {
        if (runner.aborted()) return;
    }
    runner.step([&] {
        int r = g.rows() - 1;
        auto label = [&](const char* name) {
            return r >= 0 && g.cols() > 2 && g.text(r, 1) == QLatin1String(name);
        };
        if (label("Footer")) {
            SetFooterRtf(g.text(r, 2));
            --r;
        } else {
            SetFooterRtf(QString());
        }
        if (label("Header")) {
            SetHeaderRtf(g.text(r, 2));
            --r;
        } else {
            SetHeaderRtf(QString());
        }
        if (label("Caption")) {
            SetReportCaption(g.text(r, 2));
            --r;
        } else {
            SetReportCaption(fileName);
        }
        g.setRows(r + 1);
    });
    runner.step([] { EnableReportMenus(); });
}

void OpenReportFile(QString& fileName, long helpContext) {
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("While opening Orbisk file:") + kCrLf + fileName);
    });
    runner.step([&] { AskOpenReportFile(fileName, helpContext); });
    runner.step([&] {
        if (!fileName.isEmpty()) LoadReportFile(fileName);
    });
    runner.step([] {
        if (GLOBAL.Rpt.FitGridToForm) GLOBAL.Rpt.FitGridToForm();
    });
}

ReportFileFormat ReportFileFormatOf(const QString& fileName) {
    const QString tail = fileName.right(4).toLower();
    if (tail == QLatin1String(".qor")) return FormatReportFile;
    if (tail == QLatin1String(".htm") || fileName.right(5).toLower() == QLatin1String(".html")) return FormatHtml;
    if (tail == QLatin1String(".tv5")) return FormatTValue;
    if (tail == QLatin1String(".pdf")) return FormatPdf;
    if (tail == QLatin1String(".xls")) return FormatXls;
    if (fileName.right(5).toLower() == QLatin1String(".xlsx")) return FormatXlsx;
    return FormatText;
}

// Besides the old forms, a workbook (.xlsx) is offered and written as one, the form Export to Excel writes too;
// without it such a name would get the tab-delimited text of "anything else" under a workbook's extension.
QString SaveAsFilter(bool roiGroup) {
    QString filter = kReportFilter +
                     QStringLiteral("|Comma delimited *.csv|*.csv|HTM files *.htm|*.htm*|PDF files *.pdf|*.pdf|Prn files "
                                    "*.prn|*.prn|Tab delimited *.txt|*.txt|XLS files *.xls|*.xls|XLSX files *.xlsx|*.xlsx");
    if (roiGroup) filter += QStringLiteral("|TValue files *.tv5|*.tv5");
    return filter + QStringLiteral("|All files *.*|*.*");
}

namespace {

TValueWriter& InstalledTValueWriter() {
    static TValueWriter writer;
    return writer;
}

[[noreturn]] void NoWriter() {
    throw platform::RuntimeError(platform::kErrInvalidCall,
                                 QStringLiteral("No writer for this kind of file is installed"));
}

}  // namespace

void SetTValueWriter(TValueWriter writer) { InstalledTValueWriter() = std::move(writer); }

bool SaveReportAs(const QString& fileName) {
    // Whoever asks, a report never takes the place of the books or of a settings file: the next start would read it.
    if (const QString role = ProgramFileRole(fileName); !role.isEmpty())
        throw platform::RuntimeError(platform::kErrPermissionDenied,
                                     fileName + QStringLiteral(" is ") + role +
                                         QStringLiteral(": a report is never saved over a file the program reads"));
    const ReportFileFormat format = ReportFileFormatOf(fileName);
    switch (format) {
    case FormatReportFile:
        SaveReportFile(fileName);
        return true;
    case FormatPdf:
        SetStatusText(QStringLiteral("Save as PDF..."));
        if (GLOBAL.Rpt.PrepareReportForPrinter) GLOBAL.Rpt.PrepareReportForPrinter();
        SaveReportPdf(fileName);
        SetStatusText(QString());
        return true;
    case FormatTValue:
        if (!InstalledTValueWriter()) NoWriter();
        return InstalledTValueWriter()(fileName);
    default:
        // A format without its writer is an error, never a silent success.
        if (!GLOBAL.Rpt.ExportReport) NoWriter();
        GLOBAL.Rpt.ExportReport(fileName, format);
        return true;
    }
}

void OpenReportCommand() {
    if (app::YesNoCancelBox(QStringLiteral("Clear current report and open previously saved report?")) != 1)
        return;
    QString fileName;
    OpenReportFile(fileName, 1);
    if (!fileName.isEmpty()) GLOBAL.Rpt.LastReportFileName = fileName;
}

void SaveReportCommand() {
    if (!ReportToOutput(QStringLiteral("Save"))) return;
    const QString fileName = GLOBAL.Rpt.LastReportFileName;
    if (fileName.isEmpty()) return SaveReportAsCommand();
    if (RefuseReportOverProgramFile(fileName)) return;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("sending report to file") + kCrLf + fileName);
    });
    runner.step([&] { SaveReportAs(fileName); });
}

void SaveReportWithDialog(const QString& defaultExt, const QString& filter, const QString& title) {
    if (!ReportToOutput(title)) return;
    QString fileName;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("sending report to file") + kCrLf + fileName);
    });
    if (!runner.step([&] { fileName = ShowSaveFileDialog(filter, defaultExt, QString(), title, 0); }) &&
        runner.aborted())
        return;
    if (fileName.isEmpty() || RefuseReportOverProgramFile(fileName)) return;
    GLOBAL.Rpt.LastReportFileName = fileName;
    runner.step([&] { SaveReportAs(fileName); });
}

void SaveReportAsCommand() {
    SaveReportWithDialog(QStringLiteral("qor"), SaveAsFilter(GetCurrentReportGroup() == 10), QStringLiteral("Save As"));
}

void AskOpenReportFile(QString& fileName, long helpContext) {
    (void)helpContext;
    const QString before = QDir::currentPath();
    // The window's dialog starts where its last file was saved or opened, at first in the program folder.
    const QString chosen = platform::ui().chooseOpenFile(
        QStringLiteral("Open"), app::FileDialogStartPath(GLOBAL.Rpt.LastReportFileName, fileName),
        kReportFilter + QStringLiteral("|All files *.*|*.*"));
    if (QDir::currentPath() != before) QDir::setCurrent(before);
    if (chosen.isEmpty()) return;  // cancelled: the name stays as given
    fileName = WithDefaultExtension(chosen, QStringLiteral("qor"));
}

void AskSaveReportFile(QString& fileName, long helpContext) {
    fileName = ShowSaveFileDialog(kReportFilter, QStringLiteral("qor"), fileName, QStringLiteral("Save As"),
                                  helpContext);
}

QString ShowSaveFileDialog(const QString& filter, const QString& defaultExt, const QString& fileName,
                           const QString& title, long helpContext) {
    // The desktop's save dialog asks before a file is written over; it has neither a prompt before a new file is
    // created nor a Help button (nor has the open dialog), so the help context is not used and a new name is taken
    // as it stands.
    (void)helpContext;
    const QString before = QDir::currentPath();
    const QString chosen =
        platform::ui().chooseSaveFile(title, app::FileDialogStartPath(GLOBAL.Rpt.LastReportFileName, fileName), filter);
    if (QDir::currentPath() != before) QDir::setCurrent(before);
    return WithDefaultExtension(chosen, defaultExt);
}

}  // namespace report
