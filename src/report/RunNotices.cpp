#include "report/RunNotices.h"

#include "app/RunNotices.h"
#include "db/EntityTable.h"

namespace report {

void AddRunNotice(const QString& text) { app::AddRunNotice(text); }

void ClearRunNotices() { app::ClearRunNotices(); }

QStringList RunNotices() { return app::RunNotices(); }

QString RunNoticeText() {
    const QStringList notices = app::RunNotices();
    if (notices.isEmpty()) return QString();
    return QStringLiteral("The books are damaged where this report read them:\r\n") +
           notices.join(QStringLiteral("\r\n"));
}

QString MissingBalancesNotice(int entityNo, int year) {
    return QStringLiteral("No balances are stored for %1 in \"%2\": the year's balances open at .00.")
        .arg(year)
        .arg(db::entity::GetEntityName(static_cast<int16_t>(entityNo)).trimmed());
}

}  // namespace report
