/*
 * Builds the message box requests of the services in one helper, which puts in the program title
 * when none is given, and reduces the answers to what callers test.
 */
#include "app/ServiceBoxes.h"

#include "app/CommonArea.h"
#include "platform/UiService.h"

namespace ServiceBoxes {
namespace {

int show(const QString& text, int buttons, int icon, int defaultButton, const QString& title = QString()) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = title.isEmpty() ? GLOBAL.sTitle : title;
    request.buttons = buttons;
    request.icon = icon;
    request.defaultButton = defaultButton;
    return platform::ui().messageBox(request);
}

}  // namespace

int InfoBox(const QString& text) {
    show(text, platform::MB_OK, platform::MB_ICONINFORMATION, platform::MB_DEFBUTTON1);
    return platform::IDOK;
}

void WarnBox(const QString& text) {
    show(text, platform::MB_OK, platform::MB_ICONEXCLAMATION, platform::MB_DEFBUTTON1);
}

// Any answer but Retry counts as 2.
int RetryCancelBox(const QString& text) {
    const int answer = show(text, platform::MB_RETRYCANCEL, platform::MB_ICONEXCLAMATION, platform::MB_DEFBUTTON1);
    return answer == platform::IDRETRY ? 1 : 2;
}

void PlainBox(const QString& text) {
    show(text, platform::MB_OK, platform::MB_ICONNONE, platform::MB_DEFBUTTON1);
}

// Each mask cuts out one group of the flags: 0x124 gives buttons 4, icon 0x20 and default button
// 0x100. Higher bits are dropped.
int FlaggedBox(const QString& text, int flags, const QString& title) {
    return show(text, flags & 0x0F, flags & 0xF0, flags & 0xF00, title);
}

}  // namespace ServiceBoxes
