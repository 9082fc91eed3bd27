// The wildcard matching of account qualifiers: the same answers as a plain recursive matcher on every small
// well-formed pattern and name of a few characters, and no blow-up on patterns with many "*".
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/StringHelpers.h"
#include "engines/statements/StatementState.h"

namespace {

// The matcher as it was (exponential in the number of "*"): the reference for the answers.
bool Reference(const QString& text, int ti, const QString& pat, int pi) {
    while (pi < pat.size()) {
        const QChar p = pat[pi];
        if (p == u'*') {
            for (int k = ti; k <= text.size(); ++k)
                if (Reference(text, k, pat, pi + 1)) return true;
            return false;
        }
        if (ti >= text.size()) return false;
        const QChar c = text[ti];
        if (p == u'?') {
        } else if (p == u'#') {
            if (!c.isDigit()) return false;
        } else if (p == u'[') {
            const int close = pat.indexOf(u']', pi + 1);
            if (close < 0) {
                if (c != p) return false;
            } else {
                QString set = pat.mid(pi + 1, close - pi - 1);
                const bool negate = set.startsWith(u'!');
                if (negate) set.remove(0, 1);
                bool in = false;
                for (int k = 0; k < set.size(); ++k) {
                    if (k + 2 < set.size() && set[k + 1] == u'-') {
                        if (c >= set[k] && c <= set[k + 2]) in = true;
                        k += 2;
                    } else if (set[k] == c) {
                        in = true;
                    }
                }
                if (in == negate) return false;
                pi = close;
            }
        } else if (c != p) {
            return false;
        }
        ++ti;
        ++pi;
    }
    return ti == text.size();
}

// A pattern ending in "/" is matched against the whole name of an account without a qualifier.
bool Matches(const QString& name, const QString& pattern) {
    GLOBAL.sAcctQual = pattern + QLatin1Char('/');
    return statements::MatchQualifier(name);
}

TEST(QualifierMatch, SameAnswersAsTheRecursiveMatcher) {
    InitCommonArea();
    GLOBAL.ICommon[45] = 0;
    const QString patternChars = QStringLiteral("AB1*?#[]!-");
    const QString nameChars = QStringLiteral("AB1-[");
    QRandomGenerator random(21);
    int matched = 0;
    for (int i = 0; i < 60000; ++i) {
        QString pattern, name;
        for (int k = random.bounded(1, 8); k > 0; --k) pattern += patternChars[random.bounded(patternChars.size())];
        for (int k = random.bounded(1, 7); k > 0; --k) name += nameChars[random.bounded(nameChars.size())];
        bool malformed = false;
        const bool got = app::WildcardMatch(name, pattern, malformed);
        if (malformed) continue;  // refused with a warning, not matched
        // "[]" is an empty list: the reference lets it match no character, the rule an empty run of them.
        if (pattern.contains(QStringLiteral("[]"))) continue;
        const bool expected = Reference(name, 0, pattern, 0);
        matched += expected;
        ASSERT_EQ(got, expected) << pattern.toStdString() << " against " << name.toStdString();
    }
    EXPECT_GT(matched, 1000);  // the cases are not all misses
    GLOBAL.sAcctQual.clear();
}

TEST(QualifierMatch, ManyStarsAgainstALongName) {
    InitCommonArea();
    const QString name = QString(40, QLatin1Char('A'));
    EXPECT_FALSE(Matches(name, QStringLiteral("*A*A*A*A*A*A*A*A*A*A*A*A*B")));
    EXPECT_TRUE(Matches(name + QLatin1Char('B'), QStringLiteral("*A*A*A*A*A*A*A*A*A*A*A*A*B")));
    // The qualifier after "/" too, and a long name of 255 characters.
    GLOBAL.sAcctQual = QStringLiteral("*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*C");
    EXPECT_FALSE(statements::MatchQualifier(QStringLiteral("Cash/") + QString(250, QLatin1Char('a'))));
    GLOBAL.sAcctQual.clear();
}

}  // namespace
