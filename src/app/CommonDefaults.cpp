/*
 * Gives the common area its start-up values: blank record names, a January-to-December calendar,
 * the suite's file table and the settings words. InitCommonArea drives this and overwrites
 * whatever the area held in those fields. Moving file names into the program folder is a separate
 * step that must come later, because it needs the filled table and settings word 62. The short
 * functions at the end answer from the settings words at each call, so a changed cell takes effect
 * at once.
 */
#include "app/CommonDefaults.h"

#include <QDate>

#include "app/Startup.h"
#include "platform/Clock.h"

namespace {

// Default of every settings word that is not 0; "this year" cells are filled in SetCommonDefaults.
struct CellDefault {
    int cell;
    int16_t value;
};
// Each pair is a cell number and its value, and cell numbers must stay below kCommonCells because
// the loop that applies them indexes without a check. Cells absent here start at 0, among them 16,
// 44 and 58, which the functions below read.
constexpr CellDefault kDefaults[] = {
    {3, 7},     {4, 14},  {5, 14},   {6, 13},   {8, 1},    {11, 7},   {12, -2},     {14, 7},    {19, 1},
    {20, 2200}, {21, 1},  {22, 2200}, {23, 1},  {24, 1600}, {25, 1},  {26, -20480}, {27, 47},   {28, 66},
    {29, 66},   {30, 1},  {31, 3},   {37, 1},   {40, 1},   {42, 66},  {43, 66},     {59, 14},   {62, 75},
    {70, 259},  {72, 7},  {74, 7},   {75, 15},  {76, 8},   {77, 7},   {79, 15},     {85, 1542}, {86, 1542},
    {88, 81},   {91, 1},  {92, 2},   {96, 1},   {97, 1},   {99, 1},   {101, 12},    {104, 1},   {107, 12},
    {110, 1},   {111, 1}, {120, 1},
};

}  // namespace

void SetCommonDefaults() {
    auto& c = GLOBAL.ICommon;
    c.fill(0);
    for (const auto& d : kDefaults) c[d.cell] = d.value;
    const auto thisYear = static_cast<int16_t>(platform::CurrentDate().year());
    for (int cell : {100, 102, 105, 106, 108, 109}) c[cell] = thisYear;
    // Cells 60 and 61 carry the Windows build number there; Linux has no such word.
    c[60] = 0;
    c[61] = 0;
    for (int cell = 121; cell <= 150; ++cell) c[cell] = 0;
}

// Both arrays are cleared first, so codes not set below, such as 0 and 46, keep an empty name and
// kind 0.
void FillSuiteFileTable(std::array<QString, kFileCodes>& names, std::array<int16_t, kFileCodes>& kinds) {
    names.fill(QString());
    kinds.fill(0);
    auto set = [&](int code, const char* name, int16_t kind) {
        names[code] = QString::fromLatin1(name);
        kinds[code] = kind;
    };
    set(1, "C:ACT2.DAT", 0);
    set(2, "C:IAC2.DAT", 0);
    set(3, "C:PAY2.DAT", 0);
    set(4, "C:IPA2.DAT", 0);
    set(5, "C:TRN2.DAT", 0);
    set(6, "C:DIS2.DAT", 0);
    set(7, "C:BAT2.DAT", 0);
    set(8, "C:MEM2.DAT", 0);
    set(9, "C:GRP2.DAT", 0);
    set(10, "C:IGR2.DAT", 0);
    set(11, "C:USR2.DAT", 0);
    set(12, "QX090EN.ENT", 4);
    set(13, "C:RPT2.DAT", 0);
    set(14, "QX090MCA.MCA", 4);
    set(15, "QX090QUE.QUE", 4);
    set(16, "QXWIN.HLP", 4);
    set(17, "C:ALB2.DAT", 0);
    set(18, "C:ADR2.DAT", 0);
    set(19, "C:IAD2.DAT", 0);
    set(20, "C:PAE2.DAT", 0);
    // Link files of two other products of the suite; this program never opens them.
    set(21, "QXLINK1.LNK", 4);
    set(22, "C:QXLINK2.DAT", 0);
    set(23, "C:QXLINK3.DAT", 0);
    set(24, "C:qxdata.log", 0);
    set(25, "QXWIN", 5);
    // Codes 26 to 30 receive a kind only; their names stay empty. The same goes for codes 33 to 43
    // further down.
    const int16_t kinds26to30[] = {4, 1, 1, 3, 5};
    for (int i = 0; i < 5; ++i) kinds[26 + i] = kinds26to30[i];
    set(31, "QXW82GRP.GRP", 4);
    set(32, "QXW82IGR.IGR", 4);
    const int16_t kinds33to43[] = {7, 6, 2, 6, 3, 3, 0, 0, 4, 5, 3};
    for (int i = 0; i < 11; ++i) kinds[33 + i] = kinds33to43[i];
    set(44, "TIMELOG.PRN", 0);
    set(45, "C:CHK2.DAT", 0);
    set(47, "FPR2.PRN", 2);
    set(48, "SYM2.PRN", 2);
    set(49, "APR2.PRN", 2);
    app::startup::FileTableHook();  // the hook that other products of the suite fill; it does nothing here
}

void PrefixFileTableWithProgramFolder(std::array<QString, kFileCodes>& names,
                                      const std::array<int16_t, kFileCodes>& kinds, const QString& programFolder,
                                      const QString& currentFolder) {
    if (programFolder.isEmpty() || programFolder == currentFolder) return;
    // Settings word 62 holds the last file code to treat, 75 by default, and the cap keeps a
    // larger value inside the arrays.
    const int last = std::min<int>(GLOBAL.ICommon[62], kFileCodes - 1);
    const QString prefix = programFolder + QLatin1Char('/');  // this system's folder separator
    for (int code = 0; code <= last; ++code) {
        // With the folder "/opt/qx", code 12 of kind 4 becomes "/opt/qx/QX090EN.ENT", while code 1
        // of kind 0 stays "C:ACT2.DAT".
        if (kinds[code] > 0 && !names[code].startsWith(programFolder)) names[code] = prefix + names[code];
    }
}

void InitCommonArea() {
    GLOBAL.sActName = QString(255, QLatin1Char(' '));
    GLOBAL.sCalendar = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2006");
    // Twelve abbreviations of three letters fill indexes 0 to 35, so the year's four digits start
    // at index 36, which gives 2006 here.
    GLOBAL.IYear = GLOBAL.sCalendar.mid(36, 4).toInt();
    GLOBAL.sToday = QStringLiteral("Jan  1 99");
    GLOBAL.sCurrencySymbol = QStringLiteral("$");
    FillSuiteFileTable(GLOBAL.sFileSpec, GLOBAL.IFileSpecDir);
    GLOBAL.sFootNote.clear();
    SetCommonDefaults();
    GLOBAL.lJournal = 1;
    GLOBAL.IOutputDevice = 1;
    GLOBAL.bDataChanged = 0;
    GLOBAL.sEsc = QString(QChar(27));
    GLOBAL.ITodayMonth = 1;
    GLOBAL.sChain.clear();
    // Element 0 is a filler that lets months be indexed 1 to 12. The order is fiscal and has to
    // agree with sCalendar, here January first.
    GLOBAL.IMonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    GLOBAL.sPayFor = QString(255, QLatin1Char(' '));
    GLOBAL.sPayName = QString(255, QLatin1Char(' '));
    GLOBAL.sEntityOrFamilyName.clear();
}

QString LogFileName() { return GLOBAL.sFileSpec[24]; }

void SetTestMode(bool on) { GLOBAL.ICommon[16] = on ? 9 : 0; }

// SetTestMode writes 9 or 0, but a value above 8 from elsewhere also counts as test mode.
bool IsTestMode() { return GLOBAL.ICommon[16] > 8; }

bool IsUnrealGainAcct(long account) { return account == GLOBAL.ICommon[44] || account == 1; }

// Settings word 58 selects the size class. It starts at 0, so the limit is 1000 until the word
// changes; a value outside 0 to 3 gives the lowest limit, 999.
long MaxAccountNo() {
    switch (GLOBAL.ICommon[58]) {
    case 0: return 1000;
    case 1: return 3000;
    case 2: return 20000;
    case 3: return 30000;
    default: return 999;
    }
}

// Uses the same size class as MaxAccountNo, but classes 0 to 2 share one limit.
long MaxRecordLimit() {
    switch (GLOBAL.ICommon[58]) {
    case 0: case 1: case 2: return 9000;
    case 3: return 32000;
    default: return 9999;
    }
}
