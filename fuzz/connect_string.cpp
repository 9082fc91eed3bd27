// A connect string as qxsql.ini gives it: its values, the ODBC text made of it and the masked form for boxes and
// the trace (which must never hold the password it was given).
#include <cstddef>
#include <cstdint>

#include "platform/ConnectString.h"
#include "platform/SqlDialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::ConnectString connect(text);
    (void)connect.value({QStringLiteral("Data Source"), QStringLiteral("DBQ")});
    (void)connect.value({QStringLiteral("Server"), QStringLiteral("Port"), QStringLiteral("Database")});
    (void)platform::MssqlOdbcConnectString(connect);
    (void)platform::MaskConnectSecrets(text);
    return 0;
}
