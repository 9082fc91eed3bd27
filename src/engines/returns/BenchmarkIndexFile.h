#pragma once
// The benchmark index file "qxroi.ini" in the program folder: monthly returns in percent of market indexes,
// refreshed by a download that replaces the whole file; the program only reads it.
//   [Index] Index1, Index2, ...     every symbol of the file
//   [Default] Index1, ...           the default current indexes
//   [<symbol>] Desc, Start (yyyy.m), Symbol, Packet, and one key a month: "2009.3" for March 2009
//   [Updated] Last Updated          yyyy/mm/dd
// A month missing in the file falls back to the user's blended index of that name (BlendedIndexFile.h).
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace returns {

QString RoiIndexFilePath();
QString RoiIndexFileTitle();  // "QX ZIV Index file"
// The file exists and is not empty.
bool RoiIndexFileExists();
// A key of the file: at most 1,023 characters, cut at a NUL, trailing blanks removed; missing keys read "".
QString ReadRoiIndexKey(const QString& section, const QString& key);

// "Desc" of the symbol; when empty, the symbol itself if it is one of the user's blended indexes.
QString IndexDescription(const QString& symbol);
QString IndexStartText(const QString& symbol);
// "2009.12" for December 2009, "2009.3" for March.
QString IndexMonthKey(int year, int month);
// The month's return in percent as text: the file's value, else the blended index's value, else "0". Blended
// indexes inside blended indexes are followed at most 8 deep; one that holds itself (directly or through
// others) reads "0" there. In a report run, damage is named in the run's notice: a stored value that is no number
// or lies outside kLowestMonthPercent to kHighestMonthPercent (read "0", a month without a value), a month missing
// within a series (from its "Start" to the file's last update), a blend that holds itself or nests too deep, and a
// blend's weight, factor or addition that is no number or out of its range (BlendedIndexFile.h).
constexpr double kLowestMonthPercent = -100;   // all is lost
constexpr double kHighestMonthPercent = 1000;  // beyond any index's month
QString IndexMonthValue(const QString& symbol, int year, int month);

// The series of the risk-free rate that the Sharpe ratio is measured against.
inline const QString kRiskFreeSeries = QStringLiteral("US TBill");
// The symbol of a series that reports name by its name (kRiskFreeSeries): the section of that name when the file
// or the user's blended indexes have it, else the first index of the [Index] list whose "Desc" is that name
// (letter case aside); "" when there is none.
QString FindIndexSeries(const QString& name);

// The symbols of [Default] and of [Index]: keys from 1 upward, an empty key up to 300 skipped, the first empty
// key above 300 ends the list.
void DefaultIndexList(QStringList& list, int& count);
void AllIndexList(QStringList& list, int& count);
// In a report run, a file that is there but holds nothing the reports can read (empty, no sections, random bytes, a
// text of another encoding) is named in the run's notice: the report shows no index beside the returns.
void NoteUnreadableIndexFile();
// Names in the run's notice a current index of the family or entity that neither the index file describes nor a
// blend of userroi.ini is: the report shows no column for it.
void NoteCurrentIndexNotHeld(const QString& symbol);

// "Last Updated" when it is a date (yyyy/mm/dd, yyyy-mm-dd or mm/dd/yyyy), else a null date.
QDate IndexesLastUpdated();

// IndexMonthValue remembered for one report run: each symbol's month (a blended index's at each depth it is met,
// since the depth bound may cut it there) is read or computed once, so blended indexes made of blended indexes cost
// one valuation each instead of one per path through them. The run's state owns one and clears it when the run
// starts and whenever the files may have changed (a retrieval). In a file whose blends hold each other (made by
// hand), the 0 a blend reads where it comes round again is remembered with the values built on it for the run.
class IndexMonthValues {
public:
    QString Value(const QString& symbol, int year, int month);
    void Clear();
    // How many values were computed since the last Clear because the file had none of its own (each a blended
    // index's sum over its components, or "0" for a symbol that is no blend).
    long blendValuations() const { return blendValuations_; }

    // Value with the blended indexes already being valued, outermost first (the readers' recursion).
    QString ValueWithin(const QString& symbol, int year, int month, QStringList& valuing);

private:
    QHash<QString, QString> values_;
    long blendValuations_ = 0;
};

namespace detail {
// IndexMonthValue with the blended indexes already being valued, outermost first; values remembered in memo when
// one is given.
QString IndexMonthValueWithin(const QString& symbol, int year, int month, QStringList& valuing,
                              IndexMonthValues* memo = nullptr);
}

}  // namespace returns
