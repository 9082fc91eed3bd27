#pragma once
// The report setup: the ten report-setup flags (which standard lines report headings and footers carry), kept in
// QXWIN.INI section "Page Setup" and carried as one bit word that is copied into settings word 36, where the report
// steps read it; the three report fonts (body, header, footer) in their QXWIN.INI sections; the printer's font
// names; and a text as a rich-text document in a report font.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace output {

extern int16_t ReportSetupWord;  // 0 when the program starts
extern std::array<QString, 11> SetupKeyNames;  // 1..10

void FillSetupKeyNames();
// Decodes a bit word into flags 1..10 (1 on, 0 off); element 0 is unused.
void ReportSetupFlags(int16_t word, std::array<int, 11>& flags);
// Folds flag n of the array into ReportSetupWord; any other n changes nothing.
void SetReportSetupFlag(int n, const std::array<int, 11>& flags);
// Copies the eleven bits the setup word owns (0x1, 0x4, 0x10, 0x40, 0x100 .. 0x4000) into settings word 36; its
// other bits stay.
void ComposeSetupWord();
// Start-up: reads the ten keys into ReportSetupWord, then copies it into word 36.
void ReadPageSetupIni();

// One report font: part 0 the body, 1 the page header, 2 the page footer. Colours are RGB values as the settings
// file keeps them (red in the low byte).
struct ReportFont {
    QString name = QStringLiteral("Arial");
    int size = 9;
    bool bold = false;
    bool italic = false;
    long foreColor = 0;
    long backColor = 0xFFFFFF;
    bool operator==(const ReportFont&) const = default;
};

// "Arial" 9 regular (the header 11 bold), black on white; another part says so in a box and gives the body's.
ReportFont DefaultReportFont(int part);
// "Report Setup", "Header" or "Footer"; another part says so in a box and gives "Report Setup".
QString ReportFontSection(int part);
// The defaults, each replaced by the key of the part's section that is present and not empty.
ReportFont ReadReportFont(int part);
void WriteReportFont(int part, const ReportFont& font);
// The caption of a font's sample: "Arial, 9 pt, Regular", "Times New Roman, 12 pt, Bold Italic".
QString ReportFontCaption(const ReportFont& font);
// OK of the Report Setup dialog: the ten flags (1..10, 1 on) to their keys and into the word, then word 36, then
// the three fonts.
void SaveReportSetup(const std::array<int, 11>& flags, const std::array<ReportFont, 3>& fonts);

// The text as a rich-text document: the fixed preamble, the text (its "\", "{" and "}" escaped) in that font,
// size, style and colour, and "}". An empty text gives the preamble and "}".
QString FormatTextAsRtf(const QString& text, const QString& fontName, bool bold, bool italic, int size, long colour);
QString RtfPreamble();

// The printer's font names, loaded once (again only when the number of fonts changed). Mode 0 shows the progress
// window "Loading Fonts" (Cancel keeps the names loaded so far); mode 1 reports each step through `label`.
extern QStringList PrinterFontNames;
extern int PrinterFontCount;
void LoadPrinterFonts(int mode, const std::function<void(const QString&)>& label = {});
// Tests: the font names the printer offers (unset: the system's families from the Gui library; none without it).
void SetPrinterFontSource(std::function<QStringList()> source);

}  // namespace output
