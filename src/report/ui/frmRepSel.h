#pragma once
// The report selection dialog (modeless). It stays loaded while the program runs and is hidden and shown again.
// This first form carries the report groups and the command row; the report lists, date ranges and the run loop
// come with the report framework.
#include <QDialog>

class QButtonGroup;

class frmRepSel : public QDialog {
    Q_OBJECT
public:
    explicit frmRepSel(QWidget* parent = nullptr);
    static frmRepSel* instance();  // nullptr when not loaded
    static frmRepSel* load();      // loads it when needed
    static void unload();
    int selectedGroup() const;

private:
    QButtonGroup* groups_ = nullptr;
};
