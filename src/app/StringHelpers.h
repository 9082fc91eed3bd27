#pragma once
// Small text functions shared by the whole program: removing and replacing, fields and words, captions and access
// keys, the display case of account and payee names, the command-line tokenizer and the wildcard matching of the
// find and filter commands. Positions count from 1 in the descriptions; "blank" is the space character; trimming
// removes blanks only.
//
// Arrays follow the suite's convention: element i of a std::vector is array element i, so a 1-based array leaves
// element 0 unused.
//
// Controls: routines that read or change a caption take any QObject with a "text" property (labels, buttons,
// option buttons, menu actions) or a "title" property (menus), and its "enabled" property; logic needs no widgets.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QObject;

namespace app {

// Set when the user declines further invalid-pattern warnings of LikeMatch; stays set until the program ends.
extern bool bLikeErrorSuppressed;

// ---- removing and replacing
QString StripFirst(QString& text, const QString& find);  // changes text as well
QString StripAll(const QString& text, const QString& find);
QString ReplaceStr(const QString& text, const QString& find, const QString& replacement);
QString ReplaceChar(const QString& text, const QString& character, const QString& replacement);
void ReplaceDollarInLabel(QObject* label, const QString& replacement);
QString UnescapeHtmlAmp(const QString& text);
QString TabsToCommas(const QString& text);
QString LinesToCommas(const QString& text);
QString NullsToBlanks(const QString& text);
QString TrimAtNull(const QString& text);
// The text without its trailing white space.
QString RTrimmed(QString text);
QString StripDigits(const QString& text);
QString StripTrailingDot(const QString& text);
QString StripTrailingColon(const QString& text);
QString StripTrailingChar(const QString& text, const QString& character);
QString StripQuotes(const QString& text);
QString StripDoubleQuotes(const QString& text);

// ---- picking parts and testing
QString NthField(const QString& text, int32_t n, const QString& delimiter);
QString FirstLine(const QString& text);
QString TextBeforeDash(const QString& text);
QString TextBeforeLastBlank(const QString& text);
QString LongestWord(const QString& text);
QString CommonPrefix(const QString& a, const QString& b);
QString AcctNameBeforeTag(const QString& text);
QString JoinWithBlank(const QString& a, const QString& b);
int32_t MaxStrLen(const std::vector<QString>& strings, int32_t count);  // elements 1..count
int32_t CountOccurrences(const QString& text, const QString& find);
bool ContainsAnyOf(const QString& text, const QString& set);
QChar PunctOrX(QChar c);
QString PunctuationMask(const QString& text);

// ---- captions and access keys
QString PlainCaption(const QString& text);
QString PlainMenuCaption(const QObject* menuItem);
QString OptionCaptionPlain(const QObject* option);
QString LabelCaptionPlain(const QObject* label);
QString StripAccessKeys(const QString& text);
QString StripAccessKeysUnless(const QString& text, int keep);
QString EscapeAmpersands(const QString& text);
QString UnescapeAmpersands(const QString& text);
// The upper-case character code of the access key of a caption, or -1 (disabled, no key, or a final single "&").
int AccessKeyOf(const QString& caption, bool enabled);
int AccessKeyOf(const QObject* control);
// Controls first..last of the array (element i = control i); null entries are passed over.
bool FindAccessKeyCtl(const std::vector<QObject*>& controls, int first, int last, int keyCode, int& index);
// The caption a control shows ("text", else "title") and whether it is enabled.
QString ControlCaption(const QObject* control);
bool ControlEnabled(const QObject* control);

// ---- account and payee names (settings words 96 and 97)
QString ActNameCase(const QString& name);
int ActNameKeyAscii(int keyCode);
QString PayNameCase(const QString& name);
QString ProperCase(const QString& text);
QString PayNameAndFor(const QString& name, const QString& forText);
QString PayNoInParens(int32_t payeeNo);
// The count of a listing's total line with its leading blank: " 1 Item", " 5 Items", " 0 Items".
QString ItemCountText(long count);
void EnsurePrevVersion();

// ---- splitting and patterns
// The command-line tokenizer: words separated by blanks; a phrase in double quotes is one word without its quotes.
// words keeps the caller's array and grows it to count + 1 elements when needed (element 0 unused).
void SplitWords(const QString& text, int16_t& count, std::vector<QString>& words);
// The same for any non-empty delimiter; with a blank runs of blanks count as one.
void SplitFields(const QString& text, int32_t& count, std::vector<QString>& fields, const QString& delimiter);
// Wildcard match of the trimmed text against the pattern, case-insensitive: ? * # [list] [!list] [a-f].
// A malformed pattern shows the repeated warning and gives false.
bool LikeMatch(const QString& text, const QString& pattern);
// The same wildcard language on the texts as given (no trimming, case counts) and without a box: false with
// malformed set when the pattern is malformed. Time linear in the text's length for any one pattern.
bool WildcardMatch(const QString& text, const QString& pattern, bool& malformed);
// The find and filter match: a pattern with [ and ] is matched whole; one with "," or blanks is a list of patterns.
bool MatchPatternList(const QString& text, const QString& pattern);
// The patterns MatchPatternList tries, in order: the pattern itself, or the items of its list (split at ",", "'" and
// blanks, as SplitFields gives them).
QStringList PatternListItems(const QString& pattern);

}  // namespace app
