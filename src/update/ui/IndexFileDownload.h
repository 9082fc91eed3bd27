#pragma once
// The benchmark index file's refresh through the FTP download window: installed at start-up as the download the
// return reports' "Retrieve Indexes" uses.
namespace update {

void InstallIndexFileDownload();

}  // namespace update
