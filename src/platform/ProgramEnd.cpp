/*
 * Ends the process, or throws ProgramEnded up to the guard's owner while the process-wide count of
 * live guards is above zero.
 */
#include "platform/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {
int guardDepth = 0;
// Built on first use, so a static in another source file can register a clean-up during start-up.
std::vector<std::function<void()>>& quitCleanups() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void EndProgram(int exitCode) {
    if (guardDepth > 0) throw ProgramEnded(exitCode, false);
    std::fflush(nullptr);
    std::_Exit(exitCode);  // at once: no destructors, no further event
}

void QuitProgram(int exitCode) {
    for (const auto& cleanup : quitCleanups()) {
        // A clean-up that throws is swallowed so that the ones after it still run.
        try {
            cleanup();
        } catch (...) {
        }
    }
    if (guardDepth > 0) throw ProgramEnded(exitCode, true);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void onQuitProgram(std::function<void()> cleanup) { quitCleanups().push_back(std::move(cleanup)); }

ProgramEndGuard::ProgramEndGuard() { ++guardDepth; }
ProgramEndGuard::~ProgramEndGuard() { --guardDepth; }

int RunUntilEnd(const std::function<void()>& body) {
    ProgramEndGuard guard;
    try {
        body();
    } catch (const ProgramEnded& ended) {
        return ended.exitCode();
    }
    return -1;
}

}  // namespace platform
