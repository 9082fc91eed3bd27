/*
 * Splits a connection text into an ordered list of key and value pairs, looks values up in it, and
 * prepares such texts for output. The constructor does all the parsing, and the lookups search the
 * stored pairs. Masking works on the raw text with its own pattern, while OdbcValue writes the
 * brace form that the constructor reads.
 */
#include "platform/ConnectString.h"

#include <QRegularExpression>

namespace platform {

ConnectString::ConnectString(const QString& text) {
    QString key, current;
    bool inKey = true;
    QChar closing;  // '}' or '"' while inside a wrapped value
    auto flush = [&] {
        // A part without "=" becomes a key with an empty value; a part with a blank key, as
        // between two ";", is dropped.
        const QString k = (inKey ? current : key).trimmed();
        if (!k.isEmpty()) pairs_.append({k, inKey ? QString() : current.trimmed()});
        key.clear();
        current.clear();
        inKey = true;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside a wrapped value ";" and "=" are plain text: "{x;}}y}" is read as "x;}y".
        if (!closing.isNull()) {
            if (c == closing) {
                if (closing == QLatin1Char('}') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                    current += c;  // "}}" stands for one brace
                    ++i;
                    continue;
                }
                closing = QChar();
                continue;
            }
            current += c;
            continue;
        }
        if (inKey && c == QLatin1Char('=')) {
            key = current;
            current.clear();
            inKey = false;
        } else if (c == QLatin1Char(';')) {
            flush();
        } else if (!inKey && current.trimmed().isEmpty() && (c == QLatin1Char('{') || c == QLatin1Char('"'))) {
            current.clear();
            closing = c == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char('"');
        } else {
            current += c;
        }
    }
    flush();
}

QString ConnectString::value(const QStringList& keys) const {
    // The order of the wanted keys decides before the order in the text; of a key given twice the
    // first counts.
    for (const QString& wanted : keys)
        for (const auto& pair : pairs_)
            if (pair.first.compare(wanted, Qt::CaseInsensitive) == 0) return pair.second;
    return QString();
}

bool ConnectString::has(const QStringList& keys) const {
    for (const QString& wanted : keys)
        for (const auto& pair : pairs_)
            if (pair.first.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString MaskConnectSecrets(const QString& text) {
    // The wrapped forms are tried before the plain one, so a ";" inside them is masked too:
    // "Pwd={a;b};Server=x" becomes "Pwd=***;Server=x".
    static const QRegularExpression secret(
        QStringLiteral(R"(((?:\b[\w ]*password|\bpwd)\s*=\s*)(\{(?:[^}]|\}\})*\}?|"[^"]*"?|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(secret, QStringLiteral("\\1***"));
    return out;
}

QString OdbcValue(const QString& value) {
    static const QRegularExpression special(QStringLiteral(R"([;{}=\[\]\(\),?*!@\s])"));
    if (!value.contains(special)) return value;
    QString inner = value;
    // "a;b}c" becomes "{a;b}}c}".
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

}  // namespace platform
