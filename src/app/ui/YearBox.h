#pragma once
// The year box of the range dialogs: an editable list of the years 2049 down to 1950 beside a spinner that is used
// only for its direction (its up arrow one year later, its down arrow one year earlier). Typed keys go through the
// numeric combo filter with four digits at most; a four-character text selects its list entry; leaving the box
// checks the year; Esc puts back the text the dialog opened with, or cancels the dialog when nothing was changed.
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QDialog;
class QKeyEvent;
class QScrollBar;
class QWidget;

class YearBox : public QObject {
    Q_OBJECT
public:
    // Fills the combo and builds the spinner beside it (same parent). dialogKeys gets the keys the box leaves to
    // its dialog (function keys, Home, End, Ctrl+Alt+P); cancelButton is the one whose focus skips the check.
    YearBox(QComboBox* combo, QDialog* dialog, QWidget* cancelButton, std::function<bool(QKeyEvent*)> dialogKeys);

    // Shows the year and remembers its text as the one Esc restores.
    void setOpeningYear(int year);
    QString text() const;
    // The year box rule: 50..99 -> 19xx, 0..49 -> 20xx, 1950..2049 as is; otherwise the "Invalid year:" box and
    // False.
    bool CheckYearBox();
    // The spinner's value is remembered when the dialog is activated; a later change steps the year.
    void RememberSpinner();

    QComboBox* const cboYear;
    QScrollBar* const vsbYear;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void spinnerChanged(int value);
    QDialog* dialog_;
    QWidget* cancelButton_;
    std::function<bool(QKeyEvent*)> dialogKeys_;
    QString opening_;
    int lastSpin_ = 0;
};

namespace app::year_box {
// The year order check on O&K: when the to year is below the from year the box "From Year: ... is after To
// Year: ..." is shown, the from box takes the focus and the result is False.
bool CheckYearOrder(YearBox& from, YearBox& to);
// The plain box of the range dialogs (OK only, the program title).
void PlainBox(const QString& text);
}  // namespace app::year_box
