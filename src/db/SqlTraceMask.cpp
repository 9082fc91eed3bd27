// The trace log shows statements as the program built them, except the values of password columns: those are
// written as '***' (comparisons and assignments "col = '...'", and INSERT values matched to their columns), and a
// connect-string secret inside any literal is masked too.
#include <QRegularExpression>
#include <vector>

#include "db/SqlExecutor.h"
#include "platform/ConnectString.h"

namespace db {
namespace {

// start and end index the statement that was tokenized, which lets the masker copy the text
// between literals straight from the original. The text of a Literal keeps its surrounding quotes.
struct Token {
    enum Kind { Word, Literal, Punct } kind;
    int start;
    int end;  // one past
    QString text;
};

std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> tokens;
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            // A doubled quote stands for a quote inside the literal and does not end it, so
            // 'it''s' is one token of seven characters. A literal that is never closed runs to the
            // end of the statement.
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            tokens.push_back({Token::Literal, i, j, sql.mid(i, j - i)});
            i = j;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('`') || c == QLatin1Char('[') ||
                   c == QLatin1Char('"') || c == QLatin1Char('.')) {
            // Bracketed, back-quoted and double-quoted parts are taken whole, spaces included, and
            // dots join the parts: t.[user password] is a single Word.
            int j = i;
            while (j < n) {
                const QChar d = sql.at(j);
                if (d == QLatin1Char('[')) {
                    while (j < n && sql.at(j) != QLatin1Char(']')) ++j;
                    if (j < n) ++j;
                } else if (d == QLatin1Char('`') || d == QLatin1Char('"')) {
                    int k = j + 1;
                    while (k < n && sql.at(k) != d) ++k;
                    // Without a closing mark the name takes the rest of the statement; either way
                    // j moves past the opening mark, so the loop ends.
                    j = k < n ? k + 1 : k;
                } else if (d.isLetterOrNumber() || d == QLatin1Char('_') || d == QLatin1Char('.') ||
                           d == QLatin1Char('$')) {
                    ++j;
                } else {
                    break;
                }
            }
            tokens.push_back({Token::Word, i, j, sql.mid(i, j - i)});
            i = j;
        } else {
            // Operators of two characters stay in one token, because isComparison looks for <> and
            // != as a whole.
            int j = i + 1;
            if ((c == QLatin1Char('<') || c == QLatin1Char('!') || c == QLatin1Char('>')) && j < n &&
                (sql.at(j) == QLatin1Char('=') || sql.at(j) == QLatin1Char('>')))
                ++j;
            tokens.push_back({Token::Punct, i, j, sql.mid(i, j - i)});
            i = j;
        }
    }
    return tokens;
}

// Judges the last part of a dotted name with its quoting marks removed: Users.[Password] is tested
// as Password. The word password may stand anywhere in the name, while pwd must be the entire
// name; case does not matter.
bool isSecretColumn(const QString& word) {
    QString name = word;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name = name.mid(dot + 1);
    name.remove(QLatin1Char('`')).remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('"'));
    return name.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           name.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0;
}

bool isComparison(const Token& t) {
    if (t.kind == Token::Punct)
        return t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("!=");
    return t.kind == Token::Word && t.text.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
}

bool isWord(const Token& t, const char* word) {
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Works in two passes: the first flags the literals to hide by their token index, the second
// rebuilds the statement around them, so spacing and unflagged text come out as they were written.
QString MaskSqlSecrets(const QString& statement) {
    const std::vector<Token> tokens = tokenize(statement);
    std::vector<bool> masked(tokens.size(), false);
    const size_t count = tokens.size();
    // col = 'value', col LIKE 'value'
    for (size_t i = 0; i + 2 < count; ++i)
        if (tokens[i].kind == Token::Word && isSecretColumn(tokens[i].text) && isComparison(tokens[i + 1]) &&
            tokens[i + 2].kind == Token::Literal)
            masked[i + 2] = true;
    // INSERT INTO t (c1, c2, ...) VALUES (v1, v2, ...)
    for (size_t i = 0; i < count; ++i) {
        if (!isWord(tokens[i], "INSERT")) continue;
        size_t j = i + 1;
        // Steps over INTO and the table name to the column list. Reaching VALUES or SELECT first
        // means that the insert names no columns, and there is nothing to match values against.
        while (j < count && !(tokens[j].kind == Token::Punct && tokens[j].text == QLatin1String("("))) {
            if (isWord(tokens[j], "VALUES") || isWord(tokens[j], "SELECT")) break;
            ++j;
        }
        if (j >= count || tokens[j].text != QLatin1String("(")) continue;
        std::vector<bool> secretColumn;
        bool current = false;
        for (++j; j < count && tokens[j].text != QLatin1String(")"); ++j) {
            if (tokens[j].kind == Token::Punct && tokens[j].text == QLatin1String(",")) {
                secretColumn.push_back(current);
                current = false;
            } else if (tokens[j].kind == Token::Word && isSecretColumn(tokens[j].text)) {
                current = true;
            }
        }
        // The last column has no comma behind it, so its flag is added here. A list (id, pwd,
        // name) gives false, true, false.
        secretColumn.push_back(current);
        while (j < count && !isWord(tokens[j], "VALUES")) ++j;
        while (j < count && tokens[j].text != QLatin1String("(")) ++j;
        // Counts the commas of the value list itself; those inside a nested call are held off by
        // depth. In VALUES (f(1,2),'x') the literal 'x' therefore belongs to column 1, not 2.
        size_t column = 0;
        int depth = 0;
        for (++j; j < count; ++j) {
            const Token& t = tokens[j];
            if (t.kind == Token::Punct && t.text == QLatin1String("(")) ++depth;
            else if (t.kind == Token::Punct && t.text == QLatin1String(")")) {
                if (depth == 0) break;
                --depth;
            } else if (depth == 0 && t.kind == Token::Punct && t.text == QLatin1String(",")) ++column;
            else if (t.kind == Token::Literal && column < secretColumn.size() && secretColumn[column]) masked[j] = true;
        }
        // The outer scan goes on behind the values just handled, so a later INSERT in the same
        // text gets its own column list.
        i = j;
    }
    QString out;
    // End of the original text already written out; only a replaced literal moves it forward.
    int last = 0;
    for (size_t i = 0; i < count; ++i) {
        if (tokens[i].kind != Token::Literal) continue;
        QString replacement;
        if (masked[i]) {
            replacement = QStringLiteral("'***'");
        } else {
            const QString inner = platform::MaskConnectSecrets(tokens[i].text);
            // An unchanged literal is skipped without touching last, so it is copied later
            // together with the text around it.
            if (inner == tokens[i].text) continue;
            replacement = inner;
            // Puts the closing quote back where the masked text no longer ends in one.
            if (!replacement.endsWith(QLatin1Char('\''))) replacement += QLatin1Char('\'');
        }
        out += statement.mid(last, tokens[i].start - last) + replacement;
        last = tokens[i].end;
    }
    out += statement.mid(last);
    return out;
}

}  // namespace db
