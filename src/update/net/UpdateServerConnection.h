#pragma once
// The update check's two requests to the update web server: a connection test (3 s) and a request whose reply
// comes back as text (5 s). Failures never raise: TestNetwork answers False, GetData a text beginning
// "error: Unable to contact server " and the error number (libcurl's code; see platform/HttpRequests.h).
#include <QString>

#include "platform/net/HttpRequests.h"

namespace update {

// The longest reply the update check reads: a version line and its notes. A longer one is an error reply
// ("error: The update server's reply is larger than ...").
inline constexpr qint64 kMaxUpdateReplyBytes = 256 * 1024;

class UpdateServerConnection {
public:
    // caFile: an extra CA bundle for https ("" the system's).
    explicit UpdateServerConnection(QString caFile = QString()) : caFile_(std::move(caFile)) {
        session_.MaxReplyBytes = kMaxUpdateReplyBytes;
    }

    bool TestNetwork(const QString& URL);
    // Method "POST" or "GET" in any case; any other method sends nothing and gives an empty text.
    QString GetData(const QString& URL, const QString& Script, const QString& Param, const QString& Method);
    void CancelRequest();
    int lastError() const { return lastError_; }
    void setCaFile(const QString& caFile) { caFile_ = caFile; }

private:
    platform::HttpSession session_;
    QString caFile_;
    int lastError_ = 0;
};

}  // namespace update
