#pragma once
// The figures a benchmark program keeps while it runs (wall and CPU time per iteration, under a key) and the table of
// ratios to a floor that the whole-process benchmarks print at the end.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Cost {
    double wallMs = 0, cpuMs = 0;
};
inline std::map<std::string, Cost>& Costs() {
    static std::map<std::string, Cost> c;
    return c;
}

// One line per (key, label) that was measured, each with its ratio to the costs under floorKey; nothing without a
// floor.
inline void PrintRatioTable(const char* heading, const std::vector<std::pair<std::string, const char*>>& lines,
                            const std::string& floorKey) {
    const auto floor = Costs().find(floorKey);
    if (floor == Costs().end()) return;
    std::printf("\n%-52s %10s %10s %7s %7s\n", heading, "wall ms", "cpu ms", "wall x", "cpu x");
    for (const auto& [key, label] : lines) {
        const auto c = Costs().find(key);
        if (c == Costs().end()) continue;
        std::printf("%-52s %10.3f %10.3f %7.1f %7.1f\n", label, c->second.wallMs, c->second.cpuMs,
                    c->second.wallMs / floor->second.wallMs, c->second.cpuMs / floor->second.cpuMs);
    }
}

}  // namespace bench
