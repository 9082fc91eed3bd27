/*
 * Builds the main window around a report grid view and runs its life from first load to program
 * exit. The constructor makes the menus, grid view and toolbar, then calls Form_Load, which
 * restores the saved placement and the checks that depend on stored settings. Menu and toolbar
 * commands act through signal connections and the toolbar's callbacks. Closing the window by any
 * route reaches closeEvent, which runs Form_Unload once to save state, unload the other forms, end
 * the login session and quit.
 */
#include "report/ui/frmReport.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/Startup.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/StartupWindows.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportGridInterface.h"
#include "app/ui/ToolbarOwner.h"
#include "users/SessionTracker.h"

namespace {
// Turns null by itself when the window is destroyed, so instance never hands out a dangling
// pointer.
QPointer<frmReport> g_report;
}

frmReport* frmReport::instance() { return g_report.data(); }

frmReport* frmReport::create() {
    if (!g_report) {
        g_report = new frmReport();
        g_report->setAttribute(Qt::WA_DeleteOnClose);
    }
    return g_report.data();
}

frmReport::frmReport(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmReport"));
    auto* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuSwitchUser = file->addAction(QStringLiteral("Switch &User..."));
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    mnuExit->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    auto* options = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuShowToolBar = options->addAction(QStringLiteral("Show Tool&bar"));
    mnuShowToolBar->setCheckable(true);
    mnuToolBarCustomize = options->addAction(QStringLiteral("Customi&ze Toolbar..."));
    mnuToolBarReset = options->addAction(QStringLiteral("R&eset Toolbar"));
    options->addSeparator();
    mnuShowStatusBar = options->addAction(QStringLiteral("Show Stat&us Bar"));
    mnuShowStatusBar->setCheckable(true);
    mnuShowStatusBar->setChecked(true);
    // Connected to toggled, so a check set from code also shows or hides the bar. The toolbar item
    // below uses triggered, which setChecked does not emit.
    connect(mnuShowStatusBar, &QAction::toggled, statusBar(), &QWidget::setVisible);
    mnuSoftwareUpdateReminder = options->addAction(QStringLiteral("Software &Update Reminder"));
    mnuSoftwareUpdateReminder->setCheckable(true);
    mnuSoftwareUpdateReminder->setChecked(true);

    auto* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpWeb = help->addAction(QStringLiteral("QXI on the &Web..."));
    connect(mnuHelpWeb, &QAction::triggered, this, [] { QxreportBas::OpenSupportWebPage(); });
    mnuHelpUpdateSoftware = help->addAction(QStringLiteral("Software &Update..."));
    connect(mnuHelpUpdateSoftware, &QAction::triggered, this, [] { QxreportBas::ShowSoftwareUpdateFromReport(); });
    mnuHelpSendEmail = help->addAction(QStringLiteral("Send &Email to QXI..."));
    connect(mnuHelpSendEmail, &QAction::triggered, this, [] { QxreportBas::SendSupportEmail(); });
    help->addSeparator();
    mnuHelpAbout = help->addAction(QStringLiteral("&About..."));
    connect(mnuHelpAbout, &QAction::triggered, this, [] { QxreportBas::ShowAboutBox(); });

    // The report grid: engines write into the grid model, this view shows it.
    Report::Grid();
    faReport = new platform::ReportGridView(GLOBAL.Rpt.faReport, this);
    faReport->setObjectName(QStringLiteral("faReport"));
    setCentralWidget(faReport);
    // The callback lives in GLOBAL and can outlast this window, so it holds a QPointer instead of
    // a bare this.
    QPointer<frmReport> self(this);
    GLOBAL.Rpt.CaptionChanged = [self](const QString& text) {
        if (self) self->setWindowTitle(text);
    };

    toolbarOwner = new ToolbarOwner(this, QStringLiteral("Report"), ToolbarDefinitions(), ToolbarDefaultList());
    toolbarOwner->onButton = [this](const QString& key) {
        // Keys are compared with their ampersands, exactly as they stand before the question mark
        // in ToolbarDefinitions.
        if (key == QLatin1String("Help")) ModHelp::ShowFormHelp(windowTitle().trimmed());
        else if (key == QLatin1String("E&xit") || key == QLatin1String("&Close")) close();
    };
    toolbarOwner->canCustomize = [this] { return mnuToolBarCustomize->isEnabled(); };
    connect(mnuShowToolBar, &QAction::triggered, this, [this](bool on) { toolbarOwner->SetShown(on); });
    connect(mnuToolBarCustomize, &QAction::triggered, this, [this] { toolbarOwner->Customize(); });
    connect(mnuToolBarReset, &QAction::triggered, this, [this] {
        toolbarOwner->Reset();
        // Reset may change whether the toolbar is shown, so the check is read back; setChecked
        // does not call SetShown again.
        mnuShowToolBar->setChecked(toolbarOwner->shown());
    });

    // Only configured here: 60000 ms is one minute, and no beat is sent until the timer is
    // started.
    HBTimer.setInterval(60000);
    HBTimer.setSingleShot(false);
    connect(&HBTimer, &QTimer::timeout, this, [] { SessionTracker::GetSessionTracker().UpdateLoginHeartbeat(); });
    // Comes last because it uses the toolbar owner and the menu actions made above.
    Form_Load();
}

void frmReport::showEvent(QShowEvent* event) { QMainWindow::showEvent(event); }

void frmReport::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    LoadFormSize(QStringLiteral("Report"), this, true, true);
    toolbarOwner->Load();
    mnuShowToolBar->setChecked(toolbarOwner->shown());
    mnuHelpAbout->setText(QStringLiteral("&About ") + GLOBAL.sTitle + QStringLiteral("..."));
    setWindowTitle(GLOBAL.sTitle);
    mnuSoftwareUpdateReminder->setChecked(QxreportBas::ReadReminderSwitch());
}

void frmReport::closeEvent(QCloseEvent* event) {
    // A close event that arrives while the shutdown is running is accepted without starting the
    // sequence again.
    if (unloading_) {
        event->accept();
        return;
    }
    unloading_ = true;
    event->accept();
    Form_Unload();
}

void frmReport::Form_Unload() {
    int cancel = 1;
    QxreportBas::ClearCancel(cancel);  // the unload is never cancelled
    // Placement, toolbar and settings are saved while the window and its actions still exist,
    // ahead of the unloading of forms.
    SaveFormPlacement(QStringLiteral("Report"), this);
    toolbarOwner->Save();
    UnloadStartupWindows();
    QxreportBas::SaveDateRangeSettings();
    QxreportBas::WriteReminderSwitch(mnuSoftwareUpdateReminder->isChecked());
    QxreportBas::UnloadAllForms(this);
    // Stopped before the login is deregistered, so no heartbeat follows for a session that has
    // ended.
    HBTimer.stop();
    SessionTracker::GetSessionTracker().DeregisterLogin();
    QxreportBas::QuitProgram();
}

QString frmReport::ToolbarDefinitions() {
    // Entries are separated by colons, each a key, a question mark and the tip. The default list
    // repeats these keys in its own order, so a renamed key must change in both and in the
    // onButton comparison.
    return QStringLiteral(
        "&New?Create New Report (Ctrl+N):&Next?Next report:Prev?Previous report:PDF?Save Report as PDF:"
        "Excel?Export Report to Excel:&Print?Print Report:Previe&w?Print Preview:Cop&y?Copy to Clipboard:"
        "F&ind?Find Text in Report:Cell&s?Cell Format:Help?Help:&Close?Close Report:E&xit?Exit:");
}

QString frmReport::ToolbarDefaultList() {
    return QStringLiteral("&New:Prev:&Next:PDF:Excel:&Print:Previe&w:Cop&y:F&ind:Cell&s:Help:&Close:E&xit:");
}
