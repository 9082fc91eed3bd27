/*
 * Turns margins into text and back, and writes page options as keys of an ini section.
 * SavePageSettings chooses the section and file from the target, then hands them to
 * SaveMarginSettings or SaveLayoutSettings, which send each key through the checked writer. The
 * margin texts are stored as they stand in the options, so no conversion takes place on saving.
 */
#include "output/PageLayoutSettings.h"

#include <cmath>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "platform/NumberFormat.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportState.h"

namespace output {

// For example, 720 twips in unit 1 gives 0.5, then "0.50", and the dropped zero leaves 0.5 with
// the inch mark; 1440 goes from "1.00" through "1." to 1.
QString TwipsToMarginText(long twips, int unit) {
    double value = 0;
    QString mark;
    if (unit == 1) {
        value = double(twips) / 1440.0;
        mark = QStringLiteral("\"");
    } else if (unit == 2) {
        value = double(twips) / kTwipsPerCentimetre;
        mark = QStringLiteral("cm");
    } else {
        return QString();
    }
    // "#0.##": at most two decimals, trailing zeros and a trailing point dropped.
    QString text = QString::number(std::round(value * 100.0) / 100.0, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    // A small negative margin such as -5 twips rounds to zero but can keep its minus sign.
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text + mark;
}

long MarginTextToTwips(const QString& text, int unit) {
    // The 567 here is rounded, but 2.54 times 567 is 1440.18, which rounds back to 1440 twips, so
    // one inch shown as 2.54cm survives the trip.
    const double perUnit = unit == 1 ? 1440.0 : unit == 2 ? 567.0 : 1.0;
    const long twips = std::lround(platform::Val(text.trimmed()) * perUnit);
    return twips < 0 ? 0 : twips;
}

namespace {
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

void SaveLayoutSettings(const QString& section, const QString& file, const report::PrintOptions& p) {
    int shown = 0;
    auto write = [&](const char* key, const QString& value) {
        app::settings::WriteIniChecked(section, QLatin1String(key), value, file, QString(), shown);
    };
    // The shared section is recognised by its name, whatever the case of its letters, so a caller
    // passing "PageSetup" directly also writes the two extra keys.
    const bool suite = section.compare(QLatin1String("PageSetup"), Qt::CaseInsensitive) == 0;
    write("GridLines", Flag(p.GridLines != 0));
    write("Border", Flag(p.Border != 0));
    write("WordWrap", Flag(p.WordWrap != 0));
    write("Merged", Flag(p.Merged != 0));
    // Move Amounts and Initialize Body Font hold for every report; a report's own section never keeps them.
    if (suite) {
        write("MoveAmt", Flag(p.MoveAmt != 0));
        write("BodyFont", Flag(p.BodyFont != 0));
    }
    write("Centered", Flag(p.Centered));
    write("SmartPrint", Flag(p.SmartPrint));
    write("ReduceColWidth", Flag(p.ReduceColWidth != 0));
    write("ChgLandscape", Flag(p.ChgLandscape != 0));
    write("ReduceFontSize", Flag(p.ReduceFontSize != 0));
    // Any nonzero orientation is stored as 1.
    write("Orientation", p.Orientation != 0 ? QStringLiteral("1") : QStringLiteral("0"));
}

void SaveMarginSettings(const QString& section, const QString& file, const report::PrintOptions& p) {
    int shown = 0;
    auto write = [&](const char* key, const QString& value) {
        app::settings::WriteIniChecked(section, QLatin1String(key), value, file, QString(), shown);
    };
    // A unit other than 2 is stored as Inches.
    write("MarginUnit", p.MarginUnit == 2 ? QStringLiteral("Cm") : QStringLiteral("Inches"));
    write("MarginTop", p.MarginTop);
    write("MarginLeft", p.MarginLeft);
    write("MarginRight", p.MarginRight);
    write("MarginBottom", p.MarginBottom);
    write("PaperSize", p.PaperSize);
}

void SavePageSettings(int target, bool margins, const report::PrintOptions& p) {
    QString section, file;
    if (target == ApplyAllReports) {
        section = QStringLiteral("PageSetup");
        file = app::settings::SuiteIniPath();
    } else if (target == ApplyThisReport) {
        section = GLOBAL.Rpt.ReportNameLabel;
        // A report without a name, or a name no section heading can hold, has no section to keep the layout in.
        if (section.isEmpty() || !report::IsWritableSectionName(section)) return;
        file = report::ReportSettingsFile();
    } else {
        return;
    }
    if (margins) SaveMarginSettings(section, file, p);
    else SaveLayoutSettings(section, file, p);
}

}  // namespace output
