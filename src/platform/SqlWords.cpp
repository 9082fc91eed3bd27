/*
 * Compares a phrase word by word at one position of a statement; one entry point tries only the
 * first non-blank position, the other tries each start of a word until one fits.
 */
#include "platform/SqlWords.h"

namespace platform {
namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Whether the phrase stands at position at, its last word ending there too.
bool phraseAt(QStringView sql, qsizetype at, std::initializer_list<QLatin1StringView> phrase) {
    qsizetype pos = at;
    bool first = true;
    for (const QLatin1StringView word : phrase) {
        if (!first) {
            const qsizetype blanks = pos;
            while (pos < sql.size() && sql[pos].isSpace()) ++pos;
            // Without a blank between them "FORUPDATE" would pass for "FOR UPDATE".
            if (pos == blanks) return false;
        }
        first = false;
        if (sql.size() - pos < word.size() ||
            sql.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        pos += word.size();
    }
    // The word must end here too: "INTO" does not match the start of "INTO_X".
    return pos == sql.size() || !isWordChar(sql[pos]);
}

}  // namespace

bool SqlBeginsWith(QStringView sql, std::initializer_list<QLatin1StringView> phrase) {
    qsizetype pos = 0;
    while (pos < sql.size() && sql[pos].isSpace()) ++pos;
    return phraseAt(sql, pos, phrase);
}

bool SqlHasPhrase(QStringView sql, std::initializer_list<QLatin1StringView> phrase) {
    for (qsizetype pos = 0; pos < sql.size(); ++pos) {
        // Positions inside a word are passed over, so "INTO" is not found in "XINTO".
        if (!isWordChar(sql[pos]) || (pos > 0 && isWordChar(sql[pos - 1]))) continue;
        if (phraseAt(sql, pos, phrase)) return true;
    }
    return false;
}

}  // namespace platform
