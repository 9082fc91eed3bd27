#pragma once
// The clipboard helpers of the lists and grids: Ctrl+C clears the clipboard, then puts the text on it as plain text.
#include <QString>

namespace app {

void ClipboardClear();
// Puts the text on the clipboard as plain text.
void ClipboardSetText(const QString& text);
// The plain text on the clipboard ("" when there is none).
QString ClipboardGetText();

}  // namespace app
