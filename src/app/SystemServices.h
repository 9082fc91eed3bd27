#pragma once
// System information for the About text and the start-up defaults, waits that let window events run, the
// stopwatch, the beeps and a few small value helpers.
#include <QString>
#include <cstdint>
#include <functional>

namespace app {

// "major.minor.revision" of the program's version; "" when it has none.
QString AppVersionText();
// The operating system's name ("NONE" when it cannot be told).
QString WindowsVersionName();
// The version name table: platform 2 (NT), 1 (9x), 0 (Win32s) with major and minor; "NONE" for others.
QString WindowsVersionNameOf(int platformId, int major, int minor);
// This system belongs to the modern (NT-like) family: True.
bool IsWindowsNT();
// The system's kernel version as major + minor / 100.
float WindowsVersionNumber();
// The two bytes of the version's high word (no such word here: both 0).
void WindowsVersionHighWord(int& highByte, int& lowByte);
// The processor as the system names it (the first "model name" of /proc/cpuinfo, else the architecture's name),
// followed by the number of logical processors when there are more than one: "Intel(R) Xeon(R) ... (8 processors)".
QString ProcessorText();
// 386 "386", 486 "486", 586 "Pentium", any other its signed number text.
QString ProcessorTextOf(long processorType);
// Free physical memory in bytes, at most 2,147,483,647 (the 32-bit value older callers keep).
int32_t AvailablePhysicalMemory();
// The machine's physical memory in KiB: MemTotal and MemAvailable of /proc/meminfo (the kernel's sysinfo when the
// file cannot be read). Not capped.
struct PhysicalMemory {
    qint64 totalKb = 0;
    qint64 availableKb = 0;
};
PhysicalMemory PhysicalMemoryKb();
// Screen width, " x" and height, each as signed number text (" 1920 x 1080"); "" without a screen.
QString ScreenResolutionText();
// True when the Caps Lock light of a keyboard is on.
bool CapsLockOn();
// The key state of a virtual key: bit 15 set while Shift (16), Ctrl (17) or Alt (18) is down; bit 0 for Caps
// Lock (20) toggled; 0 for other keys.
int16_t KeyState(int virtualKey);

// Lets window events run until the given seconds have passed on a clock that does not wrap at midnight.
void WaitSeconds(float seconds);
// The wait on a given clock (seconds; a reading below the previous one is taken as the clock passing midnight)
// and a given way of running events.
void WaitSecondsOn(double seconds, const std::function<double()>& clockSeconds,
                   const std::function<void()>& runEvents);
// Lets pending window events run (only input is pending when there is any; running them all is the same here).
void DoEventsIfInput();
void StartStopwatch();
// A box "Time=" and the seconds since StartStopwatch.
void ShowStopwatch();
// The seconds since StartStopwatch.
double StopwatchSeconds();
// An information box titled with the program title; 0.
int InfoMessage(const QString& text);
// One or two system beeps when settings word 19 is above 0.
void BeepOnce();
void BeepTwice();

// " (" & text & ")|" & text
QString ListItemWithValue(const QString& text);
// a & "." & b
QString DottedPair(long a, long b);
void SwapLongs(int32_t& a, int32_t& b);
void SwapInts(int16_t& a, int16_t& b);

}  // namespace app
