// The chart selection window's settings in QXWIN.INI (section "Chart of Accounts Selection"): placement, the status
// bar, Include Sold, the property and active views, the split and the property columns' widths; its toolbar of 24
// buttons with Customize and Reset; the Options menu.
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QLayout>
#include <QScrollBar>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QFontMetrics>
#include <QToolBar>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cmath>

#include "app/MainSettingsFile.h"
#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/ToolbarOwner.h"
#include "platform/UiService.h"
#include "output/ui/TreeSpreadFind.h"
#include "pickers/ui/ChartSelectionWindow.h"

namespace pickers {

namespace {

const char* const kButtonDefinitions =
    "Copy?Copy:Find?Find:COA Custom?Custom Chart of Accounts (Ctrl+U):COA Master?Master Chart of Accounts (Ctrl+M):"
    "Expand?Expand:Collapse?Collapse:Print Screen?Print Screen:Print Properties?Print Account Properties:"
    "Refresh?Refresh screen (F5):Qualifier?Account Qualifier (Ctrl+Q):Find Next?Find Next in Chart (F3):"
    "Go to Chart?Go to Chart (Ctrl+G):Go to Prop?Go to Properties (Ctrl+A):Asset?Go to Assets (Ctrl+1):"
    "Liabilities?Go to Liabilities (Ctrl+2):Equity?Go to Equity (Ctrl+3):Income?Go to Income (Ctrl+4):"
    "Expenses?Go to Expenses (Ctrl+5):Find in Prop?Find in Properties:Find Next in Prop?Find Next in Properties:"
    "Sort A-Z?Sort ascending:Sort Z-A?Sort descending:Help?Help:Close?Close:";
const char* const kDefaultButtons = "Copy:Find:Expand:Collapse:COA Custom:COA Master:Help:Close:";

}  // namespace

QString ChartSelectionWindow::ToolbarDefinitions() { return QString::fromLatin1(kButtonDefinitions); }
QString ChartSelectionWindow::ToolbarDefaultList() { return QString::fromLatin1(kDefaultButtons); }

void ChartSelectionWindow::AddOptionCommands(QMenuBar* menuBar) {
    toolbar = new ToolbarOwner(fraCOA, SettingsSection(), ToolbarDefinitions(), ToolbarDefaultList());
    toolbar->onButton = [this](const QString& key) { RunToolbarButton(key); };
    // A double-click on the toolbar customizes as the menu item does, so the menu follows the dialog's choices.
    toolbar->onDoubleClick = [this] {
        if (mnuCustomizeToolbar->isEnabled()) mnuCustomizeToolbar->trigger();
    };
    mnuOptions = menuBar->addMenu(QStringLiteral("&Options"));
    QMenu* options = mnuOptions;
    mnuShowToolbar = options->addAction(QStringLiteral("Show Toolbar"));
    mnuShowToolbar->setObjectName(QStringLiteral("mnuShowToolbar"));
    mnuShowToolbar->setCheckable(true);
    mnuShowToolbarText = options->addAction(QStringLiteral("Show Toolbar Te&xt"));
    mnuShowToolbarText->setObjectName(QStringLiteral("mnuShowToolbarText"));
    mnuShowToolbarText->setCheckable(true);
    mnuSmallIcons = options->addAction(QStringLiteral("&Small Icons"));
    mnuSmallIcons->setObjectName(QStringLiteral("mnuSmallIcons"));
    mnuLargeIcons = options->addAction(QStringLiteral("&Large Icons"));
    mnuLargeIcons->setObjectName(QStringLiteral("mnuLargeIcons"));
    mnuSmallIcons->setCheckable(true);
    mnuLargeIcons->setCheckable(true);
    mnuCustomizeToolbar = options->addAction(QStringLiteral("Customi&ze Toolbar..."));
    mnuCustomizeToolbar->setObjectName(QStringLiteral("mnuCustomizeToolbar"));
    mnuResetToolbar = options->addAction(QStringLiteral("R&eset Toolbar"));
    mnuResetToolbar->setObjectName(QStringLiteral("mnuResetToolbar"));
    options->addSeparator();
    mnuShowStatusBar = options->addAction(QStringLiteral("Show &Status Bar"));
    mnuShowStatusBar->setObjectName(QStringLiteral("mnuShowStatusBar"));
    mnuShowStatusBar->setCheckable(true);
    mnuShowStatusBar->setChecked(true);
    QAction* printScreen = new QAction(QStringLiteral("Print &Screen"), this);
    menuBar->actions().first()->menu()->insertAction(mnuClose, printScreen);  // in the File menu, before Close
    printScreen->setObjectName(QStringLiteral("mnuPrintScreen"));
    connect(printScreen, &QAction::triggered, this, [this] { app::PrintFormImage(this); });
    QAction* help = menuBar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(help, &QAction::triggered, this, [] { app::ShowHelp(QStringLiteral("Chart of Accounts Selection")); });
    connect(mnuShowToolbar, &QAction::triggered, this, [this](bool on) { toolbar->SetShown(on); });
    connect(mnuShowToolbarText, &QAction::triggered, this, [this](bool on) {
        toolbar->SetShowText(on);
        RefreshAfterToolbar();
    });
    connect(mnuSmallIcons, &QAction::triggered, this, [this] { ChooseIconSize(true); });
    connect(mnuLargeIcons, &QAction::triggered, this, [this] { ChooseIconSize(false); });
    connect(mnuCustomizeToolbar, &QAction::triggered, this, [this] {
        toolbar->Customize();
        ShowToolbarChecks();
    });
    connect(mnuResetToolbar, &QAction::triggered, this, [this] {
        toolbar->Reset();
        ShowToolbarChecks();
        RefreshAfterToolbar();
    });
    connect(mnuShowStatusBar, &QAction::triggered, this, [this](bool on) { sbrCOA->setVisible(on); });
}

void ChartSelectionWindow::RunToolbarButton(const QString& key) {
    if (key == QLatin1String("Copy")) CopyNodeText();
    else if (key == QLatin1String("Find")) FindInChart();
    else if (key == QLatin1String("COA Custom")) ChooseCustomMaster(1);
    else if (key == QLatin1String("COA Master")) ChooseCustomMaster(2);
    else if (key == QLatin1String("Expand")) mnuExpand->trigger();
    else if (key == QLatin1String("Collapse")) mnuCollapse->trigger();
    else if (key == QLatin1String("Refresh")) Refresh();
    else if (key == QLatin1String("Qualifier")) ChangeQualifier();
    else if (key == QLatin1String("Find Next")) FindNextInChart();
    else if (key == QLatin1String("Asset")) GotoClass(0);
    else if (key == QLatin1String("Liabilities")) GotoClass(1);
    else if (key == QLatin1String("Equity")) GotoClass(2);
    else if (key == QLatin1String("Income")) GotoClass(3);
    else if (key == QLatin1String("Expenses")) GotoClass(4);
    else if (key == QLatin1String("Sort A-Z")) SortGridByColumn(std::max(1, grdAcct->currentColumn() + 1), 1);
    else if (key == QLatin1String("Sort Z-A")) SortGridByColumn(std::max(1, grdAcct->currentColumn() + 1), 2);
    else if (key == QLatin1String("Close")) CloseAndStore();
    else if (key == QLatin1String("Go to Chart")) GotoChart();
    else if (key == QLatin1String("Go to Prop")) GotoProperty(1, output::IsTreeViewActive());
    else if (key == QLatin1String("Find in Prop")) FindInProperties();
    else if (key == QLatin1String("Find Next in Prop")) FindNextInProperties();
    else if (key == QLatin1String("Print Screen")) app::PrintFormImage(this);
    else if (key == QLatin1String("Help")) app::ShowHelp(QStringLiteral("Chart of Accounts Selection"));
    else if (key == QLatin1String("Print Properties")) PrintProperties();
    else platform::ui().messageBox({QStringLiteral("No toolbar click for button:\r\n") + key, windowTitle()});
}

void ChartSelectionWindow::SetToolbarButtonStates() {
    if (!toolbar) return;
    app::SetTBButtonEnabled(toolbar->toolbar(), QStringLiteral("Expand"), mnuExpand->isEnabled());
    app::SetTBButtonEnabled(toolbar->toolbar(), QStringLiteral("Collapse"), mnuCollapse->isEnabled());
    app::SetTBButtonEnabled(toolbar->toolbar(), QStringLiteral("Qualifier"), mnuQualifier->isEnabled());
}

void ChartSelectionWindow::ShowToolbarChecks() {
    mnuShowToolbar->setChecked(toolbar->shown());
    mnuShowToolbarText->setChecked(toolbar->showText());
    mnuSmallIcons->setChecked(toolbar->smallIcons());
    mnuLargeIcons->setChecked(!toolbar->smallIcons());
    mnuSmallIcons->setEnabled(!toolbar->smallIcons());
    mnuLargeIcons->setEnabled(toolbar->smallIcons());
    SetToolbarButtonStates();  // the buttons were made again
}

void ChartSelectionWindow::ChooseIconSize(bool small) {
    if ((small ? mnuSmallIcons : mnuLargeIcons)->isChecked() && toolbar->smallIcons() == small) {
        ShowToolbarChecks();  // already so: nothing else
        return;
    }
    toolbar->SetSmallIcons(small);
    ShowToolbarChecks();
    RefreshAfterToolbar();
}

void ChartSelectionWindow::RefreshAfterToolbar() {
    // The toolbar's new size shows after the window is filled again.
    QCoreApplication::processEvents();
    Refresh();
}

void ChartSelectionWindow::ReadSettings() {
    using namespace app::settings;
    const QString section = SettingsSection();
    LoadFormSize(section, this, false, true);
    toolbar->Load();
    ShowToolbarChecks();
    const bool statusBar = IniTextToBool(ReadSuiteIniDefault(section, QStringLiteral("StatusBar"), QStringLiteral("1")));
    mnuShowStatusBar->setChecked(statusBar);
    sbrCOA->setVisible(statusBar);
    const QString sold = ReadSuiteIni(section, QStringLiteral("IncludeSold"));
    mnuIncludeSold->setChecked(sold.isEmpty() || IniTextToBool(sold));
    const long viewProp = ReadSuiteIniLong(section, QStringLiteral("ViewProp"), 1);
    // The stored view is checked and disabled, as choosing it from the menu leaves it: the view shown is never
    // offered as a command that would do nothing.
    if (viewProp >= 1 && viewProp <= 3)
        for (int v = 1; v <= 3; ++v) {
            mnuViewAccounts[v]->setChecked(v == viewProp);
            mnuViewAccounts[v]->setEnabled(v != viewProp);
        }
    else
        platform::ui().messageBox({QStringLiteral("Invalid ini settings for View Prop ") + QString::number(viewProp),
                                   windowTitle()});
    const long viewActive = ReadSuiteIniLong(section, QStringLiteral("ViewActive"), 1);
    if (viewActive >= 1 && viewActive <= 3) ViewActive = int(viewActive);
    else
        platform::ui().messageBox(
            {QStringLiteral("Invalid ini settings for View Active ") + QString::number(viewActive), windowTitle()});
    for (int v = 1; v <= 3; ++v) {
        mnuViewActive[v]->setChecked(v == ViewActive);
        mnuViewActive[v]->setEnabled(v != ViewActive);
    }
    Split = ReadSuiteIniLong(section, QStringLiteral("Split"), 41);
    if (Split < 1) Split = 41;
    if (Split > 99) Split = 99;  // the grid keeps a strip of its own, whatever the file says
    for (int c = 1; c <= kGridColumns; ++c) {
        // SetUpColumns works out the default widths (for the keys not stored) and applies the rights.
        const QString key = QStringLiteral("COL") + ColumnTitle(c);
        colWidthStored[c] = !ReadSuiteIni(section, key).isEmpty();
        colWidth[c] = ReadSuiteIniLong(section, key, 0);
    }
}

void ChartSelectionWindow::SaveSettings() {
    using namespace app::settings;
    const QString section = SettingsSection();
    if (!isMinimized()) SaveFormPlacement(section, this);
    toolbar->Save();
    WriteSuiteIni(section, QStringLiteral("StatusBar"), BoolToIniText(mnuShowStatusBar->isChecked()));
    WriteSuiteIni(section, QStringLiteral("IncludeSold"), BoolToIniText(mnuIncludeSold->isChecked()));
    WriteSuiteIni(section, QStringLiteral("ViewProp"), QString::number(PropertyView()));
    WriteSuiteIni(section, QStringLiteral("ViewActive"), QString::number(ViewActive));
    WriteSuiteIni(section, QStringLiteral("Split"), QString::number(Split));
    for (int c = 1; c <= kGridColumns; ++c) {
        // Pixel widths, the unit the window has always stored them in (see SetUpColumns).
        if (IsColumnDenied(c)) continue;
        const int shown = ColumnWidth(c);
        long width = shown > 0 ? shown : -long(std::lround(std::abs(colWidth[c])));
        if (width == 0) width = -long(std::lround(std::abs(colDefault[c])));
        WriteSuiteIni(section, QStringLiteral("COL") + ColumnTitle(c), QString::number(width));
    }
}

int ChartSelectionWindow::TreeWidthNeeded() const {
    const QFontMetrics metrics(tvwCOA->font());
    const int icon = tvwCOA->iconSize().isValid() ? tvwCOA->iconSize().width() : 16;
    int widest = 0;
    for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it) {
        const QTreeWidgetItem* item = *it;
        int depth = 0;
        bool shown = true;
        for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) {
            ++depth;
            shown = shown && p->isExpanded();
        }
        if (!shown) continue;
        // Indentation, the branch mark of the root level, the picture and the text with the item's margins.
        const int width = (depth + (tvwCOA->rootIsDecorated() ? 1 : 0)) * tvwCOA->indentation() + icon + 12 +
                          metrics.horizontalAdvance(item->text(0));
        widest = std::max(widest, width);
    }
    return widest + 2 * tvwCOA->frameWidth() + tvwCOA->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void ChartSelectionWindow::SizeToShowChart() {
    using namespace app::settings;
    const QString section = SettingsSection();
    if (!ReadSuiteIni(section, QStringLiteral("Width")).isEmpty()) return;  // the user's own size stands
    // The name column, unless its width was stored, as wide as the longest account name (its default of 26
    // capitals is wider than most names and narrower than some).
    if (!colWidthStored[1] && !grdAcct->isColumnHidden(0)) {
        const QFontMetrics metrics(grdAcct->font());
        int widest = metrics.horizontalAdvance(QStringLiteral("Account Name"));
        for (QTreeWidgetItemIterator it(tvwCOA); *it; ++it)
            if (NodeLevel(*it) == 4) widest = std::max(widest, metrics.horizontalAdvance((*it)->text(0)));
        const int margin = 2 * (grdAcct->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdAcct) + 1) + 8;
        // The current row's bold.
        colWidth[1] = std::round((widest + margin) * 1.1);
        ApplyColumnWidths();
    }
    const int gridFrame = 2 * grdAcct->frameWidth() + grdAcct->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int gridNeeded = gridFrame, gridFirst = gridFrame;
    int shownColumns = 0;
    for (int c = 1; c <= kGridColumns; ++c) {
        if (grdAcct->isColumnHidden(c - 1)) continue;
        gridNeeded += grdAcct->columnWidth(c - 1);
        // The account names and the two balances come first when the screen has no room for every column.
        if (shownColumns++ < 3) gridFirst += grdAcct->columnWidth(c - 1);
    }
    const int treeNeeded = TreeWidthNeeded();
    const int handle = picSplit->handleWidth();
    const QRect area = app::AvailableAreaFor(this);
    if (area.isEmpty()) return;
    const int room = area.width() - app::WindowFrameSize(this).width();
    // The split keeps its share (41 % for the tree unless the settings say otherwise): the window is as wide as the
    // larger side needs at that share. Where the screen has no room for every column, the grid's first columns
    // (the names and the balances) count.
    const double tree = Split / 100.0;
    const auto across = [&](int treeWidth, int gridWidth) {
        return int(std::ceil(std::max(treeWidth / tree, gridWidth / (1.0 - tree)))) + handle;
    };
    int wanted = across(treeNeeded, gridNeeded);
    if (wanted > room) wanted = std::max(across(treeNeeded, gridFirst), across(0, gridFirst));
    wanted = std::min(room, std::max(width(), wanted));
    // A screen too narrow for the grid's first columns at that share (a small screen, a large scale) opens with the
    // tree narrower, down to a quarter of the window; the share the settings keep stays until the user drags the
    // splitter.
    const int gridRoom = int((wanted - handle) * (1.0 - tree));
    if (gridRoom < gridFirst && wanted - handle > 0) {
        const int treeWidth = std::max((wanted - handle) / 4, wanted - handle - gridFirst);
        openingSplit_ = std::clamp(int(std::lround(100.0 * treeWidth / (wanted - handle))), 1, Split);
    }
    if (wanted != width()) {
        const QSize before = size();
        resize(wanted, height());
        app::KeepPlacementCentred(this, before);
    }
}

void ChartSelectionWindow::ApplySplit() {
    const int total = picSplit->width() - picSplit->handleWidth();
    if (total <= 0) return;
    const int tree = total * (openingSplit_ > 0 ? openingSplit_ : Split) / 100;
    picSplit->setSizes({tree, total - tree});
}

void ChartSelectionWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ApplySplit();
    // The sizes reckoned before the show are checked against the window as it shows (its frames, its scroll bars,
    // the names fitted in bold), once the layout has placed everything.
    if (!event->spontaneous()) QTimer::singleShot(0, this, [this] { FitSidesAsShown(); });
}

void ChartSelectionWindow::FitSidesAsShown() {
    if (!isVisible() || !app::settings::ReadSuiteIni(SettingsSection(), QStringLiteral("Width")).isEmpty()) return;
    // What each side needs as it shows: the tree its widest shown node, the grid its first three shown columns (the
    // account names and the two balances) beside its frame and vertical scroll bar.
    int nameColumn = -1, columns = 0, shown = 0;
    for (int c = 0; c < grdAcct->columnCount() && shown < 3; ++c) {
        if (grdAcct->isColumnHidden(c)) continue;
        if (nameColumn < 0) nameColumn = c;
        ++shown;
        columns += grdAcct->columnWidth(c);
    }
    const int gridFrame = grdAcct->width() - grdAcct->viewport()->width() +
                          (grdAcct->verticalScrollBar()->isVisible() ? 0 : grdAcct->verticalScrollBar()->sizeHint().width());
    const int gridNeeded = columns + gridFrame;
    const int treeNeeded = TreeWidthNeeded();
    const int handle = picSplit->handleWidth();
    const int lack = treeNeeded + gridNeeded + handle - picSplit->width();
    if (lack <= 0 && tvwCOA->width() >= treeNeeded && grdAcct->width() >= gridNeeded) return;
    // Wider, as far as the screen allows.
    if (lack > 0) {
        const QRect area = app::AvailableAreaFor(this);
        const int room = area.isEmpty() ? width() : area.width() - app::WindowFrameSize(this).width();
        const int wanted = std::min(room, width() + lack);
        if (wanted > width()) {
            const QSize before = size();
            resize(wanted, height());
            app::KeepPlacementCentred(this, before);
            if (layout()) layout()->activate();
        }
    }
    // The split gives each side what it needs; on a screen too narrow for both the tree keeps its names whole (the
    // accounts are marked there) and the grid's name column, whose names stand whole in the tree beside it, gives
    // up the rest, so that the balances show whole.
    const int total = picSplit->width() - handle;
    if (total <= 0) return;
    const int tree = treeNeeded + gridNeeded > total
                         ? std::min(treeNeeded, total / 2)
                         : std::clamp(picSplit->sizes().value(0), treeNeeded, total - gridNeeded);
    picSplit->setSizes({tree, total - tree});
    openingSplit_ = std::clamp(int(std::lround(100.0 * tree / total)), 1, 99);
    const int gridLack = gridNeeded - (total - tree);
    if (gridLack > 0 && nameColumn >= 0) {
        const int header = QFontMetrics(grdAcct->horizontalHeader()->font())
                               .horizontalAdvance(grdAcct->horizontalHeaderItem(nameColumn)
                                                      ? grdAcct->horizontalHeaderItem(nameColumn)->text()
                                                      : QString()) + 16;
        QSignalBlocker block(grdAcct->horizontalHeader());
        grdAcct->setColumnWidth(nameColumn, std::max(header, grdAcct->columnWidth(nameColumn) - gridLack));
    }
}

void ChartSelectionWindow::done(int result) {
    SaveSettings();
    QDialog::done(result);
}

}  // namespace pickers
