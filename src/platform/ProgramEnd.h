#pragma once
// Ending the program from anywhere ("the program ends at once: no further event runs, nothing is saved").
//
// Deep code (the connection settings, the legacy file-error box, ...) calls EndProgram(). While a guard is active
// (start-up runs under one, tests run under one) the call throws ProgramEnded, which unwinds to the guard; the guard's
// owner turns it into main's return value. Without a guard (inside a window event) the process exits with the code
// at once. QuitProgram() first runs the clean-ups registered with onQuitProgram() (closing files, the help viewer).
#include <functional>
#include <stdexcept>

namespace platform {

class ProgramEnded : public std::runtime_error {
public:
    explicit ProgramEnded(int exitCode, bool quit) :
        std::runtime_error("program ended"), exitCode_(exitCode), quit_(quit) {}
    int exitCode() const { return exitCode_; }
    bool quit() const { return quit_; }  // true when ended through QuitProgram (clean-ups ran)

private:
    int exitCode_;
    bool quit_;
};

// Exit code of an ending caused by a failure (missing settings file, no connect string, ...).
inline constexpr int kFailureExitCode = 1;

[[noreturn]] void EndProgram(int exitCode = kFailureExitCode);
[[noreturn]] void QuitProgram(int exitCode = kFailureExitCode);
// Registers a clean-up that QuitProgram runs before ending (in registration order).
void onQuitProgram(std::function<void()> cleanup);

// While at least one guard lives, EndProgram throws ProgramEnded instead of exiting.
class ProgramEndGuard {
public:
    ProgramEndGuard();
    ~ProgramEndGuard();
    ProgramEndGuard(const ProgramEndGuard&) = delete;
    ProgramEndGuard& operator=(const ProgramEndGuard&) = delete;
};

// Runs body under a guard: returns std::nullopt-like -1 when it finished, or the exit code of an ending.
// (Start-up: `if (int code = RunUntilEnd(step); code >= 0) return code;`.)
int RunUntilEnd(const std::function<void()>& body);

}  // namespace platform
