#pragma once
// The benchmark index file "qxroi.ini" in the program folder: monthly returns in percent of market indexes,
// refreshed by a download that replaces the whole file; the program only reads it.
//   [Index] Index1, Index2, ...     every symbol of the file
//   [Default] Index1, ...           the default current indexes
//   [<symbol>] Desc, Start (yyyy.m), Symbol, Packet, and one key a month: "2009.3" for March 2009
//   [Updated] Last Updated          yyyy/mm/dd
// A month missing in the file falls back to the user's blended index of that name (BlendedIndexFile.h).
#include <QDate>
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
// others) reads "0" there.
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

// "Last Updated" when it is a date (yyyy/mm/dd, yyyy-mm-dd or mm/dd/yyyy), else a null date.
QDate IndexesLastUpdated();

namespace detail {
// IndexMonthValue with the blended indexes already being valued, outermost first.
QString IndexMonthValueWithin(const QString& symbol, int year, int month, QStringList& valuing);
}

}  // namespace returns
