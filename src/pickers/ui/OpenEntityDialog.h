#pragma once
// The Open Entity dialog: the entities the user may open (narrowed by a name prefix, deleted ones shown on request),
// the Open (or Delete) choice of pickers::DecideOpenEntity, and Clear In Use in test mode.
#include <QDate>
#include <QDialog>
#include <QList>

#include "pickers/OpenEntityChoice.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class OpenEntityDialog : public QDialog {
    Q_OBJECT
public:
    // caption "Delete" makes it the picker of an entity to delete.
    explicit OpenEntityDialog(const QString& caption, QWidget* parent = nullptr);

    enum Column { ColType, ColNo, ColEntity, ColYear, ColInUse, ColLastAccessed, ColPassword, ColDeleted,
                  ColDeletedDate, ColumnCount };
    enum Result { Chosen = 0, Cancelled = 1, ChosenDeleted = 2 };

    // Shows the dialog modally: Chosen with the entity's number, name and year, Cancelled, or ChosenDeleted for a
    // deleted entity picked for deletion.
    static int Run(const QString& caption, int16_t& entityNo, QString& name, int& year, QWidget* parent = nullptr);

    void Reload();
    // The Open button on the current row (true when a choice was made).
    bool OpenCurrent();
    // Makes the row of an entity current (false when it is not listed or hidden).
    bool SelectEntity(int16_t entityNo);
    void ClearInUseOfCurrent();
    void setToday(const QDate& today) { today_ = today; }

    QTableWidget* grid() const { return grid_; }
    QCheckBox* showDeletedBox() const { return chkShowDeleted_; }
    int result_ = Cancelled;
    int16_t chosenEntity = 0;
    QString chosenName;
    int chosenYear = 0;

protected:
    // Leaving the dialog keeps its placement, column widths and Show Deleted in QXWIN.INI [Open Entity].
    void done(int result) override;

private:
    void applyShowDeleted();
    QLineEdit* txtSearch_ = nullptr;
    QCheckBox* chkShowDeleted_ = nullptr;
    QPushButton* cmdOpen_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QList<pickers::OpenEntityListRow> rows_;
    bool deleteMode_ = false;
    QDate today_;
};
