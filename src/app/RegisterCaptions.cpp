/*
 * Lays out the caption line of an account code and cuts it back into single titles.
 * RegisterCaptionLine starts from the charge and deposit template and overwrites column ranges in
 * place; SplitRegisterCaptions and the Stored functions read those ranges by position. An overlay
 * must therefore keep its exact start and length, or the readers pick up parts of neighbouring
 * fields. The Stored functions show the line kept in GLOBAL, while the ChargeDeposit functions
 * look at the Terms setting at the time of the call.
 */
#include "app/RegisterCaptions.h"

#include "app/AccountClasses.h"
#include "app/CommonArea.h"

namespace app {

namespace {

const QString kTemplate =
    QStringLiteral(" CHECK    CHARGE   DEPOSIT  MEMO     Chg DepCDM Change  Charge Deposit  chg dep");

// Replaces exactly as many characters as the text has, from position (counted from 1).
void Put(QString& line, int position, const QString& text) { line.replace(position - 1, text.size(), text); }

// Fills columns 10-27, 37-46 and 56-79. The number heading, the memo heading and letter and the
// number title lie outside these ranges, so the caller sets them separately.
void DecreaseIncrease(QString& line) {
    Put(line, 10, QStringLiteral(" DECREASE INCREASE"));
    Put(line, 37, QStringLiteral("DecrIncrDI"));
    Put(line, 56, QStringLiteral("DecreaseIncreasedecrincr"));
}

void IncreaseDecrease(QString& line) {
    Put(line, 10, QStringLiteral(" INCREASE DECREASE"));
    Put(line, 37, QStringLiteral("IncrDecrID"));
    Put(line, 56, QStringLiteral("IncreaseDecreaseincrdecr"));
}

// The plural heading of the 8-character field at position: the word and an "S" in place of the blank after it,
// right-aligned in 9 characters. A field whose word starts after blanks ("  DEBIT" of the credit and debit
// captions) takes its word from the first letter.
QString Plural(const QString& line, int position) {
    // The added blank gives a word that fills all 8 columns a place for its "S": "DECREASE"
    // becomes "DECREASES", while "CHARGE  " becomes "  CHARGES".
    QString field = line.mid(position - 1, 8) + QLatin1Char(' ');
    int start = 0;
    while (start < field.size() && field.at(start) == QLatin1Char(' ')) ++start;
    // A blank field has no word to take an "S", so it stays nine blanks.
    if (start >= field.size() - 1) return QString(9, QLatin1Char(' '));
    const int blank = static_cast<int>(field.indexOf(QLatin1Char(' '), start));
    field[blank] = QLatin1Char('S');
    return field.left(blank + 1).mid(start).rightJustified(9, QLatin1Char(' '));
}

}  // namespace

void ApplyCreditDebitCaptions(QString& line) {
    Put(line, 1, QStringLiteral(" ENTRY # "));
    Put(line, 10, QStringLiteral(" CREDIT    DEBIT  "));
    Put(line, 37, QStringLiteral("  Cr  DrCD"));
    Put(line, 56, QStringLiteral("  Credit   Debitdr  cr  "));
}

void RegisterCaptionLine(long code, QString& line) {
    line = kTemplate;
    // The first matching kind decides. A checking account changes the number title alone and keeps
    // the template's charge and deposit wording.
    if (IsCheckingJnlCode(code)) {
        Put(line, 48, QStringLiteral(" Chk # "));
    } else if (IsReceivableJnlCode(code)) {
        Put(line, 48, QStringLiteral(" Inv # "));
        Put(line, 2, QStringLiteral("DECREASE"));
        DecreaseIncrease(line);
    } else if (IsPayableJnlCode(code)) {
        Put(line, 48, QStringLiteral(" Ref # "));
        Put(line, 2, QStringLiteral("INCREASE"));
        IncreaseDecrease(line);
    } else if (IsBankJnlCode(code)) {
        Put(line, 48, QStringLiteral("  ID   "));
    } else if (IsCreditCardJnlCode(code)) {
        Put(line, 48, QStringLiteral("  ID   "));
        // Only the second amount gets new words; the first keeps the template's, with its title
        // moved one column right to end at column 63.
        Put(line, 19, QStringLiteral(" PAYMENT "));
        Put(line, 41, QStringLiteral("PymtCP"));
        Put(line, 56, QStringLiteral("  Charge"));
        Put(line, 64, QStringLiteral("Payment "));
        Put(line, 76, QStringLiteral("pymt"));
    } else if (IsLiabEquityAcct(code)) {
        IncreaseDecrease(line);
    } else {
        DecreaseIncrease(line);
        if (IsGeneralJnlCode(code)) {
            Put(line, 48, QStringLiteral("  JE # "));
            ApplyCreditDebitCaptions(line);
        }
    }
    // Must come last, since it overwrites the amount wording of whichever kind was chosen. The
    // number title in columns 48-54 survives, so a receivable still shows " Inv # ".
    if (GLOBAL.ITerms == 2) ApplyCreditDebitCaptions(line);
}

// Captions 1, 2, 3 and 7 belong to the second amount, 4, 5, 6 and 8 to the first. Offsets here
// count from 0, so mid(40, 4) is columns 41-44.
void SplitRegisterCaptions(const QString& line, RegisterCaptions& captions) {
    captions[1] = line.mid(40, 4);
    captions[2] = line.mid(75, 4);
    captions[3] = Plural(line, 20);
    captions[4] = line.mid(36, 4);
    captions[5] = line.mid(71, 4);
    captions[6] = Plural(line, 11);
    captions[7] = line.mid(63, 8);
    captions[8] = line.mid(55, 8);
    captions[9] = line.mid(48, 6);
}

QString CheckNumberText(long n, const RegisterCaptions& captions) {
    if (n >= 1) return QString::number(n);
    if (n == 0) return captions[4];
    if (n == -2) return captions[1];
    if (n == -1) return QString();
    // Below -2 the number is stored negated and shifted by 2 to keep clear of the special values:
    // -3 gives 1 and -5 gives 3.
    return QString::number(-n - 2);
}

void ChargeDepositWords(QString& first, QString& second) {
    first = GLOBAL.ITerms == 2 ? QStringLiteral("Credit") : QStringLiteral("Charge");
    second = GLOBAL.ITerms == 2 ? QStringLiteral("Debit") : QStringLiteral("Deposit");
}

void ChargeDepositAbbrevs(QString& first, QString& second) {
    first = GLOBAL.ITerms == 2 ? QStringLiteral("Dr.") : QStringLiteral("Chg");
    second = GLOBAL.ITerms == 2 ? QStringLiteral("Cr.") : QStringLiteral("Dep");
}

namespace {
QString TrimLeft(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
    return text.mid(i);
}
}  // namespace

QString StoredNumberTitle() { return GLOBAL.sRegisterCaptionLine.mid(47, 7); }
QString StoredDepositWord() { return TrimLeft(GLOBAL.sRegisterCaptionLine.mid(40, 4)); }
QString StoredChargeWord() { return TrimLeft(GLOBAL.sRegisterCaptionLine.mid(36, 4)); }

}  // namespace app
