#include "app/FiscalCalendar.h"

#include "app/CommonArea.h"

namespace Sub64180Bas {
namespace {
const QString kMonthAbbrevs = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
// Six characters of ending per month, January first: the abbreviation plus its ending spells the full name.
const QString kEndings =
    QStringLiteral("uary  ruary ch    il          e     y     ust   temberober  ember ember ");
}  // namespace

void SetPeriodNames(QString& names) {
    const QString& cal = GLOBAL.sCalendar;
    const int found = kMonthAbbrevs.indexOf(cal.left(3)) + 1;  // InStr: 1-based, 0 when absent
    int s = (found + 2) / 3;
    if (s < 1) s = 1;  // an unreadable calendar names its periods from January
    const QString rotated = kEndings.mid(6 * s - 6) + kEndings.left(6 * s - 6);
    QString out(144, QLatin1Char(' '));
    for (int i = 1; i <= 12; ++i) {
        const QString abbrev = cal.mid(3 * i - 3, 3).leftJustified(3, QLatin1Char(' '));
        out.replace(12 * i - 12, 3, abbrev);
        out.replace(12 * i - 9, 6, rotated.mid(6 * i - 6, 6));
    }
    names = out;
}

int FiscalYearNumber() {
    if (GLOBAL.sCalendar.size() < 40) return 0;
    return GLOBAL.sCalendar.mid(36, 4).trimmed().toInt();
}

int MonthOrDefault(int month, int defaultMonth) { return (month >= 1 && month <= 12) ? month : defaultMonth; }

int ValueInRangeOr(int value, int low, int high, int defaultValue) {
    return (value >= low && value <= high) ? value : defaultValue;
}

void SetValidMonth(int& month) {
    if (month < 1 || month > 12) month = 1;
}

}  // namespace Sub64180Bas

namespace SetNDayBas {

void SetCumPeriodDays() {
    GLOBAL.IMonthDaysCum[0] = 0;
    for (int i = 1; i <= 12; ++i) GLOBAL.IMonthDaysCum[i] = GLOBAL.IMonthDaysCum[i - 1] + GLOBAL.IMonthDays[i];
}

void RotateMonthDays(std::array<int, 13>& table, int shift) {
    const std::array<int, 13> copy = table;
    for (int i = 1; i <= 12; ++i) {
        int slot = i + shift;
        while (slot > 12) slot -= 12;
        while (slot < 1) slot += 12;
        table[slot] = copy[i];
    }
}

}  // namespace SetNDayBas
