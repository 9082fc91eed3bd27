#include "update/ui/IndexFileDownload.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "engines/returns/IndexRetrieval.h"
#include "update/ui/FtpDownloadWindow.h"

namespace update {

void InstallIndexFileDownload() {
    returns::SetIndexFileDownload([](const QString& fileName, const QString& target, const QString& caption) {
        // The window replaces the file it fetches; here it fetches into a folder of its own beside the target, and
        // the caller decides whether what arrived may take the index file's place.
        QTemporaryDir folder(QFileInfo(target).absolutePath() + QStringLiteral("/.download-XXXXXX"));
        if (!folder.isValid()) return false;
        int flag = 1;
        QString result;
        DownloadFileByFtp(fileName, folder.path() + QLatin1Char('/'), flag, result, caption,
                          returns::kMaxIndexFileBytes);
        if (result.isEmpty()) return false;
        QFile::remove(target);
        return QFile::rename(result, target);
    });
}

}  // namespace update
