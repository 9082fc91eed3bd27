#include "db/EntityPassword.h"

#include "app/LogFile.h"

namespace db {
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
    // A stored value of an unknown form does not end the program (a damaged entity row would lock every user out
    // of all the books): it is logged and counted as a password set, so that the entity still asks for one and
    // opens to nobody without it.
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

}  // namespace db
