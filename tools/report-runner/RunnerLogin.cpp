#include "RunnerLogin.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

#include "db/EntityTable.h"
#include "platform/RuntimeErrors.h"
#include "report/ReportServices.h"
#include "report/RunEntitySettings.h"
#include "users/LoginUserTable.h"
#include "users/ProfileFileCheck.h"
#include "users/UserProfiles.h"

namespace runner {
namespace {

// The function that lets a user run the program at all.
constexpr int32_t kRunProgramFunction = 314;
constexpr qint64 kMaxPasswordFile = 4096;

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Asks on the terminal (not standard input, which may carry other data), the typed text not echoed.
std::optional<QString> PromptPassword(const QString& user) {
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) return std::nullopt;
    std::fprintf(tty, "Password for %s: ", user.toLocal8Bit().constData());
    std::fflush(tty);
    termios kept{};
    const bool terminal = tcgetattr(fileno(tty), &kept) == 0;
    if (terminal) {
        termios silent = kept;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fileno(tty), TCSAFLUSH, &silent);
    }
    QByteArray typed;
    for (int c; (c = std::fgetc(tty)) != EOF && c != '\n' && typed.size() < kMaxPasswordFile;)
        typed += char(c);
    if (terminal) tcsetattr(fileno(tty), TCSAFLUSH, &kept);
    std::fputc('\n', tty);
    std::fclose(tty);
    if (typed.endsWith('\r')) typed.chop(1);
    const QString password = QString::fromLocal8Bit(typed);
    typed.fill('\0');
    return password;
}

}  // namespace

QString ReadPasswordFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("--password-file ") + path + QStringLiteral(": cannot be read");
        return QString();
    }
    QByteArray line = file.readLine(kMaxPasswordFile);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    const QString password = QString::fromUtf8(line);
    line.fill('\0');
    return password;
}

std::optional<QString> LogInUser(const Options& o) {
    // Profiles that cannot be read (damaged, of a newer format, emptied) still stand for the login they required.
    if (const std::optional<QString> unusable = users::UserProfilesUnusable())
        return *unusable + QStringLiteral(". ") + users::UnusableProfilesAdvice();
    if (!users::UserProfilesInstalled()) return std::nullopt;
    users::DiscardUserProfiles();
    if (o.user.trimmed().isEmpty())
        return QStringLiteral("User profiles are installed (qxu2.dat): give --user NAME, and the password in "
                              "--password-file FILE or at the prompt");
    QString password;
    if (!o.passwordFile.isEmpty()) {
        QString error;
        password = ReadPasswordFile(o.passwordFile, &error);
        if (!error.isEmpty()) return error;
    } else if (const std::optional<QString> typed = PromptPassword(o.user)) {
        password = *typed;
    } else {
        return QStringLiteral("No terminal to ask the password of ") + quoted(o.user) +
               QStringLiteral(" on: give --password-file FILE");
    }
    long column = 0;
    try {
        column = users::FindUserColumn(o.user);
    } catch (const platform::RuntimeError& e) {
        return QStringLiteral("The user profiles (qxu2.dat) cannot be read: ") + e.description();
    }
    // The same answer for an unknown user and a wrong password: the runner tells nobody which names exist.
    const bool matches = column > 0 && users::UserPasswordMatches(column, password);
    password.fill(QLatin1Char(' '));
    if (!matches) return QStringLiteral("User ") + quoted(o.user) + QStringLiteral(": unknown user or wrong password");
    if (users::UserDisabledState(column) == users::Checked)
        return QStringLiteral("User ") + quoted(o.user) + QStringLiteral(" is disabled");
    // The name as the profiles hold it: the access groups know the user by that name, whatever its case here.
    users::LogInProfileUser(o.user);
    if (users::IsFunctionDenied(users::CurrentUserViewColumn(), kRunProgramFunction))
        return QStringLiteral("User ") + quoted(o.user) + QStringLiteral(" may not run Orbisk");
    if (!o.noReport && o.group >= 1 && o.group <= 12 &&
        users::IsFunctionDenied(users::CurrentUserViewColumn(), report::GroupRightNumber(o.group)))
        return QStringLiteral("User ") + quoted(o.user) + QStringLiteral(" may not run the reports of group ") +
               QString::number(o.group);
    return std::nullopt;
}

std::optional<QString> CheckEntityAccess(const Options& o) {
    if (!users::UserProfilesInstalled()) return std::nullopt;
    report::SetEntityAccessCheck([](int16_t entityNo) { return users::CurrentUserMayOpenEntity(entityNo); });
    if (o.entity.isEmpty()) return std::nullopt;  // a family's run leaves out the members the user may not open
    const int entityNo = db::entity::GetEntityNo(o.entity);
    if (entityNo > 0 && !report::EntityAccessAllowed(int16_t(entityNo)))
        return QStringLiteral("User ") + quoted(users::CurrentUserName()) + QStringLiteral(" may not open the entity ") +
               quoted(o.entity);
    return std::nullopt;
}

}  // namespace runner
