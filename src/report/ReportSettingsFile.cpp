/*
 * Keeps the look of each report (column widths, names and order, row heights, body font, totals)
 * in an .opt file named after the chosen family or entity, in a section named after the report's
 * label. Writes pass through WriteReportSetting, which finds section and file from the current
 * GLOBAL.Rpt state, so the right report and owner must be current at the call. Page setup goes the
 * other way: ApplyPageSetup loads print options and margins into GLOBAL.Rpt.Print, from the
 * report's own section or from the suite's PageSetup section. The paper size and margin helpers at
 * the end translate the stored codes and names.
 */
#include "report/ReportSettingsFile.h"

#include <QFileInfo>

#include "app/CommonArea.h"
#include "app/FileNames.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "app/RunNotices.h"
#include "platform/NumberFormat.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace report {

namespace {
QString Section() { return GLOBAL.Rpt.ReportNameLabel; }

// Visits both ends and runs in either direction: 3 to 5 gives 3, 4, 5 and 5 to 3 gives 5, 4, 3.
// There is no empty range; 1 to 0 visits two columns, so a caller with nothing to visit must not
// call it.
void ForColumns(long firstCol, long lastCol, const std::function<void(long)>& each) {
    const long step = firstCol <= lastCol ? 1 : -1;
    for (long c = firstCol;; c += step) {
        each(c);
        if (c == lastCol) break;
    }
}
}  // namespace

// The path is built anew at each call from the box text, so a changed family or entity choice
// redirects the very next read or write.
QString ReportSettingsFile() {
    const QString name = IsFamilyMode() ? GLOBAL.Rpt.FamilyBoxText : GLOBAL.Rpt.EntityBoxText;
    return app::JoinPath(platform::ProgramFolder(),
                                 app::SafeFileName(name) + QStringLiteral(".opt"));
}

// Tests the same box text that ReportSettingsFile makes its file name from; a text of blanks
// counts as no choice.
bool ReportSettingsOwnerChosen() {
    return !(IsFamilyMode() ? GLOBAL.Rpt.FamilyBoxText : GLOBAL.Rpt.EntityBoxText).trimmed().isEmpty();
}

// In an INI file a section name stands between brackets on one line: a closing bracket would end
// it early and a line break would split it, so the section could not be found again under its
// name.
bool IsWritableSectionName(const QString& section) {
    return !section.contains(QLatin1Char(']')) && !section.contains(QLatin1Char('\n')) &&
           !section.contains(QLatin1Char('\r'));
}

// A refused section name returns silently and leaves errorShown untouched, so callers cannot tell
// a skipped write from a successful one. Setters that save several values hand the same errorShown
// to each write, which carries its state from one to the next.
void WriteReportSetting(const QString& key, const QString& value, int& errorShown) {
    const QString section = Section();
    // No report shown (no name): its settings have no section to go to, and nothing is written.
    if (section.trimmed().isEmpty() || !IsWritableSectionName(section)) return;
    app::settings::WriteIniChecked(section, key, value, ReportSettingsFile(), QString(), errorShown);
}

void WriteColSortSetting(const QString& value, int& errorShown) {
    WriteReportSetting(QStringLiteral("ColSort"), value, errorShown);
}
void WriteColTotalAmtSetting(const QString& value, int& errorShown) {
    WriteReportSetting(QStringLiteral("ColTotalAmt"), value, errorShown);
}
void WriteColTotalBrkSetting(const QString& value, int& errorShown) {
    WriteReportSetting(QStringLiteral("ColTotalBrk"), value, errorShown);
}
void WriteColOrderValue(const QString& value, int& errorShown) {
    WriteReportSetting(QStringLiteral("ColOrder"), value, errorShown);
}
void WriteShowTotalsSetting(int flag, int& errorShown) {
    WriteReportSetting(QStringLiteral("ShowTotals"), flag ? QStringLiteral("1") : QStringLiteral("0"), errorShown);
}
void WriteShowOnlyTotalLinesSetting(int flag, int& errorShown) {
    WriteReportSetting(QStringLiteral("ShowOnlyTotalLines"), flag ? QStringLiteral("1") : QStringLiteral("0"),
                       errorShown);
}
void WriteRowHeight(long height, int& errorShown) {
    WriteReportSetting(QStringLiteral("RowHeight"), platform::SignedNumberText(height), errorShown);
}
void WriteRow0Height(long height, int& errorShown) {
    WriteReportSetting(QStringLiteral("Row0Height"), platform::SignedNumberText(height), errorShown);
}

// Widths are stored under the column's key, not its position, so a saved width stays with its
// column when the order changes. A hidden column is saved as width 0, whatever width the grid
// still holds for it.
void WriteColWidths(long firstCol, long lastCol, int& errorShown) {
    auto& g = Grid();
    ForColumns(firstCol, lastCol, [&](long c) {
        const auto& col = g.column(static_cast<int>(c));
        const long width = col.hidden ? 0 : g.colWidth(static_cast<int>(c));
        WriteReportSetting(QStringLiteral("ColWidth") + col.key, platform::SignedNumberText(width), errorShown);
    });
}

// Writes -1, which stays distinct from the 0 that WriteColWidths saves for a hidden column. Only
// the file changes; the widths in the grid stay as they are.
void ResetColWidths(long firstCol, long lastCol) {
    int errorShown = 0;
    ForColumns(firstCol, lastCol, [&](long c) {
        WriteReportSetting(QStringLiteral("ColWidth") + Grid().column(static_cast<int>(c)).key, QStringLiteral("-1"),
                           errorShown);
    });
}

void WriteColName(long col, const QString& text, int& errorShown) {
    QString value = text;
    // A text of three blanks has count 3 and size 3 and is saved as "(blank)", which keeps it
    // apart from an empty name. The empty test is needed because an empty text would pass the
    // count comparison too, as 0 equals 0.
    if (!text.isEmpty() && text.count(QLatin1Char(' ')) == text.size()) value = QStringLiteral("(blank)");
    WriteReportSetting(QStringLiteral("ColName") + Grid().column(static_cast<int>(col)).key, value, errorShown);
}

void WriteColOrder(int& errorShown) {
    QString value;
    // Column 0 is left out, and each key is preceded by a blank: keys A, C, B give " A C B". The
    // order is that of the grid at the moment of the call.
    for (int c = 1; c < Grid().cols(); ++c) value += QLatin1Char(' ') + Grid().column(c).key;
    WriteColOrderValue(value, errorShown);
}

void WriteBodyFont() {
    const auto& g = Grid();
    const platform::GridFont& font = g.font();
    // The current cell's look: the grid's font with the cell's own bold and colours; no current cell shows the
    // grid's own.
    platform::GridCell cell;
    QString name = font.name;
    double size = font.size;
    if (g.currentRow() >= 0 && g.currentCol() >= 0) {
        cell = g.cell(g.currentRow(), g.currentCol());
        name = g.cellFontName(g.currentRow(), g.currentCol());
        size = g.cellFontSize(g.currentRow(), g.currentCol());
    }
    // A colour of -1 marks a cell without one of its own, for which the grid font's colour is
    // taken.
    const long fore = cell.foreColor != -1 ? cell.foreColor : font.foreColor;
    const long back = cell.backColor != -1 ? cell.backColor : font.backColor;
    auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    int errorShown = 0;
    WriteReportSetting(QStringLiteral("BodyFontName"), name, errorShown);
    WriteReportSetting(QStringLiteral("BodyFontSize"), QString::number(size), errorShown);
    // The cell can only add bold or italic here: a plain cell in a bold grid is still saved as
    // bold.
    WriteReportSetting(QStringLiteral("BodyFontBold"), flag(font.bold || cell.bold()), errorShown);
    WriteReportSetting(QStringLiteral("BodyFontItalic"), flag(font.italic || cell.italic()), errorShown);
    WriteReportSetting(QStringLiteral("BodyForeColor"), QString::number(fore), errorShown);
    // The cell's own background is saved only along with a text colour other than 0; with text
    // colour 0 the grid's background is written, even if the cell has another.
    WriteReportSetting(QStringLiteral("BodyBackColor"), QString::number(fore != 0 ? back : font.backColor), errorShown);
}

// The keys must match those WriteBodyFont writes. They are emptied rather than removed; for
// ReadReportSetting, whose default is empty, an emptied key and a missing one look alike.
void ResetBodyFont() {
    int errorShown = 0;
    for (const char* key : {"BodyFontName", "BodyFontSize", "BodyFontBold", "BodyFontItalic", "BodyForeColor",
                            "BodyBackColor"})
        WriteReportSetting(QLatin1String(key), QString(""), errorShown);
}

// The grid changes at once, heading row 0 included, while the file gets 0 and not 270, in the same
// form with a leading blank that the height setters write.
void ResetRowHeights() {
    auto& g = Grid();
    for (int r = 0; r < g.rows(); ++r) g.setRowHeight(r, 270);
    int errorShown = 0;
    WriteReportSetting(QStringLiteral("RowHeight"), QStringLiteral(" 0"), errorShown);
    WriteReportSetting(QStringLiteral("Row0Height"), QStringLiteral(" 0"), errorShown);
}

QString ReadReportSetting(const QString& key) {
    return app::settings::ReadIniDefault(Section(), key, QString(), ReportSettingsFile());
}
void NameDamagedReportSetting(const QString& key, const QString& value, const QString& why) {
    const QString file = QStringLiteral("The report settings file ") + QFileInfo(ReportSettingsFile()).fileName();
    // The four texts are filled in by a single arg call, so a percent sign with a digit inside the
    // damaged value is not taken for another placeholder. The value is cut to 60 characters to
    // keep the notice short.
    app::AddFileRunNotice(file, QStringLiteral("Its section [%1] gives %2=%3, %4.")
                                    .arg(Section(), key, value.trimmed().left(60), why));
}

QString ReadShowTotalsSetting() { return ReadReportSetting(QStringLiteral("ShowTotals")); }
QString ReadShowOnlyTotalLinesSetting() { return ReadReportSetting(QStringLiteral("ShowOnlyTotalLines")); }

namespace {
QString Read(const QString& section, const QString& key, const QString& defaultValue, const QString& file) {
    return app::settings::ReadIniDefault(section, key, defaultValue, file);
}
// Fractions are rounded with halves going to the even number: 2.5 gives 2 and 3.5 gives 4.
int ReadInt(const QString& section, const QString& key, const QString& defaultValue, const QString& file) {
    return static_cast<int>(platform::RoundHalfEven(platform::Val(Read(section, key, defaultValue, file))));
}
}  // namespace

int ReadSuiteMoveAmt() {
    return ReadInt(QStringLiteral("PageSetup"), QStringLiteral("MoveAmt"), QStringLiteral("0"),
                   app::settings::SuiteIniPath());
}

// A key missing from the given section takes the default written here, not the suite's value. A
// section that holds only Orientation therefore still sets all the other options, for example
// GridLines to 0 and Merged to 1.
void ApplyPrintOptions(const QString& section, const QString& file) {
    PrintOptions& p = GLOBAL.Rpt.Print;
    const QString suite = app::settings::SuiteIniPath();
    p.Orientation = ReadInt(section, QStringLiteral("Orientation"), QStringLiteral("0"), file);
    p.GridLines = ReadInt(section, QStringLiteral("GridLines"), QStringLiteral("0"), file);
    p.Border = ReadInt(section, QStringLiteral("Border"), QStringLiteral("0"), file);
    p.WordWrap = ReadInt(section, QStringLiteral("WordWrap"), QStringLiteral("1"), file);
    p.Merged = ReadInt(section, QStringLiteral("Merged"), QStringLiteral("1"), file);
    // MoveAmt and BodyFont come from the suite file whichever section is applied, so a report's
    // own section cannot override them.
    p.MoveAmt = ReadSuiteMoveAmt();
    p.BodyFont = ReadInt(QStringLiteral("PageSetup"), QStringLiteral("BodyFont"), QStringLiteral("0"), suite);
    p.Centered = app::settings::IniTextToBool(Read(section, QStringLiteral("Centered"), QStringLiteral("1"), file));
    p.SmartPrint = app::settings::IniTextToBool(Read(section, QStringLiteral("SmartPrint"), QStringLiteral("1"), file));
    p.ReduceColWidth = ReadInt(section, QStringLiteral("ReduceColWidth"), QStringLiteral("1"), file);
    p.ChgLandscape = ReadInt(section, QStringLiteral("ChgLandscape"), QStringLiteral("1"), file);
    p.ReduceFontSize = ReadInt(section, QStringLiteral("ReduceFontSize"), QStringLiteral("1"), file);
}

void ApplyPageMargins(const QString& section, const QString& file) {
    PrintOptions& p = GLOBAL.Rpt.Print;
    const QString inch = QStringLiteral("\"");
    const QString unit = Read(section, QStringLiteral("MarginUnit"), QStringLiteral("Inches"), file);
    // Only the first letter counts, in either case: a unit starting with C gives 2, anything else
    // gives 1. MarginUnitFactor relies on these two codes.
    p.MarginUnit = unit.startsWith(QLatin1Char('C'), Qt::CaseInsensitive) ? 2 : 1;
    // Margins are kept as text, unit mark included, and are not parsed here. The defaults carry
    // the inch mark even when the section names another unit.
    p.MarginTop = Read(section, QStringLiteral("MarginTop"), QStringLiteral("1.2") + inch, file);
    p.MarginLeft = Read(section, QStringLiteral("MarginLeft"), QStringLiteral("0") + inch, file);
    p.MarginRight = Read(section, QStringLiteral("MarginRight"), QStringLiteral("0") + inch, file);
    p.MarginBottom = Read(section, QStringLiteral("MarginBottom"), QStringLiteral(".8") + inch, file);
    p.PaperSize = Read(section, QStringLiteral("PaperSize"), QString(), file);
}

// Print options and margins are decided separately, with Orientation and MarginUnit as the signs
// that the section has its own. A report may thus use its own margins with the suite's print
// options. Without own settings, a change of section loads the suite's values, so those of the
// report before do not carry over; the same section again keeps what is in memory.
void ApplyPageSetup(const QString& section, const QString& file) {
    const QString suite = app::settings::SuiteIniPath();
    // Must be compared before the last line of this method stores the new section, or every call
    // would look like a repeat.
    const bool sameSection = section == GLOBAL.Rpt.LastPageSetupSection;
    if (!Read(section, QStringLiteral("Orientation"), QString(), file).isEmpty())
        ApplyPrintOptions(section, file);
    else if (!sameSection)
        ApplyPrintOptions(QStringLiteral("PageSetup"), suite);
    if (!Read(section, QStringLiteral("MarginUnit"), QString(), file).isEmpty())
        ApplyPageMargins(section, file);
    else if (!sameSection)
        ApplyPageMargins(QStringLiteral("PageSetup"), suite);
    GLOBAL.Rpt.LastPageSetupSection = section;
}

// The two factors describe the same length scale: 1440 per inch divided by 2.54 is about 566.9,
// rounded to 567 per centimetre. A margin of 1.2 inches becomes 1728. Another unit code leaves the
// number unscaled.
long MarginUnitFactor() {
    switch (GLOBAL.Rpt.Print.MarginUnit) {
    case 1: return 1440;
    case 2: return 567;
    default: return 1;
    }
}

// The codes follow the Windows numbering of paper sizes. Codes without a text here, such as 19 to
// 23, give an empty name, which PaperSizeCode passes over; it compares with these texts letter by
// letter, so a changed wording stops matching names kept elsewhere.
QString PaperSizeName(int code) {
    switch (code) {
    case 1: return QStringLiteral("Letter, 8.5 x 11 in.");
    case 2: return QStringLiteral("Letter Small, 8.5 x 11 in.");
    case 3: return QStringLiteral("Tabloid, 11 x 17 in.");
    case 4: return QStringLiteral("Ledger, 17 x 11 in.");
    case 5: return QStringLiteral("Legal, 8.5 x 14 in.");
    case 6: return QStringLiteral("Statement, 5.5 x 8.5 in.");
    case 7: return QStringLiteral("Executive, 7.5 x 10.5 in.");
    case 8: return QStringLiteral("A3, 297 x 420 mm");
    case 9: return QStringLiteral("A4, 210 x 297 mm");
    case 10: return QStringLiteral("A4 Small, 210 x 297 mm");
    case 11: return QStringLiteral("A5, 148 x 210 mm");
    case 12: return QStringLiteral("B4, 250 x 354 mm");
    case 13: return QStringLiteral("B5, 182 x 257 mm");
    case 14: return QStringLiteral("Folio 8.5 x 13 in.");
    case 15: return QStringLiteral("Quatro, 215 x 275 mm");
    case 16: return QStringLiteral("10 x 14 in.");
    case 17: return QStringLiteral("11 x 17 in.");
    case 18: return QStringLiteral("Note 8.5 x 11 in.");
    case 24: return QStringLiteral("C size sheet");
    case 25: return QStringLiteral("D size sheet");
    case 26: return QStringLiteral("E size sheet");
    case 39: return QStringLiteral("U.S. Standard Fanfold, 14 7/8 x 11 in.");
    case 40: return QStringLiteral("German Standard Fanfold, 8.5 x 12 in.");
    case 41: return QStringLiteral("German Legal Fanfold, 8.5 x 13 in.");
    default: return QString();
    }
}

// A name matches when a listed text begins with it, and the lowest code wins: "A4" gives 9 and "A4
// Small" gives 10. Case counts, so "a4" matches nothing.
int PaperSizeCode(const QString& name) {
    if (name.isEmpty()) return 1;
    for (int code = 1; code <= 256; ++code) {
        const QString n = PaperSizeName(code);
        if (!n.isEmpty() && n.startsWith(name, Qt::CaseSensitive)) return code;
    }
    // An unknown name gives the same 1 as Letter, so the result does not show whether the name was
    // found.
    return 1;
}

}  // namespace report
