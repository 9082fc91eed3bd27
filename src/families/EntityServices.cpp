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

// The scramble adds to each character an amount that depends on its position alone: a base plus a step for each
// position counted back from the 8th (the 8th gets the base, the 1st the base and seven steps). These constants are
// the one place the scramble is defined: the stored passwords of every book depend on them. With them the largest
// amount is 68, so every character of the lower half (0 to 127) stays a single byte.
constexpr int kPasswordLength = 8;
constexpr int kScrambleBase = 19;
constexpr int kScrambleStep = 7;
constexpr int kSingleByteLimit = 256;

int amountAt(int position) { return kScrambleBase + kScrambleStep * (kPasswordLength - 1 - position); }

}  // namespace

QString PackEntityPassword(const QString& plain) {
    QString out(kPasswordLength, QLatin1Char(' '));
    for (int i = kPasswordLength - 1; i >= 0; --i) {
        const int code = i < plain.size() ? plain.at(i).unicode() : ' ';
        out[i] = QChar(code + amountAt(i));
    }
    return out;
}

QString UnpackEntityPassword(const QString& stored, bool* malformed) {
    if (malformed) *malformed = false;
    auto refuse = [&](const char* what) {
        // The value itself is never written anywhere: it is as good as the password.
        app::LogLine(QStringLiteral("Entity password of an unknown form (") + QLatin1String(what) +
                     QStringLiteral("): taken as a password."));
        if (malformed) *malformed = true;
        return QString();
    };
    if (stored.size() != kPasswordLength) return refuse("length");
    QString out(kPasswordLength, QLatin1Char(' '));
    for (int i = kPasswordLength - 1; i >= 0; --i) {
        const int code = stored.at(i).unicode();
        if (code < amountAt(i) || code >= kSingleByteLimit) return refuse("character");
        out[i] = QChar(code - amountAt(i));
    }
    return out;
}

bool EntityPasswordIsSet(const QString& stored) {
    bool malformed = false;
    const QString plain = UnpackEntityPassword(stored, &malformed);
    return malformed || plain != QString(kPasswordLength, QLatin1Char('_'));
}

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
    for (;;) {
        // The box stays masked for every attempt, a refused one included.
        QString typed;
        if (!platform::ui().passwordBox(QStringLiteral("Pass&word:"), QStringLiteral("Password"), kPasswordLength,
                                        typed)) {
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
