#pragma once
// Passwords of the user profiles are never stored: a salted PBKDF2-HMAC-SHA256 hash of the upper-cased password is
// (the login ignores letter case). Text form: "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
#include <QString>

namespace users {

QString HashPassword(const QString& password);
// True when the password's hash equals the stored one; the hashes are compared in constant time. A stored text
// that is no hash of ours matches nothing.
bool PasswordMatches(const QString& stored, const QString& password);
// The work factor of new hashes (tests lower it to run fast; never below 1000).
void SetPasswordHashIterations(int iterations);
int PasswordHashIterations();

}  // namespace users
