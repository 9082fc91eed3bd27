/*
 * Builds the text of a file error box and shows it until the user picks Retry. ShowFileError makes
 * the text anew through FileErrorText on each round; Cancel followed by any answer but Yes brings
 * the same box back.
 */
#include "db/FileErrorBox.h"

#include <cmath>
#include <limits>

#include "app/CommonArea.h"
#include "app/ErrorTexts.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/Startup.h"
#include "platform/ErrorBox.h"
#include "platform/ProgramEnd.h"
#include "platform/UiService.h"

namespace db {

QString FileErrorText(double errorNumber, double errorLine, const QString& detail) {
    const double number = std::nearbyint(errorNumber);
    QString text;
    // The range is tested before the cast, since a number outside int16_t would not survive it. So
    // 3704 is looked up in the run-time table, while -2147467259 is shown as a number.
    if (number >= std::numeric_limits<int16_t>::min() && number <= std::numeric_limits<int16_t>::max()) {
        text = app::RunTimeErrorText(static_cast<int16_t>(number));
    } else {
        // Provider numbers do not fit the run-time error table: show the number itself.
        text = QStringLiteral("Application-defined or object-defined error (Error #") +
               platform::SignedNumberText(static_cast<long>(number)) + QStringLiteral(")\r\n\r\n");
    }
    if (!detail.isEmpty()) text += detail + QStringLiteral("\r\n");
    if (errorLine > 0)
        text += QStringLiteral("\r\nIn line ") + platform::SignedNumberText(static_cast<long>(std::nearbyint(errorLine)));
    return text;
}

void ShowFileError(double errorNumber, double errorLine, const LegacyFileStatus& status, QString& answer) {
    app::PleaseWaitOff();
    for (;;) {
        platform::MessageBoxRequest box;
        box.text = FileErrorText(errorNumber, errorLine, status.detail);
        box.title = GLOBAL.sTitle;
        box.buttons = platform::MB_RETRYCANCEL;
        box.icon = platform::MB_ICONEXCLAMATION;
        box.defaultButton = platform::MB_DEFBUTTON1;
        if (platform::ui().messageBox(box) == platform::IDRETRY) {
            answer = QString(QChar(13));
            return;
        }
        // A caller does not get this value back from a return: the loop returns only after Retry
        // has set CR.
        answer = GLOBAL.sEsc;
        if (app::YesNoCancelBox(QStringLiteral("Return to Windows?")) == 1)
            app::startup::EndProgram(platform::kFailureExitCode);
    }
}

}  // namespace db
