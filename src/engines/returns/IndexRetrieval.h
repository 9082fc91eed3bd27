#pragma once
// Refreshing the benchmark index file by download. The download goes to a temporary file beside qxroi.ini and
// replaces it only when it reads as an index file (an [Index] list and a valid "Last Updated"), so a failed or
// cut-short download never replaces a good file.
#include <QString>
#include <functional>

namespace returns {

// Fetches "qxroi.ini" into the given path, showing its own window and messages; true when it reported a result.
using IndexFileDownload = std::function<bool(const QString& fileName, const QString& targetPath, const QString& caption)>;
// Installed by the update service at start-up.
void SetIndexFileDownload(IndexFileDownload download);

// Whether the file reads as a benchmark index file.
bool IsIndexFile(const QString& path);
// Replaces qxroi.ini by the downloaded file when it is an index file; the downloaded file is removed either way.
bool ReplaceIndexFileFrom(const QString& downloaded);
// The download with the caption "Checking for newer update to qxroi.ini..."; ok when the download reported a
// result and the file it brought was taken.
bool RetrieveIndexes();

}  // namespace returns
