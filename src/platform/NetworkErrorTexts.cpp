/*
 * Turns the number of a network error into an English text and, when the caller asks for it, the
 * name of its constant. The data sits in two constant tables, one for socket errors and one for
 * transfer-layer errors, and both public functions hand their table to one shared lookup. That
 * lookup walks the rows from the top and copies the strings of the row it finds into Qt strings.
 * Nothing is kept between calls, so they may come in any order, and a new error needs only a new
 * row.
 */
#include "platform/NetworkErrorTexts.h"

namespace platform {
namespace {

// One line of a table. Both tables share this shape so that a single lookup can serve them, and
// the rows below fill the fields by position: number, name, text. Swapping the two string fields
// would still compile, but would hand out names as texts.
struct ErrorRow {
    // Signed, because the socket table holds a negative key.
    long key;
    // Meant for display more than for comparison: the row for 1004 holds two names joined by "or",
    // so a test for equality with either one of them fails.
    const char* constant;
    // Handed to the caller unchanged, including the blank at the end of some rows, such as 12004
    // and 12006.
    const char* text;
};

// The success row follows the same shift as the others: 0 less 10000 is -10000. A plain 0 matches
// no row here and so comes back as "Unknown Error", not "No Error". The ascending order helps the
// reader only; the lookup doesn't depend on it.
const ErrorRow kSocketRows[] = {
    {-10000, "WSABASEERR", "No Error"},
    {4, "WSAEINTR", "Interrupted system call"},
    {9, "WSAEBADF", "Bad file number"},
    {13, "WSAEACCES", "Permission denied"},
    {14, "WSAEFAULT", "Bad address"},
    {22, "WSAEINVAL", "Invalid argument"},
    {24, "WSAEMFILE", "Too many open files"},
    {35, "WSAEWOULDBLOCK", "Operation would block"},
    {36, "WSAEINPROGRESS", "Operation now in progress"},
    {37, "WSAEALREADY", "Operation already in progress"},
    {38, "WSAENOTSOCK", "Socket operation on non-socket"},
    {39, "WSAEDESTADDRREQ", "Destination address required"},
    {40, "WSAEMSGSIZE", "Message too long"},
    {41, "WSAEPROTOTYPE", "Protocol wrong type for socket"},
    {42, "WSAENOPROTOOPT", "Bad protocol option"},
    {43, "WSAEPROTONOSUPPORT", "Protocol not supported"},
    {44, "WSAESOCKTNOSUPPORT", "Socket type not supported"},
    {45, "WSAEOPNOTSUPP", "Operation not supported on socket"},
    {46, "WSAEPFNOSUPPORT", "Protocol family not supported"},
    {47, "WSAEAFNOSUPPORT", "Address family not supported by protocol family"},
    {48, "WSAEADDRINUSE", "Address already in use"},
    {49, "WSAEADDRNOTAVAIL", "Can't assign requested address"},
    {50, "WSAENETDOWN", "Network is down"},
    {51, "WSAENETUNREACH", "Network is unreachable"},
    {52, "WSAENETRESET", "Net dropped connection or reset"},
    {53, "WSAECONNABORTED", "Software caused connection abort"},
    {54, "WSAECONNRESET", "Connection reset by peer"},
    {55, "WSAENOBUFS", "No buffer space available"},
    {56, "WSAEISCONN", "Socket is already connected"},
    {57, "WSAENOTCONN", "Socket is not connected"},
    {58, "WSAESHUTDOWN", "Can't send after socket shutdown"},
    {59, "WSAETOOMANYREFS", "Too many references, can't splice"},
    {60, "WSAETIMEDOUT", "Connection timed out"},
    {61, "WSAECONNREFUSED", "Connection refused"},
    {62, "WSAELOOP", "Too many levels of symbolic links"},
    {63, "WSAENAMETOOLONG", "File name too long"},
    {64, "WSAEHOSTDOWN", "Host is down"},
    {65, "WSAEHOSTUNREACH", "No Route to Host"},
    {66, "WSAENOTEMPTY", "Directory not empty"},
    {67, "WSAEPROCLIM", "Too many processes"},
    {68, "WSAEUSERS", "Too many users"},
    {69, "WSAEDQUOT", "Disc Quota Exceeded"},
    {70, "WSAESTALE", "Stale NFS file handle"},
    {71, "WSAEREMOTE", "Too many levels of remote in path"},
    {91, "WSASYSNOTREADY", "Network SubSystem is unavailable"},
    {92, "WSAVERNOTSUPPORTED", "WINSOCK DLL Version out of range"},
    {93, "WSANOTINITIALISED", "Successful WSASTARTUP not yet performed"},
    {1001, "WSAHOST_NOT_FOUND", "Host not found"},
    {1002, "WSATRY_AGAIN", "Non-Authoritative Host not found"},
    {1003, "WSANO_RECOVERY", "Non-Recoverable errors: FORMERR, REFUSED, NOTIMP"},
    {1004, "WSANO_DATA or WSANO_ADDRESS", "Valid name, no data record of requested type *OR* No address, look for MX record"},
};

// Keys here are the full error numbers, with no shift. The numbers have gaps: 12035, for example,
// has no row and reads as "Unknown Error". In several rows, such as 12033 and 12037, the text is
// the constant's name again, so a message that shows both repeats itself. The text of 12003 only
// points to the server's own message; fetching that is left to the caller.
const ErrorRow kInternetRows[] = {
    {80, "", "File Exists"},
    {87, "", "Bad or Missing Parameter"},
    {12001, "ERROR_INTERNET_OUT_OF_HANDLES", "No more handles could be generated at this time."},
    {12002, "ERROR_INTERNET_TIMEOUT", "The request has timed out."},
    {12003, "ERROR_INTERNET_EXTENDED_ERROR", "An extended error was returned from the server. This is typically a string or buffer containing a verbose error message. Call InternetGetLastResponseInfo to retrieve the error text."},
    {12004, "ERROR_INTERNET_INTERNAL_ERROR", "An internal error has occurred. "},
    {12005, "ERROR_INTERNET_INVALID_URL", "The URL is invalid."},
    {12006, "ERROR_INTERNET_UNRECOGNIZED_SCHEME", "The URL scheme could not be recognized, or is not supported. "},
    {12007, "ERROR_INTERNET_NAME_NOT_RESOLVED", "The server name could not be resolved."},
    {12008, "ERROR_INTERNET_PROTOCOL_NOT_FOUND", "The requested protocol could not be located. "},
    {12009, "ERROR_INTERNET_INVALID_OPTION", "A request to InternetQueryOption or InternetSetOption specified an invalid option value."},
    {12010, "ERROR_INTERNET_BAD_OPTION_LENGTH", "The length of an option supplied to InternetQueryOption or InternetSetOption is incorrect for the type of option specified."},
    {12011, "ERROR_INTERNET_OPTION_NOT_SETTABLE", "The request option can not be set, only queried. "},
    {12012, "ERROR_INTERNET_SHUTDOWN", "The Win32 Internet function support is being shut down or unloaded."},
    {12013, "ERROR_INTERNET_INCORRECT_USER_NAME", "The request to connect and log on to an FTP server could not be completed because the supplied user name is incorrect."},
    {12014, "ERROR_INTERNET_INCORRECT_PASSWORD", "The request to connect and log on to an FTP server could not be completed because the supplied password is incorrect."},
    {12015, "ERROR_INTERNET_LOGIN_FAILURE", "The request to connect to and log on to an FTP server failed. "},
    {12016, "ERROR_INTERNET_INVALID_OPERATION", "The requested operation is invalid."},
    {12017, "ERROR_INTERNET_OPERATION_CANCELLED", "The operation was canceled, usually because the handle on which the request was operating was closed before the operation completed."},
    {12018, "ERROR_INTERNET_INCORRECT_HANDLE_TYPE", "The type of handle supplied is incorrect for this operation."},
    {12019, "ERROR_INTERNET_INCORRECT_HANDLE_STATE", "The requested operation cannot be carried out because the handle supplied is not in the correct state."},
    {12020, "ERROR_INTERNET_NOT_PROXY_REQUEST", "The request cannot be made via a proxy."},
    {12021, "ERROR_INTERNET_REGISTRY_VALUE_NOT_FOUND", "A required registry value could not be located."},
    {12022, "ERROR_INTERNET_BAD_REGISTRY_PARAMETER", "A required registry value was located but is an incorrect type or has an invalid value."},
    {12023, "ERROR_INTERNET_NO_DIRECT_ACCESS", "Direct network access cannot be made at this time."},
    {12024, "ERROR_INTERNET_NO_CONTEXT", "An asynchronous request could not be made because a zero context value was supplied."},
    {12025, "ERROR_INTERNET_NO_CALLBACK", "An asynchronous request could not be made because a callback function has not been set."},
    {12026, "ERROR_INTERNET_REQUEST_PENDING", "The required operation could not be completed because one or more requests are pending."},
    {12027, "ERROR_INTERNET_INCORRECT_FORMAT", "The format of the request is invalid."},
    {12028, "ERROR_INTERNET_ITEM_NOT_FOUND", "The requested item could not be located."},
    {12029, "ERROR_INTERNET_CANNOT_CONNECT", "The attempt to connect to the server failed."},
    {12030, "ERROR_INTERNET_CONNECTION_ABORTED", "The connection with the server has been terminated."},
    {12031, "ERROR_INTERNET_CONNECTION_RESET", "The connection with the server has been reset."},
    {12032, "ERROR_INTERNET_FORCE_RETRY", "Calls for the Win32 Internet function to redo the request."},
    {12033, "ERROR_INTERNET_PROXY_REQUEST", "ERROR_INTERNET_PROXY_REQUEST"},
    {12034, "ERROR_INTERNET_NEED_UI", "ERROR_INTERNET_NEED_UI"},
    {12036, "ERROR_INTERNET_HANDLE_EXISTS", "The request failed because the handle already exists."},
    {12037, "ERROR_INTERNET_SEC_CERT_DATE_INVALID", "ERROR_INTERNET_SEC_CERT_DATE_INVALID"},
    {12038, "ERROR_INTERNET_SEC_CERT_CN_INVALID", "ERROR_INTERNET_SEC_CERT_CN_INVALID"},
    {12039, "ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR", "ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR"},
    {12040, "ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR", "ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR"},
    {12041, "ERROR_INTERNET_MIXED_SECURITY", "Indicates that the content is not entirely secure. Some of the content being viewed may have come from unsecured servers."},
    {12042, "ERROR_INTERNET_CHG_POST_IS_NON_SECURE", "ERROR_INTERNET_CHG_POST_IS_NON_SECURE"},
    {12043, "ERROR_INTERNET_POST_IS_NON_SECURE", "ERROR_INTERNET_POST_IS_NON_SECURE"},
    {12044, "ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED", "ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED"},
    {12045, "ERROR_INTERNET_INVALID_CA", "ERROR_INTERNET_INVALID_CA"},
    {12046, "ERROR_INTERNET_CLIENT_AUTH_NOT_SETUP", "Client authorization is not set up on this computer"},
    {12047, "ERROR_INTERNET_ASYNC_THREAD_FAILED", "ERROR_INTERNET_ASYNC_THREAD_FAILED"},
    {12048, "ERROR_INTERNET_REDIRECT_SCHEME_CHANGE", "ERROR_INTERNET_REDIRECT_SCHEME_CHANGE"},
    {12110, "ERROR_FTP_TRANSFER_IN_PROGRESS", "An FTP transfer is already in progress on this connection."},
    {12111, "ERROR_FTP_DROPPED", "The FTP operation was not completed because the session was aborted."},
    // Our own: a server that sends more than the transfer may bring (platform/net/FtpControl.h).
    {12120, "", "The file on the server is larger than this transfer may bring; it was not taken."},
    {12121, "", "The server sent a reply too long to be an FTP reply; the connection was closed."},
};

// Taking the table by reference to an array keeps its length N in the type, so the loop knows
// where to stop without an end marker or a separate count. A plain pointer would lose that length.
// Each table length gets its own instance of the function.
template <std::size_t N>
QString Lookup(const ErrorRow (&rows)[N], long number, QString* constantName) {
    // A linear search over a few dozen rows, in which the first match wins: a second row with the
    // same key would never be reached.
    for (const ErrorRow& row : rows) {
        if (row.key != number) continue;
        // A null pointer means the caller doesn't want the name.
        if (constantName) *constantName = QString::fromLatin1(row.constant);
        // fromLatin1 makes one character of each byte, so the table texts must stay within
        // Latin-1. An accented letter saved as two UTF-8 bytes would show as two wrong characters.
        return QString::fromLatin1(row.text);
    }
    // Without this, a caller that uses the same string for several lookups would keep the name of
    // an earlier error beside "Unknown Error".
    if (constantName) constantName->clear();
    return QStringLiteral("Unknown Error");
}

}  // namespace

// The number is passed on as it is, so the caller must already have taken off the 10000. A Winsock
// time-out, 10060, has to arrive as 60 to give "Connection timed out"; 10060 itself finds no row.
QString WsaErrorText(long number, QString* constantName) { return Lookup(kSocketRows, number, constantName); }

// Searches its own table only, with no fallback to the socket rows: 12002 gives "The request has
// timed out." and ERROR_INTERNET_TIMEOUT, while the socket key 60 gives "Unknown Error" here. The
// caller must therefore know which kind of error it holds.
QString InternetErrorText(long number, QString* constantName) { return Lookup(kInternetRows, number, constantName); }

}  // namespace platform
