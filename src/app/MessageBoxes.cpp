/*
 * Wraps the platform's message box so that callers pass a text, and for some boxes a title, and
 * get back a small answer number. Most boxes go through Show, which fills one request and hands it
 * to platform::ui(); the two Abort/Retry/Ignore boxes use AskAbortRetryIgnore and turn its answer
 * into a number. The default title is read from GLOBAL.sTitle at each call, so a box carries the
 * title set at that moment. AlertBoxLayout shows nothing and only computes cell positions.
 */
#include "app/MessageBoxes.h"

#include <algorithm>
#include <cmath>

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace app {

using namespace platform;

namespace {

int Show(const QString& text, const QString& title, int buttons, int icon, int defaultButton = MB_DEFBUTTON1) {
    MessageBoxRequest box;
    box.text = text;
    box.title = title;
    box.buttons = buttons;
    box.icon = icon;
    box.defaultButton = defaultButton;
    return ui().messageBox(box);
}

// The application title and sTitle are the same text here: the program title.
const QString& AppTitle() { return GLOBAL.sTitle; }
const QString& sTitle() { return GLOBAL.sTitle; }

// Folds the raw answer into 1, 2 or 3, so callers must not compare the result with IDYES or IDNO.
// Cancel and any unexpected code both end as 3.
int YesNoCancelOneTwoThree(const QString& text, const QString& title) {
    const int answer = Show(text, title, MB_YESNOCANCEL, MB_ICONQUESTION);
    return answer == IDYES ? 1 : answer == IDNO ? 2 : 3;
}

}  // namespace

namespace {
// Any answer other than Retry and Ignore counts as Abort.
int AnswerNumber(BoxAnswer answer) {
    return answer == BoxAnswer::Retry ? IDRETRY : answer == BoxAnswer::Ignore ? IDIGNORE : IDABORT;
}
}  // namespace

int ErrorBoxAbortRetryIgnore(const QString& text) {
    return AnswerNumber(AskAbortRetryIgnore(text, StepRunner::Default::Ignore, AppTitle()));
}

int ErrorBoxRetryDefault(const QString& text) {
    return AnswerNumber(AskAbortRetryIgnore(text, StepRunner::Default::Retry, AppTitle()));
}

void StopBox(const QString& text) { Show(text, AppTitle(), MB_OK, MB_ICONHAND); }
void WarnBox(const QString& text) { Show(text, AppTitle(), MB_OK, MB_ICONEXCLAMATION); }
void WarnBoxOwnTitle(const QString& text, const QString& title) { Show(text, title, MB_OK, MB_ICONEXCLAMATION); }
void InfoBoxPlain(const QString& text) { Show(text, AppTitle(), MB_OK, MB_ICONINFORMATION); }
void InfoBoxOwnTitle(const QString& text, const QString& title) { Show(text, title, MB_OK, MB_ICONINFORMATION); }
int InfoBox(const QString& text) { return Show(text, sTitle(), MB_OK, MB_ICONINFORMATION); }
int InfoBoxOwnTitleResult(const QString& text, const QString& title) {
    return Show(text, title, MB_OK, MB_ICONINFORMATION);
}

int OKCancelBox(const QString& text) { return Show(text, sTitle(), MB_OKCANCEL, MB_ICONQUESTION); }
int OKCancelBoxOwnTitle(const QString& text, const QString& title) {
    return Show(text, title, MB_OKCANCEL, MB_ICONQUESTION);
}

int YesNoCancelBox(const QString& text) { return YesNoCancelOneTwoThree(text, sTitle()); }
int YesNoCancelBoxOwnTitle(const QString& text, const QString& title) { return YesNoCancelOneTwoThree(text, title); }

// Passes the raw code on, so 2 means Cancel here while 2 from YesNoCancelBox means No.
int YesNoCancelBoxDefNo(const QString& text) {
    return Show(text, sTitle(), MB_YESNOCANCEL, MB_ICONQUESTION, MB_DEFBUTTON2);
}
int YesNoCancelBoxDefNoOwnTitle(const QString& text, const QString& title) {
    return Show(text, title, MB_YESNOCANCEL, MB_ICONQUESTION, MB_DEFBUTTON2);
}

int RetryCancelBox(const QString& text) {
    return Show(text, sTitle(), MB_RETRYCANCEL, MB_ICONEXCLAMATION) == IDRETRY ? 1 : 2;
}

void ContinueMessagesBox(const QString& text, bool& suppressed) {
    if (suppressed) return;
    const int answer = Show(text + QStringLiteral("\r\n\r\nContinue to receive messages?"), AppTitle(),
                            MB_YESNOCANCEL, MB_ICONNONE);
    // Cancel silences the message just as No does. The flag belongs to the caller, who decides how
    // long the silence lasts.
    if (answer != IDYES) suppressed = true;
}

int AlertBoxLayout(const QString& message, int minWidth, int& top, int& left, int& bottom, int& right) {
    const QString crlf = QStringLiteral("\r\n");
    QString copy = message;
    // The loop below counts a line only when it finds its CR LF, so the last line needs one too.
    // An empty message becomes one line of width 0.
    if (!copy.endsWith(crlf)) copy += crlf;

    int width = 0;
    int lines = 0;
    for (qsizetype start = 0, end; (end = copy.indexOf(crlf, start)) >= 0; start = end + 2) {
        width = std::max(width, int(end - start));
        ++lines;
    }
    if (width < minWidth) width = minWidth;
    // The cap comes after the minimum, so 78 wins over a larger minWidth.
    if (width > 78) width = 78;

    // An empty message with a minWidth of 0 leaves the width at 0, which must not become the
    // divisor.
    if (width > 0) {
        // Long lines wrap: the whole length (line breaks included) over the width, rounded halves to even.
        const double rows = double(message.size()) / width;
        // One line of 200 characters at width 78 gives 2.56, hence 3 rows.
        if (rows > lines) lines = int(std::nearbyint(rows));
    }

    // Top and left must be settled before bottom and right, which build on them. With 3 lines and
    // width 40, top is 11, left 20, bottom 15 and right 61.
    if (top == 0) top = (26 - lines) / 2;
    if (left == 0) left = (81 - width) / 2;
    if (bottom == 0) bottom = top + lines + 1;
    if (right == 0) right = left + width + 1;
    return width;
}

void PlainBox(const QString& text) { Show(text, AppTitle(), MB_OK, MB_ICONNONE); }

// Each mask picks one group of bits: 0x124 splits into buttons 4, icon 0x20 and default button
// 0x100. Bits above 0xF00 are dropped.
int FlaggedBox(const QString& text, int flags, const QString& title) {
    return Show(text, title.isEmpty() ? AppTitle() : title, flags & 0x0F, flags & 0xF0, flags & 0xF00);
}

}  // namespace app
