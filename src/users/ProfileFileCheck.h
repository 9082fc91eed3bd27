#pragma once
// The check of the user profile file before a login: a profile file that cannot be read never lets anybody in.
//
// The program never leaves qxu2.dat empty (it is replaced whole, and a removal renames it to qxu2.bak), so a file of
// 0 bytes was emptied by something else (a copy cut short, a disk that filled) and may well have held profiles that
// required a login. Like a file that is no profile file of ours, one of a newer format or one without a user, it is
// named as what it is ("The user profiles PATH are empty (0 bytes)"), never as a wrong user or password, and nobody
// is let in without the login the profiles required: the desktop ends after its box, the runner refuses the run.
#include <QString>
#include <optional>

namespace users {

// Why qxu2.dat, where it is there, cannot give a login, or nothing (no file: no profiles; a file that reads whole).
std::optional<QString> UserProfilesUnusable();
// The advice that follows it: where the profiles can come from again.
QString UnusableProfilesAdvice();

}  // namespace users
