/*
 * Keeps one text per payee in a settings-format file by turning it into hexadecimal digits on
 * writing and back on reading. Saving and clearing share one write routine and one error flag,
 * while saving and reading run inside a step runner that reports run-time errors with a line of
 * context.
 */
#include "pickers/PayeeAutoEntryText.h"

#include "app/ErrorTexts.h"
#include "app/IniFiles.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"

namespace pickers {
namespace {

// Windows-1252 at 0x80..0x9F; the unassigned codes keep their C1 code points.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Codes below 0x80 and from 0xA0 to 0xFF equal their Unicode values; the rest are looked up by
// position in kHigh. The euro sign, 0x20AC, is entry 0 and gives 0x80.
int CodeOf(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == u) return 0x80 + k;
    return '?';  // not in the code page, as Windows writes it
}

// The inverse of CodeOf for codes 0 to 255, the range two hexadecimal digits can give.
QChar CharOf(int code) { return code >= 0x80 && code < 0xA0 ? QChar(kHigh[code - 0x80]) : QChar(char16_t(code)); }

QString Section(long payNo) { return QString::number(payNo); }
const QString kKey = QStringLiteral("AutoEntry");
const QString kCrLf = QStringLiteral("\r\n");

// The context is captured by value because the returned runner uses it after this function has
// ended.
platform::StepRunner Runner(const QString& context) {
    return platform::StepRunner(
        [context](const platform::RuntimeError& e) {
            return app::RunTimeErrorText(static_cast<int16_t>(e.number())) + kCrLf + context;
        },
        platform::StepRunner::Default::Ignore);
}

}  // namespace

// The file sits in the program folder: a drive-relative name has no meaning on this system.
QString PayeeAutoEntryFile() { return platform::ProgramFile(QStringLiteral("PAE2.DAT")); }

// Each character gives exactly two digits, zero-padded, since HexToText reads in fixed pairs: "A"
// becomes "41" and a tab "09".
QString TextToHex(const QString& text) {
    QString hex;
    for (QChar c : text) hex += QStringLiteral("%1").arg(CodeOf(c) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

int HexDigitValue(const QString& digit) {
    if (digit.isEmpty()) return 0;
    const QChar c = digit[0];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    return 0;
}

QString HexToText(const QString& hex) {
    QString text;
    // With an odd length the last mid() is past the end and gives an empty string, which counts 0:
    // "414" decodes as 0x41 and 0x40, "A@".
    for (qsizetype i = 0; i < hex.size(); i += 2)
        text += CharOf(16 * HexDigitValue(hex.mid(i, 1)) + HexDigitValue(hex.mid(i + 1, 1)));
    return text;
}

namespace {
// One report of a failing write for the module, whether it wrote a text or cleared one.
int& WriteErrorFlag() {
    static int flag = 0;
    return flag;
}
}  // namespace

void WritePayeeAutoEntryText(long payNo, const QString& text) {
    app::settings::WriteIniChecked(Section(payNo), kKey, TextToHex(text), PayeeAutoEntryFile(),
                                   QStringLiteral("Payee Automatic Entries"), WriteErrorFlag());
}

void SavePayeeAutoEntryText(long payNo, const QString& text, int& written) {
    written = 0;
    // An empty text leaves an entry stored earlier as it is; removing one takes
    // ClearPayeeAutoEntryText.
    if (text.isEmpty()) return;
    // Set before the write is tried: it says that there was a text to store, not how the write
    // went.
    written = 1;
    auto run = Runner(QStringLiteral("Write PAE file."));
    run.step([&] { WritePayeeAutoEntryText(payNo, text); });
}

// Stores an empty value under the payee's key, which reads back as an empty text.
void ClearPayeeAutoEntryText(long payNo) { WritePayeeAutoEntryText(payNo, QString()); }

void ReadPayeeAutoEntryText(long payNo, QString& text) {
    text.clear();
    QString hex;
    auto run = Runner(QStringLiteral("Reading PAE file."));
    // Only this step fills hex, so when the read fails and is passed over, the text stays empty.
    run.step([&] { hex = app::settings::ReadIniDefault(Section(payNo), kKey, QString(), PayeeAutoEntryFile()); });
    text = HexToText(hex);
}

}  // namespace pickers
