/*
 * Translates security type codes to words and typed text to codes, using parallel lists in which a
 * letter and its names share an index. The describers look up one character per table.
 * ParseSecTypeText takes short text as letters and longer text as words, passing what is left
 * after the category to ParseSecTypeName and from there to ParseSecAttributeName, each adding its
 * letter to the code. The tables fill themselves on first use. One static code is shared by the
 * dialog and its callers, so a caller sets it before ShowSelectType and reads it afterwards.
 */
#include "app/SecurityTypes.h"

#include "platform/UiService.h"

namespace app {

namespace {
SecTypeTables& MutableTables() {
    static SecTypeTables tables;
    return tables;
}
QString& ExchangedCode() {
    static QString code;
    return code;
}
const QString kUndefined = QStringLiteral("(undefined)");

// The name of the table entry whose letter equals letter (case-sensitive), "(undefined)" when none.
QString NameOfLetter(const QStringList& letters, const QStringList& names, const QString& letter) {
    // The search starts at 1 to pass over the unused element 0.
    const int i = static_cast<int>(letters.indexOf(letter, 1));
    return i >= 1 ? names[i] : kUndefined;
}
}  // namespace

void FillSecTypeTables() {
    SecTypeTables& t = MutableTables();
    // Letters, names and alternative names must stay equally long and in the same order, because
    // the parsers index all of them with one counter. The order also matters for matching, as the
    // first name that fits wins.
    t.sSecCategoryLetters = {"", "O", "A", "F", "G", "H", "M", "X"};
    t.sSecCategoryNames = {"", "Other", "U.S. Corporation", "International", "U.S. Government", "Mortgage",
                           "Municipal", "Index"};
    t.sSecCategoryAltNames = {"", "", "Corporate", "Foreign", "", "", "Muni", ""};
    // The blank is a real letter here, meaning "Other", and so differs from a code that has no
    // second character.
    t.sSecTypeLetters = {"", " ", "A", "B", "C", "O", "P", "Q", "R", "S", "T", "U", "W", "X"};
    t.sSecTypeNames = {"", "Other", "ADR", "Bond", "Common Stock", "Option", "Preferred Stock", "Special Stock",
                       "Right", "CBI", "Certificate", "Unit", "Warrant", "Index"};
    t.sSecTypeAltNames = {"", "Unknown", "American Depositary Receipt", "Debt", "Stock", "Traded Option",
                          "Preferred", "Special", "", "Beneficial Interest", "CD", "Equity Issue", "", ""};
    t.sSecAttrLetters = {"", " ", "B", "C", "D", "E", "F", "G", "H", "J", "K", "L", "M", "N",
                         "P", "Q", "R", "S", "T", "V", "W", "X", "Y", "Z", "1", "2", "3"};
    t.sSecAttrNames = {"",
                       "None",
                       "Option on interest rates",
                       "Convertible",
                       "Dollar issue",
                       "Option on currencies",
                       "Foreign basis",
                       "Issued in foreign currency",
                       "Option on stock index",
                       "Commodity contract",
                       "Exchangeable",
                       "Extendible",
                       "Variable",
                       "Adjustable",
                       "Floating rate",
                       "Zero coupon",
                       "Registered",
                       "Amortizing issue",
                       "Money multiplier/capital appreciation",
                       "Money Market",
                       "When issued, or when distributed",
                       "MAP/RP (Market Auction Preferred/Re-marketed Preferred)",
                       "ADR preferred",
                       "Discount issue",
                       "Inflation protected principal and interest",
                       "ETF",
                       "Index-linked"};
}

const SecTypeTables& Tables() {
    // The category letters stand for all the tables: while they are empty, nothing has been filled
    // yet.
    if (MutableTables().sSecCategoryLetters.isEmpty()) FillSecTypeTables();
    return MutableTables();
}

bool IsSecCategoryLetter(const QString& text) { return Tables().sSecCategoryLetters.indexOf(text, 1) >= 1; }
bool IsSecTypeLetter(const QString& text) { return Tables().sSecTypeLetters.indexOf(text, 1) >= 1; }
bool IsSecAttributeLetter(const QString& text) { return Tables().sSecAttrLetters.indexOf(text, 1) >= 1; }

QString SecTypeCategoryName(const QString& code) {
    if (code.isEmpty()) return kUndefined;
    return NameOfLetter(Tables().sSecCategoryLetters, Tables().sSecCategoryNames, code.left(1));
}

QString SecTypeTypeName(const QString& code) {
    if (code.size() < 2) return kUndefined;
    return NameOfLetter(Tables().sSecTypeLetters, Tables().sSecTypeNames, code.mid(1, 1));
}

QString SecTypeAttributeName(const QString& code) {
    // The attribute is optional, so a missing one gives an empty text where a missing category or
    // type gives "(undefined)".
    if (code.size() < 3) return QString();
    return NameOfLetter(Tables().sSecAttrLetters, Tables().sSecAttrNames, code.mid(2, 1));
}

// Describes only as many parts as the code has: "G" gives "U.S. Government", "GB" adds "Bond" and
// "GBQ" adds "Zero coupon".
QString SecTypeDescription(const QString& code) {
    if (code.isEmpty()) return kUndefined;
    if (code.size() == 1) return SecTypeCategoryName(code);
    if (code.size() == 2) return SecTypeCategoryName(code) + u' ' + SecTypeTypeName(code);
    return (SecTypeCategoryName(code) + u' ' + SecTypeTypeName(code) + u' ' + SecTypeAttributeName(code)).trimmed();
}

// Removes at most one prefix and returns upper case, which the name comparisons in StartsWithUpper
// rely on.
QString StripUsPrefix(const QString& text) {
    QString t = text.toUpper();
    for (const char* prefix : {"U. S.", "U.S.", "US"}) {
        if (t.startsWith(QLatin1String(prefix))) {
            t = t.mid(static_cast<int>(qstrlen(prefix)));
            break;
        }
    }
    return t.trimmed();
}

bool StartsWithUpper(const QString& text, const QString& prefix) {
    // Only the prefix is raised to upper case, so text must already be. An empty prefix matches
    // everything, which is why the parsers skip empty names.
    return text.left(prefix.size()) == prefix.toUpper();
}

// Takes what follows a matched name: "BONDS ZERO COUPON" without "BOND" leaves "S ZERO COUPON",
// and this gives "ZERO COUPON". A word starting with S after a blank keeps its letter, since only
// the very first character is tested.
QString StripPluralS(const QString& text) {
    if (text.isEmpty()) return text;
    if (text[0] == u'S' || text[0] == u's') return text.mid(1).trimmed();
    return text.trimmed();
}

// Empty text is valid and gives an empty code. At a wrong letter the code keeps the letters
// accepted before it: "AZ" gives "A" and not valid. Characters after the third are ignored.
void ParseSecTypeLetters(const QString& text, QString& code, bool& valid) {
    const QString c1 = text.mid(0, 1).toUpper(), c2 = text.mid(1, 1).toUpper(), c3 = text.mid(2, 1).toUpper();
    code.clear();
    valid = true;
    if (c1.isEmpty()) return;
    if (!IsSecCategoryLetter(c1)) {
        valid = false;
        return;
    }
    code = c1;
    if (c2.isEmpty()) return;
    if (!IsSecTypeLetter(c2)) {
        valid = false;
        return;
    }
    code += c2;
    if (c3.isEmpty()) return;
    if (!IsSecAttributeLetter(c3)) {
        valid = false;
        return;
    }
    code += c3;
}

void ParseSecAttributeName(const QString& text, QString& code, bool& found) {
    // Returns before touching found, so the caller's result stands when no attribute was typed.
    if (text.isEmpty()) return;
    found = false;
    const SecTypeTables& t = Tables();
    for (int i = 1; i < t.sSecAttrNames.size(); ++i) {
        if (StartsWithUpper(text, t.sSecAttrNames[i])) {
            code += t.sSecAttrLetters[i];
            found = true;
            return;
        }
    }
}

void ParseSecTypeName(const QString& text, QString& code, bool& found) {
    if (text.isEmpty()) return;
    found = false;
    const SecTypeTables& t = Tables();
    for (int i = 1; i < t.sSecTypeNames.size(); ++i) {
        // The main name is tried before the alternative, so "PREFERRED STOCK" is used up whole;
        // matching "Preferred" first would leave "STOCK" to be read as an attribute.
        for (const QString& name : {t.sSecTypeNames[i], t.sSecTypeAltNames[i]}) {
            if (name.isEmpty() || !StartsWithUpper(text, name)) continue;
            code += t.sSecTypeLetters[i];
            // Set before the attribute is parsed: with no text left it stays true, while an
            // unknown attribute turns it false and leaves category and type in the code.
            found = true;
            ParseSecAttributeName(StripPluralS(text.mid(name.size())), code, found);
            return;
        }
    }
}

void ParseSecTypeText(const QString& text, QString& code, bool& valid) {
    QString trimmedRight = text;
    while (trimmedRight.endsWith(u' ')) trimmedRight.chop(1);
    // Trailing blanks are dropped for this length test only. The letter parser gets the text as
    // typed, because blanks are valid type and attribute letters: "A  " stays a code of three
    // characters.
    if (trimmedRight.size() <= 3) {
        ParseSecTypeLetters(text, code, valid);
        return;
    }
    valid = false;
    code.clear();
    const QString t = StripUsPrefix(text);
    if (t.isEmpty()) return;
    const SecTypeTables& tables = Tables();
    for (int i = 1; i < tables.sSecCategoryNames.size(); ++i) {
        for (const QString& name : {tables.sSecCategoryNames[i], tables.sSecCategoryAltNames[i]}) {
            if (name.isEmpty()) continue;
            // The table name loses its prefix as the typed text did, so "Government Bonds" and
            // "U.S. Government Bonds" both match and give "GB".
            const QString words = StripUsPrefix(name);
            if (!StartsWithUpper(t, words)) continue;
            code = tables.sSecCategoryLetters[i];
            valid = true;
            // valid is already true here, so a category typed alone is accepted; unknown words
            // after it make it false, with the category left in code.
            ParseSecTypeName(StripUsPrefix(t.mid(words.size())).trimmed(), code, valid);
            return;
        }
    }
}

void SetSelTypeCode(const QString& code) { ExchangedCode() = code; }
QString GetSelTypeCode() { return ExchangedCode(); }

bool ShowSelectType() {
    const platform::SelectTypeResult result = platform::ui().selectSecurityType(GetSelTypeCode());
    if (result.cancelled) return false;
    SetSelTypeCode(result.code);
    return true;
}

}  // namespace app
