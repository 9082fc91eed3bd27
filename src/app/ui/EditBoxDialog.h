#pragma once
// The edit box: prompt and one-line field pairs (kinds "Number", "Date" or any other text for no key filter) with
// OK, Cancel and Help. The caller adds the pairs, shows it, reads the fields and shows it again until they are valid.
#include <QDialog>
#include <QList>
#include <QPoint>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class EditBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditBoxDialog(QWidget* parent = nullptr);
    // Adds a pair; the prompt carries its "&" access key. Returns the pair's index.
    int addPair(const QString& prompt, const QString& kind, const QString& text, int maxLength);
    QString answerTag() const { return tag_; }  // "OK" or "Cancel"
    // A field was edited since the caller last showed the box (its starting texts do not count).
    bool changed() const { return changed_; }
    // The field's pop-up (Alt+Down, Alt+L, a click on its prompt): the calendar when the field holds a date,
    // otherwise the calculator.
    void FieldPopup(int index);
    // Help on the part of the caption before the first " - ", then OK takes the focus.
    void Help();
    // The print position for text on the dialog's surface: row x 240 and column x 120 twips.
    void EditBoxLocate(int row, int column);
    // Prints a line at the print position (kept between repaints); the position moves down one line.
    QLabel* PrintText(const QString& text);

    QList<QLabel*> lblPrompt;
    QList<QLineEdit*> txtEditField;
    std::array<QPushButton*, 4> cmdEditBox{};  // 1 OK, 2 Cancel, 3 Help

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ok();
    void cancel();
    // The question before leaving with changes: true when the dialog may close.
    bool askSave();
    bool buttonKey(QKeyEvent* event);
    QString tag_;
    QString mark_;  // a pending "F1" or "F3"
    bool changed_ = false;
    bool closing_ = false;
    QString entryText_;
    QPoint printAt_;  // pixels
};
