#pragma once
// Where the update subsystem reaches the maker and what it may send: the program's own settings file (ob090.ini in
// the program folder), section "Software Update". Nothing here is built in but harmless defaults; an account's
// password lives only in this file (never in a log, a box or a URL), which is then kept readable by its owner only.
//
//   UpdateServer           the update web server, a URL (https unless a loopback host is named with http://)
//   CaFile                 an extra CA bundle for https and FTP over TLS ("" the system's store)
//   Updater                the update installer command (program and arguments); "" none configured
//   FtpHost, FtpPort       the maker's FTP server (port 21 by default)
//   FtpDirectory           the download folder on it ("/ftp": absolute, so that the listing after the login
//                          finds it again)
//   FtpAnonymousPassword   the e-mail address given as the anonymous password
//   FtpUser, FtpPassword   the upload account
//   FtpAllowPlainPassword  1: the upload password may go over FTP without TLS (off by default)
//   MakerName, SupportPhone  the texts of the "not found" message
#include <QString>

namespace update {

struct UpdateSettings {
    QString updateServer;
    QString caFile;
    QString updater;
    QString ftpHost;
    int ftpPort = 21;
    QString ftpDirectory;
    QString ftpAnonymousPassword;
    QString ftpUser;
    QString ftpPassword;
    bool ftpAllowPlainPassword = false;
    QString makerName;
    QString supportPhone;
};

// The settings file: the program folder's ob090.ini.
QString UpdateSettingsFile();
UpdateSettings ReadUpdateSettings();

}  // namespace update
