#pragma once
// The sample label of a report font in the Report Setup dialog: it shows the font's description in the font itself
// and its colours, and holds the unsaved font until OK.
#include <QString>

#include "output/ReportSetup.h"

class QLabel;

// A font's name as shown to the user: the name, followed by the family the system draws it in when the system lacks
// it ("Arial (Liberation Sans)"); and the name back from such a text.
QString ShownFontName(const QString& name);
QString FontNameOfShown(const QString& shown);
// Writes the font onto the label: the caption "Arial, 9 pt, Regular" (with the family it is drawn in when the
// system lacks it: "Arial (Liberation Sans), 9 pt, Regular") and the label's font and colours.
void ShowSetupFont(QLabel* label, const output::ReportFont& font);
// The font the label shows, from its font and colours (not from its caption).
output::ReportFont GetSetupFont(const QLabel* label);
