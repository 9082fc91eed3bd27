#pragma once
// Tax lines: the rows a schedule layout is made of. A section has a two-line caption that the first row it writes
// consumes, and running sums in cents; a tax line gathers the accounts of one tax code under a heading and closes
// with the code's total.
#include <QString>

#include "engines/taxlists/TaxListRun.h"

namespace taxlists {

struct Sums {
    double actual = 0, projected = 0;
    Sums& operator+=(const Sums& o) {
        actual += o.actual;
        projected += o.projected;
        return *this;
    }
    Sums& operator-=(const Sums& o) {
        actual -= o.actual;
        projected -= o.projected;
        return *this;
    }
    Sums negated() const { return {-actual, -projected}; }
};

struct Section {
    QString cap1, cap2, joined;
    bool started = false;
    Sums sums;
    int mode = 1;  // 0 for the Master Income Tax Summary: category rows inside the tax lines
    void begin(const QString& line1, const QString& line2) {
        cap1 = line1;
        cap2 = line2;
        joined.clear();
        started = false;
        sums = {};
    }
};

// The actual and projected amounts of an account on a tax line of the code (report signs, cents); the line's sums
// take in what the rules say.
void TaxAccountAmounts(const Step& s, const CachedAccount& account, int code, double& actual, double& projected,
                       Sums& line);
// Runs one tax line; true when it showed anything. label is the line's text (empty: the code's name).
bool PrintTaxLine(Step& s, Section& sec, int code, const QString& label = QString(), bool noHeading = false);
// A heading row of its own (a heading-only line of a layout); only with tax-code headings on.
void PrintTaxHeading(Step& s, Section& sec, QString& label);
void PrintHeadingOnly(Step& s, Section& sec, const QString& text);
long PrintTaxAmountLine(Step& s, const QString& formLine, const QString& text, const Sums& sums);
long PrintTaxSubtotal(Step& s, const QString& formLine, const QString& text, const Sums& sums);
long PrintTaxSubtotalMarked(Step& s, const QString& formLine, const QString& text, const Sums& sums);
void PrintSectionTotal(Step& s, Section& sec);
void PrintLess50Reduction(Step& s, Section& sec);
long PrintDescriptionRow(Step& s, const QString& text);
void UnderlineTaxAmounts(const Step& s, long row);
// The note under the total of a tax code whose name ends in an apostrophe and a two-digit year ("... '86"), for a
// report whose as-of date lies after that year ("Note: Not valid after 1986"); empty for any other code or year.
QString ExpiredTaxCodeNote(const QString& codeName, int year);
// The summary row of a schedule ("  SUMMARY") and the spacer after it.
void PrintSummaryRow(Step& s, const QString& text, const Sums& sums);
// The pending caption goes into the row's form-line column.
void TakeSectionCaption(const Step& s, Section& sec, long row);
QString TaxAccountText(const Step& s, const CachedAccount& a);
int TaxAmountDecimals(const Step& s);
double TaxAmountRounded(const Step& s, double cents);
// The joined caption of the section, made from its first caption line when that is still pending.
void MakeJoinedCaption(Section& sec);

// The layouts (TaxForms.cpp, TaxSchedules.cpp): mode 0 for the Master Income Tax Summary.
void PrintTaxForm(Step& s, int form, int mode);
void PrintScheduleC(Step& s, int mode);
void PrintScheduleE(Step& s, int mode);
void PrintScheduleF(Step& s, int mode);
void PrintPassiveActivity(Step& s, int mode);
void PrintWorkingInterest(Step& s, int mode);
void PrintWorkingInterestSummary(Step& s);

// A new row carrying the step's entity title.
long NewTaxRow(const Step& s);

}  // namespace taxlists
