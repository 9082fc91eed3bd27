#pragma once
// The keys the pickers' small dialogs share (the account and payee boxes, the qualifier dialogs, Enter Symbol):
// F1 and F3 act at key release, only after their key-down in the same dialog (help, and accept); a letter typed
// while a button, check box or option button has the focus goes to the dialog's letter map; Esc in a combo box
// whose text changed since it got the focus puts that text back and goes no further, so that a second Esc cancels;
// Ctrl+Alt+P prints the dialog.
#include <QDialog>
#include <QList>
#include <initializer_list>

class QComboBox;

namespace pickers {

// The combo box remembers its text each time it gets the focus, for Esc.
void KeepTextAtFocus(QComboBox* box);
QString TextAtFocus(const QComboBox* box);
void SetTextAtFocus(QComboBox* box, const QString& text);

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // The controls whose typed letters go to letterKey (buttons, check boxes, option buttons).
    void watchLetters(std::initializer_list<QWidget*> controls);
    // A letter typed on a watched control, upper-cased; true when the dialog took it.
    virtual bool letterKey(int letter, QWidget* control);
    virtual void helpKey() {}
    virtual void acceptKey() {}
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString pendingKey_;
    QList<QObject*> letterControls_;
    bool boxesWatched_ = false;
};

}  // namespace pickers
