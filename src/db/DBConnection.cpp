#include "db/DBConnection.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdlib>

#include "platform/SqliteRows.h"

namespace db {
namespace {
// Set as the process ends by exit() with the application object still there (Qt ends so when its display goes):
// Qt SQL's own statics may be gone by the time the program's connection is destroyed.
std::atomic<bool> g_exiting{false};
void noteExiting() { g_exiting = true; }
}  // namespace

struct DBConnectionHandle::Impl {
    QString name;
    const platform::SqlDialect* dialect = nullptr;
    ~Impl() {
        // After the application object is gone (process end) Qt SQL may be torn down already: leave it be.
        if (!QCoreApplication::instance() || g_exiting) return;
        platform::KeepSqliteStatements(name, false);  // before the close: live statements would keep it open
        if (!QSqlDatabase::contains(name)) return;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

QSqlDatabase DBConnectionHandle::create(const platform::SqlDialect& dialect) {
    static std::atomic<int> counter{0};
    impl_.reset();
    auto impl = std::make_shared<Impl>();
    impl->name = QStringLiteral("orbisk-db-%1").arg(++counter);
    impl->dialect = &dialect;
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect.driverName(), impl->name);
    // Registered once Qt SQL's statics stand, so that it runs before they are destroyed.
    [[maybe_unused]] static const bool watched = std::atexit(noteExiting) == 0;
    if (dialect.backend() == platform::Backend::Access) platform::KeepSqliteStatements(impl->name, true);
    impl_ = std::move(impl);
    return db;
}

void DBConnectionHandle::close() { impl_.reset(); }

bool DBConnectionHandle::isOpen() const { return impl_ && database().isOpen(); }

QSqlDatabase DBConnectionHandle::database() const {
    if (!impl_) return QSqlDatabase();
    return QSqlDatabase::database(impl_->name, false);
}

const platform::SqlDialect& DBConnectionHandle::dialect() const {
    return impl_ ? *impl_->dialect : platform::SqlDialect::of(platform::Backend::Access);
}

QString DBConnectionHandle::defaultDatabase() const {
    if (!impl_) return QString();
    return dialect().defaultDatabase(database());
}

}  // namespace db
