/*
 * Writes log text as UTF-8, opening and closing the file within each call, so no handle is kept
 * between lines. LogLine, LogText and LogAndShow append through WriteLogFile and ask LogFilePath
 * for the file each time.
 */
#include "app/LogFile.h"

#include <QFile>

#include "app/CommonDefaults.h"
#include "app/FileNames.h"
#include "app/MessageBoxes.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "platform/UiService.h"

namespace app {

void WriteLogFile(const QString& file, const QString& text, bool append) {
    platform::StepRunner runner([&file](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + e.description() + QString::number(e.number()) +
               QStringLiteral(" writing log file ") + file;
    });
    // Open, write and flush form one step with its own QFile, so a Retry starts again from the
    // open. QFile buffers what it writes; without the flush, a full disk could go unnoticed until
    // the file closes.
    runner.step([&] {
        QFile f(file);
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
        if (!f.open(mode) || f.write(text.toUtf8()) < 0 || !f.flush())
            throw platform::RuntimeError(75, QStringLiteral("Path/File access error"));
    });
}

QString LogFilePath() {
    // The table's "C:qxdata.log" is the file in the current folder; a file name here holds no drive.
    const QString name = CurrentFolderName(LogFileName());
    return name.isEmpty() ? platform::ProgramFile(QStringLiteral("qxdata.log")) : name;
}

void LogLine(const QString& text) { WriteLogFile(LogFilePath(), text, true); }

void LogText(const QString& text) { WriteLogFile(LogFilePath(), text + QStringLiteral("\r\n"), true); }

// The text is logged before the box waits for the user, and it is logged whatever suppressed
// holds, as that flag is handed to the box alone.
void LogAndShow(const QString& text, bool& suppressed) {
    LogText(text);
    app::ContinueMessagesBox(
        text + QStringLiteral("\r\n\r\nMessage is recorded in the log file."), suppressed);
}

}  // namespace app
