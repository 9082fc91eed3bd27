#pragma once
// The runner under user profiles: once qxu2.dat is installed in the program folder, a run takes a user (--user NAME;
// the password from --password-file FILE or typed at the terminal's prompt, never on the command line) and is held
// to that user's rights as the program holds a logged-in user: the right to run the program (function 314), the
// right to the report group (view column), and the entities the user may open (the access groups' rule, applied to
// the chosen entity and to every member of a chosen family).
#include <QString>
#include <optional>

#include "ReportRunner.h"

namespace runner {

// Logs the user in when profiles are installed (nothing to do otherwise) and checks the rights that need no books:
// the program and the report group. nullopt when the run may go on, else the one line of the refusal.
std::optional<QString> LogInUser(const Options& options);
// After the connection: limits the run to the entities the logged-in user may open (as the program's start-up
// does) and checks the chosen entity. nullopt when the run may go on, else the refusal.
std::optional<QString> CheckEntityAccess(const Options& options);

// The password: the first line of the file (its line end removed), or "" with *error set.
QString ReadPasswordFile(const QString& path, QString* error);

}  // namespace runner
