/*
 * Reads the kernel version once in the constructor and answers version questions from those stored
 * numbers. The kind stays at its initial value, so the name and the kind tests follow from that
 * constant. CheckVersion alone compares the stored numbers with a caller's.
 */
#include "app/OSInfo.h"

#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

OSInfo::OSInfo() {
    // "5.15.0-91" yields 5, 15 and 0; a missing or non-numeric part reads as 0.
    const QStringList parts = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
    major_ = parts.value(0).toInt();
    minor_ = parts.value(1).toInt();
    build_ = parts.value(2).toLong();
    servicePack_ = QSysInfo::prettyProductName();
}

QString OSInfo::KindName(int kind) {
    static const char* const names[] = {"Win32s", "Windows '95", "Windows '95 OSR 2", "Windows '98",
                                        "Windows '98 Release 2", "Windows ME", "Windows NT 3.0", "Windows NT 3.1",
                                        "Windows NT 3.5", "Windows NT 4.0", "Windows 2000", "[Unknown]"};
    return kind >= 0 && kind <= 11 ? QString::fromLatin1(names[kind]) : QStringLiteral("[Unknown]");
}

QString OSInfo::OSName() const { return KindName(kind_); }

// Bit 15 becomes the sign: 65535 gives -1.
int16_t OSInfo::SignedLow16(long value) { return int16_t(uint16_t(value & 0xFFFF)); }

bool OSInfo::CheckVersion(int checkType, int major, int minor, long build, int spMajor, int spMinor) const {
    (void)spMajor;
    (void)spMinor;
    const long mine[] = {major_, minor_, build_};
    const long given[] = {major, minor, build};
    int cmp = 0;  // first differing given part decides
    for (int i = 0; i < 3 && cmp == 0; ++i) {
        // If every given part is negative, cmp stays 0 and the check counts as equal.
        if (given[i] < 0) continue;
        // Version 5.15 against 6.0 is already less at the major part, so the minor is not looked
        // at.
        cmp = mine[i] < given[i] ? -1 : (mine[i] > given[i] ? 1 : 0);
    }
    switch (checkType) {
    case 1: return cmp == 0;
    case 2: return cmp > 0;
    case 3: return cmp >= 0;
    case 4: return cmp < 0;
    case 5: return cmp <= 0;
    default: return false;
    }
}

bool OSInfo::CheckSuites(long suiteMask, bool all) const {
    (void)suiteMask;
    (void)all;
    return SupportsVerify();
}

namespace app {
bool IsTerminalServer() { return (OSInfo().OSSuiteType() & 16) != 0; }
}  // namespace app
