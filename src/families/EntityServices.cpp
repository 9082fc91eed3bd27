#include "families/EntityServices.h"

#include <QSqlQuery>
#include <array>

#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace families {
namespace {

// The scramble works on printable ASCII (blank to tilde); each position shifts by its own amount. These constants
// are the one place the scramble is defined: the stored passwords of every book depend on them.
constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;
constexpr int kPasswordLength = 8;
constexpr std::array<int, kPasswordLength> kShift{{41, 7, 66, 23, 88, 12, 54, 35}};

void okBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
}

QString entityText(int16_t entityNo) { return QString::number(entityNo); }

}  // namespace

QString PackEntityPassword(const QString& plain) {
    QString out;
    for (int i = 0; i < plain.size(); ++i) {
        const int code = plain.at(i).unicode();
        if (code < kFirstChar || code >= kFirstChar + kCharCount) {
            out += plain.at(i);  // outside the range: kept, and refused on unpacking
            continue;
        }
        const int shifted = (code - kFirstChar + kShift[static_cast<size_t>(i % kPasswordLength)]) % kCharCount;
        out += QChar(kFirstChar + shifted);
    }
    return out;
}

QString UnpackEntityPassword(const QString& stored) {
    if (stored.size() != kPasswordLength) {
        okBox(QStringLiteral("Invalid password length!"));
        return QString();
    }
    QString out;
    for (int i = 0; i < kPasswordLength; ++i) {
        const int code = stored.at(i).unicode();
        if (code < kFirstChar || code >= kFirstChar + kCharCount) {
            okBox(QStringLiteral("Invalid password!"));
            return QString();
        }
        const int shifted = (code - kFirstChar - kShift[static_cast<size_t>(i)] + kCharCount) % kCharCount;
        out += QChar(kFirstChar + shifted);
    }
    return out;
}

int16_t ProbeEntityInUse(int16_t entityNo) {
    int16_t result = 0;
    db::DBConnectionHandle lockConnection;
    platform::RecordSetPtr rs;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL EntityLock Error") + platform::SignedNumberText(e.number()) +
               QStringLiteral("\r\n") + e.description() + QStringLiteral("\r\n") + QStringLiteral("for Entity No:") +
               platform::SignedNumberText(entityNo);
    });
    const QString where = QStringLiteral(" WHERE Entity_No = ") + entityText(entityNo);
    runner.step([&] { db::OpenConnectionUpdate(lockConnection, rs); }, platform::StepRunner::NoIgnore);
    if (!runner.aborted() && lockConnection.isOpen()) {
        QSqlDatabase db = lockConnection.database();
        const platform::SqlDialect& dialect = lockConnection.dialect();
        bool hasRow = false;
        runner.step([&] {
            QSqlQuery query(db);
            if (auto error = dialect.execute(query, QStringLiteral("SELECT Logon FROM EntityLock") + where)) {
                const platform::DbFailure f = dialect.statementFailure(*error);
                throw platform::RuntimeError(f.number, f.description);
            }
            hasRow = query.next();
            if (hasRow) result = static_cast<int16_t>(query.value(0).toInt());
        }, platform::StepRunner::NoIgnore);
        if (hasRow && !runner.aborted()) {
            // Try to take the row: a lock held by another program answers "busy" at once.
            QSqlQuery query(db);
            if (dialect.backend() == platform::Backend::MySql)
                dialect.execute(query, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
            db.transaction();
            if (auto error = dialect.execute(query, QStringLiteral("UPDATE EntityLock SET Logon = 130") + where)) {
                if (dialect.statementFailure(*error).busy) result = kEntityInUse;
            }
            db.rollback();
        }
    }
    lockConnection.close();
    return result;
}

void SetEntityLock(int16_t& result, int16_t entityNo, int16_t inUseCode) {
    result = 0;
    platform::RecordSetPtr rs;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Add Error") + platform::SignedNumberText(e.number()) + QStringLiteral("\r\n") +
               e.description() + QStringLiteral("\r\n") + QStringLiteral("for Entity No:") +
               platform::SignedNumberText(entityNo);
    });
    bool exists = true;
    long error = 0;
    runner.step([&] {
        db::ExecuteSQL(QStringLiteral("SELECT Entity_No FROM EntityLock WHERE Entity_No = ") +
                                  entityText(entityNo),
                              rs, error, false);
        if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        exists = rs->RecordCount() > 0;
    }, platform::StepRunner::NoIgnore);
    if (!exists && !runner.aborted()) {
        runner.step([&] {
            db::ExecuteSQL(QStringLiteral("INSERT INTO EntityLock (Entity_No,Logon) VALUES (") +
                                      db::QuoteSqlInt(entityNo) + QStringLiteral(", ") +
                                      db::QuoteSqlInt(inUseCode) + QStringLiteral(")"),
                                  rs, error, false);
        });
    }
    if (runner.aborted() || error != 0) result = -1;
    db::CloseRecordset(rs);
}

}  // namespace families
