#pragma once
// The entity password as the Entity table stores it: an 8-character password scrambled into 8 single-byte
// characters. The families subsystem's entity services ask for a password and compare it; the Entity table module
// reads and writes the stored form.
#include <QString>

namespace db {

// The stored, scrambled form of an 8-character password (8 single-byte characters); a shorter text is padded with
// blanks.
QString PackEntityPassword(const QString& plain);
// The plain password of a stored one. A value of another length, or with a character the scramble cannot have made,
// gives the empty text and sets malformed; the program goes on (it is logged, without the value).
QString UnpackEntityPassword(const QString& stored, bool* malformed = nullptr);
// Whether a stored value (already read with the "no password" rule for empty and "?" values) is a password: anything
// but the stored form of eight "_", a malformed value included.
bool EntityPasswordIsSet(const QString& stored);

}  // namespace db
