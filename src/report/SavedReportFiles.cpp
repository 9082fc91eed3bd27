#include "report/SavedReportFiles.h"

#include <QDir>
#include <QFileInfo>

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"

namespace Report {

namespace {
const QString kReportFilter = QStringLiteral("Report files *.qor|*.qor");
const QString kCrLf = QStringLiteral("\r\n");

QString WithDefaultExtension(const QString& name, const QString& ext) {
    if (name.isEmpty() || ext.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
    return name + QLatin1Char('.') + ext;
}
}  // namespace

void EnableReportMenus() {
    GLOBAL.Rpt.ReportMenusEnabled = true;
    if (GLOBAL.Rpt.MenusChanged) GLOBAL.Rpt.MenusChanged();
}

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

void AskOpenReportFile(QString& fileName, long helpContext) {
    (void)helpContext;
    const QString before = QDir::currentPath();
    const QString chosen = platform::ui().chooseOpenFile(
        QStringLiteral("Open"), fileName, kReportFilter + QStringLiteral("|All files *.*|*.*"));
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
    (void)helpContext;
    const QString before = QDir::currentPath();
    const QString chosen = platform::ui().chooseSaveFile(title, fileName, filter);
    if (QDir::currentPath() != before) QDir::setCurrent(before);
    return WithDefaultExtension(chosen, defaultExt);
}

}  // namespace Report
