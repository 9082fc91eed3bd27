#pragma once
// Reading back the CSV the report runner and the text exports write.
#include <QList>
#include <QString>
#include <QStringList>

// Splits CSV text (quoted fields with doubled quotes, CR LF or LF) into rows of cells.
inline QList<QStringList> ParseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\r')) {
        } else if (c == QLatin1Char('\n')) {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    if (any) {
        row << cell;
        rows << row;
    }
    return rows;
}

// The fields of one CSV line (one empty field for an empty line).
inline QStringList CsvFields(const QString& line) {
    const QList<QStringList> rows = ParseCsv(line);
    return rows.isEmpty() ? QStringList{QString()} : rows.first();
}
