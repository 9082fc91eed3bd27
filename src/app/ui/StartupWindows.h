#pragma once
// The start-up order (Main) and the start-up and shutdown services that act on windows.
#include <QString>
#include <QStringList>

class QWidget;

namespace app::startup {

// Runs the start-up order. Returns -1 when the program goes on in the event loop, or the exit code when it must
// end (a fatal message, Abort in the start-up error box before any window was shown, ...).
int Main(const QStringList& arguments);

void AutoLoginOrShowLogin(const QString& userName, const QString& password);
void LoginUser(const QString& userName);
void ApplyUserRightsToMenus();
void ShowFamilyWindow();
void ShowSoftwareUpdateFromReport();
void SoftwareUpdateCommand();
// Closes every open top-level window but the one to keep.
void UnloadAllForms(QWidget* keep);

}  // namespace app::startup

// Unloads the windows that start-up showed besides the report window (families, selection), as the report
// window's unload does.
void UnloadStartupWindows();
