#pragma once
// What the account and payee look-ups share: text helpers (trimming removes blanks only, and a signed number keeps a
// leading blank in place of the plus sign so that the lists' columns line up) and the stepping through an index.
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

// An account or payee ("account", "payee") that the search by halves missed and the reading of the whole index
// found: the index is out of the order of the names (a row renamed in the books without its index being sorted
// again). Named once in the run's notice, in a report run; nothing outside one.
void NoteIndexOutOfNameOrder(const QString& what, const QString& name);

inline QString SignedText(long n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

// Steps through the positions 1..count of an index from `position` by `step`, wrapping at either end, until
// `admits(position)` takes one or the index has been wrapped round twice. A step of 0 tries the position itself
// first and then goes on by keepStep. Returns whether a position was taken (`position` is left on it).
template <typename Admits>
bool StepToAdmitted(int& step, int keepStep, long& position, long count, Admits admits) {
    int wraps = 0;
    while (count > 0) {
        position += step;
        if (position > count) {
            position = 1;
            if (step != 0) ++wraps;
        } else if (position < 1) {
            position = count;
            if (step != 0) ++wraps;
        }
        if (admits(position)) return true;
        if (step == 0) step = keepStep;
        if (wraps >= 2) break;
    }
    return false;
}

}  // namespace pickers
