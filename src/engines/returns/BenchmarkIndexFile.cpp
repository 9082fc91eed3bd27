#include "engines/returns/BenchmarkIndexFile.h"

#include "app/FileNames.h"
#include "app/FileTests.h"
#include "app/IniFiles.h"
#include "engines/returns/BlendedIndexFile.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"

namespace returns {

namespace {

QString trimRight(QString text) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    while (!text.isEmpty() && text.back() == QLatin1Char(' ')) text.chop(1);
    return text;
}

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

}  // namespace

QString RoiIndexFilePath() { return app::JoinPath(platform::ProgramFolder(), QStringLiteral("qxroi.ini")); }

QString RoiIndexFileTitle() { return QStringLiteral("QX ZIV Index file"); }

bool RoiIndexFileExists() { return app::FileExistsWithData(RoiIndexFilePath()); }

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
    if (memo) return memo->ValueWithin(symbol, year, month, valuing);
    const QString value = ReadRoiIndexKey(symbol, IndexMonthKey(year, month));
    if (!value.isEmpty()) return value;
    return detail::BlendedIndexValueWithin(symbol, year, month, valuing);
}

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
    if (found != values_.constEnd()) return *found;
    QString value = ReadRoiIndexKey(symbol, IndexMonthKey(year, month));
    if (value.isEmpty()) {
        ++blendValuations_;
        value = detail::BlendedIndexValueWithin(symbol, year, month, valuing, this);
    }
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

QDate IndexesLastUpdated() {
    const QString text = app::settings::ReadIniDefault(QStringLiteral("Updated"), QStringLiteral("Last Updated"),
                                                       QString(), RoiIndexFilePath());
    for (const char* format : {"yyyy/M/d", "yyyy-M-d", "M/d/yyyy"}) {
        const QDate date = QDate::fromString(text.trimmed(), QString::fromLatin1(format));
        if (date.isValid()) return date;
    }
    return QDate();
}

}  // namespace returns
