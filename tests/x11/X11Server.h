#pragma once
// The tests on a real X server (X11Main.cpp): whether the run has one; without it each test skips.
namespace x11test {
bool ServerRunning();
}  // namespace x11test
