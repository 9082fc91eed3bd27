/*
 * Supplies the text routines of the program: stripping and replacing, picking fields, captions
 * with access keys, name case, splitting and wildcard matching. Most are pure functions on a copy,
 * while StripFirst and the splitters write into their arguments. Name case depends on cells of
 * GLOBAL.ICommon. Wildcard patterns are compiled into tokens first and then matched, and pattern
 * lists pass through SplitFields before each item reaches LikeMatch. Arrays of strings count from
 * 1, with element 0 left unused.
 */
#include "app/StringHelpers.h"

#include <QObject>
#include <QVariant>

#include "app/CommonArea.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace app {

// Set once the user declines further messages; from then on LikeMatch answers false for a
// malformed pattern without showing a box.
bool bLikeErrorSuppressed = false;

namespace {

const QChar kBlank = QLatin1Char(' ');
const QChar kQuote = QLatin1Char('"');

// Only the blank character is cut here and in the two helpers below; tabs and line ends stay,
// unlike in RTrimmed.
QString trimBlanks(const QString& s) {
    int a = 0, b = s.size();
    while (a < b && s[a] == kBlank) ++a;
    while (b > a && s[b - 1] == kBlank) --b;
    return s.mid(a, b - a);
}

QString rtrimBlanks(const QString& s) {
    int b = s.size();
    while (b > 0 && s[b - 1] == kBlank) --b;
    return s.left(b);
}

QString ltrimBlanks(const QString& s) {
    int a = 0;
    while (a < s.size() && s[a] == kBlank) ++a;
    return s.mid(a);
}

// Takes off one character at most, so "a,," becomes "a,".
QString withoutFinal(const QString& s, QChar c) { return s.endsWith(c) ? s.chopped(1) : s; }

// The repeated warning: shown until the user answers anything but Yes.
void continueMessagesBox(const QString& text, bool& suppressed) {
    if (suppressed) return;
    platform::MessageBoxRequest box;
    box.text = text + QStringLiteral("\r\n\r\n") + QStringLiteral("Continue to receive messages?");
    box.title = GLOBAL.sTitle;
    box.buttons = platform::MB_YESNOCANCEL;
    box.icon = platform::MB_ICONNONE;
    box.defaultButton = platform::MB_DEFBUTTON1;
    // No, Cancel and any other answer all silence the warning, through the flag the caller passed
    // in.
    if (platform::ui().messageBox(box) != platform::IDYES) suppressed = true;
}

// Upper-case code of a key within the 8-bit character set; other codes pass unchanged.
int keyAsciiUpper(int code) {
    if (code < 0 || code > 255) return code;
    const int up = QChar(code).toUpper().unicode();
    // Some upper-case forms lie outside the 8-bit set: 255 would become 376, so it stays 255.
    return up <= 255 ? up : code;
}

// ---- the wildcard matcher

struct LikeToken {
    enum Kind { Literal, AnyChar, Digit, Star, List };
    Kind kind = Literal;
    QChar c;
    bool negate = false;
    // A List token accepts a character found in singles or inside one of the ranges; negate turns
    // the outcome round.
    QString singles;
    std::vector<std::pair<QChar, QChar>> ranges;

    bool matches(QChar x) const {
        switch (kind) {
        case Literal: return x == c;
        case AnyChar: return true;
        case Digit: return x.unicode() >= '0' && x.unicode() <= '9';
        case List: {
            bool in = singles.contains(x);
            for (const auto& r : ranges) in = in || (x >= r.first && x <= r.second);
            // For "[!0-9]" the letter a is not in the range, and false != true makes it match.
            return in != negate;
        }
        // matchTokens deals with a star before it asks for a match, because a star may take no
        // character or many.
        case Star: return false;
        }
        return false;
    }
    static LikeToken of(Kind k, QChar ch = QChar()) {
        LikeToken t;
        t.kind = k;
        t.c = ch;
        return t;
    }
};

// Compiles a pattern; false when it is malformed (an unclosed "[" or a range running backwards).
bool compileLike(const QString& p, std::vector<LikeToken>& out) {
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('?')) {
            out.push_back(LikeToken::of(LikeToken::AnyChar));
        } else if (c == QLatin1Char('#')) {
            out.push_back(LikeToken::of(LikeToken::Digit));
        } else if (c == QLatin1Char('*')) {
            // A run of stars means the same as one, so only the first is kept.
            if (out.empty() || out.back().kind != LikeToken::Star) out.push_back(LikeToken::of(LikeToken::Star));
        } else if (c == QLatin1Char('[')) {
            // The first "]" after the bracket closes the list, so a list cannot contain "]"
            // itself. Outside a list that character is an ordinary literal.
            const int close = p.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) return false;
            QString body = p.mid(i + 1, close - i - 1);
            i = close;
            if (body.isEmpty()) continue;  // "[]" matches the empty text
            LikeToken t = LikeToken::of(LikeToken::List);
            if (body.startsWith(QLatin1Char('!'))) {
                t.negate = true;
                body.remove(0, 1);
            }
            for (int k = 0; k < body.size(); ++k) {
                // A hyphen makes a range only with a character on both sides: "a-c" is a range,
                // while "a-" gives the two single characters a and -.
                if (k + 2 < body.size() && body[k + 1] == QLatin1Char('-')) {
                    if (body[k] > body[k + 2]) return false;
                    t.ranges.emplace_back(body[k], body[k + 2]);
                    k += 2;
                } else {
                    t.singles += body[k];
                }
            }
            out.push_back(t);
        } else {
            out.push_back(LikeToken::of(LikeToken::Literal, c));
        }
    }
    return true;
}

// Glob matching with backtracking to the last "*": every other token takes exactly one character.
bool matchTokens(const QString& s, const std::vector<LikeToken>& toks) {
    size_t t = 0, si = 0;
    // SIZE_MAX means that no star has been met yet, so a mismatch is final.
    size_t starTok = SIZE_MAX, starPos = 0;
    const size_t n = static_cast<size_t>(s.size());
    while (si < n) {
        if (t < toks.size() && toks[t].kind == LikeToken::Star) {
            starTok = t++;
            starPos = si;
        } else if (t < toks.size() && toks[t].matches(s[si])) {
            ++t;
            ++si;
        } else if (starTok != SIZE_MAX) {
            // Lets the last star swallow one more character and tries again behind it. For "*ab"
            // on "aab" the first a fits but the second is no b, so matching restarts at position 1
            // and succeeds.
            t = starTok + 1;
            si = ++starPos;
        } else {
            return false;
        }
    }
    while (t < toks.size() && toks[t].kind == LikeToken::Star) ++t;
    // Stars left over match the empty text; any other token left over means the text was too
    // short.
    return t == toks.size();
}

}  // namespace

// ---- removing and replacing

QString StripFirst(QString& text, const QString& find) {
    // Changes the caller's text and also returns it; an empty find removes nothing.
    const int p = find.isEmpty() ? -1 : text.indexOf(find);
    if (p >= 0) text.remove(p, find.size());
    return text;
}

// Searches from the beginning after each removal, so occurrences that a removal creates go as
// well: "aabb" without "ab" becomes "ab" and then empty.
QString StripAll(const QString& text, const QString& find) {
    QString s = text;
    if (find.isEmpty()) return s;
    while (s.contains(find)) StripFirst(s, find);
    return s;
}

QString ReplaceStr(const QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty()) return text;
    QString s = text;
    int start = 0;
    while (start < s.size()) {
        if (QStringView(s).mid(start, find.size()) == find) {
            s = s.left(start) + replacement + s.mid(start + find.size());
            // Steps past the inserted text so that it is never searched again. This keeps
            // "&amp;amp;" at "&amp;" when unescaped, and ends the loop when the replacement
            // contains find.
            start += replacement.size();
        } else {
            ++start;
        }
    }
    return s;
}

// Only the first character of each argument counts, so the length of the text never changes.
QString ReplaceChar(const QString& text, const QString& character, const QString& replacement) {
    if (character.isEmpty() || replacement.isEmpty()) return text;
    QString s = text;
    for (auto& c : s)
        if (c == character[0]) c = replacement[0];
    return s;
}

void ReplaceDollarInLabel(QObject* label, const QString& replacement) {
    if (!label) return;
    label->setProperty("text", ReplaceChar(ControlCaption(label), QStringLiteral("$"), replacement));
}

QString UnescapeHtmlAmp(const QString& text) { return ReplaceStr(text, QStringLiteral("&amp;"), QStringLiteral("&")); }

// One closing comma is dropped, so a row that ends in a tab gains no empty last field: "a", tab,
// "b", tab gives "a,b".
QString TabsToCommas(const QString& text) {
    return withoutFinal(ReplaceStr(text, QStringLiteral("\t"), QStringLiteral(",")), QLatin1Char(','));
}

QString LinesToCommas(const QString& text) {
    return withoutFinal(ReplaceStr(text, QStringLiteral("\r\n"), QStringLiteral(",")), QLatin1Char(','));
}

QString NullsToBlanks(const QString& text) { return ReplaceChar(text, QString(QChar(0)), QStringLiteral(" ")); }

QString TrimAtNull(const QString& text) {
    const int p = text.indexOf(QChar(0));
    return p > 0 ? text.left(p) : QString();
}

QString StripDigits(const QString& text) {
    QString s;
    for (QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9') s += c;
    return s;
}

QString StripTrailingDot(const QString& text) { return withoutFinal(text, QLatin1Char('.')); }

QString StripTrailingColon(const QString& text) { return StripTrailingChar(text, QStringLiteral(":")); }

// Trailing blanks are ignored in the test and go together with the character: "Total: " becomes
// "Total". When the character is not there, the text comes back with its blanks intact.
QString StripTrailingChar(const QString& text, const QString& character) {
    const QString r = rtrimBlanks(text);
    if (!character.isEmpty() && r.endsWith(character)) return r.chopped(character.size());
    return text;
}

// Single quotes are taken off before double ones at both ends, so a double-quoted text inside
// single quotes loses both pairs. The other way round, the inner single quotes stay.
QString StripQuotes(const QString& text) {
    QString s = trimBlanks(text);
    if (s.startsWith(QLatin1Char('\''))) s.remove(0, 1);
    if (s.startsWith(kQuote)) s.remove(0, 1);
    s = withoutFinal(s, QLatin1Char('\''));
    return withoutFinal(s, kQuote);
}

QString StripDoubleQuotes(const QString& text) {
    QString s = text;
    if (s.startsWith(kQuote)) s.remove(0, 1);
    return withoutFinal(s, kQuote);
}

// ---- picking parts and testing

QString NthField(const QString& text, int32_t n, const QString& delimiter) {
    // The added delimiter closes the last field, so it is found like the others: field 2 of
    // "a,b,c" is "b", and field 4 is empty.
    const QString s = trimBlanks(text) + delimiter;
    if (s.isEmpty() || n < 1 || delimiter.isEmpty()) return QString();
    int start = 0;  // 0-based start of the current field
    for (int32_t i = 1; i <= n; ++i) {
        const int p = s.indexOf(delimiter, start);
        if (p < 0) return QString();
        if (i == n) return s.mid(start, p - start);
        start = p + 1;  // one character after the start of the occurrence
    }
    return QString();
}

// Cuts at the carriage return; a line feed alone does not end the line.
QString FirstLine(const QString& text) {
    const int p = text.indexOf(QLatin1Char('\r'));
    return p < 0 ? text : text.left(p);
}

QString TextBeforeDash(const QString& text) {
    const int p = text.indexOf(QLatin1Char('-'));
    return p < 0 ? text : trimBlanks(text.left(p));
}

// "12 Main Street" gives "12 Main"; a text without a blank gives an empty one.
QString TextBeforeLastBlank(const QString& text) {
    const int p = text.lastIndexOf(kBlank);
    return p < 0 ? QString() : text.left(p);
}

QString LongestWord(const QString& text) {
    if (text.isEmpty() || !text.contains(kBlank)) return text;
    QString best;
    for (const QString& w : (text + kBlank).split(kBlank))
        if (w.size() > best.size()) best = w;
    return best;
}

// Case is ignored in the comparison, and the result keeps the spelling of a: "Cash A" and "CASH B"
// share "Cash ".
QString CommonPrefix(const QString& a, const QString& b) {
    const int n = std::min(a.size(), b.size());
    int k = 0;
    while (k < n && a[k].toUpper() == b[k].toUpper()) ++k;
    return a.left(k);
}

// The tag goes before the slash is tested, so "Rent/_#12" ends as "Rent". A final slash is removed
// without a tag too.
QString AcctNameBeforeTag(const QString& text) {
    QString s = text;
    const int p = s.indexOf(QStringLiteral("_#"));
    if (p >= 0) s = trimBlanks(s.left(p));
    return withoutFinal(s, QLatin1Char('/'));
}

QString JoinWithBlank(const QString& a, const QString& b) {
    if (!a.isEmpty() && !b.isEmpty()) return a + kBlank + b;
    return a.isEmpty() ? b : a;
}

int32_t MaxStrLen(const std::vector<QString>& strings, int32_t count) {
    int32_t best = 0;
    // Keeps the loop inside the array when count is larger than the last index.
    const int32_t last = std::min<int32_t>(count, static_cast<int32_t>(strings.size()) - 1);
    for (int32_t i = 1; i <= last; ++i) best = std::max<int32_t>(best, strings[i].size());
    return best;
}

int32_t CountOccurrences(const QString& text, const QString& find) {
    if (find.isEmpty()) return 0;
    int32_t n = 0;
    // Moves on by one character, so overlapping finds count: "aa" occurs twice in "aaa".
    for (int p = text.indexOf(find); p >= 0; p = text.indexOf(find, p + 1)) ++n;
    return n;
}

bool ContainsAnyOf(const QString& text, const QString& set) {
    if (text.isEmpty() || set.isEmpty()) return false;
    for (QChar c : text)
        if (set.contains(c)) return true;
    return false;
}

QChar PunctOrX(QChar c) { return QStringLiteral("-.,+&/#").contains(c) ? c : QLatin1Char('X'); }

// Keeps the shape of a text and hides its content: "12-34.5" becomes "XX-XX.X".
QString PunctuationMask(const QString& text) {
    QString s = text;
    for (auto& c : s) c = PunctOrX(c);
    return s;
}

// ---- captions and access keys

QString ControlCaption(const QObject* control) {
    if (!control) return QString();
    const QVariant text = control->property("text");
    // An existing text property wins even when it is empty; title is read only for objects that
    // have no text property.
    if (text.isValid()) return text.toString();
    return control->property("title").toString();
}

bool ControlEnabled(const QObject* control) {
    if (!control) return false;
    const QVariant enabled = control->property("enabled");
    // An object without an enabled property counts as enabled.
    return !enabled.isValid() || enabled.toBool();
}

QString PlainCaption(const QString& text) {
    QString s = text;
    StripFirst(s, QStringLiteral("&"));
    // A doubled ampersand stands for a visible one, so one of the pair has to go: "&A && B..."
    // ends as "A & B".
    if (s.contains(QStringLiteral("&&"))) StripFirst(s, QStringLiteral("&"));
    StripFirst(s, QStringLiteral("..."));
    return s;
}

QString PlainMenuCaption(const QObject* menuItem) { return PlainCaption(ControlCaption(menuItem)); }

// Takes off the first ampersand only and, unlike PlainCaption, leaves a final "..." in place.
QString OptionCaptionPlain(const QObject* option) {
    QString s = ControlCaption(option);
    return StripFirst(s, QStringLiteral("&"));
}

QString LabelCaptionPlain(const QObject* label) { return OptionCaptionPlain(label); }

QString StripAccessKeys(const QString& text) {
    QString s = text;
    // After a removal the index moves past the character that slid into its place. So "R&&D" keeps
    // one ampersand, and "A & B" is unchanged because a blank follows.
    for (int i = 0; i < s.size() - 1; ++i)
        if (s[i] == QLatin1Char('&') && s[i + 1] != kBlank) s.remove(i, 1);
    return s;
}

QString StripAccessKeysUnless(const QString& text, int keep) { return keep != 0 ? text : StripAccessKeys(text); }

QString EscapeAmpersands(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) return text;
    QString s = text;
    int i = 0;
    while (i < s.size() - 1) {
        if (s[i] == QLatin1Char('&')) {
            s.insert(i + 1, QLatin1Char('&'));
            // Skips both characters of the new pair; a step of one would find the inserted
            // ampersand and double it again without end.
            i += 2;
        } else {
            ++i;
        }
    }
    return s;
}

QString UnescapeAmpersands(const QString& text) {
    if (!text.contains(QStringLiteral("&&"))) return text;
    QString s = text;
    // Each pair shrinks to one, and the index then moves on, so "&&&&" becomes "&&" and not a
    // single ampersand.
    for (int i = 0; i < s.size() - 1; ++i)
        if (s[i] == QLatin1Char('&') && s[i + 1] == QLatin1Char('&')) s.remove(i, 1);
    return s;
}

int AccessKeyOf(const QString& caption, bool enabled) {
    int p = caption.indexOf(QLatin1Char('&'));
    if (!enabled || p < 0) return -1;
    if (p + 1 < caption.size() && caption[p + 1] == QLatin1Char('&')) {
        // A doubled ampersand is visible text, so the search goes on behind the pair: "R&&D &Edit"
        // yields the code of E.
        p = caption.indexOf(QLatin1Char('&'), p + 2);
        if (p < 0) return -1;
    }
    if (p + 1 >= caption.size()) return -1;  // a final single "&" names no key
    return caption[p + 1].toUpper().unicode();
}

int AccessKeyOf(const QObject* control) {
    if (!control) return -1;
    return AccessKeyOf(ControlCaption(control), ControlEnabled(control));
}

// Null and disabled controls are passed over, and the first match wins. keyCode has to be an
// upper-case code, since AccessKeyOf returns one. On failure index is 0, which is also a valid
// position, so callers must test the returned bool.
bool FindAccessKeyCtl(const std::vector<QObject*>& controls, int first, int last, int keyCode, int& index) {
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(controls.size()); ++i) {
        const QObject* c = controls[i];
        if (c && ControlEnabled(c) && AccessKeyOf(c) == keyCode) {
            index = i;
            return true;
        }
    }
    index = 0;
    return false;
}

// ---- account and payee names

QString ActNameCase(const QString& name) { return GLOBAL.ICommon[96] != 0 ? name : name.toUpper(); }

// Reads the same cell as ActNameCase, so keys typed one by one and whole names follow one rule:
// non-zero keeps the case.
int ActNameKeyAscii(int keyCode) { return GLOBAL.ICommon[96] != 0 ? keyCode : keyAsciiUpper(keyCode); }

QString PayNameCase(const QString& name) { return GLOBAL.ICommon[97] != 0 ? name : ProperCase(name); }

QString ProperCase(const QString& text) {
    QString s = text.toLower();
    // A letter after one of these characters is capitalised. Apostrophe and hyphen are not among
    // them, so "O'NEIL-SMITH" becomes "O'neil-smith".
    static const QString breaks = QStringLiteral("/? .,&");
    for (int i = 0; i < s.size(); ++i)
        if (i == 0 || breaks.contains(s[i - 1])) s[i] = s[i].toUpper();
    return s;
}

QString PayNameAndFor(const QString& name, const QString& forText) {
    // The slash appears only when forText holds more than blanks.
    if (!trimBlanks(forText).isEmpty()) return rtrimBlanks(name) + QLatin1Char('/') + rtrimBlanks(forText);
    return rtrimBlanks(name);
}

QString PayNoInParens(int32_t payeeNo) {
    // Widened to 64 bits because the lowest 32-bit number has no positive counterpart in 32 bits.
    const qint64 n = payeeNo;
    return QLatin1Char('(') + QString::number(n < 0 ? -n : n) + QLatin1Char(')');
}

QString ItemCountText(long count) {
    return platform::StrNum(double(count)) + (count == 1 ? QStringLiteral(" Item") : QStringLiteral(" Items"));
}

void EnsurePrevVersion() {
    // Raises the cell to 81 but never lowers a higher value.
    if (GLOBAL.ICommon[88] < 81) GLOBAL.ICommon[88] = 81;
}

// ---- splitting and patterns

void SplitWords(const QString& text, int16_t& count, std::vector<QString>& words) {
    // Words land in 1..count. The array grows but does not shrink, so entries beyond count may be
    // left from an earlier call and callers must go by count. Only a blank text clears them all.
    count = 0;
    const QString trimmed = trimBlanks(text);
    if (trimmed.isEmpty()) {
        for (auto& w : words) w.clear();
        return;
    }
    // The added blank ends the last word, so a blank is found on every pass.
    QString work = trimmed + kBlank;
    while (!work.isEmpty()) {
        const int b = work.indexOf(kBlank);
        const int q = work.indexOf(kQuote);
        const int q2 = q >= 0 ? work.indexOf(kQuote, q + 1) : -1;
        QString word;
        int end;  // 0-based position of the character that ends the word
        // A quote that opens before the next blank and is closed later keeps its blanks: "Ann Lee"
        // in double quotes is one word.
        if (q >= 0 && q < b && q2 > q) {
            end = q2;
            word = q == 0 ? work.mid(1, q2 - 1) : work.left(q2);
        } else {
            end = b;
            word = work.left(b);
        }
        ++count;
        if (static_cast<int>(words.size()) <= count) words.resize(count + 1);
        words[count] = word;
        // Dropping leading blanks keeps a run of blanks from producing empty words.
        work = ltrimBlanks(work.mid(end + 1));
    }
}

void SplitFields(const QString& text, int32_t& count, std::vector<QString>& fields, const QString& delimiter) {
    count = 0;
    const QString trimmed = trimBlanks(text);
    if (trimmed.isEmpty() || delimiter.isEmpty()) {
        for (auto& f : fields) f.clear();
        return;
    }
    QString work = trimmed + delimiter;
    while (!work.isEmpty()) {
        const int d = work.indexOf(delimiter);
        const int q = work.indexOf(kQuote);
        const int q2 = q >= 0 ? work.indexOf(kQuote, q + 1) : -1;
        QString field;
        // A delimiter between quotes does not split. From a,"b,c",d come the three fields a, then
        // b,c without its quotes, then d.
        if (q >= 0 && (d < 0 || q < d) && q2 > q) {
            field = work.mid(q + 1, q2 - q - 1);
            work = work.mid(q2 + 1);
            // Removes the delimiter behind the closing quote; left there, it would count as an
            // extra empty field.
            if (work.startsWith(delimiter)) work = work.mid(delimiter.size());
        } else if (d >= 0) {
            field = work.left(d);
            work = work.mid(d + delimiter.size());
        } else {
            field = work;
            work.clear();
        }
        ++count;
        if (static_cast<int32_t>(fields.size()) <= count) fields.resize(count + 1);
        fields[count] = field;
        // When the delimiter is a blank, this swallows repeated ones. With a comma, empty fields
        // survive: "a,,b" gives three.
        work = ltrimBlanks(work);
    }
}

bool LikeMatch(const QString& text, const QString& pattern) {
    std::vector<LikeToken> tokens;
    if (!compileLike(pattern.toLower(), tokens)) {
        continueMessagesBox(QStringLiteral("Error:") + QStringLiteral("Invalid pattern string") + QStringLiteral("93") +
                                QStringLiteral(" with Like function for strings(") + text + kBlank + pattern +
                                QLatin1Char(')'),
                            bLikeErrorSuppressed);
        return false;
    }
    // Both sides are in lower case, so case plays no part; blanks around the text are ignored,
    // those in the pattern are not.
    return matchTokens(trimBlanks(text).toLower(), tokens);
}

// Unlike LikeMatch it respects case, trims nothing and shows no box: a malformed pattern is
// reported through the flag, with false as the result.
bool WildcardMatch(const QString& text, const QString& pattern, bool& malformed) {
    std::vector<LikeToken> tokens;
    malformed = !compileLike(pattern, tokens);
    return !malformed && matchTokens(text, tokens);
}

QStringList PatternListItems(const QString& pattern) {
    // A bracket list may itself contain commas or blanks, so such a pattern is kept whole.
    if (pattern.contains(QLatin1Char('[')) && pattern.contains(QLatin1Char(']'))) return {pattern};
    if (!pattern.contains(QLatin1Char(',')) && !pattern.contains(kBlank)) return {pattern};
    QString list = pattern;
    // Commas and single quotes become blanks, so '10*','20?' splits into 10* and 20?.
    list.replace(QLatin1Char(','), kBlank).replace(QLatin1Char('\''), kBlank);
    int32_t n = 0;
    std::vector<QString> items;
    SplitFields(list, n, items, QStringLiteral(" "));
    QStringList out;
    for (int32_t i = 1; i <= n; ++i) out << items[size_t(i)];
    return out;
}

bool MatchPatternList(const QString& text, const QString& pattern) {
    // One matching item is enough, and later items are not tried. An empty pattern is a single
    // empty item, which matches only a blank text.
    for (const QString& item : PatternListItems(pattern))
        if (LikeMatch(text, item)) return true;
    return false;
}

// Works on its own copy and cuts all white space at the end, tabs and line ends included.
QString RTrimmed(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

}  // namespace app
