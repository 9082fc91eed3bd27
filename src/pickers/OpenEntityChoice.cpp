/*
 * Works out which entities the user may pick and what picking one leads to, asking through message
 * boxes and leaving the actual opening or deleting to the caller. The list comes from the table,
 * narrowed by access and name prefix. The decision on a row can end in a restore, which needs the
 * right to restore, then a code matching the one computed for the day, and only then is the
 * deleted mark taken off. Clearing an in-use mark depends on the same right and on a probe for a
 * live session.
 */
#include "pickers/OpenEntityChoice.h"

#include <QMessageAuthenticationCode>
#include <algorithm>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/LogFile.h"
#include "app/MainSettingsFile.h"
#include "families/EntityServices.h"
#include "platform/UiService.h"
#include "users/LoginUserTable.h"
#include "users/UserProfiles.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An empty title falls back to the program's own title in GLOBAL; the result is the button the
// user pressed.
int box(const QString& text, int buttons = platform::MB_OK, int icon = platform::MB_ICONNONE,
        int defaultButton = platform::MB_DEFBUTTON1, const QString& title = QString()) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = title.isEmpty() ? GLOBAL.sTitle : title;
    request.buttons = buttons;
    request.icon = icon;
    request.defaultButton = defaultButton;
    return platform::ui().messageBox(request);
}

}  // namespace

QList<OpenEntityListRow> OpenEntityRows(const QString& namePrefix) {
    // Read once before the loop, so every row of one list is judged by the same access rights.
    const users::EntityAccess access = users::CurrentEntityAccess();
    QList<OpenEntityListRow> rows;
    for (int16_t entityNo : db::entity::GetEntityNos()) {
        if (!access.allows(entityNo)) continue;
        OpenEntityListRow out;
        out.entityNo = entityNo;
        db::entity::GetOpenEntityRow(entityNo, out.row);
        // The typed text is compared as it stands, never handed to LIKE: a "%" or "_" in it is a plain character,
        // not a wildcard, and the match is "begins with, any case" on every back end alike.
        if (!out.row.name.startsWith(namePrefix, Qt::CaseInsensitive)) continue;
        rows.append(out);
    }
    // By name, so that the list comes in the same order on every back end (the databases return rows in an order
    // of their own) before the user picks a sort column.
    std::stable_sort(rows.begin(), rows.end(), [](const OpenEntityListRow& a, const OpenEntityListRow& b) {
        // Names that differ only in case compare as equal, and the stable sort keeps them in the
        // order GetEntityNos gave.
        return a.row.name.compare(b.row.name, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

OpenEntityDecision DecideOpenEntity(int16_t entityNo, const QString& name, bool deleted, const QDate& deletedDate,
                                    bool deleteMode, const QDate& today) {
    if (!deleted) {
        // The probe is made only in delete mode. In open mode an entity held by another session
        // still gets Open from here.
        if (deleteMode && families::ProbeEntityInUse(entityNo) == families::kEntityInUse) {
            box(QStringLiteral("Entity:") + kCrLf + name + kCrLf + QStringLiteral("currently in use.") + kCrLf + kCrLf +
                QStringLiteral("Select another Entity to delete."));
            return OpenEntityDecision::Stay;
        }
        return OpenEntityDecision::Open;
    }
    // Tested before the waiting period, so choosing a deleted entity for deletion never asks for a
    // code and leaves its deleted mark alone.
    if (deleteMode) return OpenEntityDecision::OpenDeleted;
    // A missing deletion date counts as today, so the waiting period has not passed and the entity
    // can be opened only by a restore.
    const QDate deletedOn = deletedDate.isValid() ? deletedDate : today;
    // The last day of the period already counts as passed: deleted on 1 January 2023, an entity
    // opens from 1 April 2023, 90 days later. This path asks for no code and does not change the
    // deleted mark.
    if (today >= deletedOn.addDays(kDeletedEntityDays)) return OpenEntityDecision::Open;
    if (!MayRestoreOrClearInUse()) {
        box(QStringLiteral("A deleted entity cannot be opened. Contact ") + kSupportMaker +
            QStringLiteral(" if you would like to restore this entity."));
        return OpenEntityDecision::Stay;
    }
    const QString answer = platform::ui().inputBox(QStringLiteral("Enter the code provided by ") + kSupportMaker +
                                                       QStringLiteral("to restore this entity."),
                                                   GLOBAL.sTitle, QString());
    const QString code = SupportCodeOfDay(today);
    // The empty code must be refused first: an empty answer would otherwise compare equal to it
    // and restore the entity. Case and blanks around the answer do not matter.
    if (code.isEmpty() || answer.trimmed().compare(code, Qt::CaseInsensitive) != 0) {
        box(QStringLiteral("Invalid code entered. Contact ") + kSupportMaker +
            QStringLiteral(" to obtain a valid code."));
        return OpenEntityDecision::Stay;
    }
    // Reached only with a matching code. The mark and its date are reset before Open is returned,
    // and the restore is written to the log.
    db::entity::SetEntityDeleted(entityNo, false, QDate());
    app::LogLine(QStringLiteral("Undeleted Entity: ") + QString::number(entityNo) + QLatin1Char(' ') + name);
    return OpenEntityDecision::Open;
}

QString SupportCodeOfDay(const QDate& day) {
    const QString key = app::settings::ReadSuiteIni(QStringLiteral("Support"), QStringLiteral("RestoreKey"));
    if (key.isEmpty()) return QString();
    // The date goes in as eight digits, 5 March 2024 as 20240305, so the code depends on the key
    // and the day passed in, not on the entity. The first 8 hexadecimal digits of the result, in
    // upper case, are the code.
    const QByteArray mac = QMessageAuthenticationCode::hash(day.toString(QStringLiteral("yyyyMMdd")).toUtf8(),
                                                            key.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.toHex().left(8)).toUpper();
}

bool MayRestoreOrClearInUse() {
    if (!IsTestMode()) return false;
    // Once user profiles are installed, undoing a deletion and breaking another session's hold are the
    // administrator's: any other user gets the plain refusal, as outside test mode, and no code prompt.
    return !users::UserProfilesInstalled() ||
           users::CurrentUserName().compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0;
}

bool ClearEntityInUse(int16_t entityNo, const QString& name) {
    if (!MayRestoreOrClearInUse()) return false;
    // The probe comes before the question, so the user is never offered to clear a mark that a
    // running session still relies on.
    if (families::ProbeEntityInUse(entityNo) == families::kEntityInUse) {
        box(QStringLiteral("Entity:") + kCrLf + name + kCrLf +
                QStringLiteral("is open in another session; its 'In Use' cannot be cleared."),
            platform::MB_OK, platform::MB_ICONHAND, platform::MB_DEFBUTTON1, QStringLiteral("Clear In Use"));
        return false;
    }
    // The second button, No, is the default, so pressing Enter at once leaves the mark in place.
    const int answer =
        box(QStringLiteral("This Entity:") + kCrLf + name + kCrLf +
                QStringLiteral("is currently shown as 'In Use' by another user.") + kCrLf +
                QStringLiteral("If the other user session was terminated abnormally then clearing the 'In Use' will "
                               "allow access to the data.") +
                kCrLf + kCrLf + QStringLiteral("Clear In Use?"),
            platform::MB_YESNOCANCEL, platform::MB_ICONHAND, platform::MB_DEFBUTTON2, QStringLiteral("Clear In Use"));
    // No and Cancel are treated alike: nothing is written and the caller gets false.
    if (answer != platform::IDYES) return false;
    db::entity::SetEntityLogon(entityNo, families::kEntityNotInUse, false);
    return true;
}

}  // namespace pickers
