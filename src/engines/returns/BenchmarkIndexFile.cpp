/*
 * Answers monthly index returns, as percent text, from an ini file. A lookup reads the symbol's
 * own month key first and checks it with soundMonthValue; an empty one goes through
 * tellMissingMonth to the blended index code, which calls back into IndexMonthValueWithin for its
 * components. The list of names being valued travels through that mutual recursion and ends a
 * blend that holds itself. With a memo the same path runs through IndexMonthValues::ValueWithin,
 * which keeps results until Clear. Notices are added only in a report run, but the values are the
 * same outside one.
 */
#include "engines/returns/BenchmarkIndexFile.h"

#include "app/FileNames.h"
#include "app/FileTests.h"
#include "app/IniFiles.h"
#include "app/RunNotices.h"
#include "engines/returns/BlendedIndexFile.h"
#include "platform/Folders.h"
#include "platform/NumberFormat.h"
#include "platform/ProfileStrings.h"
#include "report/ReportSettingsFile.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace returns {

namespace {

// The file as the run's notice heads its damage.
const QString kIndexFileName = QStringLiteral("The benchmark index file qxroi.ini");

// The cut at the NUL comes first, so blanks standing before it go too. Only blanks are trimmed; a
// tab at the end stays.
QString trimRight(QString text) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    while (!text.isEmpty() && text.back() == QLatin1Char(' ')) text.chop(1);
    return text;
}

// The file stores no length, so the keys are probed one by one. With Index1, Index3 and Index301
// filled the list gets three symbols and the probe ends at Index302; a missing file still costs
// 301 reads.
void numberedList(const QString& section, QStringList& list, int& count) {
    list.clear();
    for (int n = 1;; ++n) {
        const QString symbol = ReadRoiIndexKey(section, QStringLiteral("Index") + QString::number(n));
        if (symbol.isEmpty()) {
            if (n > 300) break;
            continue;
        }
        list << symbol;
    }
    count = int(list.size());
}

// The C locale keeps the month names English, as the notices are, whatever the system's language.
QString monthText(int year, int month) {
    return QLocale::c().toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy"));
}

// "Start" of a series as a month number (year * 12 + month), or 0 when it is no such month.
int startMonth(const QString& symbol) {
    // Counting year * 12 + month makes neighbouring months differ by 1 across a year's end:
    // 2009.12 gives 24120 and 2010.1 gives 24121. A missing key splits into one empty part, and
    // value(1) then answers an empty text instead of failing, so the result is 0.
    const QStringList parts = ReadRoiIndexKey(symbol, QStringLiteral("Start")).trimmed().split(QLatin1Char('.'));
    bool yearOk = false, monthOk = false;
    const int year = parts.value(0).toInt(&yearOk), month = parts.value(1).toInt(&monthOk);
    return parts.size() == 2 && yearOk && monthOk && month >= 1 && month <= 12 ? year * 12 + month : 0;
}

// The stored month value as the reports take it: a value that is no monthly return in percent (no number, or a loss
// beyond everything or a gain no index makes) is damage, read as a month without a value and named in the run's
// notice, as a month the series should hold but lacks.
QString soundMonthValue(const QString& symbol, int year, int month, const QString& stored) {
    const std::optional<double> value = platform::ParseNumberText(stored);
    // Both bounds are allowed values. The stored text goes back unchanged, so no digits are lost
    // to a conversion.
    if (value && std::isfinite(*value) && *value >= kLowestMonthPercent && *value <= kHighestMonthPercent)
        return stored;
    if (app::InReportRun())
        app::AddFileRunNotice(kIndexFileName, QStringLiteral("The benchmark index file qxroi.ini holds \"") + stored +
                          QStringLiteral("\" for ") + symbol + QStringLiteral(" in ") + monthText(year, month) +
                          QStringLiteral(", which is no monthly return in percent (-100 to 1,000): the month is read "
                                         "without an index value (0 %)."));
    return QStringLiteral("0");
}

// A month the series of a symbol of the file should hold (from its start to the file's last update) but lacks is
// named in the run's notice; it reads 0 %, a month without an index value.
void tellMissingMonth(const QString& symbol, int year, int month) {
    // A blend normally has no months in this file, so their absence is no damage. Testing for the
    // report run first also spares the file reads below when no notice could be added.
    if (!app::InReportRun() || IsBlendedIndex(symbol)) return;
    const int start = startMonth(symbol);
    const QDate updated = IndexesLastUpdated();
    // A month that ends after the last update is not in the file yet: the reports tell of that themselves.
    const QDate lastDay = QDate(year, month, 1).addMonths(1).addDays(-1);
    // Without a readable start or update date the extent of the series is unknown, and nothing is
    // told. With an update on 2024/3/15, February 2024 is told as missing but March is not, since
    // it ends on the 31st.
    if (start == 0 || year * 12 + month < start || !updated.isValid() || lastDay > updated) return;
    app::AddFileRunNotice(kIndexFileName, QStringLiteral("The benchmark index file qxroi.ini has no value for ") + symbol +
                      QStringLiteral(" in ") + monthText(year, month) +
                      QStringLiteral(", within its series: the month is read without an index value (0 %)."));
}

}  // namespace

QString RoiIndexFilePath() { return app::JoinPath(platform::ProgramFolder(), QStringLiteral("qxroi.ini")); }

QString RoiIndexFileTitle() { return QStringLiteral("QX ZIV Index file"); }

bool RoiIndexFileExists() { return app::FileExistsWithData(RoiIndexFilePath()); }

// A missing key and one holding only blanks both come back empty, which is what the callers test
// for.
QString ReadRoiIndexKey(const QString& section, const QString& key) {
    return trimRight(platform::GetPrivateProfileString(section, key, QString(), RoiIndexFilePath(), 1024));
}

QString IndexDescription(const QString& symbol) {
    const QString description = ReadRoiIndexKey(symbol, QStringLiteral("Desc"));
    if (description.isEmpty() && IsBlendedIndex(symbol)) return symbol;
    return description;
}

QString IndexStartText(const QString& symbol) { return ReadRoiIndexKey(symbol, QStringLiteral("Start")); }

QString IndexMonthKey(int year, int month) { return QString::number(year) + QLatin1Char('.') + QString::number(month); }

QString IndexMonthValue(const QString& symbol, int year, int month) {
    QStringList valuing;
    return detail::IndexMonthValueWithin(symbol, year, month, valuing);
}

QString detail::IndexMonthValueWithin(const QString& symbol, int year, int month, QStringList& valuing,
                                      IndexMonthValues* memo) {
    // ValueWithin repeats the steps below with remembering added. The two must stay in step, or a
    // value would depend on whether a memo was given.
    if (memo) return memo->ValueWithin(symbol, year, month, valuing);
    const QString value = ReadRoiIndexKey(symbol, IndexMonthKey(year, month));
    if (!value.isEmpty()) return soundMonthValue(symbol, year, month, value);
    tellMissingMonth(symbol, year, month);
    // A symbol that is no blend either ends here too: it has no components, so its sum is "0".
    return detail::BlendedIndexValueWithin(symbol, year, month, valuing);
}

// A section or blend of that name wins over an index merely described by it, and the name then
// comes back as the caller wrote it. Descriptions are compared only after that, in list order.
QString FindIndexSeries(const QString& name) {
    QStringList all;
    int count = 0;
    AllIndexList(all, count);
    const bool ownSection = all.contains(name, Qt::CaseInsensitive) ||
                            !ReadRoiIndexKey(name, QStringLiteral("Desc")).isEmpty() ||
                            !ReadRoiIndexKey(name, QStringLiteral("Start")).isEmpty();
    if (ownSection || IsBlendedIndex(name)) return name;
    for (const QString& symbol : all)
        if (ReadRoiIndexKey(symbol, QStringLiteral("Desc")).compare(name, Qt::CaseInsensitive) == 0) return symbol;
    return QString();
}

QString IndexMonthValues::ValueWithin(const QString& symbol, int year, int month, QStringList& valuing) {
    // The depth is part of the key: the bound on nested blends may cut a blend met deep down.
    const QString key = symbol + QChar(0x1f) + IndexMonthKey(year, month) + QChar(0x1f) +
                        QString::number(valuing.size());
    const auto found = values_.constFind(key);
    // A remembered value skips the reading and the checks, so its notice is not raised again.
    if (found != values_.constEnd()) return *found;
    QString value = ReadRoiIndexKey(symbol, IndexMonthKey(year, month));
    if (!value.isEmpty()) {
        value = soundMonthValue(symbol, year, month, value);
    } else {
        tellMissingMonth(symbol, year, month);
        ++blendValuations_;
        value = detail::BlendedIndexValueWithin(symbol, year, month, valuing, this);
    }
    // Valuing a blend inserts its components into values_ meanwhile, which may invalidate found;
    // it must not be used after the test above.
    values_.insert(key, value);
    return value;
}

QString IndexMonthValues::Value(const QString& symbol, int year, int month) {
    QStringList valuing;
    return detail::IndexMonthValueWithin(symbol, year, month, valuing, this);
}

void IndexMonthValues::Clear() {
    values_.clear();
    blendValuations_ = 0;
}

void DefaultIndexList(QStringList& list, int& count) { numberedList(QStringLiteral("Default"), list, count); }

void AllIndexList(QStringList& list, int& count) { numberedList(QStringLiteral("Index"), list, count); }

void NoteUnreadableIndexFile() {
    // The test is for a file of any size, not RoiIndexFileExists, so that an empty file is named
    // while an absent one is not.
    if (!app::InReportRun() || !QFileInfo(RoiIndexFilePath()).isFile()) return;
    QStringList all, defaults;
    int count = 0;
    AllIndexList(all, count);
    DefaultIndexList(defaults, count);
    if (!all.isEmpty() || !defaults.isEmpty() || IndexesLastUpdated().isValid()) return;
    app::AddFileRunNotice(kIndexFileName, QStringLiteral("The benchmark index file qxroi.ini holds no list of indexes "
                                                         "and no date of its last update that can be read: the "
                                                         "report shows no index beside the returns."));
}

// The symbol is not looked up here: the caller must already know that neither file holds it.
void NoteCurrentIndexNotHeld(const QString& symbol) {
    if (!app::InReportRun() || !RoiIndexFileExists()) return;
    app::AddFileRunNotice(kIndexFileName, QStringLiteral("The benchmark index file qxroi.ini holds no index \"") +
                                              symbol + QStringLiteral("\" (nor is it a blended index), which the "
                                                                      "current indexes of ") +
                                              QFileInfo(report::ReportSettingsFile()).fileName() +
                                              QStringLiteral(" name: the report shows no column for it."));
}

QDate IndexesLastUpdated() {
    const QString text = app::settings::ReadIniDefault(QStringLiteral("Updated"), QStringLiteral("Last Updated"),
                                                       QString(), RoiIndexFilePath());
    // The first format that fits wins. A text starting with the month is read the American way:
    // 5/6/2024 is May 6.
    for (const char* format : {"yyyy/M/d", "yyyy-M-d", "M/d/yyyy"}) {
        const QDate date = QDate::fromString(text.trimmed(), QString::fromLatin1(format));
        if (date.isValid()) return date;
    }
    return QDate();
}

}  // namespace returns
