#include "app/Startup.h"

#include "platform/UiService.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTextStream>
#include <cmath>
#include <utility>

#include "app/MessageBoxes.h"
#include "app/Hourglass.h"
#include "app/Base64.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/DateTexts.h"
#include "app/FileServices.h"
#include "app/FiscalCalendar.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/NumberHelpers.h"
#include "app/ProgramStarter.h"
#include "app/StringHelpers.h"
#include "app/SystemServices.h"
#include "app/ErrorTexts.h"
#include "db/SchemaVersion.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"
#include "platform/ProgramEnd.h"
#include "update/UpdateCheck.h"
#include "update/UpdateReminder.h"
#include "users/UserProfiles.h"

namespace app::startup {
namespace {

// Kibibytes as whole mebibytes with thousands separators ("15,932").
QString MegabyteText(qint64 kb) { return QLocale::c().toString((kb + 512) / 1024); }

const QString kOrbisk = QStringLiteral("Orbisk");
const QString kReport = QStringLiteral("Report");

// The remembered date ranges: cell, key, default when the key is empty, and whether the value is a month.
struct RangeKey {
    int cell;
    const char* key;
    bool isMonth;
    int defaultMonth;
};
constexpr RangeKey kRangeKeys[] = {
    {99, "SMOB", true, 1},         {100, "SYOB", false, 0},       {101, "EMOB", true, 12},
    {102, "EYOB", false, 0},       {105, "SYearRange", false, 0}, {106, "EYearRange", false, 0},
    {107, "MonthOB", true, 12},    {108, "SYearOB", false, 0},    {109, "EYearOB", false, 0},
};

QStringList g_symbols;

}  // namespace

void SetProgramTitle() { GLOBAL.sTitle = kOrbisk; }

QString JoinCommandLine(const QStringList& arguments) {
    QStringList parts;
    for (const QString& a : arguments) parts << (a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parts.join(QLatin1Char(' '));
}

void ParseStartupCommandLine(const QString& commandLine, QString& userName, QString& password) {
    userName.clear();
    password.clear();
    if (commandLine.trimmed().isEmpty()) return;
    int16_t count = 0;
    std::vector<QString> tokens;
    app::SplitWords(commandLine, count, tokens);
    for (int i = 1; i <= count; ++i) {
        if (db::SetSqlIniFromCommandLine(tokens[i])) continue;  // the connection settings switch
        // User name and password are taken by their place in the whole line, wherever the switch stands.
        userName = tokens[1];
        if (count >= 2) password = app::Base64Decode(tokens[2]);
    }
}

void SetTodayFromClock() {
    const QDate today = platform::CurrentDate();
    GLOBAL.ITodayMonth = today.month();
    GLOBAL.sToday = QLocale::c().toString(today, QStringLiteral("MMM dd yy"));
}

namespace {

// A remembered range whose start lies after its end: the cells of its start and end (year, and month when the range
// has one).
struct RangeOrder {
    int startMonthCell, startYearCell, endMonthCell, endYearCell;  // month cells 0: a range of years
};
constexpr RangeOrder kRangeOrders[] = {{99, 100, 101, 102}, {0, 105, 0, 106}, {0, 108, 0, 109}};

const char* KeyOfCell(int cell) {
    for (const RangeKey& k : kRangeKeys)
        if (k.cell == cell) return k.key;
    return "";
}

QString KeyText(int cell) {
    return QLatin1String(KeyOfCell(cell)) + QLatin1Char('=') + QString::number(GLOBAL.ICommon[cell]);
}

// The end of a range read before its start is read the other way round: both ends are what the user chose last,
// only their order was lost (a range from 2008 to 2006 finds no year at all). Returns what is said of it, or "".
QString PutRangeInOrder(const RangeOrder& o) {
    auto& c = GLOBAL.ICommon;
    auto place = [&](int monthCell, int yearCell) { return c[yearCell] * 13 + (monthCell ? c[monthCell] : 0); };
    if (place(o.startMonthCell, o.startYearCell) <= place(o.endMonthCell, o.endYearCell)) return QString();
    const QString start = o.startMonthCell ? KeyText(o.startMonthCell) + QStringLiteral(" of ") + KeyText(o.startYearCell)
                                           : KeyText(o.startYearCell);
    const QString end = o.endMonthCell ? KeyText(o.endMonthCell) + QStringLiteral(" of ") + KeyText(o.endYearCell)
                                       : KeyText(o.endYearCell);
    std::swap(c[o.startYearCell], c[o.endYearCell]);
    if (o.startMonthCell) std::swap(c[o.startMonthCell], c[o.endMonthCell]);
    auto when = [&](int monthCell, int yearCell) {
        return monthCell ? QStringLiteral("month %1 of %2").arg(c[monthCell]).arg(c[yearCell])
                         : QString::number(c[yearCell]);
    };
    return start + QStringLiteral(" is after ") + end + QStringLiteral(": the range is read the other way round, ") +
           when(o.startMonthCell, o.startYearCell) + QStringLiteral(" to ") + when(o.endMonthCell, o.endYearCell) +
           QLatin1Char('.');
}

}  // namespace

void LoadDateRangeSettings() {
    const int thisYear = platform::CurrentDate().year();
    QStringList damaged;  // what the file gives that no range can hold, each with what is read in its place
    for (const RangeKey& k : kRangeKeys) {
        const int32_t fallback = k.isMonth ? k.defaultMonth : thisYear;
        const QString text = app::settings::ReadSuiteIni(kOrbisk, QLatin1String(k.key));
        const int32_t value = app::settings::ReadSuiteIniLong(kOrbisk, QLatin1String(k.key), fallback);
        // A stored value outside 16 bits is out of range for either check, so it takes the default as well; so does
        // one that is no whole number (MonthOB=6.5 is no month, though its reading rounds it to one).
        const double stored = app::settings::LeadingNumber(text);
        const int v = (value < -32768 || value > 32767 || stored != std::floor(stored)) ? -1 : value;
        const int read = k.isMonth ? app::MonthOrDefault(v, k.defaultMonth) : app::ValueInRangeOr(v, 1950, 2049, thisYear);
        GLOBAL.ICommon[k.cell] = static_cast<int16_t>(read);
        // An empty or missing key is no damage: it takes the default by design.
        if (text.trimmed().isEmpty() || stored == read) continue;
        const QString given = QLatin1String(k.key) + QLatin1Char('=') + text.trimmed().left(40);
        damaged << (k.isMonth ? given + QStringLiteral(" is no month (1 to 12): %1 is read, the default.").arg(read)
                              : given + QStringLiteral(" is no year of the program (1950 to 2049): this year, %1, is "
                                                       "read.")
                                            .arg(read));
    }
    for (const RangeOrder& o : kRangeOrders)
        if (const QString said = PutRangeInOrder(o); !said.isEmpty()) damaged << said;
    if (damaged.isEmpty()) return;
    const QString crlf = QStringLiteral("\r\n");
    app::WarnBox(QStringLiteral("The settings file") + crlf + app::settings::SuiteIniPath() + crlf +
                 QStringLiteral("remembers date ranges in its section [Orbisk] that no date range can be:") + crlf +
                 damaged.join(crlf));
}

long SaveDateRangeSettings() {
    long result = 0;
    platform::SettingsWriteBatch together;  // a range's "from" never without its "to"
    for (const RangeKey& k : kRangeKeys)
        result = app::settings::WriteSuiteIni(kOrbisk, QLatin1String(k.key), QString::number(GLOBAL.ICommon[k.cell]));
    return together.Commit() ? result : 0;
}

bool ReadReminderSwitch() {
    return app::settings::ReadSuiteIniBool(kReport, QStringLiteral("SoftwareUpdateReminder"), true);
}

void WriteReminderSwitch(bool checked) {
    // "1" or "0" like every menu check of QXWIN.INI; its readers take the leading number, so a value written
    // with a leading blank by an older program reads alike.
    app::settings::WriteMenuCheckIni(kReport, QStringLiteral("SoftwareUpdateReminder"), checked);
}

QString ProgramIniPath() { return platform::ProgramFile(QStringLiteral("ob090.ini")); }

bool CheckUserPassword(const QString& userName, const QString& password) {
    if (userName.isEmpty() || password.isEmpty()) return false;
    const long column = users::FindUserColumn(userName);
    if (column == 0) return false;
    // A disabled user logs in through the dialog, which says why not.
    if (users::UserDisabledState(column) == users::Checked) return false;
    return users::UserPasswordMatches(column, password);
}

bool CheckSoftwareUpdateReminder(bool& reminderSwitch) {
    if (!update::IsUpdateReminderDue(ProgramIniPath())) return false;
    if (users::IsFunctionDenied(users::CurrentUserChangeColumn(), 801)) return false;
    ShowSoftwareUpdate(reminderSwitch);
    return true;
}

void ShowSoftwareUpdate(bool& reminderSwitch) {
    update::ShowUpdateInfo(update::ProgramUpdateRequest(), reminderSwitch);
}

void GrowSymbolList(long n) {
    if (n == 1) {
        g_symbols = QStringList{QString(), QString()};
        return;
    }
    while (g_symbols.size() < n + 101) g_symbols.append(QString());
}

QStringList& SymbolList() { return g_symbols; }

QString BuildAboutText() {
    const QString crlf = QStringLiteral("\r\n");
    QStringList lines;
    lines << GLOBAL.sTitle;
    lines << QStringLiteral(" Version ") + app::AppVersionText();
    lines << QString();
    lines << QStringLiteral("Program Exe: ") + app::ExeFilePath() + QLatin1Char(' ') +
                 app::FileDateText(app::ExeFilePath());
    // The help is a folder of pages (no one file with a date), and the system lines say what this desktop reports:
    // its operating system, processor, and memory in all and available.
    lines << QStringLiteral("Help: ") + app::HelpFolder();
    lines << QStringLiteral("Operating System: ") + app::WindowsVersionName();
    lines << QStringLiteral("Processor: ") + app::ProcessorText();
    const app::PhysicalMemory memory = app::PhysicalMemoryKb();
    lines << QStringLiteral("Memory: ") + MegabyteText(memory.totalKb) + QStringLiteral(" MB, ") +
                 MegabyteText(memory.availableKb) + QStringLiteral(" MB available");
    lines << QStringLiteral("Format: Currency: ") + app::settings::GetCurrencySymbol() + QStringLiteral(" Number: ") +
                 app::RJustMoney(123456789012.0, 13);
    lines << QStringLiteral("Network: ") + app::settings::NetworkName();
    lines << QStringLiteral("DB Type: ") + db::GetDBType();
    lines << QStringLiteral("DB Version: ") + db::ReadDBVersionText();
    lines << QStringLiteral("Today's Date: ") +
                 app::LongDateText(platform::CurrentDate().toString(Qt::ISODate));
    lines << QString();
    lines << QStringLiteral("Orbisk is part of the Quexal accounting suite.");
    lines << QStringLiteral("Support: ") + SupportEmailAddress();
    lines << QStringLiteral("Web: ") + SupportWebAddress();
    return lines.join(crlf);
}

void ShowAboutBox() {
    platform::ui().aboutBox(QStringLiteral("About ") + GLOBAL.sTitle, BuildAboutText());
}

QString SupportEmailAddress() { return QStringLiteral("support@quexal.example"); }

QString SupportWebAddress() { return QStringLiteral("https://www.quexal.example/helpdesk"); }

void SendSupportEmail() {
    app::SendMailToAddress(SupportEmailAddress(), QStringLiteral("Support for ") + GLOBAL.sTitle +
                                                          QStringLiteral(" Version ") + app::AppVersionText());
}

void OpenSupportWebPage() {
    const QString text = QStringLiteral("Connect to the QX Help Desk on the World Wide Web?\r\n") + SupportWebAddress();
    if (app::YesNoCancelBoxOwnTitle(text, QStringLiteral("QXI on the Web")) == 1)
        app::BrowseTo(SupportWebAddress());
}

void CheckBooksAreADatabase() {
    const db::BooksProbe probe = db::ProbeBooks();
    if (probe.reading != db::BooksReading::NotADatabase) return;
    const QString crlf = QStringLiteral("\r\n");
    FatalMessageAndEnd(QStringLiteral("The books are not a database, or are damaged:") + crlf + QStringLiteral("     ") +
                       probe.where + crlf + probe.description + crlf + crlf +
                       QStringLiteral("Restore the books from a backup, or name the right books in the connection "
                                      "settings:") +
                       crlf + QStringLiteral("     ") + db::GetSqlIniPath());
}

void ReportUnsavedSettings(const platform::FailedSettingsWrites& unsaved) {
    if (unsaved.empty()) return;
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("The settings could not be saved as ") + GLOBAL.sTitle + QStringLiteral(" closed.");
    QTextStream err(stderr);
    for (const platform::FailedSettingsWrites::Failure& f : unsaved.failures()) {
        text += crlf + crlf + QStringLiteral("Error writing file:") + crlf + QStringLiteral("     ") + f.path + crlf +
                app::RunTimeErrorText(static_cast<int16_t>(f.number)).trimmed();
        // Also where no window can show the box (a session that ends, a program without a display).
        err << GLOBAL.sTitle << ": the settings could not be saved: " << f.path << ": " << f.description << "\n";
    }
    err.flush();
    if (platform::ui().showsWindows()) app::WarnBox(text);
}

void FatalMessageAndEnd(const QString& message) {
    app::PleaseWaitOff();
    app::StopBox(message);
    EndProgram(platform::kFailureExitCode);
}

void EndProgram(int exitCode) { platform::EndProgram(exitCode); }

namespace {
bool g_notKeptAtEnd = false;
}  // namespace

void NoteNotKeptAtEnd() { g_notKeptAtEnd = true; }

void QuitProgram() { platform::QuitProgram(g_notKeptAtEnd ? platform::kFailureExitCode : 0); }

void ClearCancel(int& cancel) { cancel = 0; }

void UpdateQuitHook() {}
void ProfilesRemovedHook() {}
void ChainBreakHook(int) {}
void FileTableHook() {}
void ReservedHook() {}

}  // namespace app::startup
