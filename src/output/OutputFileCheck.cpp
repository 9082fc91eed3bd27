/*
 * Settles with the user whether an output path may be written, going back to the existence check
 * after each Retry.
 */
#include "output/OutputFileCheck.h"

#include <QFile>
#include <QFileInfo>

#include "app/AlertDialogs.h"
#include "app/ErrorTexts.h"
#include "platform/RuntimeErrors.h"

namespace output {

bool ConfirmOutputFile(const QString& path) {
    const QString crlf = QStringLiteral("\r\n");
    for (;;) {
        if (!QFileInfo::exists(path)) return true;
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            if (app::FileWriteErrorBox(platform::kErrPathFileAccess, path) == 1) continue;
            return false;
        }
        const qint64 size = file.size();
        file.close();
        if (size == 0) return true;
        const int answer = app::AlertB3Box(QStringLiteral("File:") + crlf + QStringLiteral("     ") + path + crlf +
                                               QStringLiteral("already exists. ") + crlf + QStringLiteral("Append?"),
                                           QStringLiteral("&Replace"), QStringLiteral("&Append"));
        // Answer 1 goes ahead with the old content left in place, 3 deletes it first, and other
        // answers stop. Both ways on return true, so a caller learns from the file itself whether
        // text remains.
        if (answer == 1) return true;
        if (answer != 3) return false;
        if (QFile::remove(path)) return true;
        if (app::FileWriteErrorBox(platform::kErrPathFileAccess, path) != 1) return false;
    }
}

}  // namespace output
