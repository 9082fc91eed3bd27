/*
 * Runs the program's start-up as a fixed series of steps, and holds the services for logging in,
 * applying rights and closing windows. Main hands each step to one StepRunner inside RunUntilEnd;
 * the steps share GLOBAL, the two login strings and the report window found through
 * ReportWindow::instance(). The report window must exist before the login, because the login code
 * sets its menu items. A login goes from AutoLoginOrShowLogin through LoginUser to
 * ApplyUserRightsToMenus, which may lead back to the first when the user is refused and asks for
 * another login.
 */
#include "app/ui/StartupWindows.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QWidget>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/MessageBoxes.h"
#include "app/Startup.h"
#include "app/SystemServices.h"
#include "app/TermsSetting.h"
#include "app/ui/HelpWindow.h"
#include "chart/TaxCodeLinks.h"
#include "db/SchemaUpgrade.h"
#include "families/EntityFamilyTable.h"
#include "families/ui/FamilyWindow.h"
#include "output/ReportSetup.h"
#include "pickers/ui/PickerBoxes.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/ProgramEnd.h"
#include "app/ErrorTexts.h"
#include "platform/UiService.h"
#include "report/ReportEngines.h"
#include "report/RunEntitySettings.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "users/SessionTracker.h"
#include "users/LoginUserTable.h"
#include "users/ProfileFileCheck.h"
#include "users/UserProfiles.h"
#include "platform/TerminationSignal.h"
#include "users/ui/LoginDialog.h"
#include "users/ui/MenuPermissions.h"
#include "update/ui/IndexFileDownload.h"
#include "update/ui/UpdateInfoWindow.h"

namespace app::startup {
namespace {

void showWindow(QWidget* window) {
    window->show();
    window->raise();
    platform::ui().windowShown(window->windowTitle());
}

// The update window may change the reminder switch: keep the menu's check mark in step with it.
void runReminder(ReportWindow* report) {
    // The local flag carries the switch into the call and back: the check mark is read once before
    // it and written from whatever value the call leaves.
    bool reminder = report->mnuSoftwareUpdateReminder->isChecked();
    CheckSoftwareUpdateReminder(reminder);
    report->mnuSoftwareUpdateReminder->setChecked(reminder);
}

}  // namespace

int Main(const QStringList& arguments) {
    GLOBAL.sVersion = QStringLiteral(ORBISK_VERSION);
    update::InstallUpdateWindow();
    app::InstallHelpWindow();
    chart::InstallTaxCodeLinks();
    update::InstallIndexFileDownload();
    GLOBAL.IEntityNo = 1;
    // Set before the runner is built, because the runner takes both its context text ("Starting
    // Orbisk") and its box title from it.
    GLOBAL.sTitle = QStringLiteral("Orbisk");
    QString userName;
    QString password;

    auto run = platform::StepRunner::withContext(QStringLiteral("Starting ") + GLOBAL.sTitle,
                                                 platform::StepRunner::Default::Abort, GLOBAL.sTitle);
    // The first step fills userName and password and the login step reads them, so both live
    // outside the block and are captured by reference.
    const int ended = platform::RunUntilEnd([&] {
        run.step([&] { ParseStartupCommandLine(JoinCommandLine(arguments), userName, password); });
        run.step([&] {
            GLOBAL.FocusCueOn = true;
            GLOBAL.JTITLE = 0;
            GLOBAL.lActIdx.assign(1, 0);  // the account order: element 0, the count, is 0
        });
        // NoIgnore is given to this step, the database check, the upgrade and the creation of the
        // report window; the other steps are run without it.
        run.step([&] { InitCommonArea(); }, platform::StepRunner::NoIgnore);
        run.step([&] { app::SetPeriodNames(GLOBAL.sMonthNames); });
        run.step([&] { GLOBAL.ITodayMonth = platform::CurrentDate().month(); });
        run.step([&] {
            GLOBAL.ICommon[0] = 1;
            GLOBAL.ICommon[15] = 12;
        });
        run.step([&] { GLOBAL.bSQLMode = true; });
        run.step([&] { SetProgramTitle(); });
        run.step([&] { SetTodayFromClock(); });
        run.step([&] { output::ReadPageSetupIni(); });
        run.step([&] { app::ReadTermsSetting(); });
        run.step([&] { LoadDateRangeSettings(); });
        run.step([&] { CheckBooksAreADatabase(); }, platform::StepRunner::NoIgnore);
        run.step(
            [&] {
                // Abort on any box of the upgrade ends the program: a start on books the upgrade could not bring
                // up to date would only meet the same failure again, box after box.
                platform::FailureScope upgrade;
                try {
                    db::UpgradeDatabase();
                } catch (const platform::RunAborted&) {
                    EndProgram(platform::kFailureExitCode);
                }
            },
            platform::StepRunner::NoIgnore);
        // Comes after the upgrade, so that it works on the tables as the upgrade left them.
        run.step([&] { families::entity_family::DropEntityFamilyPrimaryKey(); });
        run.step([&] { report::RegisterBuiltInEngines(); });
        run.step([&] { pickers::InstallPickerWindows(); });
        run.step([&] {
            // The current user's right is looked up each time the check is called, so it can be
            // set before the login and still follows a later change of user.
            report::SetEntityAccessCheck([](int16_t entityNo) { return users::CurrentUserMayOpenEntity(entityNo); });
        });
        // Created before the login step, which enables or disables items in this window's menus.
        run.step([&] { showWindow(ReportWindow::create()); }, platform::StepRunner::NoIgnore);
        run.step([&] { AutoLoginOrShowLogin(userName, password); });
        // The reminder runs once somebody may be logged in, so that the right to update is checked for that user.
        run.step([&] {
            if (ReportWindow* report = ReportWindow::instance(); report && report->mnuSoftwareUpdateReminder->isChecked())
                runReminder(report);
        });
        run.step([&] {
            // Runs after the login step, since it records the name of the current user.
            SessionTracker::GetSessionTracker().RegisterLogin(users::CurrentUserName(), kApplicationNo);
        });
        // The timer starts only after the step that registers the login.
        run.step([&] {
            if (ReportWindow* report = ReportWindow::instance()) report->HBTimer.start();
        });
        // Loaded last: LoginUser unloads a selection dialog that is open, so one shown before the
        // login would be gone again.
        run.step([&] { showWindow(ReportSelectionDialog::load()); });
    });
    // Overwrites this string with blanks as soon as the steps are over and ahead of each return
    // below, so it happens whichever way the start ended.
    password.fill(QLatin1Char(' '));
    // Zero or more is an exit code and is passed on; a negative value goes on to the check for the
    // report window.
    if (ended >= 0) return ended;
    // A start that does not open the program failed, whatever the answers to its boxes were.
    if (!ReportWindow::instance()) return platform::kFailureExitCode;
    return -1;
}

// Chooses between three cases. Unusable profiles show their reason with advice and end the program
// with the failure code. Installed profiles try the given name and password first and ask with the
// dialog only when these do not match. Without profiles nobody is logged in, and Switch User is
// disabled.
void AutoLoginOrShowLogin(const QString& userName, const QString& password) {
    ReportWindow* report = ReportWindow::instance();
    // Profiles that cannot be read (damaged, of a newer format, emptied) still stand for the login they required:
    // the program does not open without it.
    if (const std::optional<QString> unusable = users::UserProfilesUnusable()) {
        const QString crlf = QStringLiteral("\r\n");
        platform::MessageBoxRequest box{*unusable + QLatin1Char('.') + crlf + crlf + users::UnusableProfilesAdvice(),
                                        GLOBAL.sTitle, platform::MB_OK, platform::MB_ICONHAND};
        platform::ui().messageBox(box);
        EndProgram(platform::kFailureExitCode);
    }
    if (users::UserProfilesInstalled()) {
        if (report) report->mnuSwitchUser->setEnabled(true);
        if (CheckUserPassword(userName, password)) {
            LoginUser(userName);
        } else {
            const QString name = LoginDialog::Ask(QStringLiteral("Login"));
            if (!name.isEmpty()) {
                LoginUser(name);
            } else if (platform::EndingUnattended()) {
                // A termination signal closed the dialog: the program ends as File | Exit ends it.
                if (report) report->close();
                EndProgram(0);
            }
        }
    } else if (report) {
        report->mnuSwitchUser->setEnabled(false);
    }
}

// The user must be set first, because ApplyUserRightsToMenus reads the permission columns of the
// current user. An open selection dialog is unloaded so that none loaded under the previous user
// stays; during start-up none is open yet.
void LoginUser(const QString& userName) {
    users::LogInProfileUser(userName);
    if (ReportSelectionDialog::instance()) ReportSelectionDialog::unload();
    ApplyUserRightsToMenus();
}

// Checks right 314 first, as a user denied it may not run the program at all, and only then sets
// the single menu items. It relies on the current user being set already.
void ApplyUserRightsToMenus() {
    using users::CurrentUserChangeColumn;
    using users::CurrentUserViewColumn;
    using users::IsFunctionDenied;
    if (IsFunctionDenied(CurrentUserViewColumn(), 314)) {
        const QString crlf = QStringLiteral("\r\n");
        const QString text = QStringLiteral("User does not have permission to run ") + GLOBAL.sTitle + crlf + crlf +
                             QStringLiteral("Request user profile for this user to be changed by Administrator.") +
                             crlf + crlf + QStringLiteral("Login with different user?") + crlf +
                             QStringLiteral("Select No to exit ") + GLOBAL.sTitle;
        platform::MessageBoxRequest box{text, GLOBAL.sTitle, platform::MB_YESNOCANCEL, platform::MB_ICONQUESTION,
                                        platform::MB_DEFBUTTON1};
        // Yes starts the login again with an empty name and password; No and Cancel both end the
        // program with code 0.
        if (platform::ui().messageBox(box) == platform::IDYES)
            AutoLoginOrShowLogin(QString(), QString());
        else
            EndProgram(0);
        // A login accepted in the nested call has already run this function for the new user, so
        // the outer call stops instead of setting the menus again.
        return;
    }
    ReportWindow* report = ReportWindow::instance();
    if (!report) return;
    // Each item with its toolbar button: the button of the item's command, when the toolbar has one.
    const auto commands = report->ToolbarMenuCommands();
    // The key stays empty when no toolbar button has the item's command; if several had it, the
    // last one would count.
    auto enable = [&](QAction* item, long column, int right) {
        QString key;
        for (const auto& [buttonKey, command] : commands)
            if (command == item) key = buttonKey;
        users::EnableMenuByPermission(column, item, right, report->tbrToolbar, key);
    };
    enable(report->mnuShowToolBar, CurrentUserViewColumn(), 701);
    enable(report->mnuToolBarCustomize, CurrentUserViewColumn(), 706);
    // Right 706 is read from two columns: the view column decides the menu item above, the change
    // column this flag.
    report->toolbarCustomizeAllowed = !IsFunctionDenied(CurrentUserChangeColumn(), 706);
    enable(report->mnuToolBarReset, CurrentUserViewColumn(), 707);
    enable(report->mnuSoftwareUpdateReminder, CurrentUserViewColumn(), 725);
    enable(report->mnuHelpUpdateSoftware, CurrentUserChangeColumn(), 801);
    enable(report->mnuHelpSendEmail, CurrentUserViewColumn(), 802);
    enable(report->mnuHelpWeb, CurrentUserChangeColumn(), 803);
    enable(report->mnuHelpViewLoggedInUsers, users::CurrentUserDeleteColumn(), 804);
    // Without profiles the item is open to everyone. With them the name must be ADMIN in any
    // letter case, so "Admin" passes too.
    enable(report->mnuHelpAbout, CurrentUserViewColumn(), 809);
    // File | Manage User Profiles... is the administrator's once profiles exist.
    report->mnuManageUsers->setEnabled(!users::UserProfilesInstalled() ||
                                       users::CurrentUserName().compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0);
}

void ShowFamilyWindow() { FamilyWindow::ShowFamilyWindow(); }

// Without a report window the reminder counts as on, and the value that comes back is dropped.
void ShowSoftwareUpdateFromReport() {
    ReportWindow* report = ReportWindow::instance();
    bool reminder = report ? report->mnuSoftwareUpdateReminder->isChecked() : true;
    ShowSoftwareUpdate(reminder);
    if (report) report->mnuSoftwareUpdateReminder->setChecked(reminder);
}

void SoftwareUpdateCommand() { ShowSoftwareUpdateFromReport(); }

// Works from the last open window backwards and reads the list afresh after each close, because
// closing one window can take others with it and leave old pointers in the list.
void UnloadAllForms(QWidget* keep) {
    app::WaitSeconds(0.1f);
    // Only visible windows count, so one that merely hides when closed is treated as closed.
    auto openWindows = [] {
        QList<QWidget*> list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) list.append(w);
        return list;
    };
    const QString keepCaption = keep ? keep->windowTitle() : QString();
    auto windows = openWindows();
    qsizetype index = windows.size() - 1;
    QString lastCaption;
    qsizetype lastIndex = -1;
    qsizetype lastCount = -1;
    // Ignore is the default here, so an error in one window's close need not keep the others open.
    auto run = platform::StepRunner([](const platform::RuntimeError& e) {
        return QStringLiteral("Unload all forms ") + app::RunTimeErrorText(static_cast<int16_t>(e.number()));
    }, platform::StepRunner::Default::Ignore);
    // The upper bound matters once a single window is left: the index is not reset then and may
    // lie past the end. With two windows and the kept one first, closing index 1 leaves one window
    // and the loop stops.
    while (index >= 0 && index < windows.size()) {
        QWidget* w = windows[index];
        // Windows are matched by caption as well, so another window with the kept one's title
        // stays open too.
        if (w == keep || w->windowTitle() == keepCaption) {
            --index;
            continue;
        }
        const qsizetype n = windows.size();
        run.step([&] { w->close(); });
        if (run.aborted()) EndProgram(0);
        windows = openWindows();
        if (windows.size() > 1) {
            index = windows.size() - 1;
            const QString caption = windows[index]->windowTitle();
            if (caption == lastCaption && index == lastIndex && windows.size() == lastCount) return;
            lastCaption = caption;
            lastIndex = index;
            lastCount = windows.size();
        }
        // The number of windows must fall with each pass, which bounds the loop. A window that
        // refuses to close, or opens another in its place, ends it here.
        if (windows.size() >= n) return;  // nothing was closed
    }
}

}  // namespace app::startup

// A window that does not exist is passed over, so this also suits a program that ends before
// either was shown.
void UnloadStartupWindows() {
    if (FamilyWindow* families = FamilyWindow::instance()) families->CloseAsProgramEnds();
    if (ReportSelectionDialog::instance()) ReportSelectionDialog::unload();
}
