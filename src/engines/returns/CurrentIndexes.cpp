/*
 * Loads, saves and lets the user change the index list kept under numbered keys in the report
 * settings file. The file stores symbols while the chooser shows descriptions, so ChangeRoiIndexes
 * turns symbols into descriptions before the chooser opens, and FindSymbolOfDescription turns the
 * chosen ones back before SaveCurrentIndexes writes them. Both directions rest on parallel lists
 * in which one position stands for one index.
 */
#include "engines/returns/CurrentIndexes.h"

#include <vector>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/SelectionLists.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/BlendedIndexFile.h"
#include "platform/DateValues.h"
#include "platform/NumberFormat.h"
#include "report/ReportSettingsFile.h"

namespace returns {

namespace {

const QString kSection = QStringLiteral("ZIV:Current Indexes");

QString positionKey(int position) { return QStringLiteral("Index") + QString::number(position); }

}  // namespace

// The limit bounds only the saved positions; the default list is cut to nMaxCurrentIndexes
// whatever the limit is. With Index1=A, an empty Index2 and Index3=B the list is A, B and the
// count 2.
void LoadCurrentIndexes(QStringList& list, int& count, int limit) {
    list.clear();
    const QString file = report::ReportSettingsFile();
    // The mark tells a saved empty choice from no choice: with "Y" and all positions empty the
    // list stays empty and the defaults do not come back.
    if (app::settings::ReadIniFileKey(file, kSection, QStringLiteral("Selection")) != QLatin1String("Y")) {
        int defaults = 0;
        DefaultIndexList(list, defaults);
        while (list.size() > nMaxCurrentIndexes) list.removeLast();
    } else {
        for (int position = 1; position <= limit; ++position) {
            const QString symbol = app::settings::ReadIniFileKey(file, kSection, positionKey(position));
            if (!symbol.isEmpty()) list << symbol;
        }
    }
    count = int(list.size());
}

void SaveCurrentIndexes(const QStringList& list, int count) {
    const QString file = report::ReportSettingsFile();
    int error = 0;
    app::settings::WriteIniChecked(kSection, QStringLiteral("Selection"), QStringLiteral("Y"), file, QString(), error);
    // Positions past the end of the list are written empty, so a shorter choice leaves no symbol
    // of an earlier, longer one behind.
    for (int position = 1; position <= count; ++position)
        app::settings::WriteIniChecked(kSection, positionKey(position),
                                       position <= list.size() ? list[position - 1] : QStringLiteral(""), file,
                                       QString(), error);
}

// The month is read from the text after the point, because 1987.1 and 1987.10 are the same number.
// This needs a year of exactly four characters. For 2020.2 the first is 1 February 2020; a month
// on and a day back give 29 February.
QString IndexStartMonthText(const QString& start, const QString& format) {
    if (start.trimmed().isEmpty()) return QString();
    const int year = int(platform::Val(start));
    const int month = int(platform::Val(start.mid(5)));
    const QDate first(year, month, 1);
    if (!first.isValid()) return QString();
    return platform::FormatDate(first.addMonths(1).addDays(-1), format);
}

QString FindSymbolOfDescription(const QStringList& descriptions, const QStringList& symbols, int count,
                                const QString& description) {
    for (int i = 0; i < count && i < descriptions.size() && i < symbols.size(); ++i)
        if (descriptions[i] == description) return symbols[i];
    return QString();
}

// A missing index file and a cancelled chooser also return true, since choosing an owner would
// change nothing there.
bool ChangeRoiIndexes() {
    if (!report::ReportSettingsOwnerChosen()) return false;
    if (!RoiIndexFileExists()) {
        app::PlainBox(RoiIndexFileTitle() + QStringLiteral("\r\n") + RoiIndexFilePath() +
                      QStringLiteral("\r\ndoes not exist.\r\n\r\nReinstall ") + GLOBAL.sTitle);
        return true;
    }
    QStringList symbols, descriptions, infos;
    int count = 0;
    AllIndexList(symbols, count);
    for (const QString& symbol : symbols) {
        const QString description = IndexDescription(symbol);
        const QString start = IndexStartText(symbol);
        descriptions << description;
        infos << (start.isEmpty() ? description
                                  : description + QStringLiteral("\r\nstarted:\r\n") +
                                        IndexStartMonthText(start, QStringLiteral("mmmm yyyy")));
    }
    QStringList blended;
    int blendCount = 0;
    BlendedIndexList(blended, blendCount);
    // A blended index's name serves as both symbol and description; the empty info keeps the three
    // lists aligned.
    for (const QString& name : blended) {
        symbols << name;
        descriptions << name;
        infos << QString();
    }

    QStringList current;
    int currentCount = 0;
    LoadCurrentIndexes(current, currentCount, nMaxCurrentIndexes);
    // Slot 0 stays unused, so that a slot's number is the position in the settings file.
    std::vector<QString> chosen(size_t(nMaxCurrentIndexes) + 1);
    for (int i = 0; i < currentCount && i < nMaxCurrentIndexes; ++i) chosen[size_t(i) + 1] = IndexDescription(current[i]);
    QStringList defaults;
    int defaultCount = 0;
    DefaultIndexList(defaults, defaultCount);
    std::vector<QString> defaultDescriptions(size_t(nMaxCurrentIndexes) + 1);
    for (int i = 0; i < defaults.size() && i < nMaxCurrentIndexes; ++i)
        defaultDescriptions[size_t(i) + 1] = IndexDescription(defaults[i]);

    std::vector<QString> available(1), codes(1);
    for (int i = 0; i < descriptions.size(); ++i) {
        available.push_back(descriptions[i]);
        codes.push_back(infos[i]);
    }
    int16_t maximum = nMaxCurrentIndexes, cancelled = 0;
    app::ShowSelectionLists(QStringLiteral("Change Indexes"), available, chosen, maximum, defaultDescriptions, codes,
                            cancelled);
    if (cancelled != 0) return true;
    QStringList result;
    // Empty positions stay in the result, so each choice is saved under the position it had in the
    // chooser.
    for (int position = 1; position <= nMaxCurrentIndexes; ++position) {
        const QString description = size_t(position) < chosen.size() ? chosen[size_t(position)] : QString();
        result << (description.isEmpty()
                       ? QString()
                       : FindSymbolOfDescription(descriptions, symbols, int(symbols.size()), description));
    }
    SaveCurrentIndexes(result, nMaxCurrentIndexes);
    return true;
}

}  // namespace returns
