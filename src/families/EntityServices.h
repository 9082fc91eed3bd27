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

// The in-use code of the entity from its EntityLock row: 130 when another program holds the row locked, else the
// stored Logon (129 when free); 0 when the entity has no EntityLock row. The probe changes nothing.
int16_t ProbeEntityInUse(int16_t entityNo);
// Makes sure the entity has its EntityLock row (added with the code when missing). result is 0 on success.
void SetEntityLock(int16_t& result, int16_t entityNo, int16_t inUseCode);

}  // namespace families
