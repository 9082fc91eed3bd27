#pragma once
// The change list: a short text over a list of changes, asking Yes or No; it can print the list and copy an entry.
// The answer is the No button's "Tag" property: "True" for No, "False" for Yes. Placement is kept under
// "Software Update Changes".
#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace update {

class ChangeListDialog : public QDialog {
public:
    explicit ChangeListDialog(QWidget* parent = nullptr);

    // Prints the list with the caption and the page number at the head of every page; an empty list prints nothing.
    // Answers the pages printed.
    int PrintList();
    bool answeredNo() const;

    QLabel* lblText = nullptr;
    QGroupBox* fraChanges = nullptr;
    QListWidget* lstChanges = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;
    QPushButton* cmdPrint = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace update
