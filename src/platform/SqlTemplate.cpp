/*
 * Splits a statement into tokens in one pass from left to right, copying each to the output text
 * as it is written or, for a literal right after a comparison operator, writing "?" and storing
 * its value. One flag carries "a comparison came just before" from token to token: an operator
 * sets it, blanks leave it alone and other tokens clear it. Values are stored in the order their
 * marks are written, so the first value belongs to the first "?", which is how SqliteRows.cpp
 * binds them.
 */
#include "platform/SqlTemplate.h"

namespace platform {
namespace {

// Bytes from 0x80 up belong to UTF-8 letters, so a name with an accent stays one token; the cast
// is needed where char is signed.
bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || uchar(c) >= 0x80; }
bool isIdentifierPart(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9') || c == '$'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

// On false the output may be half filled, so a caller must go on with its own statement and not
// with out.text.
bool MakeSqlTemplate(const QByteArray& sql, SqlTemplate& out) {
    out.text.clear();
    out.values.clear();
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    bool afterComparison = false;  // the last token was a comparison operator
    qsizetype i = 0;
    while (i < n) {
        const char c = sql[i];
        if (isBlank(c)) {
            out.text += c;
            ++i;
            continue;
        }
        if (c == '\'') {  // a text; '' stands for one quote
            QByteArray value;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n) return false;  // not closed: leave the statement to the library's own error
                if (sql[j] == '\'') {
                    if (j + 1 < n && sql[j + 1] == '\'') {
                        value += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += sql[j++];
            }
            // After "=", 'O''Brien' is bound as O'Brien; elsewhere, as in a LIKE pattern, the
            // source is copied with its quotes and doubled quotes.
            if (afterComparison) {
                out.text += '?';
                out.values.emplace_back(value);
            } else {
                out.text += sql.mid(i, j + 1 - i);
            }
            i = j + 1;
            afterComparison = false;
            continue;
        }
        if (c == '"' || c == '`' || c == '[') {  // a quoted name
            const char close = c == '[' ? ']' : c;
            const qsizetype end = sql.indexOf(close, i + 1);
            if (end < 0) return false;
            out.text += sql.mid(i, end + 1 - i);
            i = end + 1;
            afterComparison = false;
            continue;
        }
        // Taking the name whole keeps the 1 of "Tab1" from being read as a number.
        if (isIdentifierStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isIdentifierPart(sql[j])) ++j;
            out.text += sql.mid(i, j - i);
            i = j;
            afterComparison = false;
            continue;
        }
        // In "a = -5" the sign belongs to the value and -5 is bound; in "a -5" it is copied as an
        // operator and 5 stays in the text.
        const bool signedNumber = c == '-' && afterComparison && i + 1 < n && isDigit(sql[i + 1]);
        if (isDigit(c) || signedNumber || (c == '.' && i + 1 < n && isDigit(sql[i + 1]))) {
            qsizetype j = signedNumber ? i + 1 : i;
            if (sql[j] == '0' && j + 1 < n && (sql[j + 1] == 'x' || sql[j + 1] == 'X')) return false;
            bool real = false;
            while (j < n && isDigit(sql[j])) ++j;
            if (j < n && sql[j] == '.') {
                real = true;
                ++j;
                while (j < n && isDigit(sql[j])) ++j;
            }
            if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
                real = true;
                ++j;
                if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
                if (j >= n || !isDigit(sql[j])) return false;
                while (j < n && isDigit(sql[j])) ++j;
            }
            if (j < n && isIdentifierPart(sql[j])) return false;  // "1abc": not a number this reads
            const QByteArray literal = sql.mid(i, j - i);
            bool ok = true;
            if (afterComparison) {
                if (real) {
                    const double v = literal.toDouble(&ok);
                    if (ok) out.values.emplace_back(v);
                } else {
                    const qint64 v = literal.toLongLong(&ok);  // too large for 64 bits: SQLite makes it a real
                    if (ok) out.values.emplace_back(v);
                }
            }
            // A literal that did not convert, such as 9223372036854775808, stays in the text and
            // stored no value, so marks and values still agree in number.
            out.text += afterComparison && ok ? QByteArray("?") : literal;
            i = j;
            afterComparison = false;
            continue;
        }
        // Comments and parameters of the statement's own: used as written.
        if ((c == '-' && i + 1 < n && sql[i + 1] == '-') || (c == '/' && i + 1 < n && sql[i + 1] == '*') || c == '?' ||
            c == ':' || c == '@' || c == '$' || c == '#')
            return false;
        if (c == '=' || c == '<' || c == '>' || c == '!') {
            qsizetype j = i + 1;
            if (j < n && (sql[j] == '=' || (c == '<' && sql[j] == '>'))) ++j;
            out.text += sql.mid(i, j - i);
            afterComparison = !(c == '!' && j == i + 1);  // a lone "!" is no operator
            i = j;
            continue;
        }
        // Brackets, commas and arithmetic signs end the comparison: the 7 in "= (7)" stays as
        // written.
        out.text += c;
        ++i;
        afterComparison = false;
    }
    return !out.values.empty();
}

}  // namespace platform
