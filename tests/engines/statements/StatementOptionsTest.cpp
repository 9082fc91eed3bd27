// The statement engine reads its options through the option-word table: every check box and option of the income
// and balance sheet dialogs, changed alone from words of 0 and of all ones, changes the run flags of its kind.
#include <gtest/gtest.h>

#include <string_view>

#include "app/CommonArea.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"
#include "output/ReportOptionWords.h"
#include "report/RunContext.h"

namespace {

statements::ReportFlags flagsFor(int kind, const output::OptionCells& cells) {
    GLOBAL.ICommon = cells;
    return statements::ReadStatementOptions(report::RunContext::FromCommonArea(kind, 0), kind);
}

int differing(const statements::ReportFlags& a, const statements::ReportFlags& b) {
    static_assert(sizeof(statements::ReportFlags) % sizeof(bool) == 0);
    const auto* x = reinterpret_cast<const bool*>(&a);
    const auto* y = reinterpret_cast<const bool*>(&b);
    int n = 0;
    for (size_t i = 0; i < sizeof(statements::ReportFlags) / sizeof(bool); ++i) n += x[i] != y[i];
    return n;
}

}  // namespace

TEST(StatementOptions, EveryControlOfTheStatementDialogsReachesTheRunFlags) {
    for (int kind : {1, 2}) {
        const output::OptionDialogSpec& d = *output::OptionDialogOf(kind);
        for (int16_t start : {int16_t(0), int16_t(-1)}) {
            output::OptionCells from{};
            for (const auto& w : d.words) from[size_t(w.cell)] = start;
            const output::OptionValues loaded = output::DecodeOptionWords(d, from);
            const statements::ReportFlags base = flagsFor(kind, from);
            for (const auto& c : d.checks) {
                // A balance sheet in the chart's sections shows no working assets, whatever that box says.
                if (kind == 2 && std::string_view(c.key) == "WorkingAssets" && loaded.checks[21]) continue;
                output::OptionValues v = loaded;
                v.checks[size_t(c.index)] = !v.checks[size_t(c.index)];
                output::OptionCells out = from;
                output::EncodeOptionWords(d, v, out);
                EXPECT_GE(differing(base, flagsFor(kind, out)), 1) << d.caption << " " << c.key << " from " << start;
            }
            for (size_t g = 0; g < d.groups.size(); ++g)
                for (const auto& b : d.groups[g].buttons) {
                    if (b.index == loaded.choices[g]) continue;
                    output::OptionValues v = loaded;
                    v.choices[g] = b.index;
                    output::OptionCells out = from;
                    output::EncodeOptionWords(d, v, out);
                    EXPECT_GE(differing(base, flagsFor(kind, out)), 1) << d.caption << " " << b.key;
                }
        }
    }
    GLOBAL.ICommon = {};
}
