#pragma once
// Keywords of an SQL statement, found without a regular expression: the executor asks these of every statement it
// runs (does it read only, does it open or end a transaction), and a pattern compiled for that cost a short run more
// than its reads. A word is a run of letters, digits and underscores; words are compared without regard to case;
// the words of a phrase ("FOR UPDATE") stand apart by one or more blanks. Quoted texts are not skipped: "INTO" inside
// a literal counts, as it did with the patterns these replace.
#include <QLatin1StringView>
#include <QStringView>
#include <initializer_list>

namespace platform {

// Whether the statement, after its leading blanks, begins with the phrase as whole words.
bool SqlBeginsWith(QStringView sql, std::initializer_list<QLatin1StringView> phrase);

// Whether the phrase occurs anywhere in the statement as whole words.
bool SqlHasPhrase(QStringView sql, std::initializer_list<QLatin1StringView> phrase);

}  // namespace platform
