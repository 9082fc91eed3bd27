#pragma once
// The page layout the Report Setup/Layout dialog keeps: margin texts in their unit and back to twips, and the
// layout and margin keys written for one report (its section of the report settings file) or for every report
// (QXWIN.INI "PageSetup"), or not at all.
#include <QString>

namespace report {
struct PrintOptions;
}

namespace output {

// Where the dialog's "Apply Settings to" choice sends the settings.
enum ApplyTarget {
    ApplyNoSave = 1,      // only this report, nothing written
    ApplyAllReports = 2,  // QXWIN.INI "PageSetup"
    ApplyThisReport = 3,  // the report's section of the report settings file
};

constexpr double kTwipsPerCentimetre = 566.9291338582677;  // 1440 / 2.54

// A margin in twips as its box shows it: "#0.##" of inches with the inch mark ("0.5\"", "1\""), of centimetres
// with "cm" ("2.54cm"); "" for any other unit (1 inches, 2 centimetres).
QString TwipsToMarginText(long twips, int unit);
// A margin box's number (its leading number, unit marks ignored) in twips: 1440 an inch, 567 a centimetre, 1 for
// any other unit; rounded; below 0 it is 0.
long MarginTextToTwips(const QString& text, int unit);

// The twelve layout keys (without "MoveAmt" and "BodyFont" in a section other than "PageSetup"), each write
// through the checked writer so that a failing file is reported once for the call.
void SaveLayoutSettings(const QString& section, const QString& file, const report::PrintOptions& p);
// "MarginUnit" ("Cm" or "Inches"), the four margins as their boxes show them and "PaperSize".
void SaveMarginSettings(const QString& section, const QString& file, const report::PrintOptions& p);
// The layout (margins = false) or the margins (true) to the target: 1 nothing, 2 "PageSetup" of QXWIN.INI, 3 the
// report's own section of the report settings file.
void SavePageSettings(int target, bool margins, const report::PrintOptions& p);

}  // namespace output
