#pragma once
// Passwords of the user profiles are never stored: a salted PBKDF2-HMAC-SHA256 hash of the upper-cased password is
// (the login ignores letter case). Text form: "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
#include <QString>

namespace users {

QString HashPassword(const QString& password);
// True when the password's hash equals the stored one; the hashes are compared in constant time. A stored text
// that is no hash of ours matches nothing.
bool PasswordMatches(const QString& stored, const QString& password);
// True when the stored text is a hash this program could have written: the scheme, a salt, a hash of the right
// length and an iteration count the program writes: kPasswordHashIterations, a lower work factor set for a run (never
// below kMinPasswordHashIterations), or this run's own. Any other count is refused before any work, so that a count
// raised by hand cannot make a login take minutes; no accepted count costs more than a login normally does.
bool IsUsablePasswordHash(const QString& stored);
// The work factor of new hashes.
constexpr int kPasswordHashIterations = 120000;
constexpr int kMinPasswordHashIterations = 1000;
// Tests lower the work factor to run fast (never below kMinPasswordHashIterations).
void SetPasswordHashIterations(int iterations);
int PasswordHashIterations();

}  // namespace users
