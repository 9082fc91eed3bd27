#pragma once
// "Report Layout": the print layout of the report on screen (orientation, alignment, grid lines, border, merged
// columns, fitting to the page, margins), applied to the report window's print options and kept either for this
// report (its section of the report settings file) or for every report (QXWIN.INI "PageSetup").
#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ReportSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportSetupDialog(const QString& caption, QWidget* parent = nullptr);
    QRadioButton* optPortrait = nullptr;
    QRadioButton* optLandscape = nullptr;
    QRadioButton* optCentered = nullptr;       // optAlign(1)
    QRadioButton* optLeftJustified = nullptr;  // optAlign(2)
    std::array<QCheckBox*, 6> chkPrint{};      // 1 grid lines, 2 border, 3 merged columns, 4 move amounts, 5 word wrap
    std::array<QCheckBox*, 6> chkSmartPrint{}; // 2 smart print, 3 reduce column width, 4 landscape, 5 font size
    std::array<QLineEdit*, 5> txtMargin{};     // 1 left, 2 right, 3 top, 4 bottom
    QRadioButton* optNoSave = nullptr;         // only this report, nothing saved
    QRadioButton* optThisReport = nullptr;
    QRadioButton* optAllReports = nullptr;
    QPushButton* cmdSetMerged = nullptr;       // "Set Merged &Columns": the merge columns of the report grid
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // The choices into the print options, the grid's merged view and the chosen settings section.
    void ApplySetup();
    // With Smart Print chosen but none of its boxes: asks whether to go on without it (True: Yes).
    bool ConfirmSmartPrint();
};
