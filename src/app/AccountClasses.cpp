/*
 * Turns account codes, journal numbers and section codes into yes/no answers, classes and names by
 * comparing them with fixed ranges and indexing constant tables. The predicates and class
 * functions keep no state. Section captions do: the first SectionCaption call reads them into a
 * shared array, with SectionName as the fallback text, and the label, reverse look-up and list
 * functions go through it. The nibble and character functions at the end rest on the code-page
 * conversions of Base64.h.
 */
#include "app/AccountClasses.h"

#include <cmath>

#include "app/Base64.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "platform/NumberFormat.h"
#include "platform/RuntimeErrors.h"

namespace app {

std::array<QString, kSectionCount> sSectionCaptions;
bool bSectionCaptionsLoaded = false;

namespace {

bool In(long code, long low, long high) { return code >= low && code <= high; }

// Journal numbers count from 1, so the empty entry at 0 lets a number index the table directly.
const std::array<const char*, kJournalCount + 1> kJournalNames = {
    "",
    "Checking",
    "Savings/Money Market",
    "Credit Cards/Bank Credit Line",
    "Cash on Hand",
    "General Journal",
    "Unrealized Gains or Losses",
    "Accounts Receivable",
    "Accounts Payable",
    "Escrow Accounts",
    "Retirement Accounts",
    "Asset Accounts",
    "Liability Accounts",
    "All Accounts",
};

// The position is the section code; code 0 is a single blank, not an empty text.
const std::array<const char*, kSectionCount> kSectionNames = {
    " ",
    "Gross Margin",
    "Operating",
    "Investing",
    "Financing",
    "Non-Operating",
    "Draw",
    "Taxes",
    "Funding",
    "Inventory",
    "Income",
    "Principal",
    "Distributions from Income",
    "Distributions from Principal",
};

const std::array<const char*, 5> kClassNames = {"Asset", "Liability", "Equity", "Income", "Expense"};

// Positions count from 1 and the text from 0. The range check comes first, so an empty text raises
// the error at any position.
int CharacterCodeAt(const QString& text, int position) {
    if (position < 1 || position > text.size()) platform::RaiseRuntimeError(platform::kErrInvalidCall);
    return AnsiCode(text.at(position - 1));
}

}  // namespace

// ---- predicates

bool IsAssetAcct(long code) { return In(code, 0, 9999); }
bool IsWorkingAssetAcct(long code) { return code < 600; }
bool IsLiabEquityAcct(long code) { return In(code, 10000, 19999); }
bool IsEquityAcct(long code) { return In(code, 13000, 13999); }
bool IsBalanceSheetAcct(long code) { return In(code, 0, 19999); }
bool IsIncomeStmtAcct(long code) { return code > 19999; }
bool IsIncomeAcct(long code) { return In(code, 20000, 29999); }
bool IsExpenseAcct(long code) { return code > 29999; }
bool IsCreditNormalAcct(long code) { return In(code, 10000, 29999); }
bool IsUnrealGainAcctCode(long code) { return code == 10000 || In(code, 13000, 13999); }

bool IsCheckingJnlCode(long code) { return In(code, 102, 105) || code == 2504; }
bool IsSavingsJnlCode(long code) { return In(code, 120, 130) || In(code, 2506, 2510); }
bool IsCreditCardJnlCode(long code) { return In(code, 10101, 10105) || code == 10140 || code == 12501; }
bool IsCashOnHandJnlCode(long code) { return code == 101 || code == 2502; }
bool IsGeneralJnlCode(long code) { return In(code, 195, 197) || In(code, 2595, 2597); }
bool IsReceivableJnlCode(long code) { return code == 180 || code == 2515; }
bool IsPayableJnlCode(long code) { return code == 10110 || code == 12502 || code == 12510; }
bool IsEscrowJnlCode(long code) { return code == 170; }
bool IsRetirementJnlCode(long code) {
    return In(code, 400, 406) || code == 410 || code == 412 || code == 414 || In(code, 416, 424) ||
           In(code, 490, 495);
}
// Wider than the checking and savings predicates together: 106 to 119 and 2505 pass here but fail
// both of those.
bool IsBankJnlCode(long code) { return In(code, 102, 130) || In(code, 2504, 2510); }
bool IsTransferClrCode(long code) { return code == 190 || code == 199 || code == 2590 || code == 2599; }
bool IsCode20250To20259(long code) { return In(code, 20250, 20259); }

// ---- classes

int AcctClassOf(long code) { return static_cast<int>(code / 10000 + (code > 12999 ? 1 : 0)); }

// Unlike AcctClassOf this does not split equity from liabilities: 13500 gives 1 here and 2 there.
int AcctCodeRange(long code) { return static_cast<int>(code / 10000); }

int ChartCodeLevel(long code) {
    const double c = static_cast<double>(code);
    // 13000 needs its own test because equity starts there without being a multiple of 10000. So
    // 20000 and 13000 give level 1, 10100 gives 2 and 10101 gives 3.
    if (c == std::floor(c / 10000.0) * 10000.0 || code == 13000) return 1;
    if (c == std::floor(c / 100.0) * 100.0) return 2;
    return 3;
}

QString AccountClassName(int accountClass) {
    if (accountClass >= 0 && accountClass <= 4) return QString::fromLatin1(kClassNames[accountClass]);
    return QStringLiteral("Invalid Class") + platform::StrNum(accountClass);
}

// ---- journals

QString JournalName(int journal) {
    if (journal < 1 || journal > kJournalCount) return QString();
    return QString::fromLatin1(kJournalNames[journal]);
}

QString AllJnlAccountsCaption(int journal) {
    const QString name = JournalName(journal);
    // "All Accounts" names every account already.
    if (name.startsWith(QStringLiteral("All "))) return name;
    // "Checking" becomes "All Checking Accounts", while "Escrow Accounts" becomes "All Escrow
    // Accounts" without a second ending.
    QString caption = QStringLiteral("All ") + name;
    if (!name.endsWith(QStringLiteral(" Accounts"), Qt::CaseSensitive)) caption += QStringLiteral(" Accounts");
    return caption;
}

// ---- sections

QString SectionName(int code) {
    if (IsValidSection(code)) return QString::fromLatin1(kSectionNames[code]);
    return platform::StrNum(code);
}

// Takes its defaults from SectionName, not SectionCaption, which would call back into this load.
// It leaves the loaded flag alone, so a direct call reads the settings again.
void LoadSectionCaptions() {
    const QString file = app::settings::QxIniPath();
    for (int n = 0; n < kSectionCount; ++n)
        sSectionCaptions[n] = app::settings::ReadIniDefault(QStringLiteral("Section"), QStringLiteral("Section%1").arg(n),
                                                     SectionName(n), file);
}

QString SectionCaption(int code) {
    if (!bSectionCaptionsLoaded) {
        LoadSectionCaptions();
        bSectionCaptionsLoaded = true;
    }
    // This check must stay ahead of the array access, which has no bounds check of its own.
    if (!IsValidSection(code)) return SectionName(code);
    return sSectionCaptions[code];
}

QString SectionLabel(int code) { return SectionCaption(code); }

bool IsValidSection(int code) { return code >= 0 && code < kSectionCount; }

bool IsIncomeSection(int code) { return code == 10 || code == 12; }

// Two sections with the same caption give the lower code. A result of 0 can mean either section 0
// or no match, so a caller that must tell them apart has to compare the caption itself.
int SectionCodeOfCaption(const QString& caption) {
    for (int n = 0; n < kSectionCount; ++n)
        if (SectionCaption(n) == caption) return n;
    return 0;
}

// The captions stand in code order, so a caption's place in the list is its section code as long
// as no caption contains a TAB.
QString SectionCaptionList() {
    QString list;
    for (int n = 0; n < kSectionCount; ++n) {
        if (n > 0) list += QLatin1Char('\t');
        list += SectionCaption(n);
    }
    return list;
}

// ---- packed legacy records

int AnsiCode(QChar character) {
    const QByteArray bytes = app::TextToAnsiBytes(QString(character));
    // The cast keeps codes above 127 positive where char is signed: byte 0xE9 gives 233, not -23.
    return static_cast<uint8_t>(bytes.at(0));
}

QChar AnsiChar(int code) {
    // The mask keeps the low eight bits, so 321 gives the same character as 65.
    const QString text = app::AnsiBytesToText(QByteArray(1, static_cast<char>(code & 0xFF)));
    return text.at(0);
}

// For "A", code 65, the high part is 4 and the low part is 1.
int HighNibbleAt(const QString& text, int position) { return CharacterCodeAt(text, position) / 16; }

int LowNibbleAt(const QString& text, int position) { return CharacterCodeAt(text, position) % 16; }

}  // namespace app
