/*
 * Keeps the one installed service and translates between button sets, button names and answer
 * codes. ui() fills the empty slot on demand, and setUi() swaps its content. AnswerCode knows each
 * name that ButtonNames returns.
 */
#include "platform/UiService.h"

#include "platform/ScriptedUiService.h"

namespace platform {

namespace {
std::unique_ptr<UiService>& installed() {
    static std::unique_ptr<UiService> service;
    return service;
}
}  // namespace

QStringList ButtonNames(int buttons) {
    switch (buttons) {
    case MB_OKCANCEL: return {QStringLiteral("OK"), QStringLiteral("Cancel")};
    case MB_ABORTRETRYIGNORE: return {QStringLiteral("Abort"), QStringLiteral("Retry"), QStringLiteral("Ignore")};
    case MB_YESNOCANCEL: return {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")};
    case MB_YESNO: return {QStringLiteral("Yes"), QStringLiteral("No")};
    case MB_RETRYCANCEL: return {QStringLiteral("Retry"), QStringLiteral("Cancel")};
    // MB_OK and unknown values both give a lone OK.
    default: return {QStringLiteral("OK")};
    }
}

int AnswerCode(const QString& buttonName) {
    // Indexed by answer code, so the order must match MsgAnswer: " yes " is trimmed, matches at 6
    // and returns IDYES.
    static const char* const kNames[] = {nullptr, "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    const QString name = buttonName.trimmed();
    for (int code = IDOK; code <= IDNO; ++code)
        if (name.compare(QLatin1String(kNames[code]), Qt::CaseInsensitive) == 0) return code;
    return 0;
}

UiService& ui() {
    auto& service = installed();
    if (!service) service = std::make_unique<ScriptedUiService>();
    return *service;
}

// A reference taken from ui() earlier stays valid only while the caller keeps the returned service
// alive.
std::unique_ptr<UiService> setUi(std::unique_ptr<UiService> service) {
    // An empty service puts the headless stand-in back on the next ui() call.
    std::unique_ptr<UiService> previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

}  // namespace platform
