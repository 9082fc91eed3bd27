#include "report/ui/ReportWindow.h"
#include "app/ui/ColourChoice.h"
#include "report/SavedReportFiles.h"
#include "report/CustomReports.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/Startup.h"
#include "app/ui/DialogScreenFit.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/StartupWindows.h"
#include "app/ui/ToolbarOwner.h"
#include "platform/ConnectionLoss.h"
#include "platform/ProfileStrings.h"
#include "platform/WaitOnServer.h"
#include "platform/ui/ReportGridView.h"
#include "output/GridTools.h"
#include "report/GridPreparation.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportGridInterface.h"
#include "report/ReportServices.h"
#include "report/ui/ReportPopupMenu.h"
#include "report/ui/ReportSelectionDialog.h"
#include "users/SessionTracker.h"
#include "users/UserProfiles.h"

namespace {
QPointer<ReportWindow> g_report;
const QString kSection = QStringLiteral("Report");

QAction* checkItem(QMenu* menu, const QString& caption, bool checked) {
    QAction* item = menu->addAction(caption);
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

// A flag key is on when its leading number is above 0; an empty key gives the default.
bool readFlag(const QString& key, bool defaultValue) {
    const QString value = app::settings::ReadSuiteIni(kSection, key);
    if (value.trimmed().isEmpty()) return defaultValue;
    return app::settings::IniTextToBool(value);
}

long readColour(const QString& key, long defaultValue) {
    const QString value = app::settings::ReadSuiteIni(kSection, key);
    if (value.trimmed().isEmpty()) return defaultValue;
    // A colour is 24 bits of blue, green and red; a hand-edited number beyond any colour keeps the default.
    const double number = app::settings::LeadingNumber(value);
    if (!(number >= -2147483648.0 && number <= 2147483647.0)) return defaultValue;
    return static_cast<long>(number);
}

QColor bgrColour(long c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

ReportWindow* ReportWindow::instance() { return g_report.data(); }

ReportWindow* ReportWindow::create() {
    if (!g_report) {
        g_report = new ReportWindow();
        g_report->setAttribute(Qt::WA_DeleteOnClose);
    }
    return g_report.data();
}

ReportWindow::~ReportWindow() {
    // The helpers that filter the window's and its children's events go first: the destruction of the children
    // below sends them events after this window's own members are gone.
    teardownHeaderFooterBoxes();
    delete popupMenu;  // a deleted filter is taken out of every filter list it is in
    popupMenu = nullptr;
    GLOBAL.Rpt.CaptionChanged = nullptr;
    GLOBAL.Rpt.MenusChanged = nullptr;
    GLOBAL.Rpt.FitGridToForm = nullptr;
    GLOBAL.Rpt.WindowInnerWidth = nullptr;
    GLOBAL.Rpt.SetGridLeft = nullptr;
    GLOBAL.Rpt.HeadFootChanged = nullptr;
}

ReportWindow::ReportWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmReport"));
    setProperty("HelpTopic", QStringLiteral("Report Grid"));  // F1 (keyPressEvent), and the small boxes it opens
    resize(15180 / kTwipsPerPixel, 10065 / kTwipsPerPixel);
    buildMenus();

    // The report grid: engines write into the grid model, this view shows it between the header and footer boxes.
    report::Grid();
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        rtfHeadFooter[i] = new QTextEdit(centre);
        rtfHeadFooter[i]->setObjectName(QStringLiteral("rtfHeadFooter%1").arg(i));
        rtfHeadFooter[i]->setVisible(false);
        // The boxes take the focus when clicked, never as the window's first control: the keys and the Edit
        // commands go to the report until the user edits the heading.
        rtfHeadFooter[i]->setFocusPolicy(Qt::ClickFocus);
    }
    // The grid sits in its own area between the boxes: the area takes the height left, the grid within it is as
    // wide as its columns (or the area) and centred (FitGridToWindow).
    gridArea_ = new QWidget(centre);
    gridArea_->setObjectName(QStringLiteral("gridArea"));
    faReport = new platform::ReportGridView(GLOBAL.Rpt.faReport, gridArea_);
    faReport->setObjectName(QStringLiteral("faReport"));
    column->addWidget(rtfHeadFooter[0]);
    column->addWidget(gridArea_, 1);
    column->addWidget(rtfHeadFooter[1]);
    gridArea_->installEventFilter(this);
    connect(faReport->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FitGridToWindow(); });
    connect(faReport->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { FitGridToWindow(); });
    setCentralWidget(centre);
    cmdReportPrint = new QPushButton(QStringLiteral("Report Print"), this);
    cmdReportPrint->setObjectName(QStringLiteral("cmdReportPrint"));
    cmdReportPrint->setVisible(false);
    statusBar()->setObjectName(QStringLiteral("sbrStatusBar"));

    QPointer<ReportWindow> self(this);
    GLOBAL.Rpt.CaptionChanged = [self](const QString& text) {
        if (self) self->setWindowTitle(text);
    };
    GLOBAL.Rpt.MenusChanged = [self] {
        if (self) self->applyMenusEnabled();
    };
    GLOBAL.Rpt.FitGridToForm = [self] {
        if (self) self->FitGridToWindow();
    };
    // A finished report is centred in the window: the fit puts the grid where its columns' widths place it.
    GLOBAL.Rpt.WindowInnerWidth = [self] { return self ? long(self->gridArea_->width()) * kTwipsPerPixel : 0L; };
    GLOBAL.Rpt.SetGridLeft = [self](long) {
        if (self) self->FitGridToWindow();
    };
    GLOBAL.Rpt.HeadFootChanged = [self] {
        if (!self) return;
        self->rtfHeadFooter[0]->setHtml(GLOBAL.Rpt.HeaderRtf);
        self->rtfHeadFooter[1]->setHtml(GLOBAL.Rpt.FooterRtf);
    };

    setupRecentReports();
    setupHeaderFooterBoxes();
    SetupReportOutput();

    HBTimer.setInterval(60000);
    HBTimer.setSingleShot(false);
    connect(&HBTimer, &QTimer::timeout, this, [] { SessionTracker::GetSessionTracker().UpdateLoginHeartbeat(); });
    installCommands();
    installGridCommands();
    Form_Load();
}

void ReportWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    auto add = [](QMenu* menu, const QString& caption, const char* shortcut = nullptr) {
        QAction* item = menu->addAction(caption);
        if (shortcut) item->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        return item;
    };

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    // Nine recent reports make the menu taller than a small screen: it scrolls there rather than run off its side.
    app::FitMenuToScreen(mnuFile);
    mnuFileNext = add(mnuFile, QStringLiteral("Ne&xt"));
    mnuFileNext->setVisible(false);
    mnuFileNew = add(mnuFile, QStringLiteral("&New..."), "Ctrl+N");
    mnuFileOpen = add(mnuFile, QStringLiteral("&Open..."), "Ctrl+O");
    mnuFile->addSeparator();
    mnuFileSave = add(mnuFile, QStringLiteral("&Save"), "Ctrl+S");
    mnuFileSaveAs = add(mnuFile, QStringLiteral("Save &As..."));
    mnuFileSaveAsPdf = add(mnuFile, QStringLiteral("Save As PD&F..."));
    mnuFileSaveAsXls = add(mnuFile, QStringLiteral("Save As X&LS..."));
    mnuFileSaveAsCsv = add(mnuFile, QStringLiteral("Save As CSV F&ile..."));
    mnuFileSaveAsHtml = add(mnuFile, QStringLiteral("Save As &HTML..."));
    mnuFileExportExcel = add(mnuFile, QStringLiteral("Export &to Excel"), "Ctrl+K");
    mnuFileExportExcel->setObjectName(QStringLiteral("mnuExporttoExcel"));
    mnuFile->addSeparator();
    mnuFileAddCustom = add(mnuFile, QStringLiteral("Add N&ew Custom Report..."));
    mnuFileDeleteCustom = add(mnuFile, QStringLiteral("&Delete Custom Report..."));
    mnuFile->addSeparator();
    mnuSwitchUser = add(mnuFile, QStringLiteral("Switch &User..."));
    mnuManageUsers = add(mnuFile, QStringLiteral("&Manage User Profiles..."));
    mnuFile->addSeparator();
    mnuFilePrint = add(mnuFile, QStringLiteral("&Print..."), "Ctrl+P");
    mnuFilePreview = add(mnuFile, QStringLiteral("Print Pre&view..."), "Ctrl+T");
    mnuFilePrintSetup = add(mnuFile, QStringLiteral("P&rint Setup..."));
    mnuFileRecentSeparator = mnuFile->addSeparator();
    mnuFileRecentSeparator->setVisible(false);  // shown when the recent list has items
    // "Switch &User..." above holds U: the list's Clear takes Y, so that each key of the menu reaches one item.
    mnuFileClearRecent = add(mnuFile, QStringLiteral("Clear Recentl&y Used List"));
    mnuFile->addSeparator();
    mnuFileClose = add(mnuFile, QStringLiteral("&Close"), "Ctrl+W");
    mnuExit = add(mnuFile, QStringLiteral("E&xit"), "Ctrl+X");
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuFileOpen, &QAction::triggered, this, [] { report::OpenReportCommand(); });
    connect(mnuFileSave, &QAction::triggered, this, [] { report::SaveReportCommand(); });
    connect(mnuFileSaveAs, &QAction::triggered, this, [] { report::SaveReportAsCommand(); });
    connect(mnuFileAddCustom, &QAction::triggered, this, [] { report::AddCustomReport(); });
    connect(mnuFileDeleteCustom, &QAction::triggered, this, [] { report::DeleteCustomReport(); });
    connect(mnuFileNew, &QAction::triggered, this, &ReportWindow::NewReport);

    mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    mnuEditCopy = add(mnuEdit, QStringLiteral("&Copy"), "Ctrl+C");
    mnuEditCopyAll = add(mnuEdit, QStringLiteral("C&opy All"), "Ctrl+Q");
    mnuEditSelectAll = add(mnuEdit, QStringLiteral("Select &All"), "Ctrl+A");
    mnuEdit->addSeparator();
    mnuEditFind = add(mnuEdit, QStringLiteral("&Find..."), "Ctrl+F");
    mnuEditFindNext = add(mnuEdit, QStringLiteral("Find Ne&xt"), "F3");

    mnuView = bar->addMenu(QStringLiteral("&View"));
    mnuViewGrid = checkItem(mnuView, QStringLiteral("&Grid"), true);
    mnuViewGridVertical = checkItem(mnuView, QStringLiteral("Grid &Vertical"), true);
    mnuViewGridHorizontal = checkItem(mnuView, QStringLiteral("Grid Hori&zontal"), true);
    mnuView->addSeparator();
    mnuViewAltBackColor = checkItem(mnuView, QStringLiteral("&Alternate Back Color"), false);
    mnuViewSetAltBackColor = add(mnuView, QStringLiteral("&Set Alternate Back Color..."));
    mnuView->addSeparator();
    mnuViewHeader = checkItem(mnuView, QStringLiteral("&Header"), false);
    mnuViewFooter = checkItem(mnuView, QStringLiteral("&Footer"), false);
    mnuView->addSeparator();
    mnuViewCalculator = add(mnuView, QStringLiteral("Ca&lculator"));
    mnuViewCalendar = add(mnuView, QStringLiteral("Calen&dar"));
    mnuViewNotepad = add(mnuView, QStringLiteral("&Notepad"));
    mnuViewReportSettingsSeparator = mnuView->addSeparator();
    mnuViewReportSettings = add(mnuView, QStringLiteral("&Report Settings..."));
    mnuViewReportSettingsSeparator->setVisible(false);
    mnuViewReportSettings->setVisible(false);
    connect(mnuViewGrid, &QAction::triggered, this, [this] {
        mnuViewGrid->setChecked(!mnuViewGrid->isChecked());  // the handler sets the check
        mnuViewGrid_Click();
    });
    connect(mnuViewGridVertical, &QAction::triggered, this, [this] {
        mnuViewGridVertical->setChecked(!mnuViewGridVertical->isChecked());  // the handler sets the check
        mnuViewGridVertical_Click();
    });
    connect(mnuViewGridHorizontal, &QAction::triggered, this, [this] {
        mnuViewGridHorizontal->setChecked(!mnuViewGridHorizontal->isChecked());  // the handler sets the check
        mnuViewGridHorizontal_Click();
    });
    connect(mnuViewAltBackColor, &QAction::triggered, this, [this] {
        mnuViewAltBackColor->setChecked(!mnuViewAltBackColor->isChecked());  // the handler sets the check
        mnuViewAltBackColor_Click();
    });
    connect(mnuViewHeader, &QAction::triggered, this, [this] {
        mnuViewHeader->setChecked(!mnuViewHeader->isChecked());  // the handler sets the check
        mnuViewHeader_Click();
    });
    connect(mnuViewFooter, &QAction::triggered, this, [this] {
        mnuViewFooter->setChecked(!mnuViewFooter->isChecked());  // the handler sets the check
        mnuViewFooter_Click();
    });
    connect(mnuViewSetAltBackColor, &QAction::triggered, this, [this] {
        const QColor chosen = app::ChooseColour(bgrColour(AltBackColor), this);
        if (!chosen.isValid()) return;
        AltBackColor = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
        if (mnuViewAltBackColor->isChecked()) {
            QPalette p = faReport->palette();
            p.setColor(QPalette::AlternateBase, bgrColour(AltBackColor));
            faReport->setPalette(p);
        }
    });

    mnuFormat = bar->addMenu(QStringLiteral("For&mat"));
    mnuFormatCells = add(mnuFormat, QStringLiteral("C&ells..."), "Ctrl+F1");
    mnuFormatBodyFont = add(mnuFormat, QStringLiteral("Body &Font..."));
    mnuFormatRow = mnuFormat->addMenu(QStringLiteral("&Row"));
    mnuFormatRowMenu = mnuFormatRow->menuAction();
    mnuRowBoldTotals = checkItem(mnuFormatRow, QStringLiteral("&Bold Totals"), false);
    mnuRowSingleLineSubtotals = checkItem(mnuFormatRow, QStringLiteral("Remove &Single Line Subtotals"), false);
    mnuRowUnderlineTotals = checkItem(mnuFormatRow, QStringLiteral("Underline &Totals"), false);
    mnuRowShadeTotals = checkItem(mnuFormatRow, QStringLiteral("Shad&e Totals"), false);
    mnuRowSetShadeTotalColor = add(mnuFormatRow, QStringLiteral("Set ShadeTotal C&olor..."));
    connect(mnuRowBoldTotals, &QAction::triggered, this, [this] {
        mnuRowBoldTotals->setChecked(!mnuRowBoldTotals->isChecked());  // the handler sets the check
        mnuRowBoldTotals_Click();
    });
    connect(mnuRowUnderlineTotals, &QAction::triggered, this, [this] {
        mnuRowUnderlineTotals->setChecked(!mnuRowUnderlineTotals->isChecked());  // the handler sets the check
        mnuRowUnderlineTotals_Click();
    });
    connect(mnuRowSingleLineSubtotals, &QAction::triggered, this, [this] {
        mnuRowSingleLineSubtotals->setChecked(!mnuRowSingleLineSubtotals->isChecked());  // the handler sets the check
        mnuRowSingleLineSubtotals_Click();
    });
    connect(mnuRowShadeTotals, &QAction::triggered, this, [this] {
        mnuRowShadeTotals->setChecked(!mnuRowShadeTotals->isChecked());  // the handler sets the check
        mnuRowShadeTotals_Click();
    });
    mnuFormatColumn = mnuFormat->addMenu(QStringLiteral("&Column"));
    mnuFormatColumnMenu = mnuFormatColumn->menuAction();
    mnuFormatReset = mnuFormat->addMenu(QStringLiteral("Re&set"));
    mnuFormatResetMenu = mnuFormatReset->menuAction();
    mnuFormat->addSeparator();
    mnuFormatLayout = add(mnuFormat, QStringLiteral("Report Layo&ut..."), "Ctrl+M");

    mnuData = bar->addMenu(QStringLiteral("&Data"));
    mnuDataTotals = add(mnuData, QStringLiteral("&Totals..."));
    mnuShowTotals = checkItem(mnuData, QStringLiteral("Show T&otals"), false);
    mnuShowOnlyTotalLines = checkItem(mnuData, QStringLiteral("Show Only Total &Lines"), false);
    mnuShowExpandedView = checkItem(mnuData, QStringLiteral("Show &Expanded View"), false);
    connect(mnuShowOnlyTotalLines, &QAction::triggered, this, [](bool on) {
        GLOBAL.Rpt.ShowOnlyTotalLines = on;
        int errorShown = 0;
        report::WriteShowOnlyTotalLinesSetting(on ? 1 : 0, errorShown);
        report::FlexShowOnlyTotalLines(report::Grid(), on);
    });
    connect(mnuShowExpandedView, &QAction::triggered, this, [this](bool on) {
        report::Grid().setOutlineBar(on ? 1 : 0);
        faReport->viewport()->update();
    });
    mnuShowHideColumns = add(mnuData, QStringLiteral("Show/&Hide Columns"));
    mnuSortReport = add(mnuData, QStringLiteral("&Sort Report..."));

    mnuOptions = bar->addMenu(QStringLiteral("&Options"));
    mnuShowToolBar = checkItem(mnuOptions, QStringLiteral("Show Tool&bar"), true);
    mnuShowToolBarText = checkItem(mnuOptions, QStringLiteral("Show Toolbar Te&xt"), true);
    mnuSmallIcons = checkItem(mnuOptions, QStringLiteral("&Small Icons"), false);
    mnuLargeIcons = checkItem(mnuOptions, QStringLiteral("&Large Icons"), true);
    mnuToolBarCustomize = add(mnuOptions, QStringLiteral("Customi&ze Toolbar..."));
    mnuToolBarReset = add(mnuOptions, QStringLiteral("R&eset Toolbar"));
    mnuOptions->addSeparator();
    mnuShowStatusBar = checkItem(mnuOptions, QStringLiteral("Show Stat&us Bar"), true);
    connect(mnuShowStatusBar, &QAction::triggered, this, [this] {
        mnuShowStatusBar->setChecked(!mnuShowStatusBar->isChecked());  // the handler sets the check
        mnuShowStatusBar_Click();
    });
    mnuSoftwareUpdateReminder = checkItem(mnuOptions, QStringLiteral("Software &Update Reminder"), true);
    connect(mnuSoftwareUpdateReminder, &QAction::triggered, this,
            [](bool on) { app::startup::WriteReminderSwitch(on); });

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelpContents = add(mnuHelp, QStringLiteral("&Contents"));
    mnuHelpProcedures = add(mnuHelp, QStringLiteral("&Procedures"));
    mnuHelpTroubleshooting = add(mnuHelp, QStringLiteral("&Troubleshooting"));
    mnuHelpSearch = add(mnuHelp, QStringLiteral("&Search for Help on..."));
    mnuHelpIndex = add(mnuHelp, QStringLiteral("&Index..."));
    // Help pages go to the program's help window unless the user prefers the desktop's browser.
    mnuHelpInBrowser = checkItem(mnuHelp, QStringLiteral("Help in &Browser"), app::HelpInBrowser());
    connect(mnuHelpInBrowser, &QAction::triggered, this, [](bool on) { app::SetHelpInBrowser(on); });
    connect(mnuHelp, &QMenu::aboutToShow, this, [this] { mnuHelpInBrowser->setChecked(app::HelpInBrowser()); });
    mnuHelp->addSeparator();
    mnuHelpWeb = add(mnuHelp, QStringLiteral("QXI on the &Web..."));
    connect(mnuHelpWeb, &QAction::triggered, this, [] { app::startup::OpenSupportWebPage(); });
    mnuHelpUpdateSoftware = add(mnuHelp, QStringLiteral("Software &Update..."));
    connect(mnuHelpUpdateSoftware, &QAction::triggered, this, [] { app::startup::ShowSoftwareUpdateFromReport(); });
    mnuHelpViewLoggedInUsers = add(mnuHelp, QStringLiteral("View &Logged In Users..."));
    mnuHelpViewLoggedInUsers->setObjectName(QStringLiteral("mnuHelpViewLoggedInUsers"));
    mnuHelpSendEmail = add(mnuHelp, QStringLiteral("Send &Email to QXI..."));
    connect(mnuHelpSendEmail, &QAction::triggered, this, [] { app::startup::SendSupportEmail(); });
    mnuHelp->addSeparator();
    mnuHelpAbout = add(mnuHelp, QStringLiteral("&About..."));
    connect(mnuHelpAbout, &QAction::triggered, this, [] { app::startup::ShowAboutBox(); });
    connect(mnuHelpContents, &QAction::triggered, this, [] { app::ShowHelpContents(); });
}

void ReportWindow::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    Fitted = false;
    SkipNextRecentEntry = false;
    SetupReportToolbar();
    LoadFormSize(kSection, this, true, true);
    LoadViewPreferences();
    // The empty grid a new window shows: one heading row and row of cells, a fixed column and three more.
    if (platform::ReportGrid& g = report::Grid(); g.rows() == 0 || g.cols() == 0) {
        g.setCols(4);
        g.setRows(2);
        g.setFixedRows(1);
        g.setFixedCols(1);
    }
    faReport->horizontalHeader()->setSectionsMovable(true);
    LoadRecentReports();
    faReport->setAlternatingRowColors(mnuViewAltBackColor->isChecked());
    faReport->setWordWrap(true);
    mnuSwitchUser->setVisible(true);
    mnuSoftwareUpdateReminder->setVisible(true);
    mnuFileNext->setVisible(false);
    mnuHelpAbout->setText(QStringLiteral("&About ") + GLOBAL.sTitle + QStringLiteral("..."));
    setWindowTitle(GLOBAL.sTitle);
    EnableReportMenus(false);
    // The reminder itself runs at start-up once the login is done (the update right is the logged-in user's).
    mnuSoftwareUpdateReminder->setChecked(app::startup::ReadReminderSwitch());
    mnuFileAddCustom->setEnabled(true);
    mnuFileDeleteCustom->setEnabled(true);
    if (!Fitted) FitGridToWindow();
}

void ReportWindow::LoadViewPreferences() {
    if (readFlag(QStringLiteral("StatusBar"), true) != mnuShowStatusBar->isChecked()) mnuShowStatusBar_Click();
    if (readFlag(QStringLiteral("GridVert"), true) != mnuViewGridVertical->isChecked()) mnuViewGridVertical_Click();
    if (readFlag(QStringLiteral("GridHorz"), true) != mnuViewGridHorizontal->isChecked())
        mnuViewGridHorizontal_Click();
    mnuViewGrid->setChecked(mnuViewGridVertical->isChecked() && mnuViewGridHorizontal->isChecked());
    AltBackColor = readColour(QStringLiteral("SetAltBackColor"), 13041599);
    if (readFlag(QStringLiteral("AltBackColor"), false) != mnuViewAltBackColor->isChecked())
        mnuViewAltBackColor_Click();
    // The heading (entity or family, title, period) shows until the user hides it: a report without it cannot be
    // told from another of the same layout. The footer stays off until asked for.
    if (readFlag(QStringLiteral("Header"), true) != mnuViewHeader->isChecked()) mnuViewHeader_Click();
    if (readFlag(QStringLiteral("Footer"), false) != mnuViewFooter->isChecked()) mnuViewFooter_Click();
    if (readFlag(QStringLiteral("BoldTotals"), false) != mnuRowBoldTotals->isChecked()) mnuRowBoldTotals_Click();
    if (readFlag(QStringLiteral("UnderlineTotals"), true) != mnuRowUnderlineTotals->isChecked())
        mnuRowUnderlineTotals_Click();
    if (readFlag(QStringLiteral("SingleLineSubtotals"), false) != mnuRowSingleLineSubtotals->isChecked())
        mnuRowSingleLineSubtotals_Click();
    report::SetShadeTotalColor(readColour(QStringLiteral("SetShadeTotalBackColor"), 14671839));
    if (readFlag(QStringLiteral("ShadeTotals"), false) != mnuRowShadeTotals->isChecked()) mnuRowShadeTotals_Click();
    report::ApplyPageSetup(QStringLiteral("PageSetup"), app::settings::SuiteIniPath());
    report::ApplyBodyFont();
    if (mnuViewAltBackColor->isChecked()) {
        QPalette p = faReport->palette();
        p.setColor(QPalette::AlternateBase, bgrColour(AltBackColor));
        faReport->setPalette(p);
    }
}

void ReportWindow::SaveViewPreferences() {
    SaveToolbarPreferences(TBPreferenceFile);
    auto flag = [](const QString& key, const QAction* item) {
        app::settings::WriteSuiteIni(kSection, key, app::settings::BoolToIniText(item->isChecked()));
    };
    flag(QStringLiteral("StatusBar"), mnuShowStatusBar);
    flag(QStringLiteral("GridVert"), mnuViewGridVertical);
    flag(QStringLiteral("GridHorz"), mnuViewGridHorizontal);
    flag(QStringLiteral("AltBackColor"), mnuViewAltBackColor);
    app::settings::WriteSuiteIni(kSection, QStringLiteral("SetAltBackColor"), QString::number(AltBackColor));
    flag(QStringLiteral("Header"), mnuViewHeader);
    flag(QStringLiteral("Footer"), mnuViewFooter);
    flag(QStringLiteral("BoldTotals"), mnuRowBoldTotals);
    flag(QStringLiteral("UnderlineTotals"), mnuRowUnderlineTotals);
    flag(QStringLiteral("SingleLineSubtotals"), mnuRowSingleLineSubtotals);
    flag(QStringLiteral("ShadeTotals"), mnuRowShadeTotals);
    app::settings::WriteSuiteIni(kSection, QStringLiteral("SetShadeTotalBackColor"),
                               QString::number(report::GetShadeTotalColor()));
}

// ---- view preference handlers ---------------------------------------------------------------------------------

void ReportWindow::mnuViewGrid_Click() {
    const bool on = !mnuViewGrid->isChecked();
    mnuViewGrid->setChecked(on);
    mnuViewGridVertical->setChecked(on);
    mnuViewGridHorizontal->setChecked(on);
    ApplyGridLines();
}

void ReportWindow::mnuViewGridVertical_Click() {
    mnuViewGridVertical->setChecked(!mnuViewGridVertical->isChecked());
    mnuViewGrid->setChecked(mnuViewGridVertical->isChecked() && mnuViewGridHorizontal->isChecked());
    ApplyGridLines();
}

void ReportWindow::mnuViewGridHorizontal_Click() {
    mnuViewGridHorizontal->setChecked(!mnuViewGridHorizontal->isChecked());
    mnuViewGrid->setChecked(mnuViewGridVertical->isChecked() && mnuViewGridHorizontal->isChecked());
    ApplyGridLines();
}

void ReportWindow::mnuViewAltBackColor_Click() {
    const bool on = !mnuViewAltBackColor->isChecked();
    mnuViewAltBackColor->setChecked(on);
    faReport->setAlternatingRowColors(on);
    if (on) {
        QPalette p = faReport->palette();
        p.setColor(QPalette::AlternateBase, bgrColour(AltBackColor));
        faReport->setPalette(p);
    }
}

void ReportWindow::mnuViewHeader_Click() {
    mnuViewHeader->setChecked(!mnuViewHeader->isChecked());
    rtfHeadFooter[0]->setVisible(mnuViewHeader->isChecked());
    layoutBoxes();
}

void ReportWindow::mnuViewFooter_Click() {
    mnuViewFooter->setChecked(!mnuViewFooter->isChecked());
    rtfHeadFooter[1]->setVisible(mnuViewFooter->isChecked());
    layoutBoxes();
}

void ReportWindow::mnuShowStatusBar_Click() {
    mnuShowStatusBar->setChecked(!mnuShowStatusBar->isChecked());
    statusBar()->setVisible(mnuShowStatusBar->isChecked());
    FitGridToWindow();
}

void ReportWindow::mnuRowBoldTotals_Click() {
    mnuRowBoldTotals->setChecked(!mnuRowBoldTotals->isChecked());
    GLOBAL.Rpt.BoldTotals = mnuRowBoldTotals->isChecked();
    report::FlexBoldTotals(report::Grid(), GLOBAL.Rpt.BoldTotals);
}

void ReportWindow::mnuRowUnderlineTotals_Click() {
    mnuRowUnderlineTotals->setChecked(!mnuRowUnderlineTotals->isChecked());
    GLOBAL.Rpt.UnderlineTotals = mnuRowUnderlineTotals->isChecked();
    output::FlexUnderlineTotals(report::Grid(), GLOBAL.Rpt.UnderlineTotals);
}

void ReportWindow::mnuRowSingleLineSubtotals_Click() {
    mnuRowSingleLineSubtotals->setChecked(!mnuRowSingleLineSubtotals->isChecked());
    GLOBAL.Rpt.RemoveSingleLineSubtotals = mnuRowSingleLineSubtotals->isChecked();
    report::FlexRemoveSingleLineSubtotals(report::Grid(), GLOBAL.Rpt.RemoveSingleLineSubtotals);
}

void ReportWindow::mnuRowShadeTotals_Click() {
    mnuRowShadeTotals->setChecked(!mnuRowShadeTotals->isChecked());
    GLOBAL.Rpt.ShadeTotals = mnuRowShadeTotals->isChecked();
    report::FlexShadeTotals(report::Grid(), GLOBAL.Rpt.ShadeTotals, GLOBAL.Rpt.ShadeTotalColor);
}

// ---- layout, grid lines, menus, status ------------------------------------------------------------------------

void ReportWindow::ApplyGridLines() {
    if (mnuViewGrid->isChecked()) GridLinesStyle = 2;
    else if (mnuViewGridHorizontal->isChecked()) GridLinesStyle = 5;
    else if (mnuViewGridVertical->isChecked()) GridLinesStyle = 9;
    else GridLinesStyle = 0;
    faReport->setShowGrid(GridLinesStyle != 0);
    faReport->setProperty("GridLines", GridLinesStyle);
    faReport->setProperty("GridLinesFixed", GridLinesStyle);
}

void ReportWindow::layoutBoxes() {
    // The header and footer boxes take 320 twips per line of their text, the grid the rest.
    for (QTextEdit* box : rtfHeadFooter) {
        if (!box->isVisible()) continue;
        // An empty box keeps the height of one line rather than none, so that a heading or footer can still be
        // clicked into and typed.
        const int lines = std::max(1, static_cast<int>(box->document()->blockCount()));
        // The 320 twips are the lines' own height; the 8 pixels are the text's margin inside the box (4 above, 4
        // below), without which the last line would be cut off and the box would scroll.
        box->setFixedHeight(lines * 320 / kTwipsPerPixel + 8);
    }
    FitGridToWindow();
}

void ReportWindow::FitGridToWindow() {
    // The central layout gives the grid's area the height the toolbar, header, footer and status bar leave; the
    // grid is as wide as its shown columns and a margin of 510 twips, never wider than the area, and centred.
    if (centralWidget() && centralWidget()->layout()) centralWidget()->layout()->activate();
    const int inner = gridArea_->width();
    const int columns = faReport->horizontalHeader()->length() + 510 / kTwipsPerPixel;
    const int width = std::min(inner, columns);
    faReport->setGeometry(std::max(0, (inner - width) / 2), 0, width, gridArea_->height());
    Fitted = true;
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridArea_ && event->type() == QEvent::Resize) FitGridToWindow();
    return QMainWindow::eventFilter(watched, event);
}

void ReportWindow::EnableReportMenus(bool enabled) {
    GLOBAL.Rpt.ReportMenusEnabled = enabled;
    applyMenusEnabled();
}

void ReportWindow::applyMenusEnabled() {
    const bool on = GLOBAL.Rpt.ReportMenusEnabled;
    mnuEdit->setEnabled(on);
    mnuFormat->setEnabled(on);
    mnuData->setEnabled(on);
    mnuEdit->menuAction()->setEnabled(on);
    mnuFormat->menuAction()->setEnabled(on);
    mnuData->menuAction()->setEnabled(on);
    // The Data ticks show what the report on screen has: a new report, a saved layout or a dialog may change it.
    mnuShowTotals->setChecked(GLOBAL.Rpt.ShowTotals);
    mnuShowOnlyTotalLines->setChecked(GLOBAL.Rpt.ShowOnlyTotalLines);
    mnuShowExpandedView->setChecked(GLOBAL.Rpt.ShowExpandedView);
    // What prints, previews, saves or exports the report needs one on the window.
    const bool report = report::ReportOnWindow();
    for (QAction* item : {mnuFileSave, mnuFileSaveAs, mnuFileSaveAsPdf, mnuFileSaveAsXls, mnuFileSaveAsCsv,
                          mnuFileSaveAsHtml, mnuFileExportExcel, mnuFilePrint, mnuFilePreview})
        item->setEnabled(report);
    SyncToolbarButtons();
}

void ReportWindow::SetStatusText(const QString& text) { statusBar()->showMessage(text); }

void ReportWindow::ApplyReportWindowRights() {
    using users::IsFunctionDenied;
    // The rights of the report on screen: the group it was run for, not the group the selection dialog showed
    // when it was last activated. Group 12 asks for function 0, which the root row of the rights answers; no
    // report yet asks nothing.
    const int group = report::GetCurrentReportGroup();
    const bool none = group == 0;
    const int f = none ? 0 : report::GroupRightNumber(group);
    const long view = users::CurrentUserViewColumn();
    const long change = users::CurrentUserChangeColumn();
    mnuFileNew->setEnabled(none || !IsFunctionDenied(view, f));
    ChangeAllowed = none || !IsFunctionDenied(change, f);
    for (QAction* item : {mnuFileClearRecent, mnuViewSetAltBackColor, mnuFormatCells, mnuFormatBodyFont,
                          mnuFormatRowMenu, mnuFormatColumnMenu, mnuFormatResetMenu, mnuDataTotals, mnuShowTotals,
                          mnuShowOnlyTotalLines, mnuShowExpandedView, mnuShowHideColumns, mnuSortReport,
                          mnuToolBarCustomize, mnuToolBarReset})
        item->setEnabled(ChangeAllowed);
    for (QTextEdit* box : rtfHeadFooter) box->setEnabled(ChangeAllowed);
    faReport->horizontalHeader()->setSectionResizeMode(ChangeAllowed ? QHeaderView::Interactive
                                                                     : QHeaderView::Fixed);
    faReport->verticalHeader()->setSectionResizeMode(ChangeAllowed ? QHeaderView::Interactive : QHeaderView::Fixed);
    faReport->horizontalHeader()->setSectionsMovable(ChangeAllowed);
    toolbarCustomizeAllowed = false;
    mnuFileAddCustom->setEnabled(none || !IsFunctionDenied(users::CurrentUserAddColumn(), f));
    mnuFileDeleteCustom->setEnabled(none || !IsFunctionDenied(users::CurrentUserDeleteColumn(), f));
    SyncToolbarButtons();
}

void ReportWindow::Form_Activate() {
    if (isMinimized()) showNormal();
    ApplyGridLines();
    const bool testMode = IsTestMode();
    mnuViewReportSettingsSeparator->setVisible(testMode);
    mnuViewReportSettings->setVisible(testMode);
    if (mnuShowExpandedView->isChecked()) ShowExpandedView();
    FitGridToWindow();
    // The recent list takes a report once it has run (the selection dialog hands it over with the choice it ran
    // with), never on an activation: Cancel in the selection dialog, or coming back from another window, runs
    // nothing, and an activation would put the dialog's highlighted line first or give an entry another choice.
    SkipNextRecentEntry = false;
    ActivatedBefore = true;
    ApplyReportWindowRights();
}

void ReportWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Not while a statement waits on the server: the rights it applies may be read from the books.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !unloading_ &&
        !platform::WaitingOnServer()) {
        const platform::BackgroundWork unasked;  // a loss is told by the user's next command, not by an activation
        Form_Activate();
    }
}

void ReportWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!isMinimized()) layoutBoxes();
}

void ReportWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) mnuFile->popup(event->globalPosition().toPoint());
    QMainWindow::mouseReleaseEvent(event);
}

void ReportWindow::closeEvent(QCloseEvent* event) {
    event->accept();  // the unload is never cancelled
    if (unloading_) return;
    unloading_ = true;
    Form_Unload();
}

void ReportWindow::ShutdownReportWindow() { close(); }

void ReportWindow::Form_Unload() {
    int cancel = 1;
    app::startup::ClearCancel(cancel);
    {
        // A settings file that cannot be written now (a full disk) is told of once, with its file and error, not
        // lost without a word; the old file stays as it was.
        platform::FailedSettingsWrites unsaved;
        {
            // The settings of the end are written together: each file is replaced once, with all of them.
            platform::SettingsWriteBatch together;
            SaveFormPlacement(kSection, this);
            SaveViewPreferences();
            SaveRecentReports();
            if (QWidget* preview = PreviewWindow()) preview->close();
            // The families window and the selection dialog (which saves its placement and choices).
            UnloadStartupWindows();
            app::startup::SaveDateRangeSettings();
            app::startup::WriteReminderSwitch(mnuSoftwareUpdateReminder->isChecked());
            app::startup::UnloadAllForms(this);
        }
        app::startup::ReportUnsavedSettings(unsaved);
    }
    HBTimer.stop();
    SessionTracker::GetSessionTracker().DeregisterAtEnd();
    app::startup::QuitProgram();
}
