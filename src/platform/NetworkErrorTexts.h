#pragma once
// Texts of the network error numbers the FTP control reports: socket errors keyed by their number less 10000 (so
// -10000 is "No Error", 61 a refused connection, 60 a time-out, 1001 an unknown host), and transfer-layer errors
// keyed by their number (12001 to 12048, 12110, 12111, and 80 and 87). A number in neither table gives
// "Unknown Error" and an empty constant name.
#include <QString>

namespace platform {

QString WsaErrorText(long number, QString* constantName = nullptr);
QString InternetErrorText(long number, QString* constantName = nullptr);

}  // namespace platform
