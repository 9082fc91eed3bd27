/*
 * Each request runs as one blocking libcurl transfer. Connect, Post and Get only choose arguments
 * for Run, which normalizes the host setting, refuses it before any traffic if it is unusable or
 * plain http to a non-loopback host, and then sets up a handle used for that call alone. During
 * the transfer libcurl calls back into AppendBody, which collects the reply up to the limit, and
 * Progress, which polls the session's cancel flag. The HTTP status is not examined, so an error
 * page counts as success.
 */
#include "platform/net/HttpRequests.h"

#include <curl/curl.h>

#include <QHostAddress>
#include <QUrl>
#include <algorithm>

namespace platform {
namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct BodyTarget {
    QByteArray* body;
    qint64 limit;
    bool tooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    auto* t = static_cast<BodyTarget*>(target);
    const qint64 n = qint64(size * count);
    // The check comes before the append, so the body never exceeds the limit: with a limit of 10
    // and 8 bytes held, a piece of 2 is taken and a piece of 3 is refused. The flag lets Run tell
    // this stop from other write errors.
    if (t->body->size() + n > t->limit) {
        t->tooLarge = true;
        return 0;  // libcurl stops the transfer with a write error
    }
    t->body->append(data, qsizetype(n));
    return size * count;
}

// A nonzero return makes libcurl abort the transfer, so a cancelled request ends with
// CURLE_ABORTED_BY_CALLBACK.
int Progress(void* cancelFlag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(cancelFlag)->load() ? 1 : 0;
}

}  // namespace

bool IsLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString NormalizedHostUrl(const QString& hostSetting) {
    QString text = hostSetting.trimmed();
    if (text.isEmpty()) return QString();
    if (!text.contains(QLatin1String("://"))) text = QStringLiteral("https://") + text;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QString();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return QString();
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    if (url.port() > 0) base.setPort(url.port());
    return base.toString();
}

int HttpSession::Connect(const HttpHost& host, int timeoutSeconds) {
    return Run(host, timeoutSeconds, QStringLiteral("/"), nullptr, true).error;
}

HttpResult HttpSession::Post(const HttpHost& host, int timeoutSeconds, const QString& script, const QByteArray& body) {
    return Run(host, timeoutSeconds, script, &body, false);
}

HttpResult HttpSession::Get(const HttpHost& host, int timeoutSeconds, const QString& scriptAndQuery) {
    return Run(host, timeoutSeconds, scriptAndQuery, nullptr, false);
}

HttpResult HttpSession::Run(const HttpHost& host, int timeoutSeconds, const QString& path, const QByteArray* postBody,
                            bool connectOnly) {
    // Being a function static, it is built once, on the first request, even if several threads get
    // here together.
    static CurlGlobal global;
    HttpResult result;
    const QString base = NormalizedHostUrl(host.url);
    if (base.isEmpty()) {
        result.error = CURLE_URL_MALFORMAT;
        return result;
    }
    const QUrl baseUrl(base);
    if (baseUrl.scheme() == QLatin1String("http") && !IsLoopbackHost(baseUrl.host())) {
        result.error = kHttpPlainRefused;
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = CURLE_FAILED_INIT;
        return result;
    }
    // The flag is cleared for each request, so a cancel left from an earlier one does not stop
    // this one. Both flags are set after the refusals above, which therefore leave State() at 0.
    cancel_ = false;
    running_ = true;
    QString target = path;
    if (!target.startsWith(QLatin1Char('/'))) target.prepend(QLatin1Char('/'));
    const QByteArray url = (base + target).toUtf8();
    const QByteArray caFile = host.caFile.toLocal8Bit();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as the reply itself. Following it could lead to a plain http host that
    // the check above never saw.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    // Without this libcurl never calls the progress function, and Cancel() would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel_);
    // A negative limit counts as 0. libcurl takes a maximum size of 0 as no limit, so in that case
    // AppendBody alone refuses a body that is not empty.
    BodyTarget sink{&result.body, std::max<qint64>(0, MaxReplyBytes)};
    if (connectOnly) {
        curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.limit));
        if (postBody) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // libcurl does not copy the body, so it must outlive the transfer; the caller's
            // reference does, since the call blocks. The explicit size lets it contain zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->constData());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(postBody->size()));
        }
    }
    result.error = int(curl_easy_perform(curl));
    curl_easy_cleanup(curl);
    // Both ways of hitting the limit give the same error and an empty body. After other failures,
    // such as a timeout, the part already received stays in the body.
    if (sink.tooLarge || result.error == CURLE_FILESIZE_EXCEEDED) {
        result.error = kHttpReplyTooLarge;
        result.body.clear();
    }
    running_ = false;
    return result;
}

}  // namespace platform
