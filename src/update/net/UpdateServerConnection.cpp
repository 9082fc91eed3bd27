/*
 * Makes short web requests over one HTTP session, connecting before each request; a failed GetData
 * comes back as text starting with "error: ", while lastError_ keeps the number of the latest
 * outcome.
 */
#include "update/net/UpdateServerConnection.h"

namespace update {
namespace {

QString UnableToContact(int n) {
    // The limit is shown in whole KB: 262144 / 1024 gives 256.
    if (n == platform::kHttpReplyTooLarge)
        return QStringLiteral("error: The update server's reply is larger than ") +
               QString::number(kMaxUpdateReplyBytes / 1024) + QStringLiteral(" KB and was not read.");
    return QStringLiteral("error: Unable to contact server ") + QString::number(n);
}

}  // namespace

bool UpdateServerConnection::TestNetwork(const QString& URL) {
    if (session_.State() > 1) session_.Cancel();
    lastError_ = session_.Connect({URL, caFile_}, 3);
    return lastError_ == 0;
}

QString UpdateServerConnection::GetData(const QString& URL, const QString& Script, const QString& Param,
                                        const QString& Method) {
    const platform::HttpHost host{URL, caFile_};
    lastError_ = session_.Connect(host, 5);
    if (lastError_ != 0) return UnableToContact(lastError_);
    // The connection is already made here, so an unsupported method leaves with an empty text and
    // lastError_ at 0. For "get", Param is joined to the script after "?" without being encoded
    // here.
    const QString method = Method.toLower();
    platform::HttpResult result;
    if (method == QLatin1String("post"))
        result = session_.Post(host, 5, Script, Param.toUtf8());
    else if (method == QLatin1String("get"))
        result = session_.Get(host, 5, Script + QLatin1Char('?') + Param);
    else
        return QString();
    lastError_ = result.error;
    if (result.error != 0) return UnableToContact(result.error);
    return QString::fromUtf8(result.body);
}

void UpdateServerConnection::CancelRequest() {
    if (session_.State() > 1) session_.Cancel();
}

}  // namespace update
