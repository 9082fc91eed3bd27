#pragma once
// frmRepSetup, the Report Setup/Layout dialog, in one of two modes chosen by its caption:
// - "Report Setup" (the selection dialog's "&Report Setup..."): page layout and margins for every report, saved in
//   QXWIN.INI "PageSetup", with the ten report-setup flags and the three report fonts on the Header and Footer tabs;
// - "Report Layout" (the report window, the preview and the Print dialog): the layout of the report on screen, kept
//   for this report only, for this report in its section of the report settings file, or for every report, with
//   rich-text editors for the report's page heading and page footing.
// A sample page beside the tabs shows the page as chosen. OK applies the choices to the report, renders it anew
// into the print document and saves as chosen. A user without the change right of the report group can look but
// only cancel.
#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <map>

class QCheckBox;
class QColor;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class SetupSamplePage;

class ReportSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportSetupDialog(const QString& caption, QWidget* parent = nullptr);
    ~ReportSetupDialog() override;

    QTabWidget* tabPageSetup = nullptr;
    SetupSamplePage* vp = nullptr;
    // Layout tab
    QGroupBox *fraOrient = nullptr, *fraSmartPrint = nullptr, *fraAdvanced = nullptr, *fraAlign = nullptr,
              *fraPrint = nullptr, *fraApplyLayout = nullptr;
    std::array<QRadioButton*, 2> optOrient{};     // 0 portrait, 1 landscape
    std::array<QLabel*, 2> imgOrient{};
    std::array<QRadioButton*, 3> optAlign{};      // 1 centred, 2 left-justified
    std::array<QRadioButton*, 3> optSmartPrint{}; // 1 system defaults, 2 smart print
    std::array<QCheckBox*, 4> chkSmartPrint{};    // 1 column width, 2 landscape, 3 font size
    std::array<QCheckBox*, 7> chkPrint{};         // 1 grid lines, 2 border, 3 merged, 4 move amounts, 5 word wrap,
                                                  // 6 initialize body font (not shown)
    std::array<QRadioButton*, 4> optApplyLayout{};  // 1 only this report, 2 all reports, 3 this report saved
    // Margins tab
    QGroupBox *fraMargin = nullptr, *fraPaperSize = nullptr, *fraUnit = nullptr, *fraApplyMargins = nullptr;
    std::array<QLabel*, 5> lblMargin{};           // 1 left, 2 right, 3 top, 4 bottom
    std::array<QLineEdit*, 5> txtMargin{};
    std::array<QScrollBar*, 5> vsbMargin{};
    QComboBox* cboPaperSize = nullptr;
    std::array<QRadioButton*, 3> optUnit{};       // 1 inches, 2 centimetres
    QCheckBox* chkMargins = nullptr;              // chkMargins(1) "&Show Margins"
    std::array<QRadioButton*, 4> optApplyMargins{};
    // Header (0) and footer (1) tabs: the editors ("Report Layout") ...
    std::array<QGroupBox*, 2> fraReportLayout{};
    std::array<QLabel*, 2> lblFont{}, lblFontSize{}, lblText{};
    std::array<QComboBox*, 2> cboFont{}, cboFontSize{};
    std::array<std::array<QToolButton*, 10>, 2> ImgTool{};  // ImgHeader / ImgFooter: 0 bold .. 9 undo
    std::array<QTextEdit*, 2> rtfHeaderFooter{};
    std::array<QTimer*, 2> Timer1{};
    // ... or the report-setup flags and fonts ("Report Setup")
    std::array<QGroupBox*, 2> fraReportSetup{};
    std::array<QCheckBox*, 11> chkReportSetup{};  // flags 1..10
    std::array<QGroupBox*, 3> fraFont{};          // 0 body, 1 header, 2 footer
    std::array<QLabel*, 3> lblDefaultFont{}, lblLoadingFont{};
    std::array<QPushButton*, 3> cmdSetFont{}, cmdResetFont{};
    // Buttons: 1 help, 2 cancel, 3 OK, 4/5 select all, 6 set merged columns, 7/8 text colour, 9/10 reset
    std::array<QPushButton*, 11> cmdPrint{};

    bool SetupEditable = true;
    bool SetupLoading = false;
    bool EditorsLoaded = false;
    QString FontOnEntry;
    // The colour dialog (tests put their own in): false when cancelled.
    std::function<bool(QColor&)> PickColor;

    // Load step: the rights, the tab state, the fitting options.
    void ApplySetupRights();
    void ApplyTabState(int tab);
    void EnableFitOptions();
    // Activation: the dialog filled from the report's print settings and its heading and footing.
    void LoadSetupFromReport();
    void InitApplyOptions();
    void UpdateSetupPreview();
    // Margin box i (1 left, 2 right, 3 top, 4 bottom) applied to the sample page.
    void MarginChanged(int i);
    // The same after a step key, the scroll bar or Escape: the box then shows the margin in its unit.
    void ApplyMarginAndShow(int i);
    void ResetLayoutDefaults();
    void ResetMargins();
    void LoadPaperList();
    void SelectPaper(const QString& name);
    // The editors: toolbar images, selection state, fonts and sizes.
    void EditorToolButton(int e, int i);
    void EditorToolCommand(int e, int i);
    void EditorSelChange(int e);
    void ShowAlignmentButtons(int e);
    void SelectAllEditorText(int e);
    void ApplyEditorFontName(int e);
    void ApplyEditorFontSize(int e);
    void EnsureFontList(int e);
    void SetReportFontDialog(int part);
    // "Report Setup" mode: the flags and fonts onto the check boxes and sample labels.
    void PresetReportSetup();
    // OK: asks about Smart Print without its boxes (false: the dialog stays), applies, renders and saves.
    bool ConfirmSetupOK();
    void ApplyReportSetup();
    // The hover cue: every button of cmdPrint, cmdSetFont and cmdResetFont loses its bold caption.
    void ClearButtonBold();

protected:
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void build();
    QWidget* buildLayoutTab();
    QWidget* buildMarginsTab();
    QWidget* buildEditorTab(int e);
    void ShowHeaderPart(int e, bool enabled, bool visible);
    void cmdPrint_Click(int index);
    bool MarginKeyPress(int i, QKeyEvent* event);
    bool MarginKeyDown(int i, QKeyEvent* event);
    bool EditorKeyDown(int e, QKeyEvent* event);
    void MarginScrolled(int i, int value);
    bool isSetupMode() const;
    void InstallFocusCues();
    std::map<QObject*, QList<QWidget*>> cues_;  // a control and what shows bold while it has the focus
    bool activated_ = false;
    QHBoxLayout* layCommands_ = nullptr;  // OK, Cancel, Help: kept in view when the controls scroll
    QRect placed_;  // where the dialog stood when it was shown
    std::array<int, 5> scrollTag_{};
};

namespace output {
// The selection dialog's "&Report Setup...": the dialog as "Report Setup", preset with the flags and fonts.
void ShowReportSetup(QWidget* parent = nullptr);
// The report window's, the preview's and the Print dialog's "Layout": the dialog as "Report Layout".
void ShowReportLayout(QWidget* parent = nullptr);
}  // namespace output
