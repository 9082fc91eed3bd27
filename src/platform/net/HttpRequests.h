#pragma once
// HTTP requests over libcurl, blocking. A host is a URL ("https://updates.example.com"; a bare host name means
// https). https peers are always verified (the system's certificate store, or the CA file given); a plain http URL
// is used only for a loopback host, and nothing ever falls back from https to http.
//
// Error numbers are libcurl's codes (0 success; 7 cannot connect, 28 timed out, 6 host not resolved, 60 a
// certificate that does not verify), plus kHttpPlainRefused for a plain http URL to a host off this machine and
// kHttpReplyTooLarge for a reply body longer than the session's limit (MaxReplyBytes; refused by its announced
// length before anything is read, else stopped once that much has arrived: a reply is never held beyond it).
#include <QByteArray>
#include <QString>
#include <atomic>

namespace platform {

inline constexpr int kHttpPlainRefused = 1000;
inline constexpr int kHttpReplyTooLarge = 1001;
inline constexpr qint64 kDefaultMaxReplyBytes = 1024 * 1024;

struct HttpHost {
    QString url;     // scheme, host and port; a path in it is ignored
    QString caFile;  // extra CA bundle for https ("" the system's)
};

// The URL a host setting stands for ("" when it is not a usable one): the scheme defaults to https.
QString NormalizedHostUrl(const QString& hostSetting);
bool IsLoopbackHost(const QString& host);

struct HttpResult {
    int error = 0;     // 0 success
    QByteArray body;   // the reply as received
};

class HttpSession {
public:
    // Opens a connection to the host and closes it again: 0 when it could be opened.
    int Connect(const HttpHost& host, int timeoutSeconds);
    // POST (body as the form data) or GET (script + "?" + query). The reply body whatever the status code.
    HttpResult Post(const HttpHost& host, int timeoutSeconds, const QString& script, const QByteArray& body);
    HttpResult Get(const HttpHost& host, int timeoutSeconds, const QString& scriptAndQuery);
    // Stops a running request (from an event handler, or from another thread).
    void Cancel() { cancel_ = true; }
    // 2 while a request runs, 0 otherwise (above 1 means "in progress").
    int State() const { return running_ ? 2 : 0; }
    // The longest reply body a request takes (what fits what the caller reads).
    qint64 MaxReplyBytes = kDefaultMaxReplyBytes;

private:
    HttpResult Run(const HttpHost& host, int timeoutSeconds, const QString& path, const QByteArray* postBody,
                   bool connectOnly);
    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
};

}  // namespace platform
