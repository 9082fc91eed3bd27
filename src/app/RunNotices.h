#pragma once
// The notices of a report run: what a reader of the books found damaged and read in a stated way instead of changing
// the figures silently. Each text is kept once, in the order given. The report run starts with none and shows them
// together in one box when it ends (report/RunNotices.h words the engines' notices and builds that box); the table
// modules and the run's walk over entities and years, which lie below the report framework, add theirs here.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace app {

void AddRunNotice(const QString& text);
// A notice on the books of one year among alike ones (the years of an entity without balances), `series` naming
// them together: the first kShownYearNotices years of a series are told each with its own text; a longer series is
// told in one notice, `folded` from the count of its years and the first and the last, in the place of the first
// (a year list of 9,000 years gives one line, not 9,000). A year given again adds nothing.
inline constexpr int kShownYearNotices = 5;
void AddYearRunNotice(const QString& series, int year, const QString& text,
                      const std::function<QString(int count, int first, int last)>& folded);
// The same for many years at once: the text of a year is asked for only while the series is short.
void AddYearRunNotices(const QString& series, const QList<int>& years, const std::function<QString(int year)>& text,
                       const std::function<QString(int count, int first, int last)>& folded);
// A notice on damage in one of the program's own files that a report reads beside the books (the index files):
// `file` names it as the box's heading does ("The benchmark index file qxroi.ini"), so that the box tells it apart
// from the books.
void AddFileRunNotice(const QString& file, const QString& text);
// A notice on what a family run leaves as the user keyed it, no damage: a member marked deleted (left out), a year
// whose ownership months are not all set (they count at 100 %). The box tells them under a heading of their own.
void AddFamilyRunNotice(const QString& text);
// AddYearRunNotice for such notices.
void AddFamilyYearRunNotice(const QString& series, int year, const QString& text,
                            const std::function<QString(int count, int first, int last)>& folded);
void ClearRunNotices();
// Every notice, the books' and the files', in the order given.
QStringList RunNotices();
// The notices on the books alone, in the order given.
QStringList BooksRunNotices();
// The family run's notices of AddFamilyRunNotice, in the order given.
QStringList FamilyRunNotices();
// The files that notices were given for, in the order of their first notice, and each file's notices.
QStringList RunNoticeFiles();
QStringList FileRunNotices(const QString& file);

// True while a report run reads the books (from its first read to its last): a damage found then is told in the
// run's notice once, where a reader outside a run keeps its own box.
bool InReportRun();

// "First" or "\"A\", \"B\" and \"C\"": texts quoted and joined for a notice, at most `shown` of them, the rest
// counted ("and 995 more").
QString QuotedList(const QStringList& texts, int shown = 5);
// "A" or "A, B and C": texts joined as they are, for a notice.
QString JoinedList(const QStringList& texts);

}  // namespace app
