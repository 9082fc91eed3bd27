/*
 * Copies the current entity's row into a header record and back, and builds the month-length text
 * of a fiscal calendar. The entity is chosen by GLOBAL.IEntityNo. Part of its data travels outside
 * the record, in ICommon and dUserAmt, so a read changes these shared arrays and a write takes its
 * values from them.
 */
#include "ledger/LegacyEntityHeader.h"

#include <array>
#include <cmath>

#include "app/CommonArea.h"
#include "db/EntityTable.h"
#include "ledger/LegacyFileStatus.h"
#include "platform/NumberFormat.h"

namespace ledger::legacy::entity_header {
namespace {

void readHeader(EntityHeaderRecord& r, bool fullRead) {
    ledger::legacy::RunFileOperation(Status, 11, ledger::legacy::kOpen, [&] {
        db::entity::EntityRow row;
        row.entityNo = static_cast<int16_t>(GLOBAL.IEntityNo);
        db::entity::USRSQLRead(row, GLOBAL.ICommon, GLOBAL.dUserAmt, fullRead);
        // The record is filled only after the table read has returned, so an exception from the
        // read leaves the caller's record as it was.
        r.name = row.Entity_Name;
        r.mnt = row.MNT;
        r.calendar = row.Calendar;
        r.lastAccessed = row.Last_Accessed;
        r.activeMonth = row.Active_Month;
        r.password = row.Entity_Password;
        r.firstName = row.First_Name;
        r.spouse = row.Spouse;
        r.lastName = row.Last_Name;
        r.startMonth = row.Start_Month;
        r.endMonth = row.End_Month;
        r.outputMode = row.Output_Mode;
        r.logon = row.Logon;
        r.dataVersion = row.Data_Version;
        r.timeLog = row.Time_Log;
        r.operatorName = row.Operator;
        r.preparedBy = row.Prepared_By;
        r.status = row.Status;
        // Set after USRSQLRead, which is handed the same array, so the type from the row is what
        // remains in this cell. WriteEntityRecord takes it from here again.
        GLOBAL.ICommon[50] = row.Entity_Type;
        r.field13 = QString(11, QLatin1Char(' '));
    });
}

// The calendar's year, read by platform::Val: leading blanks skipped, digits up to the first other character.
int yearOf(const QString& calendar) { return static_cast<int>(platform::Val(calendar.right(4))); }

}  // namespace

db::LegacyFileStatus Status;

void ReadEntityHeader(EntityHeaderRecord& record) { readHeader(record, false); }
void ReadEntityWithOptions(EntityHeaderRecord& record) { readHeader(record, true); }
void ReadEntityWithOptions2(EntityHeaderRecord& record) { readHeader(record, true); }

void WriteEntityRecord(const EntityHeaderRecord& r) {
    ledger::legacy::RunFileOperation(Status, 11, ledger::legacy::kWrite, [&] {
        db::entity::EntityRow row;
        row.entityNo = static_cast<int16_t>(GLOBAL.IEntityNo);
        row.Entity_Name = r.name;
        row.Entity_Type = GLOBAL.ICommon[50];
        row.Calendar = r.calendar;
        row.MNT = r.mnt;
        row.Last_Accessed = r.lastAccessed;
        row.Active_Month = r.activeMonth;
        row.Entity_Password = r.password;
        row.First_Name = r.firstName;
        row.Spouse = r.spouse;
        row.Last_Name = r.lastName;
        row.Start_Month = r.startMonth;
        row.End_Month = r.endMonth;
        row.Output_Mode = r.outputMode;
        row.Logon = r.logon;
        row.Data_Version = r.dataVersion;
        row.Time_Log = r.timeLog;
        row.Operator = r.operatorName;
        row.Prepared_By = r.preparedBy;
        row.Status = r.status;
        // The year is not a field of the record: it comes from the last four characters of the
        // calendar, so a calendar ending in 2024 stores 2024.
        row.Last_Year_Accessed = static_cast<int16_t>(yearOf(r.calendar));
        // Both arrays are passed on whole, so they must hold this entity's values before the call,
        // normally from an earlier read.
        db::entity::USRSQLWrite(row, GLOBAL.ICommon, GLOBAL.dUserAmt);
    });
}

QString MonthLengthString(const QString& calendar) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = yearOf(calendar);
    const QString upper = calendar.toUpper();
    std::array<int, 13> fiscal{};  // 1..12
    int february = 2;
    if (upper.left(36) == QStringLiteral("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC")) {
        for (int i = 1; i <= 12; ++i) fiscal[i] = kDays[i - 1];
    } else {
        // For a calendar that starts with APR, "JAN" is at index 27, so pos is 28 and k is
        // round(28 / 3 + 1) = 10: January is the tenth fiscal month. Without any "JAN", pos is 0
        // and k is 1, the plain calendar year.
        const long pos = upper.indexOf(QStringLiteral("JAN")) + 1;  // 0 when absent
        // A damaged calendar can place "JAN" past the twelfth month: the places wrap round the twelve months, so that
        // no month falls outside them.
        const int k = static_cast<int>(platform::RoundHalfEven(pos / 3.0 + 1.0));
        // With k = 10, January (i = 1) goes to place 10 and April (i = 4) to (10 + 4 - 2) % 12 + 1
        // = 1.
        for (int i = 1; i <= 12; ++i) fiscal[(k + i - 2) % 12 + 1] = kDays[i - 1];
        // The month after January, wrapping round: k = 10 gives 11, and k = 12 gives 1.
        february = k % 12 + 1;
    }
    // Century years are leap years only when divisible by 400: 2000 and 2024 have 29 days in
    // February, 1900 has 28.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    fiscal[february] = leap ? 29 : 28;
    QString text;
    // Each length is stored as a character code, not as digits: 31 days is the single character
    // with code 31, so readers must take the code of each character.
    for (int i = 1; i <= 12; ++i) text += QChar(fiscal[i]);
    return text;
}

}  // namespace ledger::legacy::entity_header
