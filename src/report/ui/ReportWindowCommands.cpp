// The report window's File, Edit, View, Options and Help commands other than saving and printing, and its key
// handler.
#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTextEdit>

#include "app/ui/ColourChoice.h"
#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MessageBoxes.h"
#include "app/ProgramStarter.h"
#include "app/ui/FocusCues.h"
#include "app/ui/CalendarDialog.h"
#include "output/GridFind.h"
#include "report/GridPreparation.h"
#include "output/GridTools.h"
#include "output/ui/FindDialog.h"
#include "output/ui/ReportSetupDialog.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/ReportSettingsFile.h"
#include "report/ui/ReportPopupMenu.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "app/StringHelpers.h"
#include "app/ui/StartupWindows.h"
#include "users/SessionTracker.h"
#include "users/UserProfiles.h"
#include "users/ui/LoggedInUsersWindow.h"
#include "users/ui/LoginDialog.h"
#include "users/ui/ManageUsersWindow.h"

namespace {
// Wires the report window's menu items to their actions and answers its keys, so that a menu click
// and a key can end in the same method. Copying, and a search begun from the dialog, first carry
// the view's selection into the report grid through SyncGridSelection, because they work from the
// grid's own position. installCommands needs the menu items to exist already, and it fills two
// hooks, PickColor and ShowReportSetup, which the colour and layout commands call later. Colours
// travel as one number with red in the lowest byte: 255 is pure red, 0xFF0000 pure blue.
QColor bgr(long c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The caption of a menu item without its access-key marks and its trailing "...".
QString plainCaption(const QAction* item) {
    QString text = item->text();
    // Every ampersand goes, a doubled one too, so "&Index..." comes out as "Index".
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("..."))) text.chop(3);
    return text;
}
}  // namespace

// Meant to run once for a window: a second call would connect the items again, and one click would
// then run its command twice.
void ReportWindow::installCommands() {
    connect(mnuFileClose, &QAction::triggered, this, &ReportWindow::NewReport);
    connect(mnuSwitchUser, &QAction::triggered, this, &ReportWindow::SwitchUser);
    connect(mnuManageUsers, &QAction::triggered, this, [this] {
        ManageUsersWindow::ShowWindow();
        // Opening installs the profiles; Remove All takes them away (and with them the logged-in user).
        mnuSwitchUser->setEnabled(users::UserProfilesInstalled());
        ApplyReportWindowRights();
    });
    connect(mnuHelpViewLoggedInUsers, &QAction::triggered, this, [] { LoggedInUsersWindow::ShowWindow(); });
    connect(mnuEditCopy, &QAction::triggered, this, &ReportWindow::EditCopy);
    connect(mnuEditCopyAll, &QAction::triggered, this, &ReportWindow::EditCopyAll);
    connect(mnuEditSelectAll, &QAction::triggered, this, &ReportWindow::EditSelectAll);
    connect(mnuEditFind, &QAction::triggered, this, [this] { FindInReport(false); });
    connect(mnuEditFindNext, &QAction::triggered, this, [this] { FindInReport(true); });
    // The colour dialog answers Set Alternate Back Color (the load's own handler is replaced).
    disconnect(mnuViewSetAltBackColor, &QAction::triggered, this, nullptr);
    // Has to follow the disconnect, which takes away every connection from this item's signal to
    // the window and would remove this one too.
    connect(mnuViewSetAltBackColor, &QAction::triggered, this, &ReportWindow::SetAlternateBackColor);
    connect(mnuViewCalculator, &QAction::triggered, this, [] { app::OpenCalculator(); });
    connect(mnuViewCalendar, &QAction::triggered, this, [] { app::calendar_dialog::ShowCalendar(); });
    connect(mnuViewNotepad, &QAction::triggered, this, [] { app::OpenInNotepad(QString()); });
    connect(mnuViewReportSettings, &QAction::triggered, this, [] {
        app::ViewFileIfExists(report::ReportSettingsFile(), QStringLiteral("Report Settings"), false);
    });
    connect(mnuFormatLayout, &QAction::triggered, this, &ReportWindow::ReportLayout);
    // The item is captured by value because the loop variable is gone by the time of the click;
    // its caption is read at the click, so the help topic follows the caption of that moment.
    for (QAction* item : {mnuHelpProcedures, mnuHelpTroubleshooting, mnuHelpSearch, mnuHelpIndex})
        connect(item, &QAction::triggered, this, [item] { app::ShowHelp(plainCaption(item)); });
    popupMenu = new ReportPopupMenu(this);
    // The dialog's OK renders the report anew with the choices, so the preview and the Print dialog show them.
    GLOBAL.Rpt.ShowReportSetup = [](const QString& caption) {
        // The caption picks the dialog by exact match: anything other than "Report Setup", such as
        // the "Report Layout" that ReportLayout passes, opens the layout dialog.
        if (caption == QLatin1String("Report Setup")) output::ShowReportSetup(ReportWindow::instance());
        else output::ShowReportLayout(ReportWindow::instance());
    };
    // A picker that was set earlier is kept; this one only fills an empty hook.
    if (!PickColor) {
        PickColor = [this](long& colour) {
            // The dialog opens on the colour passed in. When it is cancelled the colour is left
            // untouched and false tells the caller to change nothing.
            const QColor chosen = app::ChooseColour(bgr(colour), this);
            if (!chosen.isValid()) return false;
            // The reverse of bgr: red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023.
            colour = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
            return true;
        };
    }
}

// Opens the selection dialog inside a step, so that a RuntimeError raised there is worded with the
// menu item's own caption.
void ReportWindow::NewReport() {
    platform::StepRunner runner([this](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("Selecting ") + mnuFileNew->text());
    });
    runner.step([] {
        ReportSelectionDialog* dialog = ReportSelectionDialog::load();
        if (!dialog) return;
        dialog->show();
        // A dialog that was already open behind other windows is not brought forward by show()
        // alone.
        dialog->raise();
        dialog->activateWindow();
        // A disabled list cannot take the focus, so it is then left where activation put it.
        if (dialog->lstRepSel && dialog->lstRepSel->isEnabled()) dialog->lstRepSel->setFocus();
    });
}

void ReportWindow::SwitchUser() {
    if (!users::UserProfilesInstalled()) return;
    const QString name = LoginDialog::Ask(app::PlainMenuCaption(mnuSwitchUser));
    if (name.isEmpty()) return;  // cancelled: the current user stays
    // Noted before the login, so that the last step knows whether the user had the selection
    // dialog open.
    const bool selectionOpen = ReportSelectionDialog::instance() && ReportSelectionDialog::instance()->isVisible();
    app::startup::LoginUser(name);
    // The session's row names the user now logged in.
    SessionTracker::GetSessionTracker().ChangeLoginUser(users::CurrentUserName());
    // The report of the user before, made from books the new user may not open, is not left on the window.
    if (!report::run::ShownReportOpenToUser()) {
        report::ClearReportGrid();
        report::SetReportCaption(GLOBAL.Rpt.ReportCaption);
        platform::ui().messageBox({QStringLiteral("The report on the window was made from the books of entities user \"") +
                                       users::CurrentUserName() +
                                       QStringLiteral("\" may not open: it is cleared."),
                                   GLOBAL.sTitle});
    }
    // Every open window takes the new user's rights: this one now, the selection dialog by loading anew.
    ApplyReportWindowRights();
    // The dialog comes back only if it was open before and the new user's view column is above
    // zero.
    if (selectionOpen && users::CurrentUserViewColumn() > 0) {
        if (ReportSelectionDialog* dialog = ReportSelectionDialog::load()) {
            dialog->show();
            dialog->raise();
        }
    }
}

// Carries the view's selection into the grid. The view's rows leave out the heading, so each row
// number passes through gridRow on the way. Several selected ranges become the one rectangle
// around them: rows 2 and 7 picked apart count as 2 to 7. With no current cell or nothing
// selected, the grid keeps what it had.
void ReportWindow::SyncGridSelection() {
    auto& g = report::Grid();
    auto* model = faReport->gridModel();
    const QModelIndex current = faReport->currentIndex();
    const QItemSelection selection = faReport->selectionModel()->selection();
    if (!current.isValid() || selection.isEmpty()) return;
    // The extremes are set so that the first range replaces all four; the check above makes sure
    // there is at least one range.
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    // The grid's own selection stands when the view shows it (it may reach into the heading row).
    const int fixed = model->gridRow(0);
    if (g.currentRow() >= 0 && g.currentCol() >= 0) {
        // The grid's top row is raised to the first row the view can show before comparing. With
        // that row at 1, a grid selection of rows 0 to 5 matches a view selection of 1 to 5 and is
        // left alone; selecting anew would drop the heading row from it.
        const int r1 = std::max(std::min(g.currentRow(), g.rowSel()), fixed);
        const int r2 = std::max(g.currentRow(), g.rowSel());
        const int c1 = std::min(g.currentCol(), g.colSel()), c2 = std::max(g.currentCol(), g.colSel());
        if (model->gridRow(top) == r1 && model->gridRow(bottom) == r2 && left == c1 && right == c2) return;
    }
    const int row = model->gridRow(current.row()), col = current.column();
    // The current cell stays the starting corner and the far side becomes the end: with rows 2 to
    // 5 selected and the current cell in row 5, the other row is 2.
    const int otherRow = model->gridRow(current.row() == top ? bottom : top);
    const int otherCol = col == left ? right : left;
    g.select(row, col, otherRow, otherCol);
}

void ReportWindow::EditCopy() {
    // In context 1 the command belongs to the text box numbered BoxIndex and the grid is not
    // touched; EditSelectAll divides the work the same way.
    if (FocusContext == 1) {
        CopyRtfSelection(BoxIndex);  // plain text
        return;
    }
    SyncGridSelection();
    const auto& g = report::Grid();
    // A negative row or column means the grid has no current cell, so there is nothing to copy.
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    output::FlexCopyToClipboard(g);
    faReport->setFocus();
}

void ReportWindow::EditSelectAll() {
    if (FocusContext == 1) {
        SelectAllRtf(BoxIndex);
        return;
    }
    output::FlexSelectAllCells(report::Grid());
}

// The whole report, or the whole text box, stays selected afterwards; the earlier selection is not
// put back.
void ReportWindow::EditCopyAll() {
    EditSelectAll();
    EditCopy();
}

void ReportWindow::FindInReport(bool next) {
    auto& g = report::Grid();
    bool found = false;
    // The position a search reached belongs to the report it searched: in another report the search starts at the
    // top of the range (the whole grid for one cell), wherever the last one stopped.
    static int searchedGrid = -1;  // the report FindState's position belongs to (one report window)
    if (searchedGrid != report::ReportGridsCleared()) {
        searchedGrid = report::ReportGridsCleared();
        FindState.rangeStart = FindState.startRow = 0;
        FindState.currentCol = -1;
    }
    // Find Next before anything has been searched for has no text to repeat, so it falls through
    // to the dialog.
    if (next && !FindState.text.isEmpty()) {
        found = output::FindFlexNext(g, FindState, QStringLiteral("Find"));
    } else {
        // The search range is taken from the grid's selection, which must therefore match the view
        // first. Find Next skips this because it carries on from the position in FindState.
        SyncGridSelection();
        output::FindFlexRange(g, FindState);
        found = output::FindFlexDialog(g, FindState, QStringLiteral("Find"), this);
    }
    if (found) {
        faReport->setFocus();
        // The hit is a grid row and the view needs a model row, hence modelRow. A place without a
        // valid index is not scrolled to.
        const QModelIndex index = faReport->gridModel()->index(faReport->gridModel()->modelRow(g.currentRow()),
                                                               g.currentCol());
        if (index.isValid()) faReport->scrollTo(index);
    }
}

// Black, colour 0, doubles as "off": it unchecks the menu item and stops the alternating rows.
void ReportWindow::SetAlternateBackColor() {
    // The picker works on a copy, so cancelling leaves AltBackColor as it was.
    long colour = AltBackColor;
    if (!PickColor || !PickColor(colour)) return;
    AltBackColor = colour;
    mnuViewAltBackColor->setChecked(colour != 0);
    faReport->setAlternatingRowColors(colour != 0);
    // palette() gives a read-only reference, so a copy is changed and set back.
    QPalette p = faReport->palette();
    p.setColor(QPalette::AlternateBase, bgr(colour));
    faReport->setPalette(p);
}

// Preparing for the printer comes first, so the layout dialog opens on a report already prepared.
// A hook that is not set is passed over.
void ReportWindow::ReportLayout() {
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        platform::ui().setWaitCursor(false);  // the box is not shown under the wait cursor
        return platform::StandardErrorText(e.number(), e.description(), QStringLiteral("during Report Layout."));
    });
    runner.step([] {
        if (GLOBAL.Rpt.PrepareReportForPrinter) GLOBAL.Rpt.PrepareReportForPrinter();
    });
    runner.step([] {
        if (GLOBAL.Rpt.ShowReportSetup) GLOBAL.Rpt.ShowReportSetup(QStringLiteral("Report Layout"));
    });
}

// Returns true when the key has been used up. The form-printing key is tried before all others.
bool ReportWindow::HandleKeyDown(QKeyEvent* e) {
    if (app::KeyDownPrintForm(e, this)) return true;
    // The keypad modifier is masked out, so Ctrl with the keypad's plus or minus works like the
    // main keys. The comparisons below are exact: Ctrl+Shift+B is not Ctrl+B.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const int key = e->key();
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_B: ToggleCellFont(1); return true;
        case Qt::Key_I: ToggleCellFont(4); return true;
        case Qt::Key_U: ToggleCellFont(2); return true;
        case Qt::Key_L: AlignSelection(platform::AlignLeftTop); return true;
        case Qt::Key_E: AlignSelection(platform::AlignCenterTop); return true;
        case Qt::Key_R: AlignSelection(platform::AlignRightTop); return true;
        case Qt::Key_Plus:
        // On keyboards where plus is the shifted equals key, this lets Ctrl work without Shift.
        case Qt::Key_Equal: ExpandRow(); return true;
        case Qt::Key_Minus: CollapseRow(); return true;
        default: return false;
        }
    }
    // The same command for keyboards on which typing a plus needs Shift.
    if ((mods & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Plus) {
        ExpandRow();
        return true;
    }
    if (mods == Qt::AltModifier) {
        switch (key) {
        case Qt::Key_C:
        case Qt::Key_N: NewReport(); return true;
        case Qt::Key_I: FindInReport(false); return true;
        // trigger() does nothing on a disabled item, so Print and Preview obey their menu state
        // from the keyboard too; FormatCells checks its own item instead.
        case Qt::Key_P: mnuFilePrint->trigger(); return true;
        case Qt::Key_S: FormatCells(); return true;
        case Qt::Key_U: ReportLayout(); return true;
        case Qt::Key_W: mnuFilePreview->trigger(); return true;
        case Qt::Key_X: close(); return true;
        case Qt::Key_Y: EditCopy(); return true;
        default: return false;
        }
    }
    if (mods == Qt::NoModifier && key == Qt::Key_F1) {
        app::ShowHelp(QStringLiteral("Report Grid"));
        return true;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_Escape) {
        // Without the right to choose a new report, Esc asks nothing (it would lead to the selection anyway).
        if (mnuFileNew->isEnabled() &&
            app::YesNoCancelBox(QStringLiteral("Select a new report?")) == 1)
            NewReport();
        // Esc counts as used even if the user declines or the item is disabled, so it is not
        // passed on.
        return true;
    }
    return false;
}
