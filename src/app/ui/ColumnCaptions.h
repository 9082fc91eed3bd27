#pragma once
// Columns of lists and tables that show their captions whole: a column is at least as wide as its caption (with the
// sort mark and the style's margins), whatever width it was given, stored or dragged. Columns of width 0 and hidden
// columns stay hidden.
class QHeaderView;
class QWidget;

namespace app {

// The width the section needs to show its caption whole, in pixels.
int CaptionWidth(const QHeaderView* header, int section);
// Widens every shown section of the header that is narrower than its caption.
void WidenColumnsToCaptions(QHeaderView* header);
// Keeps every horizontal header under the widget (the widget itself included) at least as wide as its captions:
// now, and whenever a caption changes, columns come or a column is resized below its caption.
void KeepColumnsAsWideAsCaptions(QWidget* root);

}  // namespace app
