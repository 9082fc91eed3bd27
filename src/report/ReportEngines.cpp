/*
 * Holds two process-wide tables, one of run entries and one of name functions, with the report
 * group as index. Registering fills a slot and the lookups test, copy or call it, so a group's
 * module has to register first.
 */
#include "report/ReportEngines.h"

namespace report {
namespace {

// Thirteen slots let groups 1..12 index directly, slot 0 staying empty; a function-local static
// exists even when registration runs during static initialisation.
std::array<EngineEntry, 13>& engines() {
    static std::array<EngineEntry, 13> table;
    return table;
}

std::array<ReportNameFunction, 13>& nameFunctions() {
    static std::array<ReportNameFunction, 13> table;
    return table;
}

bool validGroup(int group) { return group >= 1 && group <= 12; }

}  // namespace

void RegisterEngine(int group, EngineEntry entry) {
    if (validGroup(group)) engines()[group] = std::move(entry);
}

bool HasEngine(int group) { return validGroup(group) && static_cast<bool>(engines()[group]); }

EngineEntry Engine(int group) { return validGroup(group) ? engines()[group] : EngineEntry{}; }

void RegisterReportNames(int group, ReportNameFunction names) {
    if (validGroup(group)) nameFunctions()[group] = std::move(names);
}

bool HasReportNames(int group) { return validGroup(group) && static_cast<bool>(nameFunctions()[group]); }

QString ReportName(int group, int reportNo) {
    if (!HasReportNames(group)) return {};
    return nameFunctions()[group](reportNo);
}

bool IsAccountNumberText(const QString& text) {
    // "00123" passes; "-5" and "123456" do not.
    if (text.isEmpty() || text.size() > 5) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace report
