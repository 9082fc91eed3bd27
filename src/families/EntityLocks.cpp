/*
 * Tells whether an entity is in use by some session, and lets a session mark it as in use. A
 * holder takes a shared lock: on the Access back-end a read lock on one byte of a side file, on
 * the two servers a share lock on the entity's EntityLock row inside an open transaction. The
 * probe then asks for an exclusive lock, which such a holder blocks, and keeps nothing. The row is
 * ensured before any lock is tried, because a row lock needs a row to sit on. Each operation opens
 * its own connection, and a server hold keeps its connection until release.
 */
#include "families/EntityLocks.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app/CommonArea.h"
#include "db/DBConnection.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "platform/ErrorBox.h"
#include "platform/SqlDialect.h"
#include "platform/UiService.h"

namespace families {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTable = QStringLiteral("EntityLock");

void okBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
}

QString errorLines(const platform::RuntimeError& e) {
    return platform::SignedNumberText(e.number()) + kCrLf + e.description();
}

// Starts with a space so that it can follow a table name or a lock hint directly: entity 7 gives "
// WHERE Entity_No = 7".
QString whereEntity(int16_t entityNo) {
    return QStringLiteral(" WHERE ") + EntityLockFieldName(1) + QStringLiteral(" = ") + QString::number(entityNo);
}

// The module's own connection for one operation: opened here, closed when it goes.
class LockConnection {
public:
    // A failed opening goes to the runner with its message and leaves ok() false, so users of the
    // class test ok() before they run a statement.
    LockConnection() {
        platform::StepRunner runner([](const platform::RuntimeError& e) {
            return QStringLiteral("SQL Get Entity RecordSet Error") + errorLines(e);
        });
        runner.step([&] {
            bool connected = false;
            db::OpenConnection(handle_, connected, QString());
            if (!connected || !handle_.isOpen())
                throw platform::RuntimeError(platform::kErrNotOpen, QStringLiteral("The connection cannot be used"));
        }, platform::StepRunner::NoIgnore);
        if (!handle_.isOpen()) return;
        // A writer elsewhere may hold the SQLite file for a moment: wait for it rather than fail at once.
        if (backend() == platform::Backend::Access) run(QStringLiteral("PRAGMA busy_timeout = 3000"));
    }
    ~LockConnection() { close(); }
    LockConnection(const LockConnection&) = delete;
    LockConnection& operator=(const LockConnection&) = delete;

    bool ok() const { return handle_.isOpen(); }
    platform::Backend backend() const { return handle_.dialect().backend(); }
    QSqlDatabase database() const { return handle_.database(); }
    // Runs one statement; a failure is thrown with the dialect's number and text, its meaning kept in lastFailure.
    QSqlQuery run(const QString& sql) {
        // Only lastFailure_ is reset here. lastNative_ and lastText_ keep the values of the last
        // failed statement, so they mean something only right after run() has thrown.
        QSqlQuery query(handle_.database());
        lastFailure_ = platform::DbFailure();
        if (auto error = handle_.dialect().execute(query, sql)) {
            lastFailure_ = handle_.dialect().statementFailure(*error);
            lastNative_ = error->nativeErrorCode();
            lastText_ = error->databaseText();
            throw platform::RuntimeError(lastFailure_.number, lastFailure_.description);
        }
        return query;
    }
    const platform::DbFailure& lastFailure() const { return lastFailure_; }
    const QString& lastNative() const { return lastNative_; }
    const QString& lastText() const { return lastText_; }
    void close() {
        if (!handle_.exists()) return;
        platform::StepRunner runner([](const platform::RuntimeError& e) {
            return QStringLiteral("SQL Close Entity Lock Error") + errorLines(e);
        });
        runner.step([&] { handle_.close(); });
    }
    db::DBConnectionHandle& handle() { return handle_; }

private:
    db::DBConnectionHandle handle_;
    platform::DbFailure lastFailure_;
    QString lastNative_, lastText_;
};

// To be asked straight after a failed run(). 1062 is MariaDB's duplicate entry, 19 and 2067 are
// SQLite constraint codes, 2627 and 2601 are MSSQL's. The text test catches a SQLite key failure
// reported under another code, such as 1555 for a primary key.
bool isDuplicateKey(const LockConnection& c) {
    const QString& code = c.lastNative();
    return code == QLatin1String("1062") || code == QLatin1String("19") || code == QLatin1String("2067") ||
           code.contains(QLatin1String("2627")) || code.contains(QLatin1String("2601")) ||
           c.lastText().contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

// A refused row lock: MariaDB answers NOWAIT with 1205 (MySQL 3572), MSSQL with 1222.
bool isLockRefused(const LockConnection& c) {
    const QString& code = c.lastNative();
    return c.lastFailure().busy || code == QLatin1String("3572") || code.contains(QLatin1String("1222"));
}

void createTable(LockConnection& c) {
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Create Table Error") + errorLines(e) + kCrLf + QStringLiteral("for table: ") + kTable;
    });
    // The catalog's form for the back-end: Logon is a byte (0 to 255), which a signed TINYINT of MariaDB is not.
    const db::SchemaTable* table = db::SchemaCatalog::instance().table(kTable);
    // The missing catalog entry is thrown inside the step, so it gets the same message as a
    // failing CREATE TABLE.
    runner.step([&] {
        if (!table) throw platform::RuntimeError(platform::kErrCommand, QStringLiteral("No schema for ") + kTable);
        c.run(db::ddl::CreateTableSql(*table, db::GetDBType()));
    });
}

// Runs a statement of EnsureEntityLockRow; the missing table is created and the statement repeated.
QSqlQuery runCreatingTable(LockConnection& c, const QString& sql) {
    // Only a missing table leads to the second try; any other error goes straight to the caller,
    // as does a failure of the repeated statement.
    try {
        return c.run(sql);
    } catch (const platform::RuntimeError&) {
        if (!c.lastFailure().missingTable) throw;
    }
    createTable(c);
    return c.run(sql);
}

// Looks first and inserts only when no row was found. Two sessions can both find none and both
// insert; the loser's duplicate key error counts as success, since the row is then there.
void ensureRow(LockConnection& c, int16_t entityNo) {
    if (!c.ok()) return;
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Check Entity No Error") + errorLines(e) + kCrLf + QStringLiteral("for table: ") +
               kTable;
    });
    bool found = false;
    runner.step([&] {
        QSqlQuery query = runCreatingTable(c, QStringLiteral("SELECT Entity_No FROM EntityLock") + whereEntity(entityNo));
        found = query.next();
    });
    // After a failed SELECT it is unknown whether the row exists, so no INSERT is tried.
    if (found || runner.aborted()) return;
    runner.step([&] {
        try {
            runCreatingTable(c, QStringLiteral("INSERT INTO EntityLock (Entity_No,Logon) VALUES(") +
                                    QString::number(entityNo) + QStringLiteral(",129)"));
        } catch (const platform::RuntimeError&) {
            if (!isDuplicateKey(c)) throw;  // another session inserted the row first
        }
    });
}

// SQLite: byte n of the lock file stands for entity n.
struct flock lockByte(int16_t entityNo, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    // The cast through uint16_t keeps the offset from going negative, which fcntl would refuse
    // with SEEK_SET: entity 7 is byte 7, and -1 would be byte 65535. A lock may lie beyond the end
    // of the file, so nothing has to be written to it.
    fl.l_start = static_cast<off_t>(static_cast<uint16_t>(entityNo));
    fl.l_len = 1;
    fl.l_pid = 0;  // required for open-file-description locks
    return fl;
}

// Returns -1 on failure; otherwise the caller owns the descriptor. The probe may fall back to
// read-only access, as it just asks about locks, while hold() gets no fallback.
int openLockFile(const QString& path, bool forWriting) {
    const QByteArray name = path.toLocal8Bit();
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && !forWriting) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

// True when another open file description holds any lock on the entity's byte. Takes nothing.
bool lockFileSaysInUse(const QString& path, int16_t entityNo) {
    const int fd = openLockFile(path, false);
    if (fd < 0) return false;  // no lock file can be made here: nobody can hold one either
    // A write lock is asked about because it conflicts with read locks too; asking with F_RDLCK
    // would miss the read locks that hold() places.
    struct flock fl = lockByte(entityNo, F_WRLCK);
    bool inUse = false;
    // The kernel overwrites fl with a conflicting lock, or sets l_type to F_UNLCK when there is
    // none. Open-file-description locks belong to the description, so a hold in this same process
    // is seen as well, and closing fd here does not drop it.
    if (::fcntl(fd, F_OFD_GETLK, &fl) == 0) inUse = fl.l_type != F_UNLCK;
    ::close(fd);
    return inUse;
}

}  // namespace

QString EntityLockFieldName(int index) {
    switch (index) {
    case 1: return QStringLiteral("Entity_No");
    case 2: return QStringLiteral("Logon");
    default:
        okBox(QStringLiteral("invalid Index ") + QString::number(index) + QStringLiteral(" for EntityLockFieldName$()"));
        return QString();
    }
}

QString EntityLockFilePath(const QString& bookFile) {
    if (bookFile.isEmpty()) return QString();
    // Every session names the same file, however it reached the books (links, relative names).
    const QString canonical = QFileInfo(bookFile).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, and then the name is used as
    // given. A link to /data/books.db gives /data/books.db.locks.
    return (canonical.isEmpty() ? bookFile : canonical) + QStringLiteral(".locks");
}

void EnsureEntityLockRow(int16_t entityNo) {
    LockConnection c;
    ensureRow(c, entityNo);
}

// Returns kEntityLockInUse when the lock is held, otherwise the stored Logon value, or 0 without a
// connection or a row. The answer is a snapshot: another session may take the entity right after
// it. A hold by the caller's own session also counts as in use.
int16_t ProbeEntityInUseNow(int16_t entityNo) {
    LockConnection c;
    if (!c.ok()) return 0;
    ensureRow(c, entityNo);
    int16_t answer = 0;
    platform::StepRunner runner([entityNo](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Record Get Entity Logon Error") + errorLines(e) + kCrLf +
               QStringLiteral("for Entity No:") + platform::SignedNumberText(entityNo);
    });
    bool found = false;
    runner.step([&] {
        QSqlQuery query = c.run(QStringLiteral("SELECT Logon FROM EntityLock") + whereEntity(entityNo));
        found = query.next();
        if (found) answer = static_cast<int16_t>(query.value(0).toInt());
    });
    // Without a row the locking SELECT would match nothing and succeed, which would prove nothing
    // about a holder.
    if (!found || runner.aborted()) return answer;
    switch (c.backend()) {
    case platform::Backend::Access:
        if (lockFileSaysInUse(EntityLockFilePath(c.database().databaseName()), entityNo)) answer = kEntityLockInUse;
        break;
    case platform::Backend::MySql:
    case platform::Backend::MsSql: {
        const bool mySql = c.backend() == platform::Backend::MySql;
        // Both forms ask for an exclusive lock, which the share lock of hold() blocks, and NOWAIT
        // turns the wait for the holder into an immediate error.
        const QString lockRow =
            mySql ? QStringLiteral("SELECT Logon FROM EntityLock") + whereEntity(entityNo) + QStringLiteral(" FOR UPDATE NOWAIT")
                  : QStringLiteral("SELECT Logon FROM EntityLock WITH (XLOCK, ROWLOCK, NOWAIT)") + whereEntity(entityNo);
        runner.step([&] {
            c.run(mySql ? QStringLiteral("START TRANSACTION") : QStringLiteral("BEGIN TRANSACTION"));
            try {
                c.run(lockRow);
            } catch (const platform::RuntimeError&) {
                // The refusal is read before the rollback, and the rollback goes around run(),
                // which would reset the recorded failure.
                const bool refused = isLockRefused(c);
                QSqlQuery(c.database()).exec(QStringLiteral("ROLLBACK"));
                if (refused) {
                    answer = kEntityLockInUse;
                    // A refusal is an answer and not an error, so the step ends normally and shows
                    // no message; other errors are rethrown to the runner.
                    return;
                }
                throw;
            }
            c.run(QStringLiteral("ROLLBACK"));  // the probe never keeps the row
        });
        break;
    }
    }
    return answer;
}

// Any answer other than kEntityLockInUse counts as free, a stored Logon value included.
bool IsEntityLockFree(int16_t entityNo) { return ProbeEntityInUseNow(entityNo) != kEntityLockInUse; }

// Does not ask whether the entity is held. The next probe or hold puts the row back through
// ensureRow().
void EntityLockDeleteRow(int16_t entityNo) {
    LockConnection c;
    if (!c.ok()) return;
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return errorLines(e) + kCrLf + QStringLiteral("for table: ") + kTable;
    });
    runner.step([&] { c.run(QStringLiteral("DELETE FROM EntityLock WHERE Entity_No=") + QString::number(entityNo)); });
}

// While something is held, exactly one of fd and c is set, depending on the back-end; release()
// clears both.
struct EntityLockHold::Impl {
    int16_t entity = 0;
    bool held = false;
    int fd = -1;                        // SQLite: the lock file, with the entity's byte read-locked
    std::unique_ptr<LockConnection> c;  // MariaDB, MSSQL: the connection whose open transaction holds the row
};

EntityLockHold::EntityLockHold() : impl_(std::make_unique<Impl>()) {}
EntityLockHold::~EntityLockHold() { release(); }

bool EntityLockHold::holding() const { return impl_->held; }

// Gives up the former hold first, so after a false return nothing is held, not even the earlier
// entity.
bool EntityLockHold::hold(int16_t entityNo) {
    release();
    auto c = std::make_unique<LockConnection>();
    if (!c->ok()) return false;
    ensureRow(*c, entityNo);
    impl_->entity = entityNo;
    if (c->backend() == platform::Backend::Access) {
        const QString path = EntityLockFilePath(c->database().databaseName());
        const int fd = openLockFile(path, true);
        if (fd < 0) {
            okBox(QStringLiteral("The entity lock file cannot be opened:") + kCrLf + path);
            return false;
        }
        // Read locks are compatible with each other, so several sessions can hold the same entity
        // at once.
        struct flock fl = lockByte(entityNo, F_RDLCK);
        if (::fcntl(fd, F_OFD_SETLKW, &fl) != 0) {
            okBox(QStringLiteral("The entity lock file cannot be locked:") + kCrLf + path);
            ::close(fd);
            return false;
        }
        // Impl owns the descriptor from here on; it must stay open, because closing it ends the
        // lock.
        impl_->fd = fd;
        impl_->held = true;
        return true;  // the connection closes; the file lock stays
    }
    const bool mySql = c->backend() == platform::Backend::MySql;
    platform::StepRunner runner([entityNo](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Record Get Entity Logon Error") + errorLines(e) + kCrLf +
               QStringLiteral("for Entity No:") + platform::SignedNumberText(entityNo);
    });
    runner.step([&] {
        c->run(mySql ? QStringLiteral("START TRANSACTION") : QStringLiteral("BEGIN TRANSACTION"));
        // Without NOWAIT this waits out the short exclusive lock of a probe. HOLDLOCK makes MSSQL
        // keep the share lock until the transaction ends; at its default isolation level it would
        // go once the row is read.
        c->run(mySql ? QStringLiteral("SELECT Logon FROM EntityLock") + whereEntity(entityNo) +
                           QStringLiteral(" LOCK IN SHARE MODE")
                     : QStringLiteral("SELECT Logon FROM EntityLock WITH (HOLDLOCK, ROWLOCK)") + whereEntity(entityNo));
    });
    // The local connection closes on this return, which also ends a transaction already begun. It
    // moves into Impl only after the lock is taken.
    if (runner.aborted()) return false;
    impl_->c = std::move(c);
    impl_->held = true;
    return true;
}

void EntityLockHold::release() {
    if (impl_->fd >= 0) {
        ::close(impl_->fd);  // closing the description drops its locks
        impl_->fd = -1;
    }
    if (impl_->c) {
        // Goes around run() because exec() reports failure by its return value: the destructor
        // calls release(), and nothing may be thrown there. The transaction has to end before the
        // connection is given up.
        QSqlQuery(impl_->c->database()).exec(QStringLiteral("ROLLBACK"));
        impl_->c.reset();
    }
    impl_->held = false;
}

}  // namespace families
