#pragma once
// The Replace dialog of editable grids ("frmReplace"): "Fi&nd what:" and "Replace &with:" with their recent texts,
// "Match &whole word only", "Match &case", the "Found:" and "Change to:" lines of the cell shown, and "&Find Next",
// "Cancel", "&Help", "&Replace", "Replace &All". It answers through its tag: "Find", "Replace", "Replace All" or
// "Cancel". ReplaceFlexDialog holds the whole conversation over a grid.
#include <QDialog>
#include <QRect>
#include <functional>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace platform {
class ReportGrid;
}
namespace output {
struct FindState;
}

class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget* parent = nullptr);
    QComboBox* cboFind = nullptr;        // cboReplace(0)
    QComboBox* cboReplace = nullptr;     // cboReplace(1)
    QCheckBox* chkWholeWord = nullptr;   // chkReplace(1)
    QCheckBox* chkMatchCase = nullptr;   // chkReplace(2)
    QLabel* lblFind = nullptr;           // "Fi&nd what:" (a click: calendar or calculator for its box)
    QLabel* lblReplace = nullptr;        // "Replace &with:"
    QLabel* lblFound = nullptr;          // the cell's text, beside "Found:"
    QLabel* lblChangeTo = nullptr;       // the text it would become, beside "Change to:"
    QPushButton* cmdFindNext = nullptr;  // cmdReplace(0)
    QPushButton* cmdCancel = nullptr;    // cmdReplace(1)
    QPushButton* cmdHelp = nullptr;      // cmdReplace(2)
    QPushButton* cmdReplace = nullptr;   // cmdReplace(3)
    QPushButton* cmdReplaceAll = nullptr;  // cmdReplace(4)
    QString answerTag = QStringLiteral("Cancel");
    // Shows or hides the "Found:" and "Change to:" lines.
    void ShowFoundLabels(bool visible, const QString& found = QString(), const QString& changed = QString());
    // "&Find Next", "&Replace" and "Replace &All" only while "Fi&nd what:" holds text.
    void EnableReplaceButtons();
    // Alt+L in either box, or a click on its label: the calendar on a date, else the calculator.
    void OpenCalendarOrCalculator(QComboBox* box);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblFoundCaption_ = nullptr;
    QLabel* lblChangeToCaption_ = nullptr;
    QString entryText_[2];  // each box's text when it got the focus (Esc puts it back)
    QString pendingKey_;    // "F1" or "F3" pressed here, acted on when it is released
};

namespace output {
// The find-and-replace conversation over a grid. The Replace dialog comes back after every step until it is
// cancelled: Find Next shows the next matching cell (its text and what it would become); Replace changes the cell
// shown and shows the next; Replace All asks, then changes every matching cell of the range. A cell is changed in
// what matched under "Match case" and "Match whole word only", every such occurrence in it. When no match is left,
// a report names the text not found or the number of replacements and offers to go on from the range's start
// (only OK when the search stood in the grid's first row). Replace in the range's last row ends the search there, and
// coming back to the first cell found in the conversation counts as nothing found.
// The texts and options stay in the state and replaceText/replaceHistory; answers whether a cell was changed.
// The dialog opens beside the parent window the first time (no placement kept) and stands clear of the cell it shows:
// cellOnScreen gives a cell's place on the screen (global pixels), brought into view first.
bool ReplaceFlexDialog(platform::ReportGrid& grid, FindState& state, QString& replaceText, QStringList& replaceHistory,
                       const QString& caption, bool skipHidden = true, QWidget* parent = nullptr,
                       const std::function<QRect(long row, long col)>& cellOnScreen = {});
// Places a dialog not yet shown: beside the owner window when no placement of it is kept (to its right, else its
// left, above it, below it, else in the owner's top right corner), then, wherever it stands, off the cell (above or below it, else beside
// it), within the screen's work area.
void PlaceBesideAndClearOf(QWidget* dialog, const QWidget* owner, const QRect& cell, bool placementKept);
// The grid's cell (row, col) with every match of the state's text replaced; the count of cells changed (0 or 1).
int ReplaceInCell(platform::ReportGrid& grid, long row, long col, const FindState& state, const QString& replaceText);
}  // namespace output
