// Orbisk: the program's entry. Start-up runs its order (app::startup::Main); then everything happens in the event
// loop until the report window closes.
#include <QApplication>

#include "app/ui/GuardedApplication.h"
#include "app/ui/ProgramPicture.h"
#include "app/ui/StartupWindows.h"
#include "output/gui/GuiServices.h"
#include "output/xlsx/GridXlsxExport.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedUiService.h"
#include "platform/TerminationSignal.h"
#include "platform/ui/QtUiService.h"
#include "platform/ui/ScriptedActions.h"
#include "report/ui/ReportWindow.h"
#include "users/SessionTracker.h"

#include <cstdio>

int main(int argc, char** argv) {
    app::GuardedApplication app(argc, argv);  // an error a command raises ends in its box
    QApplication::setApplicationName(QStringLiteral("Orbisk"));
    QApplication::setApplicationVersion(QStringLiteral(ORBISK_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);  // the report window's unload ends the program
    QApplication::setWindowIcon(app::ProgramIcon());

    output::InstallGuiServices();
    output::InstallWorkbookWriter();
    platform::InstallUiFromEnvironment([] { return std::make_unique<platform::QtUiService>(); });

    // A termination signal during start-up (at the login dialog) ends the program as File | Exit once start-up
    // has ended or been left; the display gone ends it at once, as a termination signal would.
    platform::CloseOnTerminationSignal([] {
        app::CloseOnceCommandsEnd([] {
            if (ReportWindow* window = ReportWindow::instance()) window->close();
        });
    });
    app::EndWhenDisplayGoes([] {
        std::fputs("Orbisk: the display went away; the program closes.\n", stderr);
        if (ReportWindow* window = ReportWindow::instance()) window->close();  // its unload ends the program
        // No report window, or its unload under way already: the session's row goes all the same.
        SessionTracker::GetSessionTracker().DeregisterAtEnd();
        platform::QuitProgram(platform::kFailureExitCode);
    });

    const int code = app::startup::Main(QApplication::arguments().mid(1));
    if (code >= 0) return code;
    ReportWindow* report = ReportWindow::instance();
    if (!report) return platform::kFailureExitCode;  // start-up was left before the report window stood
    app::NoteMainLoopRuns();
    platform::StartScriptedActionsFromEnvironment();
    return app.exec();
}
