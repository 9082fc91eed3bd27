#pragma once
// The Find dialog of the report grid: "Fi&nd what:" with the recent texts, "Match &whole word only", "Match &case",
// and "&Find Next", "Cancel", "&Help". It answers through its tag: "Find" or "Cancel".
#include <QDialog>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace platform {
class ReportGrid;
}
namespace output {
struct FindState;
}

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);
    QComboBox* cboFind = nullptr;
    QCheckBox* chkWholeWord = nullptr;  // chkFind(1)
    QCheckBox* chkMatchCase = nullptr;  // chkFind(2)
    QPushButton* cmdFindNext = nullptr; // cmdFind(0)
    QPushButton* cmdCancel = nullptr;   // cmdFind(1)
    QPushButton* cmdHelp = nullptr;     // cmdFind(2)
    QString answerTag = QStringLiteral("Cancel");
    QString textOnEntry;  // Esc puts it back before it cancels

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enableFindNext();
};

// The key handling of the Find and Replace dialogs: a letter that is the access key of an enabled check box toggles
// it and gives it the focus (the check boxes first, in order), else it presses the visible, enabled button of that
// access key (in order). True when a control took the key.
bool ApplyAccessKey(QDialog* dialog, QChar key, std::initializer_list<QCheckBox*> checks,
                    std::initializer_list<QPushButton*> buttons);

namespace output {
// Shows the Find dialog with the state's text, history and options under the caption; on "&Find Next" keeps the
// new text and options in the state and moves to the next match (FindFlexNext). True when a match was found.
bool FindFlexDialog(platform::ReportGrid& grid, FindState& state, const QString& caption, QWidget* parent = nullptr);
}  // namespace output
