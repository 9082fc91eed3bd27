#pragma once
// Edit Families & Entities: the families tree (root, families, their entities, an entity's "Ownership Allocations"),
// the ownership grid of the selected node (one row per entity and year: Begin and the 12 months), the toolbar and
// menus. The window edits a families::FamilyBook and saves it as a whole; changes saved elsewhere meanwhile are
// merged in at the next tick of the refresh timer, or when a save finds them.
// The tree commands (add, rename, delete, move, sort, copy) and the ownership cells change only the book; Save
// writes it. Held until then, this session's edits can be told apart from what other sessions saved meanwhile (the
// book against base_, the tables as the window last read or wrote them) and merged with them, and closing without
// saving leaves the tables as they were. The one exception is an entity's new name: it is the entity's abbreviation
// in the books, which other windows show and other sessions check, so it is written at once.
// Small helpers that nothing in the window calls are not kept: removing "Save" from a toolbar list, a debugging box,
// a save-and-close step and adding an entity straight from the Add dialog; the selected node's text is read where
// it is needed.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <memory>

#include "families/FamilyBook.h"
#include "output/GridFind.h"
#include "output/gui/RenderedDocument.h"
#include "output/TreeFind.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QLineEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class ToolbarOwner;
namespace platform {
class ReportGrid;
class ReportGridView;
}

class FamilyWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit FamilyWindow(QWidget* parent = nullptr);
    ~FamilyWindow() override;
    // A toolbar button's command, as a click on it runs it.
    void RunToolbarButton(const QString& key) { onToolbar(key); }
    // Opens the one families window (or brings it to the front).
    static FamilyWindow* ShowFamilyWindow(QWidget* parent = nullptr);
    static FamilyWindow* instance();
    // The toolbar's button definitions ("key?tool tip:" each) and its default list.
    static QString ToolbarDefinitions();
    static QString ToolbarDefaultList();
    // Closes the window as the program ends, which nothing cancels: with unsaved changes the question, Yes or No; a
    // save that fails is told as lost, in a box and on standard error, the program's exit code says so, and the
    // window closes all the same.
    void CloseAsProgramEnds();

    // Grid columns: 0 entity key, 1 name, 2 number, 3 year, 4 Begin, 5..16 the months of the fiscal year.
    static constexpr int kColKey = 0, kColName = 1, kColNo = 2, kColYear = 3, kColBegin = 4, kColLast = 16;

    // The families read anew into the tree and the grid. A reading that fails (a lost server, damaged books) is told
    // once in the command (a box unless the reading's own box told it) and stays on the status bar; the tree is not
    // offered for editing, and Save writes nothing until a reading succeeds. tellFailure false: the caller told it.
    void LoadFamilyTree(bool tellFailure = true);
    // True while the families as shown are not the books' (the last reading failed).
    bool readFailed() const { return readFailed_; }
    // The level of the selected node by its depth: 1 root, 2 family, 3 entity, 4 ownership; 0 none.
    int SelectedNodeLevel() const;
    bool IsInAllEntitiesFamily() const;
    QString statusText() const;
    QString contentsCaption() const;
    // Selects the node with this text (families first, then their entities, in tree order).
    bool SelectNodeByText(const QString& text, const QString& familyText = QString());

    // A finished edit of a percentage cell (what the in-cell editor and Edit Ownership % commit). False when refused.
    // A value fills forward into the later empty months of its row unless fillForward is off (Replace).
    bool SetOwnershipCell(int row, int col, const QString& text, bool fillForward = true);
    // Opens the grid's in-cell editor on a percentage cell (double click, F2, or a digit or "." typed on the grid,
    // which starts the text). Only digits and "." reach it; Enter commits under the checks of SetOwnershipCell and
    // a refused value keeps it open; Esc drops it. False when editing that cell is refused.
    bool BeginCellEdit(int row, int col, const QString& typed = QString());
    QLineEdit* cellEditor() const { return cellEditor_; }
    platform::ReportGridView* gridView() const { return grdYear_; }
    // Replace % (the Replace dialog over the shown percentage cells): each changed cell is checked and written;
    // a refused one shows again what the store holds. Needs the Change right, outside "(All Entities)".
    bool ReplaceInProperties();
    // The grid's tool tip over a cell (row 0: the header row); empty for none.
    QString GridToolTip(int row, int col) const;
    // The tip of the label "Ownership %" for the current selection.
    QString OwnershipLabelTip() const;
    // While the grid's scroll box is dragged: the text of the top row in the sorted column (Entity Name unsorted).
    QString GridScrollTip(int gridRow) const;
    QLabel* ownershipLabel() const { return lblOwnership_; }
    QPushButton* repeatButton() const { return cmdRepeat_; }
    // Edit Ownership % on the current cell: asks for the value.
    void EditOwnership();
    // Repeat %: the current cell's value into every later month of its row.
    void RepeatPercent();
    // Clears the selected percentage cells (Delete key; needs the Delete right).
    void ClearSelectedCells();
    // Adds a family after checking its name (the Add Family dialog's OK).
    bool AddFamily(const QString& name);
    // Adds an entity to the selected family: first in it when the family is selected, directly after the selected
    // entity when one of its entities is (and to "(All Entities)" in its alphabetical place). Save writes the order
    // the tree shows. A deleted entity or one already in the family is refused with its box. False when refused.
    bool AddEntityToFamily(int16_t entityNo, const QString& name = QString());
    // The Add dialog's entity: a name that is no entity is refused with its box, else AddEntityToFamily.
    bool AddEntityByName(const QString& name);
    // Deletes the selected family, entity (from its family; from every family when in "(All Entities)") or ownership
    // node, after the question. Needs the Delete right.
    bool DeleteSelectedNode();
    // Update Ownership %: the dialog, and its OK (familyNo 0: all families). Both need the Change right; unsaved
    // changes are saved first (asked before the dialog opens).
    void OpenUpdateOwnership();
    bool UpdateOwnership(int16_t familyNo, const QString& year, bool overwrite);
    // The longest label the tree's edit box takes (the length of the family and entity name columns).
    static constexpr int kLabelMaxLength = 255;
    // The end of an edit of the selected node's label (the tree's edit box closed with Enter or by leaving it, and
    // Paste): a blank text, a family name that cannot name a file, the root, an ownership node and "(All Entities)"
    // are refused; otherwise the family or entity is renamed as below. False when refused: the old label stays.
    bool AfterLabelEdit(const QString& newText);
    // The tree's open label editor (Rename), if any.
    QLineEdit* labelEditor() const;
    // Renames the selected family: the name is checked whole and against the tree's families before anything
    // changes. False when refused.
    bool RenameSelectedFamily(const QString& newName);
    // Renames the selected entity: the new text becomes its abbreviation at once (checked unique in the books and
    // among the tree's entities), in every family and in the grid. False when refused.
    bool RenameSelectedEntity(const QString& newText);
    // Moves the selected entity of a family (not "(All Entities)") one place up or down.
    bool MoveSelectedEntity(int step);
    // Copy Family: a new family of the given name (the dialog proposes "<name>(2)") with the selected family's
    // members in order, without their percentages.
    bool CopySelectedFamily(const QString& newName);
    // Delete All (two questions): leaves "(All Entities)" without members; nothing is written until Save.
    bool DeleteAllFamilies();
    // Sorts the entities of the selected family, or of the selected entity's family (not "(All Entities)"), by their
    // text after the question; a family of fewer than two asks nothing.
    bool SortSelectedFamily();
    // Paste: the clipboard's text renames the selected family or entity under the rules of Rename.
    bool PasteName();
    // Save; false when it was cancelled or failed.
    bool ConfirmSaveFamilies();
    // One tick of the refresh timer: changes saved elsewhere come in (families added appear in their place). The
    // selected node and the expanded ones stay what they were (by family name and entity number), and the grid
    // keeps its sort. While a cell editor is open the tick waits and runs when the editor closes.
    void RefreshTick();
    bool refreshPending() const { return refreshPending_; }
    void FindInFamilyTree(bool next);
    // Find (the dialog) or Find Next in the grid's shown rows.
    bool FindInProperties(bool next);
    output::FindState& propertiesFind() { return gridFind_; }
    bool SaveGridAs(const QString& path);
    QString PrintTitle() const;

    QTreeWidget* tree() const { return tvwFamily_; }
    QSplitter* splitter() const { return splitter_; }
    int split() const { return split_; }
    platform::ReportGrid& grid() const { return *grid_; }
    ToolbarOwner* toolbarOwner() const { return toolbar_; }
    bool changed() const { return changed_; }
    const families::FamilyBook& book() const { return book_; }
    // The rights of the editor's function for the current user.
    // What the tree commands may do on the selected node (its level, its family, the user's rights).
    struct TreeCommandStates {
        bool copy = false, rename = false, remove = false, removeAll = false, up = false, down = false, sort = false,
             expand = false, collapse = false;
    };
    TreeCommandStates TreeCommands() const;
    // The tree's pop-up menu made ready for the selected node (items shown and enabled by its level and the rights);
    // empty for an ownership node or without a selection, where no pop-up is shown.
    QList<QAction*> PrepareTreePopup();
    // The Properties menu's items made ready for the shown rows, the selection and the rights.
    void SetOwnershipMenuState();
    // The Edit menu's items made ready for the clipboard and the rights.
    void SetEditMenuState();
    // The window's own keys: Alt+A add, Alt+U and Alt+D move, Alt+I find, Alt+C, Alt+X and Ctrl+X close, Ctrl with
    // the numeric pad's plus or minus expand or collapse the whole tree (Collapse All keeps the root open). True when
    // the key was one of them.
    bool HandleWindowKey(int key, Qt::KeyboardModifiers modifiers);
    // The ownership grid's columns at their default widths.
    void ResetOwnershipColumnWidths();
    bool mayAdd() const { return add_; }
    bool mayChange() const { return change_; }
    bool mayDelete() const { return delete_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    bool commitCellEdit();
    void closeCellEdit();
    void loadSettings();
    void saveSettings();
    void NextGridSortOrder(int col);
    void CheckSortItem(int col);
    void SetIconSizeMenu();
    // "Show Toolbar Te&xt" checked as the toolbar shows its texts.
    void SetToolbarTextMenu();
    void buildMenus();
    void readRights();
    // book_ and base_ read from the books; readFailed_ says whether the reading failed, and the tree is disabled
    // while it did.
    void readBook();
    void rebuildTree(const QString& selectKey = QString());
    void buildGridRows();
    void resortGrid();
    void nodeSelected();
    void ShowNodeInGrid();
    void UpdateTreeCommands();
    // Add from the Family menu (the dialog with the Family option chosen), from the Entity menu (the Entity option
    // chosen), or plain (pop-up, toolbar, Alt+A, Insert, Enter on the newest node: as the Entity menu below the root).
    static constexpr int kAddPlain = 0, kAddFamily = 1, kAddEntity = 2;
    void AddNodeCommand(int mode);
    // Rename of the selected family or entity: opens the edit box on its label in the tree ("(All Entities)" is
    // refused with its box); AfterLabelEdit applies what the box holds when it closes.
    void StartRenameNode();
    // Whether the selected node's label may be edited: not the root; a family or entity with the Change right.
    bool BeforeLabelEdit() const;
    // The label editor has closed (with or without a change): the node is no longer editable.
    void LabelEditClosed();
    // The label "Ownership %" starts where the first percentage column starts; the Repeat button follows it.
    void PlaceOwnershipLabel();
    // Repeat % (button and menu item) on when editable, but off at the last month, its tip saying why.
    void ShowRepeatState(bool editable);
    void onToolbar(const QString& key);
    // The page the properties print on, as Print Setup left it.
    output::RenderedDocument printSetup_;
    int familyIndexOfSelection() const;
    families::FamilyMember* memberOfRow(int row);
    // The values a row of a year stored in a form its entity's calendar does not use stands for; null otherwise.
    families::StrayOwnershipYear* strayYearOfRow(int row);
    // The month columns' captions by the fiscal years of the shown rows' entities: one calendar's months, or, where
    // the rows hold several, every calendar's month in each caption and each row's months after its name.
    void captionMonths();
    void showRowValues(int row);
    // The rows of a family's members put in the order of its members in the tree, in the places they take.
    void orderMemberRowsAsTree(const QTreeWidgetItem* family);
    QString selectedKey() const;
    bool mergeFromDatabase(bool ask);
    // Before a save: the ownership values both this window and another session changed, each named with both
    // values; Yes keeps this window's, No takes theirs. False (Cancel) when nothing may be saved.
    bool settleConflicts();
    bool asksToSave();
    // The question as the program ends (CloseAsProgramEnds). False when the changes are lost by a failed save.
    bool savedAsProgramEnds();
    // Before Update Ownership %: with unsaved changes, the question; Yes saves. False when nothing may run.
    bool SavedBeforeUpdate();

    QTreeWidget* tvwFamily_ = nullptr;
    platform::ReportGridView* grdYear_ = nullptr;
    std::shared_ptr<platform::ReportGrid> grid_;
    QLabel* lblYear_ = nullptr;
    QWidget* fraFamily_ = nullptr;          // the left-hand pane "Entit&y Family": its label and the tree
    QWidget* fraYear_ = nullptr;            // the right-hand pane: the label, the Ownership % bar and the grid
    QLabel* lblOwnership_ = nullptr;        // "Ownership %", above the percentage columns
    QPushButton* cmdRepeat_ = nullptr;      // "&Repeat %", right after the label
    QTimer* refreshTimer_ = nullptr;
    ToolbarOwner* toolbar_ = nullptr;
    families::FamilyBook book_;
    // The tables as book_ last knew them (its load, last merge or save): what differs from it in book_ was changed
    // here and stands when changes saved elsewhere are merged in.
    families::FamilyBook base_;
    // The ownership values this window and another session both changed since the last load or save, gathered by
    // every merge (the refresh tick's too, which merges without a word): named before the next save.
    std::vector<families::OwnershipConflict> conflicts_;
    output::TreeFindState find_;
    output::FindState gridFind_;
    QMenu* treePopup_ = nullptr;
    bool changed_ = false;
    bool readFailed_ = false;  // the last reading of the families failed: what the window shows is not the books'
    bool ending_ = false;  // closed as the program ends
    bool add_ = true, change_ = true, delete_ = true;
    bool inTick_ = false;
    bool refreshPending_ = false;  // a tick came while the cell editor was open
    bool sortOnActivate_ = false;
    QHash<QString, QAction*> actions_;
    QLineEdit* cellEditor_ = nullptr;  // the open in-cell editor, if any
    QPointer<QLineEdit> labelEditor_;  // the tree's open label editor, if any
    int editRow_ = 0, editCol_ = 0;
    bool committing_ = false;
    bool clearing_ = false;  // the Delete key is emptying cells
    QSplitter* splitter_ = nullptr;
    int split_ = 30;  // the tree's share of the width, in percent
    QString replaceText_;
    QStringList replaceHistory_;
    QString lastSavedAs_;  // the file the ownership grid was last saved as: its Save As dialogs start there
    // Entities chosen through Add's List... and accepted with OK: offered again by later Adds while the window lives.
    QStringList listedEntityNames_;
    QHash<int16_t, QString> builtNames_;  // the saved families' names as the tree was last built, by number
    QString newestIdentity_;  // the node added last (by a command, else the last one built); Enter on it adds
};
