#include "engines/returns/IndexRetrieval.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "app/MessageBoxes.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "platform/ProfileStrings.h"

namespace returns {

namespace {

IndexFileDownload& installedDownload() {
    static IndexFileDownload download;
    return download;
}

}  // namespace

void SetIndexFileDownload(IndexFileDownload download) { installedDownload() = std::move(download); }

bool IsIndexFile(const QString& path) {
    if (QFileInfo(path).size() <= 0) return false;
    const QString first = platform::GetPrivateProfileString(QStringLiteral("Index"), QStringLiteral("Index1"), QString(),
                                                            path, 1024);
    const QString updated = platform::GetPrivateProfileString(QStringLiteral("Updated"), QStringLiteral("Last Updated"),
                                                              QString(), path, 1024)
                                .trimmed();
    return !first.trimmed().isEmpty() && QDate::fromString(updated, QStringLiteral("yyyy/M/d")).isValid();
}

bool ReplaceIndexFileFrom(const QString& downloaded) {
    const bool good = IsIndexFile(downloaded);
    // rename(2) puts the new file in place in one step: a reader sees the old file or the new one.
    if (good && std::rename(QFile::encodeName(downloaded).constData(),
                            QFile::encodeName(RoiIndexFilePath()).constData()) == 0)
        return true;
    QFile::remove(downloaded);
    return false;
}

bool RetrieveIndexes() {
    const QString name = QStringLiteral("qxroi.ini");
    if (!installedDownload()) {
        app::WarnBox(QStringLiteral("Indexes cannot be retrieved: no download service is set up."));
        return false;
    }
    const QString temporary = RoiIndexFilePath() + QStringLiteral(".download");
    QFile::remove(temporary);
    if (!installedDownload()(name, temporary, QStringLiteral("Checking for newer update to ") + name +
                                                  QStringLiteral("..."))) {
        QFile::remove(temporary);
        return false;
    }
    if (ReplaceIndexFileFrom(temporary)) return true;
    app::WarnBox(QStringLiteral("The downloaded ") + RoiIndexFileTitle() +
                 QStringLiteral(" is incomplete or damaged.\r\nThe indexes were not changed."));
    return false;
}

}  // namespace returns
