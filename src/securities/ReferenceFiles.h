#pragma once
// The two securities reference files in the program folder: "master_securities.mdb", the supplied reference data
// (read only; only a verified download replaces it), and "user_securities.mdb", the user's own securities. Both are
// SQLite files opened on connections of their own, so the books may live on any back-end: accounts are joined to
// securities in the program (Account_Desc = Ticker, the user's rows first). Every value reaches SQL as a bound
// parameter; column names come only from the fixed list of the Securities table.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace securities {

QString MasterSecuritiesPath();
QString UserSecuritiesPath();
// A file counts as present when it exists and holds data.
bool MasterSecuritiesExists();
bool UserSecuritiesExists();

// The master's version, "0" when the file is missing or has no version row.
QString MasterSecuritiesVersion();
// The user file's version, "1.0.1" when the file or its DBVersion table or row is missing.
QString UserSecuritiesVersion();
// Brings a user file below 1.0.2 up to 1.0.2 when the master is 1.0.2 or newer: State and FirstPayment columns, the
// DBVersion table and its row, in one transaction; each change is made only when it is not there yet, the version
// row last. True when the file is at the layout it should have afterwards (nothing to do counts as success).
bool UpgradeUserSecurities(const QString& userVersion, const QString& masterVersion);
// Compares the two versions: equal: True; master older: offers to retrieve a newer master, False; master newer:
// upgrades the user file, then True when both agree (a master beyond 1.0.2 offers the software update).
bool CheckMasterSecuritiesVersion();

// The retrieval of a newer master file: a download that returns the path of a downloaded master file whose
// checksum it has verified, or "" when nothing was retrieved. Without one, the retrieval opens the software update
// window for the reference database (product "ms"), whose installer replaces the file.
using MasterDownload = std::function<QString()>;
void SetMasterSecuritiesDownload(MasterDownload download);
// Runs the retrieval and installs what it returns; True when a new master file is in place.
bool RetrieveMasterSecurities();
// Once in a run of the program, when the report selection window first shows the allocation group: without a master
// file the retrieval is offered (RetrieveMasterSecurities). True when it ran.
bool OfferMasterSecuritiesDownload();
// Replaces the master file with a downloaded one after checking that it is a securities reference file (SQLite,
// with Securities and DBVersion tables and a version row). The replacement is atomic: a rename over the old file.
bool InstallMasterSecurities(const QString& downloadedFile, QString* error = nullptr);

// The benchmark indexes of the master file, in stored order.
struct IndexInfo {
    QString name, fieldName;
    bool shown = false;  // Default "Y"
};
// A sector or industry with its weight per index (percent numbers, one per IndexList entry; an empty cell or a
// missing column is 0).
struct WeightedItem {
    QString code, name, sectorCode;
    std::vector<double> weights;
    // Beside each weight: "" or, for a weight no index can have (a text, below 0, above 1, beyond a figure), which
    // reads as none, the notice naming it.
    QStringList damage;
    // "" or, for a row whose name holds nothing (NULL, an empty text), the notice naming it.
    QString nameDamage;
};
struct CountryInfo {
    QString code, name, market, region, subregion;
};

// The lists are loaded on first use and kept; Reload* read the master again.
const QList<IndexInfo>& IndexList();
const QList<WeightedItem>& SectorList();
const QList<WeightedItem>& IndustryList();
const QList<CountryInfo>& CountryList();
void ReloadReferenceLists();
// The names in name order joined by the separator (the editor's drop-down lists).
QString LoadSectorNames(const QString& separator);
QString LoadIndustryList(const QString& separator);
QString LoadCountryList(const QString& separator);

// Code of a name or code of the list, without regard to case; "" when not found ("(undefined)" for countries).
QString SectorCodeOf(const QString& text);
QString IndustryCodeOf(const QString& text);
QString CountryCodeOf(const QString& text);
// Name of a code; "(undefined)" for an empty or unknown code, the sector as the industry and the country: a holding
// read with an unknown sector is grouped under that name in the allocation reports, and the industry weights
// listing names an industry's unknown sector the same way. The editor shows it as a blank.
QString SectorNameOfCode(const QString& code);
QString IndustryNameOfCode(const QString& code);
QString CountryNameOfCode(const QString& code);
// Market name, region and subregion of a country name; "(undefined)" each when unknown.
void CountryMarketRegion(const QString& countryName, QString& market, QString& region, QString& subRegion);

// The shown indexes and the weight of each capitalization-and-style box: weights[i][cap 1..3][style 1..3] percent;
// a row with another letter lands at position 4 of that dimension, outside the nine boxes.
struct StyleWeights {
    QStringList names;
    std::vector<std::array<std::array<double, 5>, 5>> weights;
    QStringList damage;  // as WeightedItem's; in a report run already named by the load
};
StyleWeights LoadIndexStyleWeights();
// In a report run: the damaged weights a report read (the texts of WeightedItem::damage), named in the run's notice under the
// master file's heading.
void NoteWeightDamage(const QStringList& damage);
// "The securities file user_securities.mdb": the heading a run's notice names a reference file's damage under.
QString SecuritiesFileHeading(const QString& file);

// One security as the files hold it, with the names of its codes.
struct SecurityRecord {
    long id = 0;
    QString ticker, name, typeCode, sectorCode, industryCode, benchmark, capitalization, countryCode, state;
    QString bondRating, frequency;
    double couponRate = 0, yieldToMaturity = 0;
    QDate maturityDate, firstPayment;
    QString sectorName, industryName, countryName;  // "(undefined)" when the code is unknown or empty
    QString file;  // ReadSecuritiesForTickers: the file of the row ("user_securities.mdb")
};
// The user's securities in SecuritiesId order; *ok false when the file could not be read.
QList<SecurityRecord> ReadUserSecurities(bool* ok = nullptr);
// The securities of both files whose Ticker is one of `tickers`, without regard to case (all when empty): the
// user's rows first, each file in SecuritiesId order. An empty list when the master file is missing. A rate, date or
// frequency no report can hold reads as none, named in a report run's notice under the file's heading.
QList<SecurityRecord> ReadSecuritiesForTickers(const QStringList& tickers);

// One column of the security with that symbol (without regard to case), from the user's file when it has the
// symbol, else from the master: found false when the master file is missing, no file has the symbol or the column
// is none of the Securities columns the editor shows.
bool SecSQLReadTextField(const QString& ticker, const QString& column, QString& text);

// The columns of the user's Securities table the editor writes.
bool IsSecurityColumn(const QString& column);
// Writes one column of one user security ("(undefined)" stores a blank, an empty value NULL; a date column takes
// a date or a blank and writes nothing otherwise). False when the file lacks the column (an older layout).
bool UpdateUserSecurityField(long id, const QString& column, const QString& value);
// Adds a security with one column set (Ticker, Name, SectorCode, IndustryCode, Benchmark or Capitalization) and
// returns its SecuritiesId; 0 when nothing was added.
long InsertUserSecurity(const QString& column, const QString& value);
bool DeleteUserSecurity(long id);

}  // namespace securities
