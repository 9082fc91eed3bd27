/*
 * Pins down the exact results of the text helpers in app/StringHelpers.h: trimming, splitting,
 * captions and access keys, name case and wildcard matching. Most tests run a small table of
 * inputs and expected texts through one helper and print the failing input. The name-case helpers
 * read settings words in GLOBAL.ICommon and the matcher reads bLikeErrorSuppressed, so the fixture
 * resets both around each test. Tests that could raise a message box hold a RecordingUiScope,
 * which collects the boxes and supplies the answers.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "RecordingUi.h"
#include "app/CommonArea.h"
#include "app/StringHelpers.h"

using namespace app;

namespace {

// The null character has to be added as a QChar: QString::fromUtf8 on a C string stops at the
// first zero byte, so a literal with one inside would lose its tail.
QString nul(const char* before, const char* after) {
    return QString::fromUtf8(before) + QChar(0) + QString::fromUtf8(after);
}

struct Pair {
    const char* in;
    const char* out;
};

class StringHelpersTest : public ::testing::Test {
protected:
    // The common area and the suppress flag are globals that outlive a test. A flag left true by
    // the declined warning would silence the boxes that a later test counts.
    void SetUp() override {
        ResetCommonArea();
        bLikeErrorSuppressed = false;
    }
    void TearDown() override {
        ResetCommonArea();
        bLikeErrorSuppressed = false;
    }
};

// A macro ignores the namespace around it, so Q stays defined to the end of the file.
#define Q(s) QString::fromUtf8(s)

}  // namespace

TEST_F(StringHelpersTest, TrimAtNull) {
    // Text without a null character gives an empty result, not the whole text.
    EXPECT_EQ(TrimAtNull(Q("abc")), QString());
    EXPECT_EQ(TrimAtNull(nul("abc", "x")), Q("abc"));
    EXPECT_EQ(TrimAtNull(nul("", "abc")), QString());
    EXPECT_EQ(NullsToBlanks(nul("a", "b")), Q("a b"));
}

TEST_F(StringHelpersTest, QuotesAndTrailingCharacters) {
    // Blanks go first, then the quotes, and the two ends need not match: 'x" gives x. Nested
    // quotes of different kinds both go, but of two equal ones only the outer goes, so ''a'' keeps
    // 'a'.
    const Pair quotes[] = {{" 'x\" ", "x"}, {"\"abc\"", "abc"}, {"'a'", "a"}, {"  plain  ", "plain"},
                           {"'\"a\"'", "a"}, {"''a''", "'a'"}, {"", ""}};
    for (const auto& c : quotes) EXPECT_EQ(StripQuotes(Q(c.in)), Q(c.out)) << c.in;
    // No trimming here, unlike StripQuotes: the outer blanks keep the quotes from being at the
    // ends, so the text comes back whole.
    EXPECT_EQ(StripDoubleQuotes(Q(" \"a\" ")), Q(" \"a\" "));
    EXPECT_EQ(StripDoubleQuotes(Q("\"a\"")), Q("a"));

    EXPECT_EQ(StripTrailingColon(Q("Name:  ")), Q("Name"));
    // Trailing blanks are dropped only together with a colon; without one the text is left
    // untouched.
    EXPECT_EQ(StripTrailingColon(Q("Name  ")), Q("Name  "));
    EXPECT_EQ(StripTrailingColon(Q("A: B")), Q("A: B"));
    EXPECT_EQ(StripTrailingChar(Q("x;  "), Q(";")), Q("x"));
    EXPECT_EQ(StripTrailingDot(Q("5.")), Q("5"));
    EXPECT_EQ(StripTrailingDot(Q("5..")), Q("5."));
}

TEST_F(StringHelpersTest, RemovingAndReplacing) {
    QString s = Q("a-b-c");
    EXPECT_EQ(StripFirst(s, Q("-")), Q("ab-c"));
    EXPECT_EQ(s, Q("ab-c"));  // the caller's text changes too
    EXPECT_EQ(StripAll(Q("a-b-c"), Q("-")), Q("abc"));
    EXPECT_EQ(StripAll(Q("aaaa"), Q("aa")), QString());

    EXPECT_EQ(ReplaceStr(Q("it's Bob's"), Q("'"), Q("''")), Q("it''s Bob''s"));  // not replaced again
    // The scan goes left to right and continues behind each replaced piece: the first two letters
    // become b and the single a left over stays.
    EXPECT_EQ(ReplaceStr(Q("aaa"), Q("aa"), Q("b")), Q("ba"));
    EXPECT_EQ(ReplaceStr(Q("abc"), Q("x"), Q("y")), Q("abc"));
    // Only the first character of the replacement is used, so #x puts in just #.
    EXPECT_EQ(ReplaceChar(Q("a$b$"), Q("$"), Q("#x")), Q("a#b#"));
    EXPECT_EQ(UnescapeHtmlAmp(Q("R&amp;D &amp; Co")), Q("R&D & Co"));
    // A separator at the very end leaves no comma behind; the same holds for LinesToCommas, which
    // counts only CR LF as a line end.
    EXPECT_EQ(TabsToCommas(Q("a\tb\t")), Q("a,b"));
    EXPECT_EQ(LinesToCommas(Q("a\r\nb\r\n")), Q("a,b"));
    EXPECT_EQ(LinesToCommas(Q("a\nb")), Q("a\nb"));
    EXPECT_EQ(StripDigits(Q("a1b22c")), Q("abc"));

    // QLabel is a widget, so a QApplication must exist before this test runs.
    QLabel label(Q("Amount in $ ($)"));
    ReplaceDollarInLabel(&label, Q("#"));
    EXPECT_EQ(label.text(), Q("Amount in # (#)"));
}

TEST_F(StringHelpersTest, NthField) {
    struct Case {
        const char* text;
        int n;
        const char* delim;
        const char* out;
    };
    // Fields count from 1. Number 0, a number past the last field and an empty delimiter all give
    // empty text, which a caller cannot tell from a field that is really empty, such as field 3 of
    // a|b||d.
    const Case cases[] = {
        {"a|b||d", 1, "|", "a"}, {"a|b||d", 2, "|", "b"},    {"a|b||d", 3, "|", ""},
        {"a|b||d", 4, "|", "d"}, {"a|b||d", 5, "|", ""},     {"a|b||d", 0, "|", ""},
        {"  x,y  ", 2, ",", "y"}, {"abc", 1, "", ""},        {"", 1, ",", ""},
        // a longer delimiter: later fields begin with its remaining characters
        {"a||b||c", 2, "||", "|b"},
    };
    for (const auto& c : cases) EXPECT_EQ(NthField(Q(c.text), c.n, Q(c.delim)), Q(c.out)) << c.text << " " << c.n;
}

TEST_F(StringHelpersTest, PickingParts) {
    EXPECT_EQ(FirstLine(Q("ab\r\ncd")), Q("ab"));
    EXPECT_EQ(FirstLine(Q("abc")), Q("abc"));
    EXPECT_EQ(TextBeforeDash(Q(" ab - cd")), Q("ab"));
    EXPECT_EQ(TextBeforeDash(Q(" ab ")), Q(" ab "));
    EXPECT_EQ(TextBeforeLastBlank(Q("a b c")), Q("a b"));
    // Without a blank the result is empty, whereas TextBeforeDash returns its input unchanged when
    // there is no dash.
    EXPECT_EQ(TextBeforeLastBlank(Q("abc")), QString());
    EXPECT_EQ(TextBeforeLastBlank(QString()), QString());
    // On a tie the earlier word wins: bcd and ghi both have three letters.
    EXPECT_EQ(LongestWord(Q("a  bcd ef ghi")), Q("bcd"));
    EXPECT_EQ(LongestWord(Q("abc")), Q("abc"));
    // Letters are compared without regard to case, and the result keeps the spelling of the first
    // argument.
    EXPECT_EQ(CommonPrefix(Q("Smith"), Q("SMITHSON")), Q("Smith"));
    EXPECT_EQ(CommonPrefix(Q("abc"), Q("ABD")), Q("ab"));
    EXPECT_EQ(CommonPrefix(QString(), Q("x")), QString());
    EXPECT_EQ(AcctNameBeforeTag(Q("Brokerage/ _#7")), Q("Brokerage"));
    EXPECT_EQ(AcctNameBeforeTag(Q("Cash")), Q("Cash"));
    EXPECT_EQ(JoinWithBlank(Q("a"), Q("b")), Q("a b"));
    EXPECT_EQ(JoinWithBlank(QString(), Q("b")), Q("b"));
    EXPECT_EQ(JoinWithBlank(Q("a"), QString()), Q("a"));
    EXPECT_EQ(JoinWithBlank(QString(), QString()), QString());
    // Element 0 is the longest text here, so a search that wrongly included it would return 17
    // instead of 4. The second argument is the last index looked at.
    const std::vector<QString> arr = {Q("ignored element 0"), Q("ab"), Q("abcd"), Q("a")};
    EXPECT_EQ(MaxStrLen(arr, 3), 4);
    EXPECT_EQ(MaxStrLen(arr, 1), 2);
    EXPECT_EQ(MaxStrLen(arr, 0), 0);
    // Overlapping hits count: aa starts at positions 0 and 1 of aaa. ReplaceStr finds only one
    // there, as it moves past each hit.
    EXPECT_EQ(CountOccurrences(Q("aaa"), Q("aa")), 2);
    EXPECT_EQ(CountOccurrences(Q("abc"), Q("x")), 0);
    EXPECT_TRUE(ContainsAnyOf(Q("abc"), Q("xyzc")));
    EXPECT_FALSE(ContainsAnyOf(Q("abc"), Q("xyz")));
    EXPECT_FALSE(ContainsAnyOf(QString(), Q("a")));
    // Letters, digits and blanks become X while the listed signs stay, so the mask is as long as
    // the text.
    EXPECT_EQ(PunctuationMask(Q("A-1.b,c+&/#d ")), Q("X-X.X,X+&/#XX"));
}

TEST_F(StringHelpersTest, CaptionsAndAccessKeys) {
    const Pair plain[] = {{"&Print...", "Print"}, {"R&&&D", "R&D"}, {"Save &As...", "Save As"}, {"OK", "OK"}};
    for (const auto& c : plain) EXPECT_EQ(PlainCaption(Q(c.in)), Q(c.out)) << c.in;
    // An ampersand before a blank or at the end marks no access key and stays; a doubled one
    // shrinks to a single.
    const Pair strip[] = {{"&File", "File"}, {"&&", "&"}, {"A & B", "A & B"}, {"A&", "A&"}, {"&a&b", "ab"}};
    for (const auto& c : strip) EXPECT_EQ(StripAccessKeys(Q(c.in)), Q(c.out)) << c.in;
    EXPECT_EQ(StripAccessKeysUnless(Q("&File"), 1), Q("&File"));
    EXPECT_EQ(StripAccessKeysUnless(Q("&File"), 0), Q("File"));
    // The last character is never doubled, so A& stays as it is and && grows to three, not four.
    const Pair escape[] = {{"R&D", "R&&D"}, {"A&", "A&"}, {"abc", "abc"}, {"&&", "&&&"}};
    for (const auto& c : escape) EXPECT_EQ(EscapeAmpersands(Q(c.in)), Q(c.out)) << c.in;
    const Pair unescape[] = {{"R&&D", "R&D"}, {"&&&&", "&&"}, {"A&B", "A&B"}};
    for (const auto& c : unescape) EXPECT_EQ(UnescapeAmpersands(Q(c.in)), Q(c.out)) << c.in;

    EXPECT_EQ(AccessKeyOf(Q("O&K"), true), 'K');
    // A doubled ampersand is a literal sign, not a key marker, so this caption has no key and
    // gives -1.
    EXPECT_EQ(AccessKeyOf(Q("Save && Exit"), true), -1);
    EXPECT_EQ(AccessKeyOf(Q("O&K"), false), -1);
    EXPECT_EQ(AccessKeyOf(Q("&&Save &as"), true), 'A');
    EXPECT_EQ(AccessKeyOf(Q("A&"), true), -1);
    EXPECT_EQ(AccessKeyOf(Q("Close"), true), -1);

    QPushButton ok(Q("O&K")), cancel(Q("&Cancel")), off(Q("&Off"));
    off.setEnabled(false);
    EXPECT_EQ(AccessKeyOf(&ok), 'K');
    EXPECT_EQ(AccessKeyOf(&off), -1);
    // The search covers indexes 1 to 3, both ends included, so the null in slot 0 is never
    // reached.
    std::vector<QObject*> buttons = {nullptr, &off, &cancel, &ok};
    int index = -1;
    EXPECT_TRUE(FindAccessKeyCtl(buttons, 1, 3, 'K', index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(FindAccessKeyCtl(buttons, 1, 3, 'O', index));  // the disabled button does not count
    EXPECT_EQ(index, 0);
    // K belongs to index 3, just outside the range 1 to 2.
    EXPECT_FALSE(FindAccessKeyCtl(buttons, 1, 2, 'K', index));

    QAction item(Q("Save &As..."));
    EXPECT_EQ(PlainMenuCaption(&item), Q("Save As"));
    QMenu menu(Q("&File"));
    EXPECT_EQ(PlainMenuCaption(&menu), Q("File"));
    QLabel label(Q("&Name && Title"));
    // The key marker goes but the doubled ampersand stays doubled, where StripAccessKeys would
    // reduce it to one.
    EXPECT_EQ(LabelCaptionPlain(&label), Q("Name && Title"));
    EXPECT_EQ(OptionCaptionPlain(&ok), Q("OK"));
}

TEST_F(StringHelpersTest, NameCase) {
    // A capital follows a blank, slash, question mark or comma, but not an apostrophe, hence
    // O'neil.
    const Pair proper[] = {{"O'NEIL", "O'neil"},
                           {"JOHN Q. PUBLIC", "John Q. Public"},
                           {"SMITH/JONES & CO.", "Smith/Jones & Co."},
                           {"a?b,c", "A?B,C"},
                           {"", ""}};
    for (const auto& c : proper) EXPECT_EQ(ProperCase(Q(c.in)), Q(c.out)) << c.in;

    // With both words 0 the helpers change the case; with both 1, further down, they return the
    // text as given.
    GLOBAL.ICommon[96] = 0;
    GLOBAL.ICommon[97] = 0;
    EXPECT_EQ(ActNameCase(Q("Cash")), Q("CASH"));
    EXPECT_EQ(PayNameCase(Q("ACME TOOLS")), Q("Acme Tools"));
    EXPECT_EQ(ActNameKeyAscii('a'), 'A');
    // Accented Latin-1 letters are raised too; control codes such as 8, the backspace, must pass
    // unchanged.
    EXPECT_EQ(ActNameKeyAscii(0xE9), 0xC9);
    EXPECT_EQ(ActNameKeyAscii(8), 8);
    GLOBAL.ICommon[96] = 1;
    GLOBAL.ICommon[97] = 1;
    EXPECT_EQ(ActNameCase(Q("Cash")), Q("Cash"));
    EXPECT_EQ(PayNameCase(Q("ACME TOOLS")), Q("ACME TOOLS"));
    EXPECT_EQ(ActNameKeyAscii('a'), 'a');

    // Both parts lose their trailing blanks, and the slash appears only if the second part is not
    // blank.
    EXPECT_EQ(PayNameAndFor(Q("Smith  "), Q("rent ")), Q("Smith/rent"));
    EXPECT_EQ(PayNameAndFor(Q("Smith "), Q("   ")), Q("Smith"));
    EXPECT_EQ(PayNoInParens(0), Q("(0)"));
    EXPECT_EQ(PayNoInParens(5), Q("(5)"));
    EXPECT_EQ(PayNoInParens(-5), Q("(5)"));

    // The word is raised to a minimum of 81: 80 becomes 81, while 90 is kept.
    GLOBAL.ICommon[88] = 80;
    EnsurePrevVersion();
    EXPECT_EQ(GLOBAL.ICommon[88], 81);
    GLOBAL.ICommon[88] = 90;
    EnsurePrevVersion();
    EXPECT_EQ(GLOBAL.ICommon[88], 90);
}

TEST_F(StringHelpersTest, SplitWords) {
    struct Case {
        const char* text;
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {"x \"y z\"", {"x", "y z"}},
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"  /u=bob    /p=x  ", {"/u=bob", "/p=x"}},
        {"a \"b c", {"a", "\"b", "c"}},                    // no closing quote: the word keeps its quote
        {"/p=\"two words\" z", {"/p=\"two words", "z"}},   // a quote inside a word keeps the opening quote
        {"\"one\"two three", {"one", "two", "three"}},
    };
    for (const auto& c : cases) {
        int16_t count = -1;
        std::vector<QString> words;
        SplitWords(Q(c.text), count, words);
        // Stops the test before the loop could index past the end of words. Results start at index
        // 1, hence i + 1 below.
        ASSERT_EQ(count, static_cast<int16_t>(c.words.size())) << c.text;
        for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(words[i + 1], Q(c.words[i])) << c.text;
    }
    int16_t count = -1;
    // Old entries must be cleared even when no word is found; the array keeps its three slots.
    std::vector<QString> words = {Q("x"), Q("y"), Q("z")};
    SplitWords(Q("   "), count, words);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(words, std::vector<QString>(3));
    SplitWords(Q("a b c d"), count, words);  // the array grows to hold every word
    EXPECT_EQ(count, 4);
    // Slot 0 plus four words.
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[4], Q("d"));
}

TEST_F(StringHelpersTest, SplitFields) {
    struct Case {
        const char* text;
        const char* delim;
        std::vector<const char*> fields;
    };
    // Repeated commas keep an empty field, but a run of blanks acts as one delimiter. A quoted
    // part protects delimiters inside it and replaces the whole field, so k="1,2" yields 1,2
    // without the k=.
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"x   y", " ", {"x", "y"}},
        {"\"a b\" c", " ", {"a b", "c"}},
        {"k=\"1,2\",z", ",", {"1,2", "z"}},
        {"a, b", ",", {"a", "b"}},
    };
    for (const auto& c : cases) {
        int32_t count = -1;
        std::vector<QString> fields;
        SplitFields(Q(c.text), count, fields, Q(c.delim));
        ASSERT_EQ(count, static_cast<int32_t>(c.fields.size())) << c.text;
        for (size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(fields[i + 1], Q(c.fields[i])) << c.text;
    }
}

TEST_F(StringHelpersTest, LikeMatchTable) {
    RecordingUiScope scope;
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The pattern must cover the whole text; case and outer blanks of the text do not matter.
    // Inside brackets * and a lone - are plain characters, and an empty pair [] matches nothing at
    // all, so a[]bc fits abc.
    const Case cases[] = {
        {"Smith", "smith", true},   {"Smith", "s*", true},      {"Smith", "[a-c]*", false},
        {"Brown", "[a-c]*", true},  {"abc", "a?c", true},       {"a1c", "a#c", true},
        {"abc", "a#c", false},      {"abc", "[!x]bc", true},    {"xbc", "[!x]bc", false},
        {"  Smith  ", "smith", true}, {"abc", "*c", true},      {"abc", "*b", false},
        {"", "*", true},            {"ab", "a*b*", true},       {"a-b", "a[-]b", true},
        {"abc", "a[]bc", true},     {"a*c", "a[*]c", true},     {"abc", "a[*]c", false},
        {"mississippi", "m*iss*ppi", true}, {"ab", "abc", false}, {"abc", "ab", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LikeMatch(Q(c.text), Q(c.pattern)), c.match) << c.text << " " << c.pattern;
    // A valid pattern must not raise the warning, even when it fails to match.
    EXPECT_TRUE(scope.ui().boxes.empty());
}

TEST_F(StringHelpersTest, MalformedPatternWarnsUntilDeclined) {
    RecordingUiScope scope;
    EXPECT_FALSE(LikeMatch(Q("Smith"), Q("[a-c")));
    ASSERT_EQ(scope.ui().boxes.size(), 1u);
    const auto& box = scope.ui().boxes[0];
    EXPECT_EQ(box.text, Q("Error:Invalid pattern string93 with Like function for strings(Smith [a-c)\r\n\r\n"
                          "Continue to receive messages?"));
    EXPECT_EQ(box.title, GLOBAL.sTitle);
    EXPECT_EQ(box.buttons, platform::MB_YESNOCANCEL);
    EXPECT_FALSE(bLikeErrorSuppressed);  // Yes (the default) keeps the warning on

    // Answers the second warning with No, which sets the flag. The third call still returns false
    // but adds no box, so the count stays at 2.
    scope.ui().answers = {platform::IDNO};
    EXPECT_FALSE(LikeMatch(Q("Smith"), Q("s[")));
    EXPECT_TRUE(bLikeErrorSuppressed);
    EXPECT_FALSE(LikeMatch(Q("Smith"), Q("s[")));
    EXPECT_EQ(scope.ui().boxes.size(), 2u);  // declined: nothing more is shown
}

TEST_F(StringHelpersTest, MatchPatternList) {
    RecordingUiScope scope;
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // One matching entry is enough, and a list of empty entries matches nothing. An apostrophe is
    // plain text in a single pattern, but in a comma list the part before it drops out: Neil fails
    // against o'neil and passes against o'neil,x.
    const Case cases[] = {
        {"Smith", "jones,smith", true}, {"Smith", "[xyz] smith", false}, {"Jones", "smith, jones", true},
        {"Adams", "a*", true},           {"Carter", "[a-c]*", true},      {"Davis", "[a-c]*", false},
        {"O'Neil", "o'neil", true},      {"x", "a, b", false},             {"New York", "\"new york\" boston", true},
        {"abc", ", ,", false},           {"Neil", "o'neil", false},        {"Neil", "o'neil,x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchPatternList(Q(c.text), Q(c.pattern)), c.match) << c.text << " " << c.pattern;
    EXPECT_TRUE(scope.ui().boxes.empty());
}
