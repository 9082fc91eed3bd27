#pragma once
// Plain read and write of one key of a named settings file (a name without a folder lies in the Windows folder).
#include <QString>

namespace app::settings {

// The value as stored (at most 1,023 characters: the 1,024-character buffer keeps one for its end), or "".
QString ReadIniValue(const QString& file, const QString& section, const QString& key);
// 1 when written; 0 when the file could not be written or the arguments fail CheckIniArguments (nothing is
// written then).
int WriteIniValue(const QString& file, const QString& section, const QString& key, const QString& value);
// 1 when the key or the value is longer than 1,024 characters or the section or key is empty, else 0.
int CheckIniArguments(const QString& section, const QString& key, const QString& value);

}  // namespace app::settings
