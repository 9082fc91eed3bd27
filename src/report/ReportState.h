#pragma once
// Module state of the report framework (part of the common area): the report grid, its used-row count, the
// drill-down columns, the colours of the total lines, and the report window's and selection dialog's switches that
// the logic reads (the windows keep them in step).
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class ReportGrid;
}

namespace report {

// The page setup and print options of the report window, as the settings give them (values as read: check values
// 1 or 0, margins as texts with their unit mark).
struct PrintOptions {
    int Orientation = 0;  // 0 portrait, 1 landscape (the "Orientation" key)
    int MarginUnit = 1;  // 1 inches, 2 centimeters
    QString MarginTop, MarginLeft, MarginRight, MarginBottom;
    QString PaperSize;
    int GridLines = 0;
    int Border = 0;
    int WordWrap = 1;
    int Merged = 1;
    int MoveAmt = 0;
    int BodyFont = 0;
    bool Centered = true;
    bool SmartPrint = true;
    int ReduceColWidth = 1;
    int ChgLandscape = 1;
    int ReduceFontSize = 1;
};

struct ReportModuleState {
    std::shared_ptr<platform::ReportGrid> faReport;  // the report grid; created on first use (report::Grid())
    // Rows written so far. Kept apart from the grid's own tag, which the grid tools use for their drag state.
    long UsedRowCount = 0;
    long AccountColumnNo = 0;
    long PayeeColumnNo = 0;
    long ShadeTotalColor = 0;
    long SecondColor = 0;
    // Report window menu ticks: Format | Row | "Underline &Totals", "&Bold Totals"; Data | "Show T&otals".
    bool UnderlineTotals = false;
    bool BoldTotals = false;
    bool ShowTotals = false;
    // Data | "Show &Expanded View" (a new report starts without it).
    bool ShowExpandedView = false;
    // Selection dialog: "&Family" and "E&ntity" options, and whether the Family option is on screen.
    bool optFamily = false;
    bool optEntity = false;
    bool FamilyOptionVisible = true;
    // The report window's caption and its heading and footer boxes (rich text).
    QString ReportCaption;
    QString HeaderRtf;
    QString FooterRtf;
    // Set by the windows: a caption change, focus to the Family option, heading and footer box changes.
    std::function<void(const QString&)> CaptionChanged;
    std::function<void()> FocusFamilyOption;
    std::function<void()> HeadFootChanged;
    // The Edit, Format and Data menus enabled (a report is in the grid), and the window's hooks for them (they also
    // bring the Data menu's ticks to the flags above) and for fitting the grid to the window.
    bool ReportMenusEnabled = false;
    std::function<void()> MenusChanged;
    std::function<void()> FitGridToForm;
    // Selection dialog: the texts of the Family and Entity boxes (they name the report settings file), and
    // "&Use Chart of Accounts Selection" ticked and enabled.
    QString FamilyBoxText;
    QString EntityBoxText;
    bool UseCOASelection = false;
    // The report-name label (also the report's section in the settings file), the kept heading arrays and the
    // last heading line, and the section whose page setup was applied last.
    QString ReportNameLabel;
    QStringList HeadingParts;
    QStringList HeadingLayouts;
    QString LastHeadingLine;
    QString LastPageSetupSection;
    PrintOptions Print;
    // Format | Row | "Shad&e Totals" and "Remove &Single Line Subtotals"; Data | "Show Only Total &Lines".
    bool ShadeTotals = false;
    bool RemoveSingleLineSubtotals = false;
    bool ShowOnlyTotalLines = false;
    // The report window's inner width (twips) and the grid's left edge there, for centring the grid; the status
    // bar's text and its hook.
    std::function<long()> WindowInnerWidth;
    std::function<void(long)> SetGridLeft;
    QString StatusText;
    std::function<void(const QString&)> StatusTextChanged;
    // The report group of the report on the report window; the selection dialog's report list (lstRepSel) and
    // the group it shows, with the dialog's hooks to add a line and remove line i (0-based); the report window's
    // caption fitted with the family or entity name and year.
    int CurrentReportGroup = 0;
    std::function<QStringList()> ReportListLines;
    std::function<void(const QString&)> AddReportListLine;
    std::function<void(int)> RemoveReportListLine;
    std::function<int()> SelectedReportGroup;
    std::function<void()> FitReportCaption;
    // Output: the name last chosen in the report window's file dialogs (File | "&Save" saves to it), the selected
    // line of the selection dialog's report list, and the hooks the print and export code sets: the preparation
    // of the preview window's printer control, the renderer that puts the grid into it (print flags: grid lines,
    // border, merged columns; page flags: centred, smart print, reduce column width, change to landscape, reduce
    // font size), the PDF writer of the rendered report with its document texts, and the writers of the other
    // file formats (report::ReportFileFormat).
    QString LastReportFileName;
    std::function<QString()> SelectedReportLine;
    std::function<void()> PrepareReportForPrinter;
    std::function<void(platform::ReportGrid&, const std::array<bool, 3>&, const std::array<bool, 5>&)> RenderToPrinter;
    std::function<void(const QString& fileName, const QString& reportName, const QString& creator,
                       const QString& author, const QString& subject, const QString& keywords)>
        SavePdfFile;
    std::function<void(const QString& fileName, int format)> ExportReport;
    // The selection dialog's report-number list of each report group (1..12).
    std::array<std::vector<int>, 13> ReportLists;
    // The run's qualifier texts (set by the qualifier services): in use, its table, its heading text.
    std::function<QString()> QualifierOrTableText;
    std::function<QString()> GetQualifierTableName;
    std::function<QString()> QualifierHeadingText;
    // The report run: the full account-qualifier list of a qualifier-list run, whether the pass now running is the
    // last one (Data | "Show Only Total Lines" is ShowOnlyTotalLines above).
    QString QualifierList;
    bool LastQualifierPass = true;
    // The report setup dialog of the output code, shown modally under the caption ("Report Layout").
    std::function<void(const QString& caption)> ShowReportSetup;
};

}  // namespace report
