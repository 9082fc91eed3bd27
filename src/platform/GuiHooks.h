#pragma once
// What core code asks of Qt Gui, as hooks. The core library links neither Qt Gui nor a window system: the Gui library
// installs these at start-up (output/gui/GuiServices.h) in the program, the tests and the benchmarks. Without them
// (the report runner, any core application) texts are measured with the grid font's built-in metrics
// (platform/TextWidths.h), and there is no clipboard, no desktop, no screen and no list of the system's fonts.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

struct GuiHooks {
    // True when texts are measured with the fonts of a screen (a GUI application on a platform with a screen).
    bool (*measuresOnScreen)() = nullptr;
    // Twips of a text in the application font (bold or not), measured on the screen.
    double (*screenTextTwips)(const QString& text, bool bold) = nullptr;
    // Twips of a text in the named font family at the application font's size, measured on the screen.
    double (*fontTextTwips)(const QString& family, bool bold, const QString& text) = nullptr;
    // Puts the text on the clipboard (in place of what was there).
    void (*setClipboardText)(const QString& text) = nullptr;
    // Opens the URL with the desktop's program for it; false when none could.
    bool (*openUrl)(const QUrl& url) = nullptr;
    // The primary screen's size in pixels (empty without one).
    QSize (*screenSize)() = nullptr;
    // Shift, Control and Alt as they are held now (Qt::KeyboardModifiers as an int).
    int (*keyboardModifiers)() = nullptr;
    // The font families of the system.
    QStringList (*fontFamilies)() = nullptr;
};

// The installed hooks (all empty until the Gui library installs them).
GuiHooks& guiHooks();

}  // namespace platform
