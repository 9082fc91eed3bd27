/*
 * Turns short stored codes into display names and typed or imported text back into codes, using
 * constant tables instead of a database. The public name and letter functions are thin wrappers
 * that hand one table to a shared template. Ratings go through one canonical pair text: RatingText
 * produces it, and RatingGrade and BondRatings use the same form. The drop-down lists are read
 * from these tables too, so the order of a table's rows is also the order on screen.
 */
#include "securities/SecurityCodes.h"

#include <QRegularExpression>

#include "app/StringHelpers.h"

namespace securities {

namespace {

struct CodeName {
    const char* code;
    const char* name;
};

// The row order matters beyond display: CapitalizationIndex returns a row's position here plus
// one, as StyleIndex does for the styles.
const CodeName kCaps[] = {{"L", "Large-Cap"}, {"M", "Mid-Cap"}, {"S", "Small-Cap"}};
const CodeName kStyles[] = {{"V", "Value"}, {"N", "Neutral"}, {"G", "Growth"}};
const CodeName kMaturities[] = {{"S", "Short"}, {"I", "Intermediate"}, {"L", "Long"}};
const CodeName kFrequencies[] = {{"0", "None"},      {"12", "Monthly"},    {"6", "Bi-Monthly"}, {"4", "Quarterly"},
                                 {"3", "Tri-Annual"}, {"2", "Semi-Annual"}, {"1", "Annual"}};
const CodeName kMarkets[] = {{"D", "Developed"}, {"E", "Emerging"}};

// The rating pairs: first agency, second agency.
const CodeName kRatings[] = {{"Aaa", "AAA"},  {"Aa1", "AA+"},  {"Aa2", "AA"},  {"Aa3", "AA-"}, {"A1", "A+"},
                             {"A2", "A"},     {"A3", "A-"},    {"Baa1", "BBB+"}, {"Baa2", "BBB"}, {"Baa3", "BBB-"},
                             {"Ba1", "BB+"},  {"Ba2", "BB"},   {"Ba3", "BB-"}, {"B1", "B+"},   {"B2", "B"},
                             {"B3", "B-"},    {"Caa1", "CCC+"}, {"Caa2", "CCC"}, {"Caa3", "CCC-"}};
// An index into kRatings counted from 0, so a pair inserted above "Baa3/BBB-" means raising it by
// one.
constexpr int kLastInvestmentGrade = 9;  // "Baa3/BBB-" is the tenth pair

// Compares the whole trimmed code, ignoring case. The caller supplies the fallback, because an
// unknown frequency gives an empty text where the other lists give kUndefined.
template <size_t N>
QString NameOf(const CodeName (&table)[N], const QString& code, const QString& otherwise) {
    const QString c = code.trimmed();
    for (const auto& e : table)
        if (c.compare(QLatin1String(e.code), Qt::CaseInsensitive) == 0) return QString::fromLatin1(e.name);
    return otherwise;
}

template <size_t N>
// The first character of the text decides: "large", "Large Cap", "LG" and "L" all give "L", as the suite's
// imports and typed cells write them.
QString LetterOf(const CodeName (&table)[N], const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const QString first = t.left(1).toUpper();
    // The one-character text is compared with the whole code, so this works only for tables whose
    // codes are single capital letters; "12" in kFrequencies could never match.
    for (const auto& e : table)
        if (first == QLatin1String(e.code)) return first;
    return {};
}

template <size_t N>
QStringList Names(const CodeName (&table)[N]) {
    QStringList out;
    for (const auto& e : table) out << QString::fromLatin1(e.name);
    return out;
}

// The canonical spelling of a rating, such as "Baa1/BBB+". RatingGrade compares against it
// exactly, so a changed separator would leave ratings already stored in the old form without a
// grade.
QString Pair(const CodeName& e) { return QString::fromLatin1(e.code) + QLatin1Char('/') + QString::fromLatin1(e.name); }

}  // namespace

QString CapitalizationName(const QString& code) { return NameOf(kCaps, code, kUndefined); }
QString StyleName(const QString& code) { return NameOf(kStyles, code, kUndefined); }
QString MaturityName(const QString& code) { return NameOf(kMaturities, code, kUndefined); }
QString FrequencyName(const QString& code) { return NameOf(kFrequencies, code, QString()); }
QString MarketName(const QString& code) { return NameOf(kMarkets, code, kUndefined); }

QString CapitalizationLetter(const QString& text) { return LetterOf(kCaps, text); }
QString StyleLetter(const QString& text) { return LetterOf(kStyles, text); }

// Unlike LetterOf, this needs a whole word from the table: "Quart" gives an empty text although
// "Q" and "QUARTER" both give "4".
QString FrequencyCode(const QString& text) {
    // Trimmed, with one quote or apostrophe at either end taken off, as an imported cell may carry them.
    const QString t = app::StripQuotes(text).trimmed().toUpper();
    // The words must be in capitals, since the input is raised to capitals before the comparison.
    // A row with fewer than four words is filled with nullptr, which the loop skips.
    static const struct { const char* code; const char* words[4]; } table[] = {
        {"0", {"NONE", "0", "N", nullptr}},
        {"12", {"MONTHLY", "MONTH", "12", "M"}},
        {"6", {"BI-MONTHLY", "BI-MONTH", "6", "B"}},
        {"4", {"QUARTERLY", "QUARTER", "4", "Q"}},
        {"3", {"TRI-ANNUAL", "TRI-ANNUALLY", "3", "T"}},
        {"2", {"SEMI-ANNUAL", "SEMI-ANNUALLY", "2", "S"}},
        {"1", {"ANNUAL", "ANNUALLY", "1", "A"}},
    };
    for (const auto& e : table)
        for (const char* w : e.words)
            if (w && t == QLatin1String(w)) return QString::fromLatin1(e.code);
    return {};
}

QString RatingText(const QString& text) {
    // Trimmed, with one quote or apostrophe at either end taken off (not those inside the text).
    const QString t = app::StripQuotes(text).trimmed();
    if (t.isEmpty()) return {};
    if (t.compare(QLatin1String("NR"), Qt::CaseInsensitive) == 0) return QStringLiteral("NR");
    for (const auto& e : kRatings) {
        // "baa1" and "BAA1/bbb+" both end here as "Baa1/BBB+". A bare "bbb+" matches neither test
        // and falls through to the second loop.
        if (t.compare(Pair(e), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String(e.code), Qt::CaseInsensitive) == 0)
            return Pair(e);
    }
    // The second agency's code, which is written in capitals; its bare codes ("A", "BB") are the middle grades.
    for (const auto& e : kRatings)
        if (t.toUpper() == QLatin1String(e.name)) return Pair(e);
    return {};
}

QString RatingGrade(const QString& rating) {
    const QString r = rating.trimmed();
    if (r.isEmpty()) return kUndefined;
    if (r == QLatin1String("NR")) return QStringLiteral("NR");
    int i = 0;
    for (const auto& e : kRatings) {
        // The row's position decides the grade: "Baa3/BBB-" is found at i = 9 and gives "I", while
        // "Ba1/BB+" at i = 10 gives "N".
        if (r == Pair(e)) return i <= kLastInvestmentGrade ? QStringLiteral("I") : QStringLiteral("N");
        ++i;
    }
    return {};
}

QString GradeName(const QString& grade) {
    if (grade == QLatin1String("I")) return QStringLiteral("Investment");
    if (grade == QLatin1String("N")) return QStringLiteral("Non-investment");
    return kUndefined;
}

// With only one side undefined the placeholder stays in the text, as in "Large-Cap (undefined)".
QString StyleBoxName(const QString& capName, const QString& styleName) {
    if (capName == kUndefined && styleName == kUndefined) return kUndefined;
    return capName + QLatin1Char(' ') + styleName;
}

int CapitalizationIndex(const QString& name) {
    // The match is exact, including case: "Mid-Cap" is found at 1 and gives 2, while "mid-cap" is
    // not found and gives 4.
    const int i = CapitalizationNames().indexOf(name);
    return i < 0 ? 4 : i + 1;
}

int StyleIndex(const QString& name) {
    const int i = StyleNames().indexOf(name);
    return i < 0 ? 4 : i + 1;
}

QString MaturityClass(const QDate& maturity, const QDate& valuation) {
    if (!maturity.isValid() || !valuation.isValid()) return {};
    // Negative once the maturity lies before the valuation date. A bond maturing on that very day
    // has 0 days and still counts as "S"; 987 days is the first "I" and 2,593 the first "L".
    const qint64 days = valuation.daysTo(maturity);
    if (days < 0) return {};
    if (days <= 986) return QStringLiteral("S");
    if (days <= 2592) return QStringLiteral("I");
    return QStringLiteral("L");
}

QStringList CapitalizationNames() { return Names(kCaps); }
QStringList StyleNames() { return Names(kStyles); }
QStringList FrequencyNames() { return Names(kFrequencies); }

QStringList BondRatings() {
    QStringList out;
    for (const auto& e : kRatings) out << Pair(e);
    out << QStringLiteral("NR");
    return out;
}

QStringList StateCodes() {
    // Exactly one blank must separate the codes, including the one that ends the first literal,
    // because split keeps empty parts and a double blank would add an empty entry.
    return QStringLiteral("AL AK AZ AR CA CO CT DC DE FL GA HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO MT NE NV NH NJ "
                          "NM NY NC ND OH OK OR PA PR RI SC SD TN TX UT VT VA WA WV WI WY")
        .split(QLatin1Char(' '));
}

QString FrequencyCodeHelp() {
    // Written out by hand, so a letter or code changed in FrequencyCode's table has to be changed
    // here as well.
    return QStringLiteral("None(N,0), Monthly(M,12), Bi-Monthly(B,6), Quarterly(Q,4), Tri-Annual(T,3), Semi-Annual(S,2), "
                          "Annual(A,1) ");
}

int CompareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.trimmed().split(QLatin1Char('.')), pb = b.trimmed().split(QLatin1Char('.'));
    const int n = std::max(pa.size(), pb.size());
    for (int i = 0; i < n; ++i) {
        // A part that is not a number converts to 0, just like a missing one. So "1.2" equals
        // "1.2.0", and against "1.2.1" the third parts are 0 and 1, which gives -1.
        const qlonglong x = i < pa.size() ? pa[i].trimmed().toLongLong() : 0;
        const qlonglong y = i < pb.size() ? pb[i].trimmed().toLongLong() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace securities
