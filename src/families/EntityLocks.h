#pragma once
// Entity in-use locks: table EntityLock (one row per entity: Entity_No, Logon 129 free) and the locks that say an
// entity is open somewhere. Every statement runs on a connection of this module's own, opened for one operation and
// closed at its end, outside the SQL executor (nothing reaches the trace).
//
// A session that has an entity open holds its lock (EntityLockHold); a probe tries to take the lock exclusively and
// lets go at once. The lock is the database's where it has row locks (MariaDB: the holder keeps the entity's
// EntityLock row read-locked in an open transaction; the probe's SELECT ... FOR UPDATE NOWAIT is refused). SQLite
// has none, so there the lock is one byte of a lock file beside the books (byte n for entity n): holders take a
// shared open-file-description lock on it, the probe an exclusive one. Both kinds end with their holder: a closed
// connection rolls back, a process that dies loses its file locks, so a crash never leaves an entity locked.
#include <QString>
#include <cstdint>
#include <memory>

namespace families {

inline constexpr int16_t kEntityLockFree = 129;
inline constexpr int16_t kEntityLockInUse = 130;

// The column names of EntityLock: 1 "Entity_No", 2 "Logon"; any other index shows "invalid Index" and gives "".
QString EntityLockFieldName(int index);
// The lock file of an SQLite book ("<book file>.locks"); empty for the other back-ends.
QString EntityLockFilePath(const QString& bookFile);

// Makes sure the entity has its EntityLock row (inserted with 129; the table is created when missing; a row that
// another session inserted first is no error).
void EnsureEntityLockRow(int16_t entityNo);
// 130 when another session holds the entity, else the stored Logon (129), 0 when the entity has no row. Leaves no
// lock and no change behind.
int16_t ProbeEntityInUseNow(int16_t entityNo);
bool IsEntityLockFree(int16_t entityNo);
void EntityLockDeleteRow(int16_t entityNo);

// This session's hold on one entity, until release() or destruction.
class EntityLockHold {
public:
    EntityLockHold();
    ~EntityLockHold();
    EntityLockHold(const EntityLockHold&) = delete;
    EntityLockHold& operator=(const EntityLockHold&) = delete;
    // Takes the hold (releasing one held before). False when it could not be taken (message shown).
    bool hold(int16_t entityNo);
    void release();
    bool holding() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace families
