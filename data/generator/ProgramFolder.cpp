/*
 * Builds a working program folder: the sample books database, two securities databases and the
 * settings files that go with them. SetUpProgramFolder drives the run and returns the paths it
 * wrote, in order; qxsql.ini both points at the books and marks the folder as already set up. Each
 * database is filled over a connection of its own, which is closed and removed before the next
 * step, while the settings files go out through WriteText. Securities and index files already
 * present are replaced only with force, and the files of WriteStartingSettings are not replaced
 * even then. Codes and index symbols tie the outputs together, so a change in one table or file
 * often needs its match in another.
 */
#include "generator/ProgramFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUuid>
#include <cmath>

#include "generator/BookCheck.h"
#include "generator/BookDatabase.h"
#include "generator/BookSink.h"
#include "generator/SampleBooks.h"
#include "users/PermissionTemplate.h"

namespace books {

namespace {

// Settings files are written as the suite writes them: CR LF line ends.
void WriteText(const QString& path, const QStringList& lines) {
    // Replaces any content the file had. The folder must exist already, as opening a file does not
    // create it; a failed open throws BookError with the path, which ends the set-up at that
    // point.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw BookError(("cannot write " + path).toStdString());
    for (const auto& l : lines) f.write((l + QStringLiteral("\r\n")).toUtf8());
}

// A file of the folder, matched without regard to case; empty when there is none.
QString FindFile(const QString& folder, const QString& name) {
    // Names are compared in code because the file system may tell case apart: a folder holding
    // QXSQL.INI still counts as having qxsql.ini. The path returned carries the name as it stands
    // on disk. A folder that does not exist lists no files and so gives the empty result too.
    const QDir dir(folder);
    for (const auto& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

// One row of a Securities table, for stocks, funds and bonds alike. A null pointer, or 0 in coupon
// or yield, means the value does not apply and is stored as NULL; a frequency of "0" is text and
// is stored as such.
struct Security {
    const char* ticker;
    const char* name;
    const char* type;
    const char* sector;
    const char* industry;
    const char* style;
    const char* cap;
    const char* country;
    const char* maturity;
    const char* rating;
    double coupon;
    const char* frequency;
    double yield;
    const char* state;
    const char* firstPayment;
};

// The sample's securities: stocks and funds in the master file (Palmer Foods a British company); the bonds are the
// user's own entries. The Meridian Income Fund has no reference row: the allocation reports show it unclassified.
const Security kMaster[] = {
    {"NWLD", "Northwold Industries", "AC", "IND", "MACH", "V", "L", "US", nullptr, nullptr, 0, "4", 0, nullptr, nullptr},
    {"CRVX", "Corvex Systems", "AC", "TEC", "SOFT", "G", "M", "US", nullptr, nullptr, 0, "0", 0, nullptr, nullptr},
    {"PLMR", "Palmer Foods", "AC", "CON", "FOOD", "N", "M", "GB", nullptr, nullptr, 0, "4", 0, nullptr, nullptr},
    {"MBALX", "Meridian Balanced Fund", "MF", "FIN", "FUND", "N", "L", "US", nullptr, nullptr, 0, "4", 0, nullptr, nullptr},
    {"MTMIX", "Meridian Total Market Fund", "MF", "FIN", "FUND", "N", "L", "US", nullptr, nullptr, 0, "4", 0, nullptr, nullptr},
};
// Bonds leave style and cap null and fill maturity, rating, coupon and first payment instead.
// Their industry codes, RAIL and MUNI, have rows in the Industry table of the master file, not in
// this one.
const Security kUser[] = {
    {"105112AC7", "Brandt Rail 5% 2015", "AB", "IND", "RAIL", nullptr, nullptr, "US", "2015-06-30", "A2/A", 5.0, "2",
     4.8, nullptr, "2005-12-31"},
    {"405228HK3", "Hadley County 4.5% 2018", "MB", "GOV", "MUNI", nullptr, nullptr, "US", "2018-08-01", "Aa2/AA", 4.5,
     "2", 4.3, "OR", "2005-08-01"},
};

// Numbers the rows from 1 in list order, separately for each call, so SecuritiesId is unique
// within one file but the master and user files both have an id 1. Reordering a list changes the
// ids.
void WriteSecurities(BookSink& sink, const db::SchemaTable& t, const Security* list, size_t n) {
    RowBuilder r(t);
    long id = 0;
    // Keeps a missing text apart from an empty one: a null pointer becomes an invalid QVariant,
    // which Qt binds as NULL.
    auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
    for (size_t i = 0; i < n; ++i) {
        const Security& s = list[i];
        r.clear();
        r.set(QStringLiteral("SecuritiesId"), qint64(++id)).set(QStringLiteral("Ticker"), text(s.ticker))
            .set(QStringLiteral("Name"), text(s.name)).set(QStringLiteral("TypeCode"), text(s.type))
            .set(QStringLiteral("SectorCode"), text(s.sector)).set(QStringLiteral("IndustryCode"), text(s.industry))
            .set(QStringLiteral("Benchmark"), text(s.style)).set(QStringLiteral("Capitalization"), text(s.cap))
            .set(QStringLiteral("CountryCode"), text(s.country)).set(QStringLiteral("MaturityDate"), text(s.maturity))
            .set(QStringLiteral("BondRating"), text(s.rating))
            .set(QStringLiteral("CouponRate"), s.coupon ? QVariant(s.coupon) : QVariant())
            .set(QStringLiteral("Frequency"), text(s.frequency))
            .set(QStringLiteral("YieldtoMaturity"), s.yield ? QVariant(s.yield) : QVariant())
            .set(QStringLiteral("State"), text(s.state)).set(QStringLiteral("FirstPayment"), text(s.firstPayment));
        r.write(sink);
    }
}

// Creates the database at path with the tables of schemaDatabase, lets fill write its rows to the
// sink, and closes it again. The sink is finished after fill and before the close, while the
// connection it writes through is still open.
template <typename Fn>
void WithFreshFile(const QString& path, const QString& schemaDatabase, Fn fill) {
    // Qt keeps connections in one list by name, and adding a name twice replaces the earlier
    // connection; the fresh UUID keeps this one apart from others in the process.
    const QString name = QStringLiteral("orbisk_books_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The inner block ends the life of the sink and the database handle. Qt wants no
        // QSqlDatabase object left on a connection when removeDatabase is called, so the removal
        // has to stay outside the block.
        BookTarget t;
        t.sqliteFile = path;
        QSqlDatabase db = CreateFreshDatabase(t, name, schemaDatabase);
        auto sink = MakeSink(db, schemaDatabase);
        fill(*sink);
        sink->finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

// Writes the shared securities and the reference tables their codes refer to: Sector, Industry,
// Country, Style and Indexes. A new security needs its sector, industry and country codes in the
// lists below, or it has no reference row to join.
void WriteMasterSecurities(const QString& path) {
    const auto& cat = db::SchemaCatalog::instance();
    const QString m = db::SchemaCatalog::kMasterSecurities;
    WithFreshFile(path, m, [&](BookSink& sink) {
        WriteSecurities(sink, *cat.table(QStringLiteral("Securities"), m), kMaster, std::size(kMaster));
        struct W { const char* code; const char* name; double a, b, c; };
        // The three numbers are the sector's weights in the indexes, in the order M500Wt,
        // MS2000Wt, MWXUSWt. Only the sectors the sample uses are listed, so a column does not add
        // up to 1: M500Wt gives 0.08 + 0.20 + 0 + 0.11 + 0.15 = 0.54.
        static const W sectors[] = {{"CON", "Consumer Staples", 0.08, 0.05, 0.10}, {"FIN", "Financials", 0.20, 0.22, 0.24},
                                    {"GOV", "Government", 0, 0, 0}, {"IND", "Industrials", 0.11, 0.16, 0.12},
                                    {"TEC", "Information Technology", 0.15, 0.14, 0.08}};
        // This builder and the ones below are reused without clear(), which works because each row
        // sets the same columns again. A column set for some rows only would need a clear in
        // between.
        RowBuilder s(*cat.table(QStringLiteral("Sector"), m));
        for (const auto& w : sectors) {
            s.set(QStringLiteral("SectorCode"), QString::fromUtf8(w.code)).set(QStringLiteral("Sector"), QString::fromUtf8(w.name))
                .set(QStringLiteral("M500Wt"), w.a).set(QStringLiteral("MS2000Wt"), w.b).set(QStringLiteral("MWXUSWt"), w.c);
            s.write(sink);
        }
        struct I { const char* code; const char* name; const char* sector; double a, b, c; };
        // Each industry names its sector by a code from the list above. Its weights are shares of
        // the whole index, not of the sector: Machinery 0.02 and Railroads 0.01 lie within the
        // 0.11 of Industrials.
        static const I industries[] = {{"FOOD", "Packaged Foods", "CON", 0.03, 0.02, 0.04}, {"FUND", "Funds", "FIN", 0, 0, 0},
                                       {"MACH", "Machinery", "IND", 0.02, 0.04, 0.03}, {"MUNI", "Municipal", "GOV", 0, 0, 0},
                                       {"RAIL", "Railroads", "IND", 0.01, 0.01, 0.01}, {"SOFT", "Software", "TEC", 0.05, 0.04, 0.02}};
        RowBuilder in(*cat.table(QStringLiteral("Industry"), m));
        for (const auto& w : industries) {
            in.set(QStringLiteral("IndustryCode"), QString::fromUtf8(w.code)).set(QStringLiteral("Industry"), QString::fromUtf8(w.name))
                .set(QStringLiteral("SectorCode"), QString::fromUtf8(w.sector)).set(QStringLiteral("M500Wt"), w.a)
                .set(QStringLiteral("MS2000Wt"), w.b).set(QStringLiteral("MWXUSWt"), w.c);
            in.write(sink);
        }
        // US and GB are the countries the securities use; Brazil has no security here and is the
        // one row with Market "E".
        RowBuilder c(*cat.table(QStringLiteral("Country"), m));
        c.set(QStringLiteral("CountryCode"), QStringLiteral("US")).set(QStringLiteral("Country"), QStringLiteral("United States"))
            .set(QStringLiteral("Market"), QStringLiteral("D")).set(QStringLiteral("Region"), QStringLiteral("Americas"))
            .set(QStringLiteral("Subregion"), QStringLiteral("North America"));
        c.write(sink);
        c.set(QStringLiteral("CountryCode"), QStringLiteral("GB")).set(QStringLiteral("Country"), QStringLiteral("United Kingdom"))
            .set(QStringLiteral("Market"), QStringLiteral("D")).set(QStringLiteral("Region"), QStringLiteral("Europe"))
            .set(QStringLiteral("Subregion"), QStringLiteral("Northern Europe"));
        c.write(sink);
        c.set(QStringLiteral("CountryCode"), QStringLiteral("BR")).set(QStringLiteral("Country"), QStringLiteral("Brazil"))
            .set(QStringLiteral("Market"), QStringLiteral("E")).set(QStringLiteral("Region"), QStringLiteral("Americas"))
            .set(QStringLiteral("Subregion"), QStringLiteral("South America"));
        c.write(sink);
        // The nine style boxes; each index's weights add up to 1.
        RowBuilder st(*cat.table(QStringLiteral("Style"), m));
        static const double w500[9] = {0.25, 0.25, 0.25, 0.06, 0.06, 0.06, 0.02, 0.03, 0.02};
        static const double w2000[9] = {0, 0, 0, 0.10, 0.10, 0.10, 0.23, 0.24, 0.23};
        static const double wx[9] = {0.20, 0.20, 0.20, 0.10, 0.10, 0.10, 0.04, 0.03, 0.03};
        const char caps[3] = {'L', 'M', 'S'}, styles[3] = {'V', 'N', 'G'};
        // The weight arrays run through the styles within each size: i / 3 picks the
        // capitalization and i % 3 the style. For i = 5 that is 'M' and 'G', with weights 0.06,
        // 0.10 and 0.10.
        for (int i = 0; i < 9; ++i) {
            st.set(QStringLiteral("Capitalization"), QString(QChar(caps[i / 3]))).set(QStringLiteral("Benchmark"), QString(QChar(styles[i % 3])))
                .set(QStringLiteral("M500Wt"), w500[i]).set(QStringLiteral("MS2000Wt"), w2000[i]).set(QStringLiteral("MWXUSWt"), wx[i]);
            st.write(sink);
        }
        RowBuilder ix(*cat.table(QStringLiteral("Indexes"), m));
        // The second text is the name of the weight column in the Sector, Industry and Style
        // tables, so it must match the columns filled above exactly.
        static const char* idx[3][3] = {{"Meridian 500", "M500Wt", "Y"}, {"Meridian Small Cap 2000", "MS2000Wt", "Y"},
                                        {"Meridian World ex-US", "MWXUSWt", "N"}};
        for (const auto& i : idx) {
            ix.set(QStringLiteral("IndexName"), QString::fromUtf8(i[0])).set(QStringLiteral("FieldName"), QString::fromUtf8(i[1]))
                .set(QStringLiteral("Default"), QString::fromUtf8(i[2]));
            ix.write(sink);
        }
    });
}

// The Securities table exists in both securities schemas; passing u picks the definition of the
// user file.
void WriteUserSecurities(const QString& path) {
    const QString u = db::SchemaCatalog::kUserSecurities;
    WithFreshFile(path, u, [&](BookSink& sink) {
        WriteSecurities(sink, *db::SchemaCatalog::instance().table(QStringLiteral("Securities"), u), kUser, std::size(kUser));
    });
}

// Writes an ini file with a numbered list of symbols, the two default indexes, and one section per
// symbol holding 36 monthly figures, 2006 to 2008. The symbol is the key throughout: the list and
// the defaults refer to a section by it.
void WriteBenchmarkIndexFile(const QString& path) {
    struct Index { const char* symbol; const char* desc; double base; double swing; };
    static const Index indexes[] = {{"M500", "Meridian 500 Index", 0.55, 2.8},
                                    {"MS2000", "Meridian Small Cap 2000 Index", 0.60, 3.9},
                                    {"MWXUS", "Meridian World ex-US Index", 0.50, 3.3},
                                    {"MAGG", "Meridian Aggregate Bond Index", 0.38, 0.9},
                                    {"TBILL", "US TBill", 0.30, 0.1}};
    QStringList lines{QStringLiteral("[Index]")};
    int n = 0;
    for (const auto& i : indexes) lines << QStringLiteral("Index%1=%2").arg(++n).arg(QLatin1String(i.symbol));
    lines << QString() << QStringLiteral("[Default]") << QStringLiteral("Index1=M500") << QStringLiteral("Index2=MAGG");
    // Counts the indexes from 1 and shifts the phase of each wave, so that the indexes do not rise
    // and fall in step.
    int k = 0;
    for (const auto& i : indexes) {
        ++k;
        lines << QString() << QStringLiteral("[%1]").arg(QLatin1String(i.symbol))
              << QStringLiteral("Desc=%1").arg(QLatin1String(i.desc)) << QStringLiteral("Start=2006.1")
              << QStringLiteral("Symbol=%1").arg(QLatin1String(i.symbol)) << QStringLiteral("Packet=1");
        for (int y = 2006; y <= 2008; ++y)
            for (int m = 1; m <= 12; ++m) {
                // A fixed wave around the index's drift, with a fall through 2008 as the sample's prices show.
                const int t = (y - 2006) * 12 + m;
                // M500 in January 2006 has t = 1 and k = 1: 0.55 + 2.8 * sin(1.9) * 0.5 gives
                // 1.87. From June 2008 on, 0.8 of the swing is taken off, 2.24 for M500, so that
                // June (t = 30) comes to -1.31. No random numbers are used, so each run gives the
                // same figures.
                double v = i.base + i.swing * std::sin(t * 0.9 + k) * 0.5 - (y == 2008 && m >= 6 ? i.swing * 0.8 : 0);
                v = std::round(v * 100.0) / 100.0;
                // Months are written without a leading zero, 2006.1 and not 2006.01, in the same
                // form as the Start key.
                lines << QStringLiteral("%1.%2=%3").arg(y).arg(m).arg(QString::number(v, 'f', 2));
            }
    }
    lines << QString() << QStringLiteral("[Updated]") << QStringLiteral("Last Updated=2009/01/15");
    WriteText(path, lines);
}

// booksFile goes into the connect string unchanged; SetUpProgramFolder passes an absolute path, so
// the entry does not depend on the current directory.
void WriteConnectionFile(const QString& path, const QString& booksFile) {
    WriteText(path, {QStringLiteral("[SQL]"), QStringLiteral("Connect=Data Source=%1").arg(booksFile),
                     QStringLiteral("DBType=ACCESS"), QStringLiteral("SQLLogON=0"),
                     QStringLiteral("SQLLogFile=qxsqltrace.log")});
}

// Adds the settings files that are missing and returns the paths of those it wrote. A file that
// exists is left whole, not merged, so keys added here later do not reach folders that already
// have the file.
QStringList WriteStartingSettings(const QString& programFolder, const QString& windowsFolder) {
    QStringList written;
    auto write = [&](const QString& folder, const QString& name, const QStringList& lines) {
        // The search ignores case, so a userprofile.ini already there stops a second
        // Userprofile.ini from being written beside it.
        if (!FindFile(folder, name).isEmpty()) return;
        const QString path = QDir(folder).filePath(name);
        WriteText(path, lines);
        written << path;
    };
    static const char* sections[14] = {" ", "Gross Margin", "Operating", "Investing", "Financing", "Non-Operating",
                                       "Draw", "Taxes", "Funding", "Inventory", "Income", "Principal",
                                       "Distributions from Income", "Distributions from Principal"};
    QStringList qx{QStringLiteral("[Section]")};
    // The position in the array is the section number, counted from 0, so inserting a name in the
    // middle renumbers those after it. Section0 is a single space, not an empty text.
    for (int i = 0; i < 14; ++i) qx << QStringLiteral("Section%1=%2").arg(i).arg(QString::fromUtf8(sections[i]));
    write(programFolder, QStringLiteral("QX.INI"), qx);
    // The day of set-up as the last update: a first start shows no update reminder.
    write(programFolder, QStringLiteral("ob090.ini"),
          {QStringLiteral("[Software Update]"),
           QStringLiteral("LastUpdate=") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")),
           QStringLiteral("DaysBetween=30")});
    // M500 and MAGG are symbols from the index file that WriteBenchmarkIndexFile writes, and the
    // section title must equal the BlendedIndex1 value. The percentages add up to 100.
    write(programFolder, QStringLiteral("userroi.ini"),
          {QStringLiteral("[Blended Indexes]"), QStringLiteral("MaxIndex=1"),
           QStringLiteral("BlendedIndex1=Balanced 60/40"), QString(), QStringLiteral("[Balanced 60/40]"),
           QStringLiteral("Index1=M500"), QStringLiteral("Percent1=60."), QStringLiteral("Index2=MAGG"),
           QStringLiteral("Percent2=40.")});
    // The permission template the user profiles are built from: every function allowed to ADMIN.
    QStringList permissions = users::DefaultPermissionTemplateText().split(QStringLiteral("\r\n"));
    // Text that ends in CR LF leaves an empty last element after the split. WriteText ends each
    // line itself, so keeping that element would add a blank line at the end of the file.
    if (!permissions.isEmpty() && permissions.last().isEmpty()) permissions.removeLast();
    write(programFolder, QStringLiteral("Userprofile.ini"), permissions);
    // An empty windowsFolder means that QXWIN.INI is not wanted. Otherwise the folder is created
    // first, since WriteText cannot open a file in a folder that is missing.
    if (!windowsFolder.isEmpty()) {
        QDir().mkpath(windowsFolder);
        write(windowsFolder, QStringLiteral("QXWIN.INI"),
              {QStringLiteral("[Quexal]"), QStringLiteral("Terms=2"), QString(), QStringLiteral("[Report]"),
               QStringLiteral("StatusBar= 1"), QStringLiteral("SoftwareUpdateReminder= 1"), QString(),
               QStringLiteral("[Page Setup]"), QStringLiteral("FormFeed= 1"), QStringLiteral("Time= 1"),
               QStringLiteral("Pause= 0"), QStringLiteral("PageBreaks= 1"), QStringLiteral("Date= 1"),
               QStringLiteral("Entity= 1"), QStringLiteral("FootNote= 0"), QStringLiteral("PreparedBy= 0"),
               QStringLiteral("PageNo= 1"), QStringLiteral("Qualifier= 0"), QString(),
               // The date buttons' remembered ranges at the books' latest year, so that the first report a new
               // user runs has figures: January to December, the year alone, its December.
               QStringLiteral("[Orbisk]"), QStringLiteral("SMOB=1"),
               QStringLiteral("SYOB=%1").arg(kSampleLastYear), QStringLiteral("EMOB=12"),
               QStringLiteral("EYOB=%1").arg(kSampleLastYear),
               QStringLiteral("SYearRange=%1").arg(kSampleLastYear),
               QStringLiteral("EYearRange=%1").arg(kSampleLastYear), QStringLiteral("MonthOB=12"),
               QStringLiteral("SYearOB=%1").arg(kSampleLastYear),
               QStringLiteral("EYearOB=%1").arg(kSampleLastYear)});
    }
    return written;
}

// Returns the files written, or an empty list when the folder was set up before and force is off.
// With force the books, the connection file, both securities files and the index file are written
// anew.
QStringList SetUpProgramFolder(const QString& programFolder, const QString& windowsFolder, bool force) {
    QDir().mkpath(programFolder);
    const QDir dir(programFolder);
    // Only qxsql.ini decides whether the folder counts as set up. It is written after the books
    // are complete, so a run that throws while building them leaves no marker, and the next call
    // starts over.
    if (!force && !FindFile(programFolder, QStringLiteral("qxsql.ini")).isEmpty()) return {};
    QStringList written;
    const QString books = dir.absoluteFilePath(kSampleBooksFile);
    const QString name = QStringLiteral("orbisk_books_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        BookTarget t;
        t.sqliteFile = books;
        // Does by hand what WithFreshFile does, because WriteSampleBooks takes the database itself
        // and not a sink. The handle must again be gone before removeDatabase.
        QSqlDatabase db = CreateFreshDatabase(t, name);
        // BeginFastWrites and EndFastWrites bracket the bulk load; the end call has to come before
        // the close, while the connection is still usable.
        BeginFastWrites(db);
        WriteSampleBooks(db);
        EndFastWrites(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    written << books;
    const QString ini = dir.filePath(QStringLiteral("qxsql.ini"));
    WriteConnectionFile(ini, books);
    written << ini;
    for (const auto& [file, fn] : {std::pair{QStringLiteral("master_securities.mdb"), &WriteMasterSecurities},
                                   std::pair{QStringLiteral("user_securities.mdb"), &WriteUserSecurities}}) {
        // Reached without force when qxsql.ini was missing but other files were there: a
        // securities file found then is kept, with any entries the user has made in it.
        if (!force && !FindFile(programFolder, file).isEmpty()) continue;
        fn(dir.filePath(file));
        written << dir.filePath(file);
    }
    if (force || FindFile(programFolder, QStringLiteral("qxroi.ini")).isEmpty()) {
        WriteBenchmarkIndexFile(dir.filePath(QStringLiteral("qxroi.ini")));
        written << dir.filePath(QStringLiteral("qxroi.ini"));
    }
    // force is not passed on, so settings the user has changed survive a forced set-up.
    written << WriteStartingSettings(programFolder, windowsFolder);
    return written;
}

}  // namespace books
