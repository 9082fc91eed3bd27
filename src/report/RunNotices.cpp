#include "report/RunNotices.h"

#include "db/EntityTable.h"

namespace report {
namespace {

QStringList& notices() {
    static QStringList list;
    return list;
}

}  // namespace

void AddRunNotice(const QString& text) {
    if (!notices().contains(text)) notices() << text;
}

void ClearRunNotices() { notices().clear(); }

QStringList RunNotices() { return notices(); }

QString RunNoticeText() {
    if (notices().isEmpty()) return QString();
    return QStringLiteral("The books are damaged where this report read them:\r\n") +
           notices().join(QStringLiteral("\r\n"));
}

QString MissingBalancesNotice(int entityNo, int year) {
    return QStringLiteral("No balances are stored for %1 in \"%2\": the year's balances open at .00.")
        .arg(year)
        .arg(db::entity::GetEntityName(static_cast<int16_t>(entityNo)).trimmed());
}

}  // namespace report
