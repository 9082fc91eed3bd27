#pragma once
// What the Open Entity dialog decides, without its window: the entities it lists (narrowed by the user's access),
// the choice of one to open or to delete, the restore of a recently deleted entity with the support code of the day,
// and Clear In Use.
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>

#include "db/EntityTable.h"

namespace pickers {

struct OpenEntityListRow {
    int16_t entityNo = 0;
    db::entity::OpenEntityRow row;
};
// The entities whose name begins with the prefix (any case; "%" and "_" are plain characters), by name, that the
// current user may open.
QList<OpenEntityListRow> OpenEntityRows(const QString& namePrefix = QString());

// A deleted entity opens once this many days have passed since its deletion.
inline constexpr int kDeletedEntityDays = 90;
inline const QString kSupportMaker = QStringLiteral("Quexal, Inc.");

enum class OpenEntityDecision { Stay, Open, OpenDeleted };
// The Open button on an entity of the list. In delete mode an entity another session holds is refused ("currently
// in use."); a deleted entity is chosen for deletion as such. In open mode a deleted entity opens when the 90 days
// are over; before that, in test mode and for a user allowed to restore, the support code of the day restores it.
OpenEntityDecision DecideOpenEntity(int16_t entityNo, const QString& name, bool deleted, const QDate& deletedDate,
                                    bool deleteMode, const QDate& today);

// The support code of a day: from the key in QXWIN.INI [Support] RestoreKey; "" (no code is right) without a key.
QString SupportCodeOfDay(const QDate& day);
// Restoring a deleted entity and Clear In Use: test mode only and, once user profiles are installed, ADMIN only.
bool MayRestoreOrClearInUse();
// Clear In Use of one entity after the question; refused while a session holds the entity (only a mark left by a
// session that ended abnormally is cleared). True when the mark was cleared.
bool ClearEntityInUse(int16_t entityNo, const QString& name);

}  // namespace pickers
