#pragma once
// The message boxes the file and program services show, with the icons, buttons, default buttons and titles of the
// program's box wrappers.
#include <QString>

namespace ServiceBoxes {

int InfoBox(const QString& text);         // information, OK, program title; 1
void WarnBox(const QString& text);        // exclamation, OK
int RetryCancelBox(const QString& text);  // exclamation, Retry and Cancel, Retry the default; 1 Retry, else 2
void PlainBox(const QString& text);       // no icon, OK
// A box with the given flags (buttons | icon | default button) and title (program title when empty); the answer.
int FlaggedBox(const QString& text, int flags, const QString& title = QString());

}  // namespace ServiceBoxes
