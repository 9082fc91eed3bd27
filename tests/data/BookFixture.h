#pragma once
// Books built into a temporary SQLite file for a test, on a connection of their own.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>

#include "generator/BookDatabase.h"

class TempBooks {
public:
    explicit TempBooks(const std::function<void(QSqlDatabase)>& fill) {
        qputenv("ORBISK_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("ORBISK_WINDIR", m_dir.filePath(QStringLiteral("windows")).toUtf8());
        m_conn = QStringLiteral("temp_books_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        books::BookTarget t;
        t.sqliteFile = m_dir.filePath(QStringLiteral("books.mdb"));
        m_db = books::CreateFreshDatabase(t, m_conn);
        fill(m_db);
    }
    ~TempBooks() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_conn);
    }
    QSqlDatabase& db() { return m_db; }
    QString path() const { return m_dir.filePath(QStringLiteral("books.mdb")); }
    // The first column of the first row of a query (an invalid value when there is none).
    QVariant value(const QString& sql) {
        QSqlQuery q(m_db);
        if (!q.exec(sql) || !q.next()) return {};
        return q.value(0);
    }
    void exec(const QString& sql) { books::Exec(m_db, sql); }

private:
    QTemporaryDir m_dir;
    QString m_conn;
    QSqlDatabase m_db;
};
