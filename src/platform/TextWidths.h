#pragma once
// Widths of shown texts in twips, for sizing the report grid's columns to their texts. With a screen, a text is
// measured with the metrics of the font it is shown in (one metrics object a font, each width measured once). A run
// without a screen (the report runner and the tests on the offscreen platform, or a program without a GUI
// application) measures with the built-in metrics of the grid font instead: the advances and kerning of the reference
// font (DejaVu Sans, the default sans-serif font, 9 points at 96 dots per inch), which give the widths the font engine
// gives for it, so saved layouts and exports come out the same, and no system font is ever looked up. The screen's
// measure is the Gui library's (platform/gui/ScreenTextWidths.cpp, through platform/GuiHooks.h).
#include <QString>
#include <vector>

namespace platform {

// The width of the text in the grid font (bold or not), in twips (15 to a pixel at 96 dots per inch).
double TextTwips(const QString& text, bool bold);
// The width of the text in the named font family (the grid font's size, bold or not), in twips, where a screen
// measures; without one (or without a family) the grid font's width.
double TextTwipsInFont(const QString& family, bool bold, const QString& text);
// True when TextTwips measures with the built-in metrics (no screen).
bool MeasuresWithBuiltInMetrics();
// The built-in measure, whatever the platform.
double BuiltInTextTwips(const QString& text, bool bold);
// True when, in the built-in metrics (bold or not), the ten digits share one advance and no two characters of the
// digits and the given ones (the separators and signs a number text may hold) kern: then a number text made of those
// characters is as wide as its characters' advances, whatever the digits are.
bool BuiltInDigitsMeasureAlike(const QString& separators, bool bold);

namespace text_widths {
// The glyph units of the built-in metrics: characters of the table and the ligatures ffi, ffl, ff, fi, fl.
int UnitCount();
QString UnitText(int unit);
// A text as units, left to right: the longest ligature that starts at a character, else the character (-1 for a
// character outside the table, one for a pair of surrogates); soft hyphens are left out (they show nothing).
std::vector<int> Units(const QString& text);
}  // namespace text_widths

}  // namespace platform
