#pragma once
// The message-box wrappers: each fixes icon, buttons, default button and title of one kind of box, so every
// message of the program looks the same. Texts separate lines with CR LF. "Application title" and sTitle are both
// the program title (GLOBAL.sTitle). Boxes reach the user through platform::ui().
#include <QString>

namespace app {

// Abort/Retry/Ignore, no icon, the application title; Ignore / Retry is the default. Returns 3, 4 or 5.
// Both ask through platform::AskAbortRetryIgnore, the box platform::StepRunner shows.
int ErrorBoxAbortRetryIgnore(const QString& text);
int ErrorBoxRetryDefault(const QString& text);
// The product utilities' name for the box with Ignore as its default: the same box.
inline int ErrorBoxIgnoreDefault(const QString& text) { return ErrorBoxAbortRetryIgnore(text); }

// OK boxes: stop (the program ends after it), exclamation (bad input), information.
void StopBox(const QString& text);
void WarnBox(const QString& text);
void WarnBoxOwnTitle(const QString& text, const QString& title);
void InfoBoxPlain(const QString& text);
void InfoBoxOwnTitle(const QString& text, const QString& title);
int InfoBox(const QString& text);                                          // 1
int InfoBoxOwnTitleResult(const QString& text, const QString& title);      // 1

// Questions. OK/Cancel: 1 or 2. Yes/No/Cancel with Yes default: 1 Yes, 2 No, 3 anything else (Escape too).
// Yes/No/Cancel with No default: the answer code 6, 7 or 2. Retry/Cancel: 1 Retry, else 2.
int OKCancelBox(const QString& text);
int OKCancelBoxOwnTitle(const QString& text, const QString& title);
int YesNoCancelBox(const QString& text);
int YesNoCancelBoxOwnTitle(const QString& text, const QString& title);
int YesNoCancelBoxDefNo(const QString& text);
int YesNoCancelBoxDefNoOwnTitle(const QString& text, const QString& title);
int RetryCancelBox(const QString& text);

// Boxes that routines compose themselves: an OK box without icon, and a box from flags (buttons | icon |
// default button) with the program title when no title is given; the answer code.
void PlainBox(const QString& text);
int FlaggedBox(const QString& text, int flags, const QString& title = QString());

// The repeated warning a user can silence: nothing when suppressed is True; otherwise asks
// text + "Continue to receive messages?" and sets suppressed True on any answer but Yes. Nothing sets it back.
void ContinueMessagesBox(const QString& text, bool& suppressed);

// Places an alert box on the 80 x 25 character-cell screen. The width is the longest line of the message (a final
// CR LF assumed), at least minWidth and at most 78; long messages get more rows. Each of top, left, bottom and
// right is computed only when passed as 0. Returns the width in cells.
int AlertBoxLayout(const QString& message, int minWidth, int& top, int& left, int& bottom, int& right);

}  // namespace app
