#pragma once
// The books a benchmark runs on: large generated books written into "books.mdb" (an SQLite file) of a folder,
// with the qxsql.ini that connects the program to them.
#include <QFile>
#include <QSqlDatabase>
#include <QString>

#include "generator/BookDatabase.h"
#include "generator/LargeBooks.h"

namespace bench {

// Returns the path of the books file.
inline QString WriteBenchBooks(const QString& folder, const books::LargeBooksOptions& options) {
    const QString file = folder + QStringLiteral("/books.mdb");
    const QString connection = QStringLiteral("bench_fill");
    {
        books::BookTarget target;
        target.sqliteFile = file;
        QSqlDatabase db = books::CreateFreshDatabase(target, connection);
        books::BeginFastWrites(db);
        books::WriteLargeBooks(db, options);
        books::EndFastWrites(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QFile ini(folder + QStringLiteral("/qxsql.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n");
    return file;
}

}  // namespace bench
