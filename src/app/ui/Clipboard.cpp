/*
 * Wraps Qt's application clipboard in three helpers that do nothing, or return an empty string,
 * when Qt hands back no clipboard object.
 */
#include "app/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace app {

void ClipboardClear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

void ClipboardSetText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

QString ClipboardGetText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

}  // namespace app
