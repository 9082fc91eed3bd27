#pragma once
// The Open Entity dialog: the entities the user may open (narrowed by a name prefix, deleted ones shown on request),
// the Open (or Delete) choice of pickers::DecideOpenEntity, sorting by any column ("Sort by:", the pop-up's Sort
// items, a heading click; remembered as ColSort), Print List, and Clear In Use in test mode.
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>

#include "pickers/OpenEntityChoice.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

class OpenEntityDialog : public QDialog {
    Q_OBJECT
public:
    // caption "Delete" makes it the picker of an entity to delete.
    explicit OpenEntityDialog(const QString& caption, QWidget* parent = nullptr);

    enum Column { ColType, ColNo, ColEntity, ColYear, ColInUse, ColLastAccessed, ColPassword, ColDeleted,
                  ColDeletedDate, ColumnCount };
    enum Result { Cancelled = 0, Chosen = 1, ChosenDeleted = 2 };

    // Shows the dialog modally: Chosen with the entity's number, name and year, Cancelled, or ChosenDeleted for a
    // deleted entity picked for deletion.
    static int Run(const QString& caption, int16_t& entityNo, QString& name, int& year, QWidget* parent = nullptr);

    void Reload();
    // The Open button on the current row (true when a choice was made).
    bool OpenCurrent();
    // Makes the row of an entity current (false when it is not listed or hidden).
    bool SelectEntity(int16_t entityNo);
    void ClearInUseOfCurrent();
    // The pop-up menu of the grid (mnuPopup): Sort, Print List, Refresh and, in test mode for a user allowed to,
    // Clear In Use.
    void FillPopup(QMenu& menu);
    // Clear In Use applies to the current row when its in-use cell holds the bare mark ("Y"), not a user's name.
    bool CanClearInUse() const;
    // Sort by a column (0-based; "Sort by:", the pop-up's Sort items and a heading click): the other columns lose
    // their setting, this one turns descending when it was ascending, else ascending. The current entity stays
    // current.
    void SortBy(int col);
    // The sort setting of a column: 0 none, 1 ascending, 2 descending, 3 and 4 the same for numeric columns.
    int sortSetting(int col) const { return col >= 0 && col < ColumnCount ? sort_[col] : 0; }
    // Print List: the shown rows and columns with the dialog's caption as document name. Pages printed.
    int PrintList();
    // The scroll tip of a row: its text in the sorted column (Type when none is sorted).
    QString ScrollTip(int row) const;
    // The years of an entity's Year drop-down (its year list, or the last year accessed when the list is blank), and
    // the year offered: the last year accessed when it is one of them, else the first.
    static QStringList YearsOf(const db::entity::OpenEntityRow& row);
    static QString OfferedYear(const db::entity::OpenEntityRow& row);
    // The tip over a cell: its text when wider than the column, else empty.
    QString CellTip(int row, int col) const;
    // The user columns: 8, or 9 in test mode (the deleted date).
    static int UserColumns();
    QComboBox* sortBox() const { return cboSortby_; }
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
    // The keys of the grid, the sort box, Show Deleted and the buttons: F1 Help, F5 Refresh, the context-menu key
    // the pop-up menu; in the grid Home and End go to the first and last shown row; on a button O and H act as Open
    // and Help; every other key goes to the print-form keys (Ctrl+Alt+P prints the dialog).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyShowDeleted();
    void fill();
    void sortRows();
    void updateOpenButton();
    // The Year cell of an entity: the year picked in its drop-down before the last sort, else the year offered.
    QString shownYear(const pickers::OpenEntityListRow& row) const;
    static int compareYears(const QString& a, const QString& b);
    int widths_[ColumnCount] = {};  // twips
    bool keepingColumn_ = false;
    QLineEdit* txtSearch_ = nullptr;
    QCheckBox* chkShowDeleted_ = nullptr;
    QPushButton* cmdOpen_ = nullptr;
    QComboBox* cboSortby_ = nullptr;
    int sort_[ColumnCount] = {};
    QTableWidget* grid_ = nullptr;
    QList<pickers::OpenEntityListRow> rows_;
    QHash<int16_t, QString> shownYears_;  // entity -> year in its cell, kept across a sort
    bool deleteMode_ = false;
    QDate today_;
};
