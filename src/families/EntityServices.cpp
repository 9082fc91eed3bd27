#include "families/EntityServices.h"

#include "families/EntityLocks.h"

#include <QSqlQuery>

#include "app/CommonArea.h"
#include "app/LogFile.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace families {
namespace {

constexpr int kPasswordLength = 8;

}  // namespace

void PromptEntityPassword(const QString& expected, QString& entered, QString& mode) {
    const QString none(kPasswordLength, QLatin1Char('_'));
    entered = none;
    if (expected == none) {
        mode.clear();
        return;
    }
    auto warn = [](const QString& text) {
        platform::MessageBoxRequest box;
        box.text = text;
        box.title = GLOBAL.sTitle.isEmpty() ? QStringLiteral("Password") : GLOBAL.sTitle;
        box.buttons = platform::MB_OK;
        box.icon = platform::MB_ICONEXCLAMATION;
        platform::ui().messageBox(box);
    };
    const bool newPassword = mode == QLatin1String("Add ") || mode == QLatin1String("New ");
    // The box says what the password is asked for: its caller's mode text ("Add ", "New ") stands before the title.
    const QString title = (mode + QStringLiteral("Password")).trimmed();
    for (;;) {
        // The box stays masked for every attempt, a refused one included.
        QString typed;
        if (!platform::ui().passwordBox(QStringLiteral("Pass&word:"), title, kPasswordLength, typed)) {
            mode = GLOBAL.sEsc.isEmpty() ? QString(QChar(27)) : GLOBAL.sEsc;
            entered.clear();
            return;
        }
        QString value = typed.trimmed().toUpper();
        if (value.size() > kPasswordLength) {
            value.truncate(kPasswordLength);
            const QString n = QString::number(kPasswordLength);
            warn(QStringLiteral("Password can be maximum of ") + n +
                 QStringLiteral(" characters.\r\n\r\nOnly the first ") + n +
                 QStringLiteral(" characters will be used."));
        }
        entered = value.leftJustified(kPasswordLength, QLatin1Char(' '));
        if (value.isEmpty()) {
            warn(QStringLiteral("Password cannot be blank!"));
            continue;
        }
        if (entered == expected) {
            mode.clear();
            return;
        }
        if (newPassword) return;
        warn(QStringLiteral("Password was not accepted!"));
    }
}

int16_t ProbeEntityInUse(int16_t entityNo) { return ProbeEntityInUseNow(entityNo); }

void SetEntityLock(int16_t& result, int16_t entityNo, int16_t /*inUseCode*/) {
    // This program keeps no lock of its own through the Logon column: the row is made sure of, nothing more.
    EnsureEntityLockRow(entityNo);
    result = 0;
}

}  // namespace families
