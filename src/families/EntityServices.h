#pragma once
// The entity services that the Entity module borrows from the families subsystem: the entity password scramble
// and the in-use lock kept in table EntityLock (one row per entity: Entity_No, Logon 129 free / 130 in use).
#include <QString>
#include <cstdint>

namespace families {

inline constexpr int16_t kEntityInUse = 130;
inline constexpr int16_t kEntityNotInUse = 129;

// The stored, scrambled form of an 8-character password (8 single-byte characters); a shorter text is padded with
// blanks.
QString PackEntityPassword(const QString& plain);
// The plain password of a stored one. A value of another length, or with a character the scramble cannot have made,
// gives the empty text and sets malformed; the program goes on (it is logged, without the value).
QString UnpackEntityPassword(const QString& stored, bool* malformed = nullptr);
// Whether a stored value (already read with the "no password" rule for empty and "?" values) is a password: anything
// but the stored form of eight "_", a malformed value included.
bool EntityPasswordIsSet(const QString& stored);
// Asks for an entity's password (expected: the plain password, 8 characters; eight "_" for none) in the masked
// password box. The caller reads the result from mode: empty when the password matched or there is none, the
// escape answer when cancelled, unchanged ("Add " or "New ") when a new password was typed, in entered (upper case,
// padded to 8). Blank entries and wrong passwords are refused and asked again; a longer entry is cut to 8 with a
// warning. The typed text is never shown or logged.
void PromptEntityPassword(const QString& expected, QString& entered, QString& mode);

// The in-use code of the entity from its EntityLock row: 130 when another program holds the row locked, else the
// stored Logon (129 when free); 0 when the entity has no EntityLock row. The probe changes nothing.
int16_t ProbeEntityInUse(int16_t entityNo);
// Makes sure the entity has its EntityLock row (added with the code when missing). result is 0 on success.
void SetEntityLock(int16_t& result, int16_t entityNo, int16_t inUseCode);

}  // namespace families
