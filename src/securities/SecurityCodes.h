#pragma once
// The code lists of the securities reference files and the values derived from them: capitalization, style,
// maturity length, payment frequency, bond rating and grade, market, the state codes, and the comparison of the
// files' dotted version numbers. Plain functions without any database.
#include <QDate>
#include <QString>
#include <QStringList>

namespace securities {

inline const QString kUndefined = QStringLiteral("(undefined)");

// "L" "Large-Cap", "M" "Mid-Cap", "S" "Small-Cap"; any other code "(undefined)".
QString CapitalizationName(const QString& code);
// "V" "Value", "N" "Neutral", "G" "Growth"; any other code "(undefined)".
QString StyleName(const QString& code);
// "S" "Short", "I" "Intermediate", "L" "Long"; any other code "(undefined)".
QString MaturityName(const QString& code);
// "0" "None", "12" "Monthly", "6" "Bi-Monthly", "4" "Quarterly", "3" "Tri-Annual", "2" "Semi-Annual", "1" "Annual";
// any other code "".
QString FrequencyName(const QString& code);
// "D" "Developed", "E" "Emerging"; any other code "(undefined)".
QString MarketName(const QString& code);

// The letter of a typed capitalization or style: its first character in capitals when that is one of the codes
// ("large-cap", "Large Cap", "LG", "l" give "L"; "Val" gives "V"); "" otherwise ("x-large", "Giant").
QString CapitalizationLetter(const QString& text);
QString StyleLetter(const QString& text);
// The frequency code of a name, a short name, a code or a letter ("Quarterly", "Quarter", "4", "Q" give "4"); "".
QString FrequencyCode(const QString& text);
// The rating pair of a rating typed as the first agency's code, the second's or the pair, in any case ("baa1",
// "BBB+", "aa1/aa+" ...); a bare code of the second agency takes its middle grade ("A" "A2/A"); "NR" "NR"; else "".
QString RatingText(const QString& text);
// The grade of a rating as the lists store it: "I" for investment grades, "N" for the others, "NR" for "NR",
// "(undefined)" for an empty rating, "" for any other text (another case or spelling: RatingText makes it one).
QString RatingGrade(const QString& rating);
// "Investment", "Non-investment", else "(undefined)".
QString GradeName(const QString& grade);
// Capitalization name & " " & style name, or "(undefined)" when both are undefined.
QString StyleBoxName(const QString& capName, const QString& styleName);
// Position 1 to 3 of a capitalization or style name, 4 for any other text.
int CapitalizationIndex(const QString& name);
int StyleIndex(const QString& name);
// The maturity class of a bond valued at `valuation`: "S" up to 986 days to maturity, "I" up to 2,592, "L" beyond;
// "" for a matured bond or one without a maturity date.
QString MaturityClass(const QDate& maturity, const QDate& valuation);

// The drop-down lists of the editor (without the leading blank entry).
QStringList CapitalizationNames();
QStringList StyleNames();
QStringList FrequencyNames();
QStringList BondRatings();   // the 20 ratings, "NR" last
QStringList StateCodes();    // the 52 postal codes
// "None(N,0), Monthly(M,12), ..." as the import log lists them.
QString FrequencyCodeHelp();

// Dotted version numbers compared part by part as numbers ("1.0.10" after "1.0.2"): <0, 0, >0. A missing part is 0.
int CompareVersions(const QString& a, const QString& b);

}  // namespace securities
