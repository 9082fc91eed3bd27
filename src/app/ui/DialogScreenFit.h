#pragma once
// Dialogs that open within the screen's work area whatever its size or scale. A dialog whose controls need more
// room than the screen leaves shows them in a scroll area, with its command buttons (OK, Cancel...) kept in view
// below it; on a screen large enough it is laid out as it was built, without scroll bars.
class QLayout;
class QMenu;
class QScrollArea;
class QWidget;

namespace app {

// Called once the dialog's controls are set (after LoadFormSize or its own placement, before it shows): when the
// dialog's least size, with its frame, is larger than the work area of its screen, everything but the layout
// `keptInView` (a layout inside the dialog's layout, may be null) moves into a scroll area that asks for no more than
// the screen leaves. Then the window grows to its least size (centred again when its placement centred it, else from
// its top-left corner) and is fitted to the work area (FitWindowToScreen). Returns the scroll area when one was made, else null.
QScrollArea* FitDialogToScreen(QWidget* dialog, QLayout* keptInView);

// A menu taller than its screen (the File menu with its recent reports on a small screen or at a large scale)
// scrolls between arrows at its ends instead of opening more columns, which run past the screen's right edge.
void FitMenuToScreen(QMenu* menu);

}  // namespace app
