#pragma once
// The options dialog of one report group (1 to 8, 10 with its index commands, and 11): the group's option words of the current entity as check boxes,
// option buttons and the decimal places of percentages, built from the option-word table (output/ReportOptionWords).
// Access keys work without Alt; Home and End go to the first and last check box (or option of a group); F1 is Help,
// F3 is OK. A user denied the group's change right sees every option disabled and can save by no path.
#include <QDialog>
#include <map>
#include <vector>

#include "output/ReportOptionWords.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

class ReportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportOptionsDialog(int group, QWidget* parent = nullptr);

    // Shows the dialog of the group modally (groups 1 to 8, 10 and 11; any other group does nothing). False when it
    // closed to have a family or entity chosen first (Change Indexes with neither chosen).
    static bool ShowReportOptions(int group, QWidget* parent = nullptr);

    const output::OptionDialogSpec& spec;
    std::map<int, QCheckBox*> chk;                    // by index
    std::vector<std::map<int, QRadioButton*>> opt;    // per option group, by index
    std::vector<QGroupBox*> fraOpt;                   // per option group
    std::vector<QPushButton*> cmd;                    // 1..n (element 0 unused)
    QGroupBox* fraPrint = nullptr;
    QGroupBox* fraPercent = nullptr;
    QGroupBox* fraMaster = nullptr;                   // chart of accounts: the consolidating master boxes
    QGroupBox* fraGrowth = nullptr;                   // returns: the vs. Indexes options
    QLabel* lblIndexesDate = nullptr;                 // returns: the index file's update date
    QLabel* lblPercent = nullptr;
    QComboBox* cboPercent = nullptr;

    QPushButton* okButton() const;
    // Reads the words of the current entity, shows them, and runs the rights step.
    void Form_Load();
    void cmd_Click(int index);
    // The save step (OK, Enter, F3, the OK letter): refuses for a denied user; the investment dialog first asks
    // for one of its three sale boxes. Closes the dialog when the words were written. One step serves every
    // group's dialog (SaveIncOptions, SaveBalOptions and the others differ only in the group's words).
    void SaveOptions();
    output::OptionValues values() const;
    // Asset allocation: "&Edit Securities..." needs the view right of the securities editor and the user's file.
    static bool EditSecuritiesAllowed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool ownerWanted_ = false;  // closed for a family or entity to be chosen first
    QHBoxLayout* layCommands_ = nullptr;  // the command buttons: kept in view when the options scroll
    QHBoxLayout* layColumns_ = nullptr;   // the check box frames side by side, and the right-hand column
    QVBoxLayout* layRight_ = nullptr;     // the option frames, decimal places and the indexes' date
    // On a screen too narrow for the columns side by side (a large scale), the right-hand column goes below them.
    void StackColumnsOnANarrowScreen();
    void build();
    void showValues(const output::OptionValues& v);
    void ApplyOptionRights();
    void help();
    bool keyDown(QKeyEvent* e, QObject* source);
    bool keyPress(QKeyEvent* e);
    bool searchAccessKey(int key, bool withCommands);
    int okIndex() const;
    QList<QWidget*> cueGroupOf(QObject* control) const;
    bool isStatement() const { return spec.group == 1 || spec.group == 2; }
    bool isReturns() const { return spec.group == 10; }
    void ApplyRiskRule();
    void ShowIndexesDate();
};
