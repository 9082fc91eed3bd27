#pragma once
// Qt Gui's answers to the core's hooks (platform/GuiHooks.h): the screen's font metrics, the clipboard, the desktop's
// programs, the screen's size, the keyboard's modifiers and the system's fonts.

namespace platform {

// Installs them (once is enough; again does no harm).
void InstallQtGuiHooks();

}  // namespace platform
