#pragma once
// Security type codes: up to three characters, the issuer category, the issue type and an optional attribute, each a
// letter (or blank, or digit) of its table. Describers turn a code into words, parsers turn typed text into a code,
// and the "Select Type" dialog exchanges a code with its caller.
#include <QString>
#include <QStringList>

namespace app {

// The eight tables, indexed from 1 (element 0 is unused). An alternative name that is empty never matches.
struct SecTypeTables {
    QStringList sSecCategoryLetters, sSecCategoryNames, sSecCategoryAltNames;
    QStringList sSecTypeLetters, sSecTypeNames, sSecTypeAltNames;
    QStringList sSecAttrLetters, sSecAttrNames;
};
void FillSecTypeTables();
const SecTypeTables& Tables();  // filled on first use

bool IsSecCategoryLetter(const QString& text);
bool IsSecTypeLetter(const QString& text);
bool IsSecAttributeLetter(const QString& text);

QString SecTypeCategoryName(const QString& code);
QString SecTypeTypeName(const QString& code);
QString SecTypeAttributeName(const QString& code);
QString SecTypeDescription(const QString& code);

void ParseSecTypeText(const QString& text, QString& code, bool& valid);
void ParseSecTypeLetters(const QString& text, QString& code, bool& valid);
void ParseSecTypeName(const QString& text, QString& code, bool& found);
void ParseSecAttributeName(const QString& text, QString& code, bool& found);
QString StripUsPrefix(const QString& text);
bool StartsWithUpper(const QString& text, const QString& prefix);
QString StripPluralS(const QString& text);

void SetSelTypeCode(const QString& code);
QString GetSelTypeCode();
// Shows "Select Type" on the exchanged code; True when the user chose OK (the exchanged code is then the shown
// code), False after Cancel (the exchanged code untouched).
bool ShowSelectType();

}  // namespace app
