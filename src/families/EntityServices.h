#pragma once
// The entity services of the families subsystem: the password box of an entity (its stored form is the Entity
// table's, db/EntityPassword.h) and the in-use lock kept in table EntityLock (one row per entity: Entity_No,
// Logon 129 free / 130 in use).
#include <QString>
#include <cstdint>

#include "db/EntityPassword.h"

namespace families {

inline constexpr int16_t kEntityInUse = 130;
inline constexpr int16_t kEntityNotInUse = 129;

// The stored form of the password: the Entity table's (db/EntityPassword.h).
using db::EntityPasswordIsSet;
using db::PackEntityPassword;
using db::UnpackEntityPassword;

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
