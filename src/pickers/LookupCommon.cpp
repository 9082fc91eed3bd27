/*
 * Adds a line to the notices of a report run when a look-up found its row only by reading the
 * whole index. The notice names the entity current in GLOBAL at the moment of the call.
 */
#include "pickers/LookupCommon.h"

#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "db/EntityTable.h"

namespace pickers {

void NoteIndexOutOfNameOrder(const QString& what, const QString& name) {
    if (!app::InReportRun()) return;
    app::AddRunNotice(QStringLiteral("The %1 index of \"%2\" is out of the order of the names: \"%3\" is not where a "
                                     "search by its name looks (renamed without the index sorted again); it was "
                                     "found by reading the whole index.")
                          .arg(what, db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed(),
                               name.trimmed()));
}

}  // namespace pickers
