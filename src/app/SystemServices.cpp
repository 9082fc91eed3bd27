/*
 * Answers questions about the host system, keyboard and screen, and runs the program's timed
 * waits, stopwatch and beeps. Machine facts are read afresh on each call from Qt, /proc, /sys or
 * sysinfo, and a source that cannot be read leads to a fallback or a neutral value such as 0 or an
 * empty text. Screen size and modifier keys come through hooks that may be unset. Waits and the
 * stopwatch share one monotonic clock; the stopwatch start and the beep setting live in GLOBAL, so
 * StartStopwatch has to run before its reading means anything.
 */
#include "app/SystemServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <QVersionNumber>
#include <sys/sysinfo.h>

#include <algorithm>
#include <limits>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "platform/ErrorBox.h"
#include "platform/GuiHooks.h"
#include "platform/UiService.h"

namespace app {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// The timer starts on the first call, so a reading counts milliseconds from then; only the
// difference between two readings is meaningful.
qint64 monotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

}  // namespace

QString AppVersionText() {
    QString version = QCoreApplication::applicationVersion();
#ifdef ORBISK_VERSION
    if (version.isEmpty()) version = QStringLiteral(ORBISK_VERSION);
#endif
    const QVersionNumber number = QVersionNumber::fromString(version);
    // A text without a leading number gives a null version and so an empty result. Absent parts
    // read as 0: "2.5" becomes "2.5.0".
    if (number.isNull()) return QString();
    return QStringLiteral("%1.%2.%3").arg(number.majorVersion()).arg(number.minorVersion()).arg(number.microVersion());
}

QString WindowsVersionNameOf(int platformId, int major, int minor) {
    const QString numbered = QStringLiteral("Windows %1.%2").arg(major).arg(minor);
    switch (platformId) {
    case 2:
        if (major < 5) return QStringLiteral("Windows NT");
        if (major == 5) {
            if (minor == 0) return QStringLiteral("Windows 2000");
            if (minor == 1) return QStringLiteral("Windows XP");
            return numbered;
        }
        if (major == 6 && minor == 0) return QStringLiteral("Windows Vista");
        return numbered;
    case 1:
        if (major >= 5) return QStringLiteral("Windows ME+");
        // The minor tests run from high to low, so their order matters: 4.90 gives ME, 4.10 gives
        // 98 and 4.0 falls through to 95.
        if (major == 4 && minor > 89) return QStringLiteral("Windows ME");
        if (major == 4 && minor > 0) return QStringLiteral("Windows 98");
        return QStringLiteral("Windows 95");
    case 0: return QStringLiteral("Win32s");
    default: return QStringLiteral("NONE");
    }
}

QString WindowsVersionName() {
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? QStringLiteral("NONE") : name;
}

bool IsWindowsNT() { return true; }

float WindowsVersionNumber() {
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    // Dividing by 100 keeps two-digit minors in order: 5.4 becomes 5.04 and 5.15 stays 5.15. This
    // holds for minors below 100.
    return float(kernel.majorVersion()) + float(kernel.minorVersion()) / 100.0f;
}

void WindowsVersionHighWord(int& highByte, int& lowByte) {
    highByte = 0;
    lowByte = 0;
}

QString ProcessorTextOf(long processorType) {
    switch (processorType) {
    case 386: return QStringLiteral("386");
    case 486: return QStringLiteral("486");
    case 586: return QStringLiteral("Pentium");
    default: return platform::SignedNumberText(processorType);
    }
}

QString ProcessorText() {
    QString model;
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromUtf8(cpuinfo.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0 || line.left(colon).trimmed() != QLatin1String("model name")) continue;
            // Each logical processor may have its own entry, so the search stops at the first
            // match.
            model = line.mid(colon + 1).simplified();
            break;
        }
    }
    if (model.isEmpty()) model = QSysInfo::currentCpuArchitecture();
    const int count = QThread::idealThreadCount();
    if (count > 1) model += QStringLiteral(" (%1 processors)").arg(count);
    return model;
}

int32_t AvailablePhysicalMemory() {
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) return 0;
    // The kernel counts free memory in units of mem_unit bytes; widening before the multiplication
    // keeps a 32-bit long from overflowing.
    const unsigned long long bytes = static_cast<unsigned long long>(info.freeram) * info.mem_unit;
    // The cap comes before the narrowing: 8 GiB free yields 2147483647, where a bare cast would
    // lose the high bits.
    return int32_t(std::min<unsigned long long>(bytes, std::numeric_limits<int32_t>::max()));
}

PhysicalMemory PhysicalMemoryKb() {
    PhysicalMemory memory;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromLatin1(meminfo.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // Collapsing the padding puts the number at index 1: "MemTotal:   16384 kB" splits
            // into "MemTotal:", "16384" and "kB".
            const QStringList parts = line.simplified().split(QLatin1Char(' '));
            if (parts.size() < 2) continue;
            if (parts[0] == QLatin1String("MemTotal:")) memory.totalKb = parts[1].toLongLong();
            else if (parts[0] == QLatin1String("MemAvailable:")) memory.availableKb = parts[1].toLongLong();
        }
    }
    if (memory.totalKb > 0) return memory;
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) return memory;
    // Multiplying before dividing matters, since a mem_unit below 1024 divided first would give 0.
    memory.totalKb = qint64(info.totalram) * info.mem_unit / 1024;
    memory.availableKb = qint64(info.freeram + info.bufferram) * info.mem_unit / 1024;
    return memory;
}

QString ScreenResolutionText() {
    const auto screenSize = platform::guiHooks().screenSize;
    // A default QSize is invalid, so an unset hook and an invalid reported size both end in the
    // empty text.
    const QSize size = screenSize ? screenSize() : QSize();
    if (!size.isValid()) return QString();
    return platform::SignedNumberText(size.width()) + QStringLiteral(" x") + platform::SignedNumberText(size.height());
}

bool CapsLockOn() {
    // The keyboard's Caps Lock light, as the kernel shows it; readable without a window system.
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList entries = leds.entryList({QStringLiteral("*capslock*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        QFile brightness(leds.filePath(entry + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0) return true;
    }
    return false;
}

int16_t KeyState(int virtualKey) {
    // Caps Lock is answered before the hook is looked up, so it works even when no modifier hook
    // is set.
    if (virtualKey == 20) return CapsLockOn() ? 1 : 0;
    const auto held = platform::guiHooks().keyboardModifiers;
    if (!held) return 0;
    const Qt::KeyboardModifiers modifiers = Qt::KeyboardModifiers::fromInt(held());
    const bool down = (virtualKey == 16 && modifiers.testFlag(Qt::ShiftModifier)) ||
                      (virtualKey == 17 && modifiers.testFlag(Qt::ControlModifier)) ||
                      (virtualKey == 18 && modifiers.testFlag(Qt::AltModifier));
    // As 16 bits, -128 is 0xFF80: bit 15 is set, so the value tests as negative, while bit 0, the
    // toggle bit, stays clear.
    return down ? int16_t(-128) : int16_t(0);
}

// Sums the steps between readings instead of comparing with a start time, so a wait can span
// midnight: from 86399.5 to 0.2 the raw step is -86399.3, corrected to 0.7. Zero or negative
// seconds return without running events. The time spent in runEvents counts towards the wait, so a
// slow handler can make it overrun.
void WaitSecondsOn(double seconds, const std::function<double()>& clockSeconds,
                   const std::function<void()>& runEvents) {
    double previous = clockSeconds();
    double passed = 0.0;
    while (passed < seconds) {
        runEvents();
        const double now = clockSeconds();
        double step = now - previous;
        if (step < 0) step += kSecondsPerDay;  // the clock passed midnight
        passed += step;
        previous = now;
    }
}

void WaitSeconds(float seconds) {
    WaitSecondsOn(
        seconds, [] { return double(monotonicMs()) / 1000.0; },
        [] {
            // Event handlers run inside the wait, so program state may have changed by the time it
            // returns.
            platform::ui().processEvents();
            QThread::msleep(5);  // a short rest between rounds so the wait does not spin a processor
        });
}

void DoEventsIfInput() { platform::ui().processEvents(); }

void StartStopwatch() { GLOBAL.StopwatchStartMs = monotonicMs(); }

// Reading does not stop or reset the watch; repeated calls give growing values from the same
// start.
double StopwatchSeconds() { return double(monotonicMs() - GLOBAL.StopwatchStartMs) / 1000.0; }

void ShowStopwatch() { app::PlainBox(QStringLiteral("Time=") + QString::number(StopwatchSeconds())); }

int InfoMessage(const QString& text) {
    app::InfoBox(text);
    return 0;
}

void BeepOnce() {
    if (GLOBAL.ICommon[19] > 0) platform::ui().beep();
}

void BeepTwice() {
    if (GLOBAL.ICommon[19] <= 0) return;
    platform::ui().beep();
    platform::ui().beep();
}

QString ListItemWithValue(const QString& text) {
    // The value appears twice, in parentheses before the bar and bare after it: "5" gives "
    // (5)|5".
    return QStringLiteral(" (") + text + QStringLiteral(")|") + text;
}

QString DottedPair(long a, long b) { return QString::number(a) + QLatin1Char('.') + QString::number(b); }

void SwapLongs(int32_t& a, int32_t& b) { std::swap(a, b); }

void SwapInts(int16_t& a, int16_t& b) { std::swap(a, b); }

}  // namespace app
