/*
 * Turns passwords into salted texts that describe themselves, and checks passwords against them.
 * HashPassword() joins scheme, iteration count, salt and hash with '$'; parseStored() takes that
 * form apart, and PasswordMatches() derives the hash again from the stored salt and count and
 * compares. The count for new hashes is the shared g_iterations.
 */
#include "users/PasswordHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace users {
namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kHashBytes = 32;
constexpr int kSaltBytes = 16;
int g_iterations = kPasswordHashIterations;

// PBKDF2 with HMAC-SHA-256 (RFC 8018) of the upper-cased password: one block, as long as the hash.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    static_assert(kHashBytes == 32, "one block of SHA-256");
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password.toUpper().toUtf8());
    hmac.addData(salt);
    hmac.addData("\0\0\0\1", 4);  // the block's number, big-endian
    QByteArray u = hmac.result();
    QByteArray key = u;
    // Starts at 1 because the first round is done above; reset() keeps the key for the next one.
    for (int i = 1; i < iterations; ++i) {
        hmac.reset();
        hmac.addData(u);
        u = hmac.result();
        for (int b = 0; b < kHashBytes; ++b) key[b] = static_cast<char>(key[b] ^ u[b]);
    }
    return key;
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Collects the differences without stopping early, so the time taken does not show where the
    // first one is.
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}  // namespace

void SetPasswordHashIterations(int iterations) { g_iterations = std::max(iterations, kMinPasswordHashIterations); }
int PasswordHashIterations() { return g_iterations; }

QString HashPassword(const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange counts 32-bit words: 16 bytes are 4 of them, so the salt length must stay a
    // multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray hash = derive(password, salt, g_iterations);
    return kScheme + QLatin1Char('$') + QString::number(g_iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

namespace {

struct StoredHash {
    int iterations = 0;
    QByteArray salt, hash;
};

bool parseStored(const QString& stored, StoredHash& out) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    // The range bounds the rounds a stored text can ask for; a count above it passes only while it
    // equals g_iterations.
    if (!ok || !((out.iterations >= kMinPasswordHashIterations && out.iterations <= kPasswordHashIterations) ||
                 out.iterations == g_iterations))
        return false;
    out.salt = QByteArray::fromBase64(parts[2].toLatin1());
    out.hash = QByteArray::fromBase64(parts[3].toLatin1());
    return !out.salt.isEmpty() && out.hash.size() == kHashBytes;
}

}  // namespace

bool IsUsablePasswordHash(const QString& stored) {
    StoredHash h;
    return parseStored(stored, h);
}

bool PasswordMatches(const QString& stored, const QString& password) {
    StoredHash h;
    if (!parseStored(stored, h)) return false;
    // Uses the stored count, not g_iterations, so that hashes made under another accepted setting
    // still match.
    return sameBytes(derive(password, h.salt, h.iterations), h.hash);
}

}  // namespace users
