#pragma once
// Text helpers shared by the account and payee look-ups: trimming removes blanks only, and a signed number keeps a
// leading blank in place of the plus sign so that the lists' columns line up.
#include <QString>

namespace pickers {

inline QString RTrim(QString t) {
    while (!t.isEmpty() && t.back() == QLatin1Char(' ')) t.chop(1);
    return t;
}

inline QString LTrim(QString t) {
    while (!t.isEmpty() && t.front() == QLatin1Char(' ')) t.remove(0, 1);
    return t;
}

inline QString SignedText(long n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

}  // namespace pickers
