// The report window's toolbar: its 34 buttons, the default set, the keys it keeps in QXWIN.INI [Report], the
// Options menu items that show, label, size, customise and reset it, and the command behind each button.
#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/SystemServices.h"
#include "app/ui/FrmCustomizeToolbar.h"
#include "app/ui/ToolBar2.h"
#include "app/ui/ToolbarOwner.h"
#include "report/ui/frmReport.h"

namespace {
const QString kSection = QStringLiteral("Report");
const QString kCrLf = QStringLiteral("\r\n");

// Every non-empty entry of a button list followed by ":".
QString normalList(const QString& list) {
    QString out;
    // An entry list of "&New" and "Prev" comes out as "&New:Prev:", the same form as
    // ToolbarDefaultList. With no entries left the result is empty, and ApplyToolbarPreferences
    // takes an empty stored list for no preference and loads the default buttons.
    for (const QString& e : ToolBar2Bas::SplitTBList(list))
        if (!e.isEmpty()) out += e + QLatin1Char(':');
    return out;
}

bool readFlag(const QString& key) { return WinIniQXbas::IniTextToBool(WinIniQXbas::ReadSuiteIni(kSection, key)); }
}  // namespace

// Each entry is a key, "?", a tip and a closing ":", so neither a key nor a tip may hold those two
// signs. The key, with its "&", is the text tbrToolbar_ButtonClick compares and the button lists
// store: renaming "Cell&s" here means renaming it in the command table and the default list too,
// and lists already saved would still hold the old key.
QString frmReport::ToolbarDefinitions() {
    return QStringLiteral(
        "&New?Create New Report (Ctrl+N):"
        "&Next?Next report:"
        "Excel?Export Report to Excel (Ctrl+K):"
        "&Print?Print (Ctrl+P):"
        "Previe&w?Preview (Ctrl+T):"
        "Cop&y?Copy (Ctrl+C):"
        "F&ind?Find (Ctrl+F):"
        "Cell&s?Format Select Cells (Ctrl+F1):"
        "Open?Open Saved Report (Ctrl+O):"
        "Save?Save Current Report (Ctrl+S):"
        "PDF?Save Report as PDF:"
        "XLS?Save Report as XLS:"
        "CSV?Save Report as CSV:"
        "Save HTML?Save report as HTML:"
        "Delete?Delete Custom Report:"
        "Print Setup?Print Setup:"
        "Prev?Run Previous Report:"
        "Copy All?Copy all Cells (Ctrl+Q):"
        "Select All?Select all Cells (Ctrl+A):"
        "Find Next?Find Next (F3):"
        "Ca&lc?Show Calculator:"
        "Calendar?Show Calendar:"
        "Notepad?Show Notepad:"
        "Bold?Bold the Selected Text(Ctrl+B):"
        "Italic?Italicize the Selected Text (Ctrl+I):"
        "Underline?Underline (Ctrl+U):"
        "Left?Align Text to the Left (Ctrl+L):"
        "Center?Center Text (Ctrl+E):"
        "Right?Align Text to the Right (Ctrl+R):"
        "Layout?Report Layout (Ctrl+M):"
        "Sort A-Z?Sort:"
        "Help?Help (F1):"
        "&Close?Close Current Report (Ctrl+W):"
        "E&xit?Exit (Ctrl+X):");
}

// Keys only, without tips, each spelled exactly as in ToolbarDefinitions. "&Next" is in the list
// although UpdateNewNextButtons hides it after every load.
QString frmReport::ToolbarDefaultList() {
    return QStringLiteral("&New:Prev:&Next:PDF:Excel:&Print:Previe&w:Cop&y:F&ind:Cell&s:Help:&Close:E&xit:");
}

// May be called again: the toolbar and its connections are made once, while the definitions, the
// default list and the stored preferences are applied on each call. The menu items must exist
// before the first call, since they are connected and checked here.
void frmReport::SetupReportToolbar() {
    toolbarCustomizeAllowed = false;
    // Without this test a second call would connect every menu item again, and one click would
    // then run its handler twice.
    if (toolbarOwner == nullptr) {
        toolbarOwner = new ToolbarOwner(this, kSection, ToolbarDefinitions(), ToolbarDefaultList());
        tbrToolbar = toolbarOwner->toolbar();
        tbrToolbar->setObjectName(QStringLiteral("tbrToolbar"));
        toolbarOwner->onButton = [this](const QString& key) { tbrToolbar_ButtonClick(key); };
        toolbarOwner->onDoubleClick = [this] { mnuToolBarCustomize_Click(); };
        tbrToolbar->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal gives the point in the toolbar's own coordinates, while popup() wants screen
        // coordinates, hence mapToGlobal. The status bar below needs the same.
        connect(tbrToolbar, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { mnuOptions->popup(tbrToolbar->mapToGlobal(at)); });
        statusBar()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(statusBar(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { mnuOptions->popup(statusBar()->mapToGlobal(at)); });
        // The items' own handlers set the checks.
        connect(mnuShowToolBar, &QAction::triggered, this, [this] {
            // Qt flips a checkable item before it emits triggered(). The flip is undone here
            // because mnuShowToolBar_Click flips the check itself; otherwise the two would cancel
            // out and the toolbar would stay as it was.
            mnuShowToolBar->setChecked(!mnuShowToolBar->isChecked());
            mnuShowToolBar_Click();
        });
        connect(mnuShowToolBarText, &QAction::triggered, this, [this] {
            mnuShowToolBarText->setChecked(!mnuShowToolBarText->isChecked());
            mnuShowToolBarText_Click();
        });
        connect(mnuSmallIcons, &QAction::triggered, this, [this] {
            // Undone for another reason than above: mnuToolbarIcons_Click returns at once when its
            // item is already checked, so with Qt's flip left in place a click would never change
            // the size.
            mnuSmallIcons->setChecked(!mnuSmallIcons->isChecked());
            mnuToolbarIcons_Click(1);
        });
        connect(mnuLargeIcons, &QAction::triggered, this, [this] {
            mnuLargeIcons->setChecked(!mnuLargeIcons->isChecked());
            mnuToolbarIcons_Click(2);
        });
        connect(mnuToolBarCustomize, &QAction::triggered, this, [this] { mnuToolBarCustomize_Click(); });
        connect(mnuToolBarReset, &QAction::triggered, this, [this] { mnuToolBarReset_Click(); });
    }
    tbrToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar2Bas::SplitTBDefs(ToolbarDefinitions(), TBAllKeys, TBAllTips);
    TBDefaultList = ToolbarDefaultList();
    TBPreferenceFile = QStringLiteral("QXWIN.INI");
    // Needs TBDefaultList, set just above, for the case that nothing is stored.
    ApplyToolbarPreferences(TBPreferenceFile);
    UpdateNewNextButtons();
}

// Brings the buttons, the toolbar's visibility, the icon size, the texts and the matching menu
// checks to the stored state in one pass. TBPreference decides for all of them: when it is empty,
// the other three keys are not even read, and the toolbar is shown with large icons and texts.
void frmReport::ApplyToolbarPreferences(const QString& file) {
    (void)file;  // always QXWIN.INI in the Windows folder
    ImageList& large = toolbarOwner->largeImages();
    ImageList& small = toolbarOwner->smallImages();
    const QString stored = WinIniQXbas::ReadSuiteIni(kSection, QStringLiteral("TBPreference"));
    bool showText = true;
    if (!stored.isEmpty()) {
        TBCurrentList = stored;
        ToolBar2Bas::LoadTBButtons(tbrToolbar, large, TBCurrentList, true, true);
        const bool shown = readFlag(QStringLiteral("ToolBar"));  // a missing key hides the toolbar
        tbrToolbar->setVisible(shown);
        mnuShowToolBar->setChecked(shown);
        const bool smallIcons = readFlag(QStringLiteral("ToolBarIcons"));
        ToolBar2Bas::SetTBIconSize(tbrToolbar, small, large, smallIcons);
        ShowToolbarIconSize(smallIcons ? 1 : 2);
        showText = readFlag(QStringLiteral("ToolBarText"));
    } else {
        TBCurrentList = TBDefaultList;
        ToolBar2Bas::LoadTBButtons(tbrToolbar, large, TBCurrentList, true, true);
        tbrToolbar->setVisible(true);
        mnuShowToolBar->setChecked(true);
        ToolBar2Bas::SetTBIconSize(tbrToolbar, small, large, false);
        ShowToolbarIconSize(2);
    }
    // Done for both branches after the buttons are loaded; showText is still true here when
    // nothing was stored.
    ToolBar2Bas::ShowTBText(tbrToolbar, showText);
    mnuShowToolBarText->setChecked(showText);
}

// Writes the four keys that ApplyToolbarPreferences reads. The other methods here change only the
// window and TBCurrentList, so a change is not kept until this runs.
void frmReport::SaveToolbarPreferences(const QString& file) {
    (void)file;
    WinIniQXbas::WriteSuiteIni(kSection, QStringLiteral("TBPreference"), TBCurrentList);
    // isHidden() tells whether the toolbar itself was hidden. isVisible() would also be false
    // while the whole window is not shown, and the toolbar would then be stored as switched off.
    WinIniQXbas::WriteSuiteIni(kSection, QStringLiteral("ToolBar"), WinIniQXbas::BoolToIniText(!tbrToolbar->isHidden()));
    // The texts and the icon size are stored from the menu checks, not asked of the toolbar.
    WinIniQXbas::WriteSuiteIni(kSection, QStringLiteral("ToolBarText"),
                               WinIniQXbas::BoolToIniText(mnuShowToolBarText->isChecked()));
    WinIniQXbas::WriteSuiteIni(kSection, QStringLiteral("ToolBarIcons"),
                               WinIniQXbas::BoolToIniText(mnuSmallIcons->isChecked()));
}

// Takes the next-report command off both the toolbar and the File menu. Loading a button list can
// bring "&Next" back, so setup, customise and reset each call this after their load.
void frmReport::UpdateNewNextButtons() {
    // Only a shown button can be hidden this way; a key that is not on the toolbar is ignored.
    if (QAction* next = ToolBar2Bas::TBButton(tbrToolbar, QStringLiteral("&Next")); next && next->isVisible())
        next->setVisible(false);
    mnuFileNext->setVisible(false);
}

// Code 1 is small and 2 is large; another value counts as large. The size in use is checked and
// disabled, the other one unchecked and enabled: code 1 gives small checked and greyed, large free
// to click. So exactly one of the two is checked, which mnuToolbarIcons_Click relies on.
void frmReport::ShowToolbarIconSize(int code) {
    if (code != 1 && code != 2) code = 2;
    mnuSmallIcons->setChecked(code == 1);
    mnuLargeIcons->setChecked(code == 2);
    mnuSmallIcons->setEnabled(code != 1);
    mnuLargeIcons->setEnabled(code != 2);
}

// Runs a button in three stages: a disabled button stops at once, a key found in the table
// triggers its menu item, and the remaining keys are handled one by one below. Sharing the menu
// item keeps the button and the menu on the same code and the same rights.
void frmReport::tbrToolbar_ButtonClick(const QString& key) {
    QAction* button = ToolBar2Bas::TBButton(tbrToolbar, key);
    if (button != nullptr && !button->isEnabled()) return;
    // Formatting acts on the header or footer box when a box had the focus last, else on the grid's selection.
    auto format = [this, &key](void (frmReport::*boxOperation)(int)) {
        // The box operations get the index of the box; the grid's callback gets the button's key
        // instead and is skipped when none is set.
        if (FocusContext == 1) (this->*boxOperation)(BoxIndex);
        else if (GridFormatButton) GridFormatButton(key);
    };
    const QList<std::pair<QString, QAction*>> commands = {
        {QStringLiteral("&New"), mnuFileNew},
        {QStringLiteral("Excel"), mnuFileExportExcel},
        {QStringLiteral("&Print"), mnuFilePrint},
        {QStringLiteral("Previe&w"), mnuFilePreview},
        {QStringLiteral("Cop&y"), mnuEditCopy},
        {QStringLiteral("F&ind"), mnuEditFind},
        {QStringLiteral("Cell&s"), mnuFormatCells},
        {QStringLiteral("Open"), mnuFileOpen},
        {QStringLiteral("Save"), mnuFileSave},
        {QStringLiteral("PDF"), mnuFileSaveAsPdf},
        {QStringLiteral("XLS"), mnuFileSaveAsXls},
        {QStringLiteral("CSV"), mnuFileSaveAsCsv},
        {QStringLiteral("Save HTML"), mnuFileSaveAsHtml},
        {QStringLiteral("Delete"), mnuFileDeleteCustom},
        {QStringLiteral("Print Setup"), mnuFilePrintSetup},
        {QStringLiteral("Copy All"), mnuEditCopyAll},
        {QStringLiteral("Select All"), mnuEditSelectAll},
        {QStringLiteral("Find Next"), mnuEditFindNext},
        {QStringLiteral("Ca&lc"), mnuViewCalculator},
        {QStringLiteral("Calendar"), mnuViewCalendar},
        {QStringLiteral("Notepad"), mnuViewNotepad},
        {QStringLiteral("Layout"), mnuFormatLayout},
        {QStringLiteral("Sort A-Z"), mnuSortReport},
        {QStringLiteral("&Close"), mnuFileClose},
        {QStringLiteral("E&xit"), mnuExit},
    };
    // The match is exact, including case and "&". A key defined without a row here or a branch
    // below ends in the "No Toolbar click" box.
    for (const auto& [name, item] : commands) {
        if (name != key) continue;
        // A command the user may not run here (its item disabled by the rights) does nothing from the toolbar
        // either: trigger() ignores a disabled item.
        item->trigger();
        return;
    }
    // Keeps the key from reaching that box.
    if (key == QLatin1String("&Next")) return;  // never shown
    if (key == QLatin1String("Prev")) RunRecentReport(2);
    else if (key == QLatin1String("Help")) ModHelp::ShowHelp(QStringLiteral("Report Grid"));
    else if (key == QLatin1String("Bold")) format(&frmReport::ToggleRtfBold);
    else if (key == QLatin1String("Italic")) format(&frmReport::ToggleRtfItalic);
    else if (key == QLatin1String("Underline")) format(&frmReport::ToggleRtfUnderline);
    else if (key == QLatin1String("Left")) format(&frmReport::AlignRtfLeft);
    else if (key == QLatin1String("Center")) format(&frmReport::ToggleRtfCenter);
    else if (key == QLatin1String("Right")) format(&frmReport::ToggleRtfRight);
    else AlertBoxBas::InfoBox(QStringLiteral("No Toolbar click for button:") + kCrLf + key);
}

// Flips the check and lets the toolbar follow it, so a caller must pass the check as it was before
// the click. The grid is fitted again because the toolbar's space is taken or freed.
void frmReport::mnuShowToolBar_Click() {
    mnuShowToolBar->setChecked(!mnuShowToolBar->isChecked());
    tbrToolbar->setVisible(mnuShowToolBar->isChecked());
    FitGridToWindow();
}

void frmReport::mnuShowToolBarText_Click() {
    mnuShowToolBarText->setChecked(!mnuShowToolBarText->isChecked());
    ToolBar2Bas::ShowTBText(tbrToolbar, mnuShowToolBarText->isChecked());
    WinSubBas::WaitSeconds(0.01F);
    FitGridToWindow();
}

// 1 asks for small icons, any other value for large.
void frmReport::mnuToolbarIcons_Click(int i) {
    QAction* item = i == 1 ? mnuSmallIcons : mnuLargeIcons;
    if (item->isChecked()) return;
    // Flipping both works because one is on and the other off. From large, i = 1 turns small on
    // and large off, smallIcons becomes true and ShowToolbarIconSize(1) then greys the small item
    // and frees the large one.
    mnuSmallIcons->setChecked(!mnuSmallIcons->isChecked());
    mnuLargeIcons->setChecked(!mnuLargeIcons->isChecked());
    const bool smallIcons = mnuSmallIcons->isChecked();
    ToolBar2Bas::SetTBIconSize(tbrToolbar, toolbarOwner->smallImages(), toolbarOwner->largeImages(), smallIcons);
    ShowToolbarIconSize(smallIcons ? 1 : 2);
    WinSubBas::WaitSeconds(0.01F);
    FitGridToWindow();
}

void frmReport::mnuToolBarCustomize_Click() {
    // A double click on the toolbar comes here directly, not through the menu item, so the item's
    // disabled state has to be tested here as well.
    if (!mnuToolBarCustomize->isEnabled()) return;
    QString defined = ToolbarDefinitions();
    if (defined.endsWith(QLatin1Char(':'))) defined.chop(1);  // the dialog adds the closing ":"
    // Both start from the menu checks, go to the dialog and are read back after it to set the
    // checks again.
    bool smallIcons = mnuSmallIcons->isChecked();
    bool showText = mnuShowToolBarText->isChecked();
    QString newList;
    CustomizeToolbarbas::RunCustomizeToolbar(tbrToolbar, defined, TBCurrentList, TBDefaultList,
                                             toolbarOwner->largeImages(), toolbarOwner->smallImages(), smallIcons,
                                             showText, newList, this);
    TBCurrentList = normalList(newList);
    mnuShowToolBarText->setChecked(showText);
    ShowToolbarIconSize(smallIcons ? 1 : 2);
    UpdateNewNextButtons();
    FitGridToWindow();
}

void frmReport::mnuToolBarReset_Click() {
    // The default buttons with their texts, whatever "Show Toolbar Te&xt" says; the icon size and the checks stay.
    TBCurrentList = TBDefaultList;
    ToolBar2Bas::LoadTBButtons(tbrToolbar, toolbarOwner->largeImages(), TBCurrentList, true, true);
    ToolBar2Bas::ShowTBText(tbrToolbar, true);
    // The default list has just brought "&Next" back.
    UpdateNewNextButtons();
    WinSubBas::WaitSeconds(0.01F);
    FitGridToWindow();
}
