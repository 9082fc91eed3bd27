#pragma once
// The running system's kind and version, filled once when an instance is made. This system is none of the kinds
// the suite's table knows, so its kind is 11 "[Unknown]"; the version numbers are the kernel's.
#include <QString>
#include <cstdint>

class OSInfo {
public:
    OSInfo();
    int OSEnum() const { return kind_; }
    QString OSName() const;
    int OSMajorVersion() const { return major_; }
    int OSMinorVersion() const { return minor_; }
    int OSSPMajorVersion() const { return 0; }
    int OSSPMinorVersion() const { return 0; }
    long OSBuildNumber() const { return build_; }
    QString PSSInfo() const { return servicePack_; }
    bool IsNT() const { return kind_ > 5; }
    bool IsWin98() const { return kind_ == 3 || kind_ == 4; }
    bool IsWin2K() const { return kind_ == 10; }
    bool SupportsVerify() const { return false; }
    int OSProductType() const { return 0; }
    int OSSuiteType() const { return 0; }
    // Check type 1 equal, 2 greater, 3 greater or equal, 4 less, 5 less or equal; a negative part is left out.
    // Compares major, minor and build in that order; any other check type gives False.
    bool CheckVersion(int checkType, int major, int minor, long build, int spMajor, int spMinor) const;
    // False: the system offers no suite verification.
    bool CheckSuites(long suiteMask, bool all) const;
    static QString KindName(int kind);
    static int16_t SignedLow16(long value);

private:
    int kind_ = 11;
    int major_ = 0;
    int minor_ = 0;
    long build_ = 0;
    QString servicePack_;
};

namespace app {
// No terminal-services suite here: always False.
bool IsTerminalServer();
}  // namespace app
