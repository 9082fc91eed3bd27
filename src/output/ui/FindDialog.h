#pragma once
// The Find dialog of the report grid: "Fi&nd what:" with the recent texts, "Match &whole word only", "Match &case",
// and "&Find Next", "Cancel", "&Help". It answers through its tag: "Find" or "Cancel".
#include <QDialog>
#include <functional>
#include <QStringList>
#include <initializer_list>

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

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);
    QComboBox* cboFind = nullptr;
    QLabel* lblFind = nullptr;          // "Fi&nd what:"; a click opens the calendar or the calculator
    QCheckBox* chkWholeWord = nullptr;  // chkFind(1)
    QCheckBox* chkMatchCase = nullptr;  // chkFind(2)
    QPushButton* cmdFindNext = nullptr; // cmdFind(0)
    QPushButton* cmdCancel = nullptr;   // cmdFind(1)
    QPushButton* cmdHelp = nullptr;     // cmdFind(2)
    QString answerTag = QStringLiteral("Cancel");
    QString textOnEntry;  // Esc puts it back before it cancels

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enableFindNext();
    void OpenCalendarOrCalculator();
    QString pendingKey_;  // "F1" or "F3" pressed here, acted on when it is released
};

// The key handling of the Find and Replace dialogs: a letter that is the access key of an enabled check box toggles
// it and gives it the focus (the check boxes first, in order), else it presses the visible, enabled button of that
// access key (in order). True when a control took the key.
bool ApplyAccessKey(QDialog* dialog, QChar key, std::initializer_list<QCheckBox*> checks,
                    std::initializer_list<QPushButton*> buttons);
// Enter or Return in an editable box whose list is closed presses the button (the dialog's default), every time: a
// box that offers its recent texts as it is typed in would otherwise take the key to accept the text it offers, so
// that a text filled in and selected needed a second Enter. True when the key was taken (a disabled button: nothing).
bool PressDefaultOnEnter(const QComboBox* box, const QKeyEvent* event, QPushButton* button);
// F1 and F3 act when they are released, and only after a key-down in the same dialog: a key-down of either without
// Shift, Ctrl or Alt is remembered (true: the key is taken), and any key that types a character forgets it.
bool RememberFunctionKey(const QKeyEvent* event, QString& pending);
// At a key release: "F1" or "F3" when one was remembered and this is the release of F1 or F3 (it is then
// forgotten), else empty.
QString ReleasedFunctionKey(const QKeyEvent* event, QString& pending);

namespace output {
// Shows the Find dialog with the state's text, history and flags under the caption ("Find" when empty); after
// "&Find Next" the new text goes to the top of the history and the flags are taken, and shownCaption gets the
// caption the dialog had. False after Cancel (the state unchanged).
bool AskFindText(QString& text, QStringList& history, bool& wholeWord, bool& matchCase, const QString& caption,
                 QWidget* parent, QString* shownCaption = nullptr);

// AskFindText, and after "&Find Next" next with the caption the dialog had. A failure of either step shows the
// Abort/Retry/Ignore box "Error in Find " with the run-time error's text. True when next found a match.
bool FindWithDialog(QString& text, QStringList& history, bool& wholeWord, bool& matchCase, const QString& caption,
                    QWidget* parent, const std::function<bool(const QString& shownCaption)>& next);

// Shows the Find dialog with the state's text, history and options under the caption; on "&Find Next" keeps the
// new text and options in the state and moves to the next match (FindFlexNext). True when a match was found.
bool FindFlexDialog(platform::ReportGrid& grid, FindState& state, const QString& caption, QWidget* parent = nullptr);
}  // namespace output
