#pragma once
// The entity services that the Entity module borrows from the families subsystem: the entity password scramble
// and the in-use lock kept in table EntityLock (one row per entity: Entity_No, Logon 129 free / 130 in use).
#include <QString>
#include <cstdint>

namespace families {

inline constexpr int16_t kEntityInUse = 130;
inline constexpr int16_t kEntityNotInUse = 129;

// The stored, scrambled form of an 8-character password (8 characters, printable ASCII).
QString PackEntityPassword(const QString& plain);
// The plain password of a stored one. A text that is not 8 characters long shows "Invalid password length!", a
// character outside the scramble's range "Invalid password!"; both give the empty text.
QString UnpackEntityPassword(const QString& stored);

// The in-use code of the entity from its EntityLock row: 130 when another program holds the row locked, else the
// stored Logon (129 when free); 0 when the entity has no EntityLock row. The probe changes nothing.
int16_t ProbeEntityInUse(int16_t entityNo);
// Makes sure the entity has its EntityLock row (added with the code when missing). result is 0 on success.
void SetEntityLock(int16_t& result, int16_t entityNo, int16_t inUseCode);

}  // namespace families
