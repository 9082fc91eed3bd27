#pragma once
// The sample label of a report font in the Report Setup dialog: it shows the font's description in the font itself
// and its colours, and holds the unsaved font until OK.
#include "output/ReportSetup.h"

class QLabel;

// Writes the font onto the label: the caption "Arial, 9 pt, Regular" and the label's font and colours.
void ShowSetupFont(QLabel* label, const output::ReportFont& font);
// The font the label shows, from its font and colours (not from its caption).
output::ReportFont GetSetupFont(const QLabel* label);
