#pragma once
// ADO-style connection strings: "key=value" pairs separated by ";", keys matched without regard to case.
// Values may be wrapped in braces ({...}, ODBC) or double quotes; a ";" inside them is part of the value.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform {

class ConnectString {
public:
    explicit ConnectString(const QString& text = QString());
    // The value of the first of the keys that is present (keys compared without case, blanks around them ignored),
    // braces or quotes removed; empty when none is present.
    QString value(const QStringList& keys) const;
    bool has(const QStringList& keys) const;
    const QList<QPair<QString, QString>>& pairs() const { return pairs_; }

private:
    QList<QPair<QString, QString>> pairs_;
};

// The text with the value of every password part ("Pwd=", "Password=", "Database Password=", ...) replaced by
// "***", up to the next ";". For trace lines and boxes: a connect string's secret is never written or shown.
QString MaskConnectSecrets(const QString& text);

// ODBC connection-string value: plain when safe, else wrapped in braces with "}" doubled, so no value can add a
// key of its own.
QString OdbcValue(const QString& value);

}  // namespace platform
