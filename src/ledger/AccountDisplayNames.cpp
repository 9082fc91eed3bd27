#include "ledger/AccountDisplayNames.h"

#include "platform/ErrorBox.h"

namespace ledger {
namespace {

QString rightTrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return s.left(n);
}

}  // namespace

QString ActNoInParens(long accountNo) {
    // The number without its sign.
    const unsigned long long magnitude = accountNo < 0 ? 0ULL - static_cast<unsigned long long>(accountNo)
                                                       : static_cast<unsigned long long>(accountNo);
    char text[24];
    char* end = text + sizeof text;
    char* p = end;
    *--p = ')';
    unsigned long long n = magnitude;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    *--p = '(';
    return QString::fromLatin1(p, end - p);
}

QString ActNameWithNo(const QString& name, long accountNo, bool withNumber) {
    if (!withNumber) return rightTrimmed(name);
    return rightTrimmed(name) + QLatin1Char(' ') + ActNoInParens(accountNo);
}

QString TransferText(bool intoListed, const QString& otherName, long otherNo, bool withNumber) {
    return (intoListed ? QStringLiteral("Transfer from ") : QStringLiteral("Transfer to ")) +
           ActNameWithNo(otherName, otherNo, withNumber);
}

QString StripActQualifier(const QString& name, bool strip) {
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (!strip || slash < 0) return name;
    return name.left(slash);
}

QString StripActNoSuffix(const QString& text) {
    QString t = text.trimmed();
    if (!t.endsWith(QLatin1Char(')'))) return text;
    // Blanks inside the parentheses are passed over too: "Savings ( 77 )" names account 77 as plainly as "(77)".
    t.chop(1);
    t = t.trimmed();
    while (!t.isEmpty() && t.back().isDigit() && t.back().unicode() < 128) {
        t.chop(1);
        t = t.trimmed();
    }
    // Digits without a "(" before them ("12)") are no number in parentheses: the text is a name of its own.
    if (t.isEmpty()) return text.trimmed();
    if (t.back() == QLatin1Char('(')) {
        t.chop(1);
        return t.trimmed();
    }
    return text.trimmed();
}

}  // namespace ledger
