#pragma once
// The names a run of the runner takes on its command line (the family or entity, --qualifier, --account, --payee,
// --journal-account), checked against the books before anything is run, and the one-line form of every text the
// runner writes to its log. A name the books do not hold is refused alike for every option (exit code 2, one line
// that names it and what the books hold instead); a name held by a damaged row is named as damage.
#include <QString>
#include <QStringList>
#include <optional>

#include "ReportRunner.h"
#include "report/ReportRun.h"

namespace runner {

// A text as one line of the log: a line end (CR LF, LF or CR) becomes " | ", a tab "\t", any other control character
// "\xNN" (a NUL "\x00"), so that a stored name holding them neither breaks the line nor writes raw bytes.
QString OneLogLine(const QString& text);

// The first 10 names, quoted and joined by ", ", "..." after them when there are more: what a refusal offers.
QString ShownNames(const QStringList& names);

// The box text for a chosen family or entity whose name the books hold only in a row whose number is no such number
// (below 1, a fraction, NULL: a damaged Family or Entity row that no run can go to), or nullopt. Reads only.
std::optional<QString> DamagedChoiceNumber(bool family, const QString& name);

// The box text for a name of --account, --journal-account, --payee or --symbol that cannot be looked up because the
// table it is kept in lacks a column the look-up reads (or is gone): the table and the columns named, as damage of
// the books, never as an unknown name; nullopt when they are there. Reads only the tables' layout.
std::optional<QString> DamagedNameTable(const Options& options, const report::run::RunChoice& choice);

// The names of --qualifier (every pass of a list), --account (group 6, its first report), --payee (group 7, reports
// 1 to 3) and --journal-account (group 5) looked up in the entities the run goes to, as the run looks them up: the
// line that refuses the first one none of them holds, naming what they hold nearest to it; nullopt when each is
// found somewhere. Needs the choice resolved (ChooseReport). Reads only.
std::optional<QString> UnknownNameRefusal(const Options& options, const report::run::RunChoice& choice);

}  // namespace runner
