/*
 * Stores the user's blended indexes in an ini file and works out their monthly returns. Names sit
 * in numbered slots walked by scanSlots, and each name heads a section of numbered components. A
 * valuation sums the components, asking IndexMonthValueWithin for each return; that call comes
 * back here when a component is itself a blend, handing along the list of names being valued and
 * the memo. ReadBlendedComponent takes the stored numbers without a range check, while a valuation
 * reads them through componentNumber, which turns damage into 0 and tells of it.
 */
#include "engines/returns/BlendedIndexFile.h"

#include "app/FileNames.h"
#include "app/FileTests.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "app/RunNotices.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "platform/Folders.h"
#include "platform/NumberFormat.h"
#include "platform/ProfileStrings.h"

#include <cmath>
#include <optional>

namespace returns {

namespace {

const QString kSection = QStringLiteral("Blended Indexes");
const QString kDisplayName = QStringLiteral("ZIV Blended Index");
// How deep blended indexes may hold blended indexes before a value reads 0.
constexpr int kMaxBlendDepth = 8;

QString readKey(const QString& section, const QString& key) {
    return app::settings::ReadIniFileKey(UserRoiFilePath(), section, key);
}

QString slotKey(int slot) { return QStringLiteral("BlendedIndex") + QString::number(slot); }

// The pattern keeps at most two decimals, so a weight of 33.333 goes into the file as 33.33.
QString numberText(double value) { return platform::Format(value, QStringLiteral("###.##")); }

QString quotedName(const QString& name) { return QStringLiteral("\"") + name + QStringLiteral("\""); }

// Outside a report run the text is dropped, so callers need not test for one.
void tell(const QString& text) {
    if (app::InReportRun())
        app::AddFileRunNotice(QStringLiteral("The blended index file userroi.ini"),
                              QStringLiteral("The blended index file userroi.ini: ") + text);
}

// A number of a component as a valuation takes it: a stored text that is no number (the leading-number reading would
// make it 0 without a word) or lies beyond [lowest, highest] is read as 0 and named in the run's notice.
double componentNumber(const QString& name, const QString& key, double lowest, double highest) {
    const QString text = readKey(name, key).trimmed();
    // Empty is the normal state of Factor and Additive, which WriteBlendedComponent leaves out
    // when they are 0, so it raises no notice.
    if (text.isEmpty()) return 0;
    const std::optional<double> value = platform::ParseNumberText(text);
    if (value && std::isfinite(*value) && *value >= lowest && *value <= highest) return *value;
    tell(quotedName(name) + QStringLiteral(" holds ") + key + QStringLiteral("=") + text +
         QStringLiteral(", which is no number from ") + QString::number(lowest, 'g', 12) + QStringLiteral(" to ") +
         QString::number(highest, 'g', 12) + QStringLiteral(": it is read as 0."));
    return 0;
}

// Visits the names slot by slot; stops when visit answers true. Answers the slot it stopped at, or 0.
template <typename Visit>
int scanSlots(int bufferSize, Visit visit) {
    // MaxIndex is what carries the scan over emptied slots. With MaxIndex 5 and slot 2 empty,
    // slots 3 to 5 are still visited, and the first empty slot from 6 on ends the scan.
    const int maxIndex = BlendedMaxIndex();
    for (int slot = 1;; ++slot) {
        QString name = platform::GetPrivateProfileString(kSection, slotKey(slot), QString(), UserRoiFilePath(),
                                                         bufferSize);
        while (!name.isEmpty() && name.back() == QLatin1Char(' ')) name.chop(1);
        if (name.isEmpty()) {
            if (slot > maxIndex) return 0;
            continue;
        }
        if (visit(name)) return slot;
    }
}

}  // namespace

QString UserRoiFilePath() { return app::JoinPath(platform::ProgramFolder(), QStringLiteral("userroi.ini")); }

bool UserRoiFileExists() { return app::FileExistsWithData(UserRoiFilePath()); }

int BlendedMaxIndex() {
    const double value = platform::Val(readKey(kSection, QStringLiteral("MaxIndex")));
    // The limits are tested before the cast because converting a double outside the range of int
    // is undefined. The cap also bounds how many empty slots a damaged MaxIndex can make scanSlots
    // probe.
    return value > 1e6 ? 1000000 : value < 0 ? 0 : int(std::nearbyint(value));
}

void BlendedIndexList(QStringList& list, int& count) {
    list.clear();
    scanSlots(256, [&](const QString& name) {
        list << name;
        return false;
    });
    count = int(list.size());
}

bool IsBlendedIndex(const QString& name) {
    if (name.isEmpty()) return false;
    // Slots count from 1, so the answer 0 can stand for not found.
    return scanSlots(256, [&](const QString& slotName) { return slotName == name; }) != 0;
}

void AddBlendedIndexName(const QString& name, int& errorFlag) {
    // A slot emptied by a deletion is used again, so a new name may appear in the middle of the
    // list. Whether the name is already listed is not checked.
    int slot = 1;
    while (!readKey(kSection, slotKey(slot)).isEmpty()) ++slot;
    // MaxIndex has to cover the filled slots: with slots 1 and 2 filled but MaxIndex 0, emptying
    // slot 1 would end each scan before slot 2. If the name's own write then fails, a MaxIndex too
    // high merely adds an empty slot to skip.
    if (BlendedMaxIndex() < slot)
        app::settings::WriteIniChecked(kSection, QStringLiteral("MaxIndex"), QString::number(slot), UserRoiFilePath(),
                                       kDisplayName, errorFlag);
    app::settings::WriteIniChecked(kSection, slotKey(slot), name, UserRoiFilePath(), kDisplayName, errorFlag);
}

void DeleteBlendedIndex(const QString& name, int& errorFlag) {
    const int slot =
        scanSlots(1024, [&](const QString& slotName) { return slotName.compare(name, Qt::CaseInsensitive) == 0; });
    // The slot is emptied rather than closed up, so the other names keep their numbers and
    // MaxIndex stays. The section below is deleted even when no slot held the name.
    if (slot != 0)
        app::settings::WriteIniChecked(kSection, slotKey(slot), QStringLiteral(""), UserRoiFilePath(), kDisplayName,
                                       errorFlag);
    DeleteBlendedSection(name, errorFlag);
}

void DeleteBlendedSection(const QString& name, int& errorFlag) {
    app::settings::DeleteIniSection(name, UserRoiFilePath(), kDisplayName, errorFlag);
}

void ReadBlendedComponent(const QString& name, int k, QString& symbol, double& percent, double& factor,
                          double& additive) {
    const QString n = QString::number(k);
    symbol = readKey(name, QStringLiteral("Index") + n);
    // Set before the early return, so that a missing component does not leave numbers of an
    // earlier one with the caller.
    percent = factor = additive = 0;
    if (symbol.isEmpty()) return;
    // Read as doubles: a single-precision reading would move a blend's returns in the seventh digit and gives
    // nothing back, as the file keeps the numbers as the user typed them.
    percent = platform::Val(readKey(name, QStringLiteral("Percent") + n));
    factor = platform::Val(readKey(name, QStringLiteral("Factor") + n));
    additive = platform::Val(readKey(name, QStringLiteral("Additive") + n));
}

void WriteBlendedComponent(const QString& name, int k, const QString& symbol, double percent, double factor,
                           double additive, int& errorFlag) {
    const QString n = QString::number(k);
    const QString file = UserRoiFilePath();
    app::settings::WriteIniChecked(name, QStringLiteral("Index") + n, symbol, file, kDisplayName, errorFlag);
    app::settings::WriteIniChecked(name, QStringLiteral("Percent") + n, numberText(percent), file, kDisplayName,
                                   errorFlag);
    // A 0 writes nothing, so a Factor or Additive stored earlier for this component stays in the
    // file. To take one back to 0, the section has to be deleted before it is written again.
    if (factor != 0)
        app::settings::WriteIniChecked(name, QStringLiteral("Factor") + n, numberText(factor), file, kDisplayName,
                                       errorFlag);
    if (additive != 0)
        app::settings::WriteIniChecked(name, QStringLiteral("Additive") + n, numberText(additive), file,
                                       kDisplayName, errorFlag);
}

QString BlendedIndexValue(const QString& name, int year, int month) {
    QStringList valuing;
    return detail::BlendedIndexValueWithin(name, year, month, valuing);
}

QString detail::BlendedIndexValueWithin(const QString& name, int year, int month, QStringList& valuing,
                                        IndexMonthValues* memo) {
    // The test for a cycle comes before the one for depth, so a cycle is told as such. When A
    // holds B and B holds A, the list is A, B as A comes round, and the notice says through B; a
    // blend that names itself directly gets no such addition.
    if (valuing.contains(name)) {
        tell(quotedName(name) + QStringLiteral(" holds itself") +
             (valuing.size() > 1 && valuing.back() != name
                  ? QStringLiteral(" (through ") + app::QuotedList(valuing.mid(valuing.indexOf(name) + 1)) +
                        QStringLiteral(")")
                  : QString()) +
             QStringLiteral(": where it comes round again it is valued 0 %."));
        return QStringLiteral("0");
    }
    // Eight blends may be in valuation at once; a ninth inside them reads 0.
    if (valuing.size() >= kMaxBlendDepth) {
        tell(quotedName(valuing.front()) + QStringLiteral(" holds blended indexes more than ") +
             QString::number(kMaxBlendDepth) + QStringLiteral(" deep: ") + quotedName(name) +
             QStringLiteral(" is valued 0 % there."));
        return QStringLiteral("0");
    }
    // Names stay listed only while their own components are summed. The matching removeLast lets
    // two components share the same blend without it passing for a cycle.
    valuing << name;
    double total = 0;
    for (int k = 1;; ++k) {
        const QString n = QString::number(k);
        const QString symbol = readKey(name, QStringLiteral("Index") + n);
        // The first missing number ends the sum, so components after a gap do not count.
        if (symbol.isEmpty()) break;
        // Weights and factors far beyond any blend's, and additions beyond a month's return, are damage.
        const double percent = componentNumber(name, QStringLiteral("Percent") + n, -1000, 1000);
        const double factor = componentNumber(name, QStringLiteral("Factor") + n, -1000, 1000);
        const double additive = componentNumber(name, QStringLiteral("Additive") + n, kLowestMonthPercent,
                                                kHighestMonthPercent);
        double v = platform::Val(detail::IndexMonthValueWithin(symbol, year, month, valuing, memo));
        // A factor of 0 means no factor, not a return of nothing. A return of 2 with factor 1.5,
        // addition 0.25 and weight 60 gives 2 x 1.5 + 0.25 = 3.25 and adds 1.95. The weights are
        // not scaled to total 100.
        if (factor != 0) v *= factor;
        if (additive != 0) v += additive;
        total += percent / 100.0 * v;
    }
    valuing.removeLast();
    // An enclosing blend reads this text back as a number, so twelve digits are kept rather than a
    // rounded display value.
    return QString::number(total, 'g', 12);
}

}  // namespace returns
