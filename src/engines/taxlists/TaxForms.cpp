// The tax reports' column set-up and dispatch, the reports that run every form in turn, and the layouts of the
// Form 1040 summary and of Schedules A and B.
#include <vector>

#include "app/MessageBoxes.h"
#include "engines/taxlists/LayoutColumns.h"
#include "engines/taxlists/TaxLines.h"
#include "engines/taxlists/TaxLists.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"

namespace taxlists {

using namespace report;

namespace {


// A blank title is a valid answer for reports 6, 8, 22 and 33, while an unknown number also shows
// a message box. A new form needs a case here, in TaxScheduleColumnTitle, in MMS2SetTaxProp and in
// PrintTaxForm.
QString TaxFormColumnTitle(int J, const QString& reportName) {
    switch (J) {
    case 1: return QStringLiteral("Form 1040");
    case 2: return QStringLiteral("Schedule A");
    case 3: return QStringLiteral("Schedule B");
    case 4: return QStringLiteral("Schedule C");
    case 5: return QStringLiteral("Schedule D");
    case 12: return QStringLiteral("Schedule E");
    case 13: return QStringLiteral("Schedule F");
    case 6: case 8: case 22: case 33: return QString();
    case 7: return reportName;
    default:
        app::PlainBox(QStringLiteral("Undefined Heading for Tax Report") + platform::StrNum(J));
        return QString();
    }
}

QString TaxScheduleColumnTitle(int J, const QString& reportName) {
    switch (J) {
    case 1: case 22: return reportName;
    case 2: return QStringLiteral("Itemized Deductions");
    case 3: return QStringLiteral("Interest and Dividends");
    case 4: return QStringLiteral("Profit or Loss from Business");
    case 5: case 7: return QStringLiteral("Capital Gains and Losses");
    case 6: case 8: return QString();
    case 12: return QStringLiteral("Supplemental Income");
    case 13: return QStringLiteral("Farm Income and Expenses");
    case 33: return QStringLiteral("Working Interest");
    default:
        app::PlainBox(QStringLiteral("Undefined Heading for Tax Report") + platform::StrNum(J));
        return QString();
    }
}

// The amount basis shows the actual column unless budgets only; budgets with the actuals of a basis that looks
// ahead (before December), or alone; the total of the two with them. Budgets only as of December keeps its budget
// column: hiding the budget column at December too would leave a report of no amount column at all.
bool ShowsActual(const Step& s) { return s.t.basis != 3; }
bool LooksAhead(const Step& s) { return s.t.basis != 0 && s.ctx.period != 12; }
// Basis 2 in period 6 shows actual, budget and total; in period 12 it shows the actual alone.
// Basis 3 shows the budget alone in either.
bool ShowsBudget(const Step& s) { return s.t.basis == 3 || LooksAhead(s); }
bool ShowsTotal(const Step& s) { return s.t.basis != 3 && LooksAhead(s); }
bool WithAccountLines(const Step& s) { return s.t.accounts; }

// One form, from the entity column on; the form-line and text columns are captioned by the form.
const std::vector<LayoutColumn> kTaxFormColumns = {
    {&ColumnRoles::entity, "Entity", 12},
    {&ColumnRoles::formLine, nullptr},
    {&ColumnRoles::text, nullptr, 255, ColumnFormat::Left},
    {&ColumnRoles::actual, "Actual", 0, ColumnFormat::Amount, ShowsActual},
    {&ColumnRoles::budget, nullptr, 0, ColumnFormat::Amount, ShowsBudget},
    {&ColumnRoles::total, "Total", 0, ColumnFormat::Amount, ShowsTotal},
};

// Every form in turn (reports 6 and 8): Schedule D's sale lines need the wider grid, so the form lines share the
// quantity column and the basis amounts Schedule D's three amount columns (SetPropSchedule).
const std::vector<LayoutColumn> kAllFormsColumns = {
    {&ColumnRoles::entity, "Entity", 12},
    {&ColumnRoles::quantity, nullptr},
    {&ColumnRoles::text, nullptr, 255, ColumnFormat::Left},
    {&ColumnRoles::acquired, nullptr, 0, ColumnFormat::Date, WithAccountLines},
    {&ColumnRoles::sold, nullptr, 0, ColumnFormat::Date, WithAccountLines},
    {&ColumnRoles::proceeds, nullptr, 0, ColumnFormat::Amount},
    {&ColumnRoles::basis, nullptr, 0, ColumnFormat::Amount},
    {&ColumnRoles::gain, nullptr, 0, ColumnFormat::Amount},
};

// Sets up the grid first and the captions after it, because the captions use the role numbers in
// s.col that SetUpLayoutColumns fills in.
void SetPropSchedule(Step& s, long k) {
    const int J = s.JTITLE;
    ColumnRoles& c = s.col;
    if (J == 6 || J == 8) {
        SetColumnCount(k + long(kAllFormsColumns.size()) - 1);
        SetUpLayoutColumns(s, k, kAllFormsColumns, WhenHidden::Bare);
        // Two roles share one column here: the forms' line captions and Schedule D's quantities
        // use it in different rows.
        c.formLine = c.quantity;
        // The three Schedule D columns stay in the grid whatever the basis is; only the amount
        // role becomes 0 when its amount is not shown.
        c.actual = ShowsActual(s) ? c.proceeds : 0;
        c.budget = ShowsBudget(s) ? c.basis : 0;
        c.total = ShowsTotal(s) ? c.gain : 0;
        SetColumnHeader(c.actual, QStringLiteral("Actual"));
        SetColumnHeader(c.total, QStringLiteral("Total"));
    } else {
        SetColumnCount(k + long(kTaxFormColumns.size()) - 1);
        SetUpLayoutColumns(s, k, kTaxFormColumns, WhenHidden::Bare);
    }
    SetColumnHeader(c.formLine, TaxFormColumnTitle(J, ReportNameOf(s, J)));
    SetColumnHeader(c.text, TaxScheduleColumnTitle(J, ReportNameOf(s, J)));
    SetColumnHeader(c.budget, s.t.basis == 2 ? QStringLiteral("Projected") : QStringLiteral("Budget"));
}

// ---- Form 1040
void PrintForm1040(Step& s, int mode) {
    // One Section object runs through all the blocks of the form. Its sums grow with the printed
    // lines, and its started flag, tested before a total, tells whether the block has printed
    // anything.
    Section sec;
    sec.mode = mode;
    sec.begin(QStringLiteral("   INCOME"), QString());
    PrintTaxLine(s, sec, 1, QStringLiteral("Wages, salaries, tips etc."));
    // Such a line only points to the schedule with the details; it is given no tax code, so it
    // brings no amount into the section.
    PrintHeadingOnly(s, sec, QStringLiteral("Interest income (See Schedule B)"));
    PrintHeadingOnly(s, sec, QStringLiteral("Dividends (See Schedule B)"));
    PrintTaxLine(s, sec, 5, QStringLiteral("Refunds of state and local income taxes"));
    PrintTaxLine(s, sec, 7);
    PrintHeadingOnly(s, sec, QStringLiteral("Business income or loss (See Schedule C)"));
    PrintTaxLine(s, sec, 13, QStringLiteral("Capital gain/loss(-): Short-term"));
    PrintTaxLine(s, sec, 14, QStringLiteral("Capital gain/loss(-): Mid-term"));
    PrintTaxLine(s, sec, 15, QStringLiteral("Capital gain/loss(-): Long-term"));
    PrintTaxLine(s, sec, 8);
    PrintTaxLine(s, sec, 9);
    // The income so far is set aside and the section emptied, so that each line of the
    // distribution blocks leaves its own amount alone in sec.sums.
    Sums kept = sec.sums;
    sec.sums = {};
    // A distribution block: the taxable code, then the non-taxable one, shown together and then taken out again.
    auto distributions = [&](int taxableCode, const QString& taxableLabel, int otherCode, const QString& totalText) {
        PrintTaxLine(s, sec, taxableCode, taxableLabel);
        const Sums taxable = sec.sums;
        sec.sums = {};
        const bool other = PrintTaxLine(s, sec, otherCode);
        const Sums nonTaxable = sec.sums;
        sec.sums = {};
        // For example, 300 taxable and 200 not taxable show a total of 500 and a deduction of 200,
        // which ends at the 300 returned. The block needs a printed non-taxable line, and account
        // lines or totals turned on.
        if (other && (s.t.accounts || s.t.totals)) {
            UnderlineTaxAmounts(s, GetUsedRowCount());
            Sums both = taxable;
            both += nonTaxable;
            PrintTaxSubtotal(s, QString(), totalText, both);
            PrintTaxSubtotal(s, QString(), QStringLiteral("Less: ") + TaxCodeLabel(s, otherCode), nonTaxable.negated());
        }
        // Only the taxable part goes back to the caller, and sec.sums is left empty for the next
        // block, whether or not the subtotals were shown.
        return taxable;
    };
    kept += distributions(17, QString(), 11, QStringLiteral("Total IRA Distributions"));
    const Sums pension =
        distributions(18, QStringLiteral("Taxable Pensions and annuities"), 12, QStringLiteral("Total Pensions Distributions"));
    // Puts the earlier income back together with the taxable distributions; without this the
    // section total would lack everything printed above.
    sec.sums = kept;
    sec.sums += pension;
    // Code 19 has a heading of its own whenever headings are on (whether the chart carries the code or not); the
    // line then shows no second heading, and its total reads the heading's lower-cased label.
    QString rents = QStringLiteral("Rents, royalties, partnerships (See Schedule E)");
    if (s.t.headings) PrintTaxHeading(s, sec, rents);
    PrintTaxLine(s, sec, 19, rents, s.t.headings);
    PrintHeadingOnly(s, sec, QStringLiteral("Farm income or loss (See Schedule F)"));
    PrintHeadingOnly(s, sec, QStringLiteral("Passive activities (See Passive Activity Report)"));
    PrintTaxLine(s, sec, 21, QStringLiteral("Unemployment compensation"));
    PrintTaxLine(s, sec, 23);
    PrintTaxLine(s, sec, 22, QStringLiteral("Other income"));
    PrintTaxLine(s, sec, 16, QStringLiteral("Roth IRA conversion income"));
    PrintTaxLine(s, sec, 24, QStringLiteral("Gambling winnnings & losses"));
    if (sec.started) PrintSectionTotal(s, sec);

    sec.begin(QStringLiteral(" ADJUSTMENTS"), QStringLiteral("  TO INCOME "));
    // The reduction row belongs to code 33 alone, so it stands right after that line and is left
    // out when the line was not printed.
    if (PrintTaxLine(s, sec, 33, QStringLiteral("Employee business exp 50%"))) PrintLess50Reduction(s, sec);
    PrintTaxLine(s, sec, 32, QStringLiteral("Employee business exp 100%"));
    PrintTaxLine(s, sec, 34, QStringLiteral("Payments to an IRA"));
    PrintTaxLine(s, sec, 35, QStringLiteral("Payments to a Keogh retirement plan"));
    PrintTaxLine(s, sec, 36, QStringLiteral("Penalty on early withdrawal of savings"));
    PrintTaxLine(s, sec, 37);
    PrintTaxLine(s, sec, 38, QStringLiteral("Other adjustments to income"));
    if (sec.started) PrintSectionTotal(s, sec);

    sec.begin(QStringLiteral("  CREDITS   "), QString());
    const long fixed = NewTaxRow(s);
    MarkNotTotalledRow(fixed);
    SetCellText(s.col.formLine, fixed, sec.cap1);
    SetCellText(s.col.text, fixed, QStringLiteral("( Amounts to use in determining credits )"));
    // The joined caption has to be built before cap1 is emptied. The first caption already stands
    // in the heading row above, and MakeJoinedCaption leaves the joined text as it is when cap1 is
    // empty.
    sec.joined = sec.cap1.trimmed() + u' ' + sec.cap2.trimmed();
    sec.cap1.clear();
    PrintTaxLine(s, sec, 41, QStringLiteral("Political contributions"));
    PrintTaxLine(s, sec, 42, QStringLiteral("Child and dependent care expenses"));
    PrintTaxLine(s, sec, 43);
    PrintTaxLine(s, sec, 44);
    PrintTaxLine(s, sec, 45, QStringLiteral("Residential energy saving expenses"));
    // The heading row of this block is printed in any case, so a blank row has to follow it even
    // when no line was printed. The other blocks add neither total nor blank row when empty.
    if (sec.started) PrintSectionTotal(s, sec);
    else AddSpacerRow(s.col.entity, s.entityTitle);

    sec.begin(QStringLiteral("   OTHER"), QStringLiteral("   TAXES"));
    for (int code : {49, 40, 48}) PrintTaxLine(s, sec, code);
    if (sec.started) PrintSectionTotal(s, sec);

    sec.begin(QStringLiteral("  PAYMENTS"), QString());
    for (int code : {47, 46}) PrintTaxLine(s, sec, code);
    if (sec.started) PrintSectionTotal(s, sec);

    // Code 2 is for information: it gets no section total and is printed only when account lines
    // or totals are on.
    if (s.t.accounts || s.t.totals) {
        sec.begin(QStringLiteral("   RELATED"), QStringLiteral(" INFORMATION"));
        PrintTaxLine(s, sec, 2);
        if (sec.started) AddSpacerRow(s.col.entity, s.entityTitle);
    }
}

// ---- Schedule A
void PrintScheduleA(Step& s, int mode) {
    struct Line {
        int code;
        const char* label;  // nullptr: the code's name
    };
    struct Part {
        const char* cap1;
        const char* cap2;
        std::vector<Line> lines;
        int halvedCode;  // the line followed by the 50 % reduction (0 none)
    };
    // The parts are printed in table order, and so are the codes within a part, which do not
    // follow their numbers. The blanks around the captions are trimmed where a joined caption is
    // built.
    const std::vector<Part> parts = {
        {"MEDICAL AND", "DENTAL EXP",
         {{51, "Medicines and drugs"}, {50, "Doctors, dentists, insurance premiums"}, {53, "Medical transportation"},
          {52, "Other medical and dental expenses"}}, 0},
        {" TAXES YOU", "   PAID",
         {{54, "State and local income"}, {55, nullptr}, {56, "General sales taxes"},
          {57, "Other taxes (incl personal property)"}}, 0},
        {"  INTEREST", "  YOU PAID",
         {{61, "Qualified residence interest"}, {60, nullptr}, {59, nullptr}, {63, "Personal interest"},
          {62, "Investment interest"}, {64, "Other interest"}}, 0},
        {"  GIFTS TO", "  CHARITY  ", {{68, nullptr}, {66, nullptr}, {69, nullptr}, {67, nullptr}}, 0},
        {"CASUALTY &", "THEFT LOSSES", {{71, nullptr}}, 0},
        {"   MOVING", "  EXPENSES",
         {{27, "Transportation expenses in moving"}, {28, "Travel, meal and lodging in moving"},
          {29, "Pre-move travel, meal and lodging expenses"}, {30, "Temporary living expenses in moving"},
          {31, "Moving expenses-meals during move"}, {20, nullptr}, {25, nullptr}, {26, nullptr}}, 0},
        {" JOB EXP &", "MISC DEDUCTS",
         {{76, "Employee business exp 50%"}, {77, "Employee business exp 100%"}, {73, "Union and professional dues"},
          {74, "Tax return preparations fees"}, {75, nullptr}}, 76},
        {" OTHER MISC", " DEDUCTIONS", {{78, nullptr}}, 0},
    };
    Sums grand;
    Section sec;
    sec.mode = mode;
    for (const Part& p : parts) {
        sec.begin(QString::fromLatin1(p.cap1), QString::fromLatin1(p.cap2));
        for (const Line& l : p.lines) {
            const bool shown = PrintTaxLine(s, sec, l.code, l.label ? QString::fromLatin1(l.label) : QString());
            // A halvedCode of 0 matches no line, since no code in the table is 0; only the part
            // with code 76 gets the reduction.
            if (shown && l.code == p.halvedCode) PrintLess50Reduction(s, sec);
        }
        if (sec.started) PrintSectionTotal(s, sec);
        // Taken over after the section total and before the reset, so each part enters the grand
        // total once: parts of 100 and 50 give 150.
        grand += sec.sums;
        sec.sums = {};
    }
    PrintSummaryRow(s, QStringLiteral("Total itemized deductions"), grand);
}

// ---- Schedule B
void PrintScheduleB(Step& s, int mode) {
    struct Line {
        int code;
        const char* label;
    };
    // The takenOut codes have to be among lines as well, because their amounts come from the sums
    // recorded while the lines were printed. A code missing there would be deducted as zero.
    struct Part {
        const char* cap1;
        const char* cap2;
        std::vector<Line> lines;
        std::vector<Line> takenOut;
    };
    const std::vector<Part> parts = {
        {"  INTEREST", "   INCOME",
         {{91, "Interest income-fully taxable"}, {88, nullptr}, {92, "Interest income-exempt Fed only"},
          {93, "Interest income-exempt Fed & state"}, {94, "Interest income-exempt state only"}, {89, nullptr}},
         {{92, "Interest income-exempt Fed only"}, {93, "Interest income-exempt Fed & state"}, {89, nullptr}}},
        {"  DIVIDEND", "   INCOME",
         {{95, nullptr}, {96, "Dividend-capital gain distribution"}, {97, nullptr}},
         {{96, "Dividend-capital gain distribution"}, {97, nullptr}}},
    };
    Section sec;
    sec.mode = mode;
    for (const Part& p : parts) {
        sec.begin(QString::fromLatin1(p.cap1), QString::fromLatin1(p.cap2));
        std::vector<std::pair<int, Sums>> lineSums;
        for (const Line& l : p.lines) {
            // The sums run on from line to line, so the amount of one line is a difference: 620
            // after the line less 500 before it gives 120.
            const Sums before = sec.sums;
            PrintTaxLine(s, sec, l.code, l.label ? QString::fromLatin1(l.label) : QString());
            Sums own = sec.sums;
            own -= before;
            lineSums.push_back({l.code, own});
        }
        if (!sec.started) continue;
        if (s.t.accounts || s.t.totals) UnderlineTaxAmounts(s, GetUsedRowCount());
        MakeJoinedCaption(sec);
        const long total = PrintTaxAmountLine(s, sec.cap1, QStringLiteral("TOTAL ") + sec.joined, sec.sums);
        if (s.t.accounts) MarkSubtotalRow(total);
        PrintDescriptionRow(s, QStringLiteral("Less: "));
        sec.cap1.clear();
        sec.cap2.clear();
        for (const Line& out : p.takenOut) {
            Sums own;
            for (const auto& [code, sums] : lineSums)
                if (code == out.code) own = sums;
            // Shown with the sign reversed, then subtracted from the running sums: a total of 1000
            // with 150 and 50 taken out leaves a net of 800.
            PrintTaxSubtotal(s, QString(), out.label ? QString::fromLatin1(out.label) : TaxCodeLabel(s, out.code),
                             own.negated());
            sec.sums -= own;
        }
        UnderlineTaxAmounts(s, GetUsedRowCount());
        PrintTaxSubtotal(s, QString(), QStringLiteral("NET ") + sec.joined, sec.sums);
        AddSpacerRow(s.col.entity, s.entityTitle);
    }
    // Code 90 is shown after both parts and enters neither net amount.
    if (s.t.accounts || s.t.totals) {
        sec.begin(QStringLiteral("   RELATED"), QStringLiteral(" INFORMATION"));
        PrintTaxLine(s, sec, 90);
        if (sec.started) AddSpacerRow(s.col.entity, s.entityTitle);
    }
}

// The form heading of the all-forms reports.
void PrintScheduleHeading(Step& s) {
    AddSpacerRow(s.col.entity, s.entityTitle);
    const long row = NewTaxRow(s);
    MarkNotTotalledRow(row);  // the form's heading
    // The titles follow s.JTITLE, so PrintTaxReport has to set it to the form before the call.
    const QString name = ReportNameOf(s, s.JTITLE);
    for (const auto& [col, text] : {std::pair{s.col.formLine, TaxFormColumnTitle(s.JTITLE, name)},
                                    std::pair{s.col.text, TaxScheduleColumnTitle(s.JTITLE, name)}}) {
        SetCellTextCenteredUnderlined(col, row, text);
        SetCellBold(row, col, true);
    }
}

}  // namespace

// The blanks that place the captions are trimmed, so the two interest captions join to INTEREST
// INCOME. With an empty cap1 the earlier joined text stays, which lets a caption already printed
// still name the total.
void MakeJoinedCaption(Section& sec) {
    if (!sec.cap1.isEmpty()) sec.joined = sec.cap1.trimmed() + u' ' + sec.cap2.trimmed();
}

// Fills the column roles that the printing methods write to. GetEntityColumn comes early because
// it supplies k, the column from which the layouts are laid out, and FinishColumnSetup closes the
// set-up. An unknown report number shows a message and still reaches the end.
void MMS2SetTaxProp(Step& s) {
    SetFixedRowAndColumn();
    long entityCol = 0, k = 0;
    GetEntityColumn(entityCol, k);
    const int J = s.JTITLE;
    switch (J) {
    case 1: case 2: case 3: case 4: case 6: case 8: case 12: case 13: case 22: case 33: SetPropSchedule(s, k); break;
    case 5: SetPropTaxSchD(s, k); break;
    case 7: SetPropTaxSchD_CCH(s, k); break;
    case 34: SetPropWorkingInterestSummary(s, k); break;
    default: app::PlainBox(QStringLiteral("Invalid JTITLE") + platform::StrNum(J)); break;
    }
    // The account names stand in the text column of every tax layout: the report window's drill-down to an
    // account's transactions reads them there.
    s.col.account = s.col.text;
    FinishColumnSetup(entityCol);
}

void PrintTaxReport(Step& s) {
    CountTaxCodeEntries(s);
    // Report 6 is the only one that runs in mode 0; report 8 goes through the same forms in mode
    // 1.
    const int mode = s.JTITLE == 6 ? 0 : 1;
    SetAmountMonths(s, 4, s.ctx.period, 12);
    switch (s.JTITLE) {
    case 7: PrintScheduleD(s); break;
    case 6: case 8: {
        const int kept = s.JTITLE;
        // Form 34 is not in the list: it has a column layout of its own.
        const std::vector<int> forms = {1, 2, 3, 4, 5, 12, 13, 22, 33};
        for (size_t i = 0; i < forms.size(); ++i) {
            // The form number is lent to JTITLE because the headings, the report names and
            // PrintScheduleD read it from there. With 6 or 8 left in place the titles would be
            // blank and Schedule D would show its message box instead of the overall total.
            s.JTITLE = forms[i];
            PrintScheduleHeading(s);
            if (forms[i] == 5) {
                // Schedule D needs a caption row of its own here, since the grid's headers belong
                // to the amount columns of the other forms.
                const long captions = NewTaxRow(s);
                MarkNotTotalledRow(captions);
                ScheduleDColumnTitles(s, captions);
            }
            PrintTaxForm(s, forms[i], mode);
            // Only the loop is left, so JTITLE gets its report number back below even after a
            // stop.
            if (i + 1 < forms.size() && s.status != 0) break;
        }
        s.JTITLE = kept;
        break;
    }
    default: PrintTaxForm(s, s.JTITLE, mode); break;
    }
}

// Chooses by the form argument and not by JTITLE, though PrintScheduleD reads JTITLE as well, so a
// caller has to keep the two in step. Forms 5 and 34 take no mode.
void PrintTaxForm(Step& s, int form, int mode) {
    switch (form) {
    case 1: PrintForm1040(s, mode); break;
    case 2: PrintScheduleA(s, mode); break;
    case 3: PrintScheduleB(s, mode); break;
    case 4: PrintScheduleC(s, mode); break;
    case 5: PrintScheduleD(s); break;
    case 12: PrintScheduleE(s, mode); break;
    case 13: PrintScheduleF(s, mode); break;
    case 22: PrintPassiveActivity(s, mode); break;
    case 33: PrintWorkingInterest(s, mode); break;
    case 34: PrintWorkingInterestSummary(s); break;
    default: app::PlainBox(QStringLiteral("No Tax report") + platform::StrNum(form)); break;
    }
}

}  // namespace taxlists
