#pragma once
// Refreshing the benchmark index file by download. The download goes to a temporary file beside qxroi.ini and
// replaces it only when it reads whole as an index file (IndexFileProblem) and keeps every index of the file it
// replaces, so a failed, cut-short or foreign download never replaces a good file; otherwise the user is told why.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace returns {

// Fetches "qxroi.ini" into the given path, showing its own window and messages; true when it reported a result.
using IndexFileDownload = std::function<bool(const QString& fileName, const QString& targetPath, const QString& caption)>;
// Installed by the update service at start-up.
void SetIndexFileDownload(IndexFileDownload download);

// The largest index file a download may bring (and this check reads).
inline constexpr qint64 kMaxIndexFileBytes = 32 * 1024 * 1024;

// Why the file cannot serve as the benchmark index file, "" when it can: it must be a non-empty text of at most
// kMaxIndexFileBytes with an [Index] list, a valid "Last Updated" date, and for each listed index its section with
// at least one monthly value, every monthly value a number; and it must list every index of `replaced` (the file
// it would replace; "" or a missing file asks nothing).
QString IndexFileProblem(const QString& path, const QString& replaced = QString());
// Whether the file reads as a benchmark index file (IndexFileProblem is empty).
bool IsIndexFile(const QString& path);
// Replaces qxroi.ini by the downloaded file when it passes IndexFileProblem against the present qxroi.ini; the
// downloaded file is removed either way. Answers "" when it was taken, else the reason.
QString ReplaceIndexFileFrom(const QString& downloaded);
// The download with the caption "Checking for newer update to qxroi.ini..."; ok when the download reported a
// result and the file it brought was taken. A file that was not taken is named in a box with the reason.
bool RetrieveIndexes();

}  // namespace returns
