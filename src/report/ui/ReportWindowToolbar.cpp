// The report window's toolbar: its 34 buttons, the default set, the keys it keeps in QXWIN.INI [Report], the
// Options menu items that show, label, size, customise and reset it, the command behind each button and the theme
// icons the buttons' menu items share with them.
#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/SystemServices.h"
#include "app/ui/CustomizeToolbarDialog.h"
#include "app/ui/ToolbarButtons.h"
#include "app/ui/ToolbarOwner.h"
#include "report/ui/ReportWindow.h"

namespace {
const QString kSection = QStringLiteral("Report");
const QString kCrLf = QStringLiteral("\r\n");

// Every non-empty entry of a button list followed by ":".
QString normalList(const QString& list) {
    QString out;
    for (const QString& e : app::SplitTBList(list))
        if (!e.isEmpty()) out += e + QLatin1Char(':');
    return out;
}

bool readFlag(const QString& key) { return app::settings::IniTextToBool(app::settings::ReadSuiteIni(kSection, key)); }
}  // namespace

QString ReportWindow::ToolbarDefinitions() {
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

QString ReportWindow::ToolbarDefaultList() {
    return QStringLiteral("&New:Prev:&Next:PDF:Excel:&Print:Previe&w:Cop&y:F&ind:Cell&s:Help:&Close:E&xit:");
}

void ReportWindow::SetupReportToolbar() {
    toolbarCustomizeAllowed = false;
    if (toolbarOwner == nullptr) {
        toolbarOwner = new ToolbarOwner(this, kSection, ToolbarDefinitions(), ToolbarDefaultList());
        tbrToolbar = toolbarOwner->toolbar();
        tbrToolbar->setObjectName(QStringLiteral("tbrToolbar"));
        toolbarOwner->onButton = [this](const QString& key) { tbrToolbar_ButtonClick(key); };
        toolbarOwner->onDoubleClick = [this] { mnuToolBarCustomize_Click(); };
        tbrToolbar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tbrToolbar, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { mnuOptions->popup(tbrToolbar->mapToGlobal(at)); });
        statusBar()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(statusBar(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { mnuOptions->popup(statusBar()->mapToGlobal(at)); });
        // The items' own handlers set the checks.
        connect(mnuShowToolBar, &QAction::triggered, this, [this] {
            mnuShowToolBar->setChecked(!mnuShowToolBar->isChecked());
            mnuShowToolBar_Click();
        });
        connect(mnuShowToolBarText, &QAction::triggered, this, [this] {
            mnuShowToolBarText->setChecked(!mnuShowToolBarText->isChecked());
            mnuShowToolBarText_Click();
        });
        connect(mnuSmallIcons, &QAction::triggered, this, [this] {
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
    SetMenuIcons();
    app::SplitTBDefs(ToolbarDefinitions(), TBAllKeys, TBAllTips);
    TBDefaultList = ToolbarDefaultList();
    TBPreferenceFile = QStringLiteral("QXWIN.INI");
    ApplyToolbarPreferences(TBPreferenceFile);
    UpdateNewNextButtons();
}

void ReportWindow::ApplyToolbarPreferences(const QString& file) {
    (void)file;  // always QXWIN.INI in the Windows folder
    ImageList& large = toolbarOwner->largeImages();
    ImageList& small = toolbarOwner->smallImages();
    const QString stored = app::settings::ReadSuiteIni(kSection, QStringLiteral("TBPreference"));
    bool showText = true;
    if (!stored.isEmpty()) {
        // A stored key this window has no picture for is passed over with one notice, as in every window's toolbar:
        // the rest of the list loads, and the list saved at shutdown no longer names it.
        TBCurrentList = app::PassOverUnknownTBKeys(stored, large);
        app::LoadTBButtons(tbrToolbar, large, TBCurrentList, true, true);
        const bool shown = readFlag(QStringLiteral("ToolBar"));  // a missing key hides the toolbar
        tbrToolbar->setVisible(shown);
        mnuShowToolBar->setChecked(shown);
        const bool smallIcons = readFlag(QStringLiteral("ToolBarIcons"));
        app::SetTBIconSize(tbrToolbar, small, large, smallIcons);
        ShowToolbarIconSize(smallIcons ? 1 : 2);
        showText = readFlag(QStringLiteral("ToolBarText"));
    } else {
        TBCurrentList = TBDefaultList;
        app::LoadTBButtons(tbrToolbar, large, TBCurrentList, true, true);
        tbrToolbar->setVisible(true);
        mnuShowToolBar->setChecked(true);
        app::SetTBIconSize(tbrToolbar, small, large, false);
        ShowToolbarIconSize(2);
    }
    app::ShowTBText(tbrToolbar, showText);
    mnuShowToolBarText->setChecked(showText);
    SyncToolbarButtons();
}

void ReportWindow::SyncToolbarButtons() {
    // A button is enabled as its menu item is (the report on the window, the user's rights), so that a command the
    // user cannot run never looks available on the toolbar; its click would do nothing either way.
    if (tbrToolbar == nullptr) return;
    for (const auto& [key, item] : ToolbarMenuCommands())
        if (app::HasTBButton(tbrToolbar, key)) app::SetTBButtonEnabled(tbrToolbar, key, item->isEnabled());
}

void ReportWindow::SaveToolbarPreferences(const QString& file) {
    (void)file;
    app::settings::WriteSuiteIni(kSection, QStringLiteral("TBPreference"), TBCurrentList);
    app::settings::WriteSuiteIni(kSection, QStringLiteral("ToolBar"), app::settings::BoolToIniText(!tbrToolbar->isHidden()));
    app::settings::WriteSuiteIni(kSection, QStringLiteral("ToolBarText"),
                               app::settings::BoolToIniText(mnuShowToolBarText->isChecked()));
    app::settings::WriteSuiteIni(kSection, QStringLiteral("ToolBarIcons"),
                               app::settings::BoolToIniText(mnuSmallIcons->isChecked()));
}

void ReportWindow::UpdateNewNextButtons() {
    // Only a shown button can be hidden this way; a key that is not on the toolbar is ignored.
    if (QAction* next = app::TBButton(tbrToolbar, QStringLiteral("&Next")); next && next->isVisible())
        next->setVisible(false);
    mnuFileNext->setVisible(false);
}

void ReportWindow::ShowToolbarIconSize(int code) {
    if (code != 1 && code != 2) code = 2;
    mnuSmallIcons->setChecked(code == 1);
    mnuLargeIcons->setChecked(code == 2);
    mnuSmallIcons->setEnabled(code != 1);
    mnuLargeIcons->setEnabled(code != 2);
}

void ReportWindow::tbrToolbar_ButtonClick(const QString& key) {
    QAction* button = app::TBButton(tbrToolbar, key);
    if (button != nullptr && !button->isEnabled()) return;
    // Formatting acts on the header or footer box when a box had the focus last, else on the grid's selection.
    // A box the change right has disabled since it last had the focus is not edited from here either.
    auto format = [this, &key](void (ReportWindow::*boxOperation)(int)) {
        if (FocusContext == 1) {
            if (rtfHeadFooter[static_cast<size_t>(BoxIndex)]->isEnabled()) (this->*boxOperation)(BoxIndex);
        } else if (GridFormatButton) {
            GridFormatButton(key);
        }
    };
    for (const auto& [name, item] : ToolbarMenuCommands()) {
        if (name != key) continue;
        // A command the user may not run here (its item disabled by the rights) does nothing from the toolbar
        // either: trigger() ignores a disabled item.
        item->trigger();
        return;
    }
    if (key == QLatin1String("&Next")) return;  // never shown
    if (key == QLatin1String("Prev")) RunRecentReport(2);
    else if (key == QLatin1String("Help")) app::ShowHelp(QStringLiteral("Report Grid"));
    else if (key == QLatin1String("Bold")) format(&ReportWindow::ToggleRtfBold);
    else if (key == QLatin1String("Italic")) format(&ReportWindow::ToggleRtfItalic);
    else if (key == QLatin1String("Underline")) format(&ReportWindow::ToggleRtfUnderline);
    else if (key == QLatin1String("Left")) format(&ReportWindow::AlignRtfLeft);
    else if (key == QLatin1String("Center")) format(&ReportWindow::ToggleRtfCenter);
    else if (key == QLatin1String("Right")) format(&ReportWindow::ToggleRtfRight);
    else app::InfoBox(QStringLiteral("No Toolbar click for button:") + kCrLf + key);
}

QList<std::pair<QString, QAction*>> ReportWindow::ToolbarMenuCommands() const {
    return {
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
}

void ReportWindow::SetMenuIcons() {
    // A menu item shows the picture of its toolbar button.
    for (const auto& [key, item] : ToolbarMenuCommands()) item->setIcon(app::ButtonPicture(key, 16));
    mnuHelpContents->setIcon(app::ButtonPicture(QStringLiteral("Help"), 16));
    mnuFileSaveAs->setIcon(app::ButtonPicture(QStringLiteral("Save As"), 16));
}

void ReportWindow::mnuShowToolBar_Click() {
    mnuShowToolBar->setChecked(!mnuShowToolBar->isChecked());
    tbrToolbar->setVisible(mnuShowToolBar->isChecked());
    FitGridToWindow();
}

void ReportWindow::mnuShowToolBarText_Click() {
    mnuShowToolBarText->setChecked(!mnuShowToolBarText->isChecked());
    app::ShowTBText(tbrToolbar, mnuShowToolBarText->isChecked());
    app::WaitSeconds(0.01F);
    FitGridToWindow();
}

void ReportWindow::mnuToolbarIcons_Click(int i) {
    QAction* item = i == 1 ? mnuSmallIcons : mnuLargeIcons;
    if (item->isChecked()) return;
    mnuSmallIcons->setChecked(!mnuSmallIcons->isChecked());
    mnuLargeIcons->setChecked(!mnuLargeIcons->isChecked());
    const bool smallIcons = mnuSmallIcons->isChecked();
    app::SetTBIconSize(tbrToolbar, toolbarOwner->smallImages(), toolbarOwner->largeImages(), smallIcons);
    ShowToolbarIconSize(smallIcons ? 1 : 2);
    app::WaitSeconds(0.01F);
    FitGridToWindow();
}

void ReportWindow::mnuToolBarCustomize_Click() {
    if (!mnuToolBarCustomize->isEnabled()) return;
    QString defined = ToolbarDefinitions();
    if (defined.endsWith(QLatin1Char(':'))) defined.chop(1);  // the dialog adds the closing ":"
    bool smallIcons = mnuSmallIcons->isChecked();
    bool showText = mnuShowToolBarText->isChecked();
    QString newList;
    app::RunCustomizeToolbar(tbrToolbar, defined, TBCurrentList, TBDefaultList,
                                             toolbarOwner->largeImages(), toolbarOwner->smallImages(), smallIcons,
                                             showText, newList, this);
    TBCurrentList = normalList(newList);
    mnuShowToolBarText->setChecked(showText);
    ShowToolbarIconSize(smallIcons ? 1 : 2);
    UpdateNewNextButtons();
    SyncToolbarButtons();
    FitGridToWindow();
}

void ReportWindow::mnuToolBarReset_Click() {
    // The default buttons with their texts, whatever "Show Toolbar Te&xt" says; the icon size and the checks stay.
    TBCurrentList = TBDefaultList;
    app::LoadTBButtons(tbrToolbar, toolbarOwner->largeImages(), TBCurrentList, true, true);
    app::ShowTBText(tbrToolbar, true);
    UpdateNewNextButtons();
    SyncToolbarButtons();
    app::WaitSeconds(0.01F);
    FitGridToWindow();
}
