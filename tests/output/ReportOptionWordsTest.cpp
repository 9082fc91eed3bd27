// The option-word table of report groups 1 to 8: every control of the eight dialogs flips exactly its own bits,
// from words of 0 and of all ones; the engines' named options agree with the controls; the sort words, the tax
// calculation, "Percent From", the decimal places, and the statement dialogs keeping each other's bits.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "app/CommonArea.h"
#include "output/ReportOptionWords.h"

using namespace output;

namespace {

// Only the words this dialog lists take the given value; every other cell stays 0, so a write
// outside the dialog's own words shows up in a later comparison.
OptionCells cellsOf(const OptionDialogSpec& d, int16_t word) {
    OptionCells c{};
    for (const auto& w : d.words) c[size_t(w.cell)] = word;
    return c;
}

// (cell, xor) of every cell that differs.
std::vector<std::pair<int, int>> diff(const OptionCells& a, const OptionCells& b) {
    std::vector<std::pair<int, int>> out;
    // The operands of ^ are promoted to int, so a difference in the top bit would come out
    // negative. The cast keeps it as a plain 16-bit mask: 0 against -1 gives 65535, and bit 15
    // alone gives 32768.
    for (int i = 0; i < kCommonCells; ++i)
        if (a[size_t(i)] != b[size_t(i)]) out.push_back({i, uint16_t(a[size_t(i)] ^ b[size_t(i)])});
    return out;
}

}  // namespace

// Each control is changed alone on top of the loaded values, encoded, and compared with the
// encoding of the unchanged values. The result then goes through GLOBAL.ICommon, where the lookups
// by name must see the same state.
TEST(ReportOptionWords, EachControlOfTheEightDialogsFlipsExactlyItsBits) {
    for (int group = 1; group <= 8; ++group) {
        const OptionDialogSpec* d = OptionDialogOf(group);
        ASSERT_NE(d, nullptr) << group;
        // Both starts are needed: from 0 an encoder that never sets a bit is caught, from -1 (all
        // bits on) one that never clears it.
        for (int16_t start : {int16_t(0), int16_t(-1)}) {
            const OptionCells from = cellsOf(*d, start);
            const OptionValues loaded = DecodeOptionWords(*d, from);
            OptionCells base = from;
            // The baseline is the loaded state written back, not the raw start words. A dialog
            // that owns its words may drop bits on writing, and those must not count as a change
            // made by the control under test.
            EncodeOptionWords(*d, loaded, base);
            if (!d->ownsWords) { EXPECT_EQ(diff(base, from).size(), 0u) << d->caption << " keeps the words it loaded"; }
            for (const auto& c : d->checks) {
                OptionValues v = loaded;
                v.checks[size_t(c.index)] = !v.checks[size_t(c.index)];
                // Encoding starts from the same raw words as the baseline did, so whatever the
                // encoder tidies up happens on both sides and cancels out in the comparison.
                OptionCells out = from;
                EncodeOptionWords(*d, v, out);
                const auto changed = diff(out, base);
                ASSERT_EQ(changed.size(), 1u) << d->caption << " chk " << c.index << " from " << start;
                // The xor must equal the control's bit exactly, whichever way it flipped, so
                // inverted options pass the same check as plain ones.
                EXPECT_EQ(changed[0], std::make_pair(c.cell, c.bit)) << d->caption << " chk " << c.index;
                // The engines read the same control back by its name.
                GLOBAL.ICommon = out;
                EXPECT_EQ(IsReportOptionOn(group, c.key), bool(v.checks[size_t(c.index)])) << c.key;
                // With the baseline words back in place the name must read the loaded state again,
                // so the lookup is tested in both positions of the check box.
                GLOBAL.ICommon = base;
                EXPECT_EQ(IsReportOptionOn(group, c.key), bool(loaded.checks[size_t(c.index)])) << c.key;
            }
            for (size_t g = 0; g < d->groups.size(); ++g) {
                const auto& og = d->groups[g];
                for (const auto& b : og.buttons) {
                    OptionValues v = loaded;
                    v.choices[g] = b.index;
                    OptionCells out = from;
                    EncodeOptionWords(*d, v, out);
                    // Choosing the button that is already selected gives no difference, and the
                    // loop then runs zero times. Otherwise each changed word may move only bits
                    // that belong to this group.
                    for (const auto& [cell, bits] : diff(out, base)) {
                        int allowed = 0;
                        // A group can spread its choice over several words, so the allowed bits
                        // are gathered for the one cell being looked at.
                        for (const auto& [gc, gm] : OptionGroupBits(og))
                            if (gc == cell) allowed |= gm;
                        EXPECT_EQ(bits & ~allowed, 0) << d->caption << " " << og.array << "(" << b.index << ")";
                    }
                    EXPECT_EQ(DecodeOptionWords(*d, out).choices[g], b.index) << og.array << "(" << b.index << ")";
                    GLOBAL.ICommon = out;
                    EXPECT_EQ(ReportOptionChoice(group, og.key), b.index);
                    EXPECT_TRUE(IsReportOptionOn(group, b.key)) << b.key;
                }
            }
        }
    }
    // The option words are global to the whole test program, so they are emptied for the tests
    // that run afterwards.
    GLOBAL.ICommon = {};
}

TEST(ReportOptionWords, NamesAndIndexesAreUniqueInEachDialog) {
    for (int group = 1; group <= 8; ++group) {
        const OptionDialogSpec& d = *OptionDialogOf(group);
        // Check boxes, buttons and named bits share one set of keys because IsReportOptionOn finds
        // an option by its name alone. Group keys have their own set, as ReportOptionChoice takes
        // those.
        std::set<std::string> keys, groupKeys;
        std::set<int> checks;
        for (const auto& c : d.checks) {
            EXPECT_TRUE(keys.insert(c.key).second) << d.caption << " " << c.key;
            EXPECT_TRUE(checks.insert(c.index).second) << d.caption << " chk " << c.index;
        }
        // With unique indexes, a count equal to the highest one rules out a gap: 1, 2, 4 would
        // give 3 against 4. The dialog must have at least one check box, since rbegin of an empty
        // set cannot be read.
        EXPECT_EQ(int(checks.size()), *checks.rbegin()) << d.caption << ": indexes 1..n";
        for (const auto& g : d.groups) {
            EXPECT_TRUE(groupKeys.insert(g.key).second) << d.caption << " " << g.key;
            for (const auto& b : g.buttons) EXPECT_TRUE(keys.insert(b.key).second) << d.caption << " " << b.key;
        }
        for (const auto& n : d.namedBits) EXPECT_TRUE(keys.insert(n.key).second) << d.caption << " " << n.key;
    }
    EXPECT_EQ(OptionDialogOf(0), nullptr);
    EXPECT_EQ(OptionDialogOf(9), nullptr);
    EXPECT_FALSE(IsReportOptionOn(1, "NoSuchOption"));
}

TEST(ReportOptionWords, NewEntityShowsTheInvertedOptionsAndTheFirstChoices) {
    const OptionDialogSpec& inc = *OptionDialogOf(1);
    const OptionValues v = DecodeOptionWords(inc, OptionCells{});
    std::vector<int> checked;
    // A box that is checked while all words are 0 is stored inverted: its set bit means off.
    for (const auto& c : inc.checks)
        if (v.checks[size_t(c.index)]) checked.push_back(c.index);
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, (std::vector<int>{5, 6, 9, 10, 11, 12, 15, 16, 17}));
    // A choice holds the button's own index, not its position in the group, which is why the later
    // groups start at 4 and 6.
    EXPECT_EQ(v.choices, (std::vector<int>{1, 4, 6}));  // Budget, Expense, Monthly
    EXPECT_EQ(v.percent, 0);

    const OptionDialogSpec& tax = *OptionDialogOf(3);
    const OptionValues t = DecodeOptionWords(tax, OptionCells{});
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(bool(t.checks[size_t(i)]), i != 5) << i;
    EXPECT_EQ(t.choices, (std::vector<int>{1, 1}));  // Actuals Only, Alphabetical
    OptionCells out{};
    EncodeOptionWords(tax, t, out);
    // Writing back what an empty word shows must leave it empty, although five of the boxes are
    // checked.
    EXPECT_EQ(out[30], 0);
}

TEST(ReportOptionWords, SortWordsTaxCalculationAndPercentFrom) {
    const OptionDialogSpec& te = *OptionDialogOf(5);
    OptionCells cells{};
    OptionValues v = DecodeOptionWords(te, cells);
    v.choices = {3, 4};  // Date, then Amount
    EncodeOptionWords(te, v, cells);
    // Each sort key is stored as its choice less one, the second one times 16: choices 3 and 4
    // give 2 + 16 * 3 = 50.
    EXPECT_EQ(cells[53], 50);
    EXPECT_EQ(DecodeOptionWords(te, cells).choices, (std::vector<int>{3, 4}));
    // A part that matches no button falls back to the first choice. 85 is 5 + 16 * 5, so both
    // parts fall back; 80 is 0 + 16 * 5, where only the second does.
    for (int16_t stored : {int16_t(0), int16_t(85), int16_t(-1), int16_t(80)}) {
        cells[53] = stored;
        EXPECT_EQ(DecodeOptionWords(te, cells).choices, (std::vector<int>{1, 1})) << stored;
    }
    const OptionDialogSpec& tba = *OptionDialogOf(6);
    OptionCells t{};
    t[115] = 2 + 16 * 4;  // Date, then Status
    EXPECT_EQ(DecodeOptionWords(tba, t).choices, (std::vector<int>{1, 3, 5}));

    // Tax: the calculation is a number in the two lowest bits; a bit the dialog does not show is cleared.
    const OptionDialogSpec& tax = *OptionDialogOf(3);
    OptionCells x{};
    // The low bits hold 3, which is the fourth calculation, and 64 selects the second sort order.
    // 32 is the bit without a control.
    x[30] = 32 | 3 | 64;
    OptionValues tv = DecodeOptionWords(tax, x);
    EXPECT_EQ(tv.choices, (std::vector<int>{4, 2}));  // Budgets Only, Chart of Accounts
    EncodeOptionWords(tax, tv, x);
    EXPECT_EQ(x[30], 3 | 64);  // 32 is gone
    x[30] = 32;
    tv = DecodeOptionWords(tax, x);
    EncodeOptionWords(tax, tv, x);
    EXPECT_EQ(x[30], 0);

    // Investments: Percent From.
    const OptionDialogSpec& inv = *OptionDialogOf(4);
    OptionCells i{};
    const size_t pf = 1;  // the group's position
    struct Case { int16_t w37, w114; int choice; };
    // Bits 256 and 512 of word 37 form a number from 0 to 3 that selects choices 1 to 4. Bit 16 of
    // word 114 means choice 5, but only while that number is 0: the last case has both, and word
    // 37 wins.
    for (const Case& c : {Case{768, 0, 4}, Case{512, 0, 3}, Case{256, 0, 2}, Case{0, 16, 5}, Case{0, 0, 1},
                          Case{768, 16, 4}}) {
        i[37] = c.w37;
        i[114] = c.w114;
        EXPECT_EQ(DecodeOptionWords(inv, i).choices[pf], c.choice) << c.w37 << " " << c.w114;
    }
    OptionValues iv = DecodeOptionWords(inv, OptionCells{});
    iv.checks[1] = true;
    iv.choices[pf] = 4;  // Previous Quarter
    OptionCells o{};
    EncodeOptionWords(inv, iv, o);
    EXPECT_EQ(o[37] & 768, 768);
    iv.choices[pf] = 5;  // Tax Basis
    // This writes over the words of the previous choice on purpose. If 768 were left standing,
    // word 37 would win on the next load and choice 4 would come back instead of 5.
    EncodeOptionWords(inv, iv, o);
    EXPECT_EQ(o[37] & 768, 0);
    EXPECT_EQ(o[114] & 16, 16);
}

TEST(ReportOptionWords, StatementDialogsKeepEachOthersBitsAndClampTheDecimalPlaces) {
    // The fixed seed gives the same words on each run, so a failure can be repeated.
    std::mt19937 rng(23);
    const OptionDialogSpec& inc = *OptionDialogOf(1);
    const OptionDialogSpec& bal = *OptionDialogOf(2);
    // Collects the bits of one word that a dialog's check boxes and option groups can change;
    // named bits are not included.
    auto mask = [](const OptionDialogSpec& d, int cell) {
        int m = 0;
        for (const auto& c : d.checks)
            if (c.cell == cell) m |= c.bit;
        for (const auto& g : d.groups)
            for (const auto& [gc, gm] : OptionGroupBits(g))
                if (gc == cell) m |= gm;
        return m;
    };
    for (int round = 0; round < 50; ++round) {
        OptionCells cells{};
        for (int cell : {27, 51, 71}) cells[size_t(cell)] = int16_t(rng());
        const OptionCells before = cells;
        // Every control of the balance dialog changed: no income bit moves.
        OptionValues b = DecodeOptionWords(bal, cells);
        // Check indexes start at 1, so slot 0 belongs to no control and is skipped.
        for (size_t k = 1; k < b.checks.size(); ++k) b.checks[k] = !b.checks[k];
        // The new value always differs from the loaded one: 1 becomes 2 and anything else becomes
        // 1.
        for (size_t g = 0; g < b.choices.size(); ++g) b.choices[g] = b.choices[g] == 1 ? 2 : 1;
        EncodeOptionWords(bal, b, cells);
        for (int cell : {27, 51, 71}) {
            const int incomeOnly = mask(inc, cell) & ~mask(bal, cell);
            EXPECT_EQ(cells[size_t(cell)] & incomeOnly, before[size_t(cell)] & incomeOnly) << cell;
        }
        // The income dialog now works on the words the balance dialog has just written, so the
        // comparison below is with those and not with the random start.
        OptionCells again = cells;
        OptionValues i = DecodeOptionWords(inc, again);
        for (size_t k = 1; k < i.checks.size(); ++k) i.checks[k] = !i.checks[k];
        EncodeOptionWords(inc, i, again);
        for (int cell : {27, 51, 71}) {
            const int balanceOnly = mask(bal, cell) & ~mask(inc, cell);
            EXPECT_EQ(again[size_t(cell)] & balanceOnly, cells[size_t(cell)] & balanceOnly) << cell;
        }
    }
    // The two dialogs share no bit, and together leave bit 32768 of each word unused.
    for (int cell : {27, 51, 71}) {
        EXPECT_EQ(mask(inc, cell) & mask(bal, cell), 0) << cell;
        EXPECT_EQ((mask(inc, cell) | mask(bal, cell)) & 0x8000, 0) << cell;
    }
    // "N&one" stores 27:64 and 51:64 both.
    OptionCells n{};
    OptionValues v = DecodeOptionWords(inc, n);
    v.choices[0] = 3;
    EncodeOptionWords(inc, v, n);
    EXPECT_EQ(n[27] & 64, 64);
    EXPECT_EQ(n[51] & 64, 64);
    // Decimal places outside 0..9 show 1, and OK stores what is shown.
    for (int16_t stored : {int16_t(12), int16_t(-3)}) {
        OptionCells p{};
        p[111] = stored;
        OptionValues pv = DecodeOptionWords(inc, p);
        EXPECT_EQ(pv.percent, 1);
        EncodeOptionWords(inc, pv, p);
        EXPECT_EQ(p[111], 1);
        GLOBAL.ICommon = {};
        // The balance dialog's count lives in word 110, the income dialog's in 111. The engines'
        // reader must apply the same limit itself, since the stored word may never have passed
        // through a dialog.
        GLOBAL.ICommon[110] = stored;
        EXPECT_EQ(ReportPercentDecimals(2), 1);
    }
    GLOBAL.ICommon = {};
}

// A stored count of percent decimals is used as it stands from 0 to 9; anything else (a damaged or never written
// word) gives the usual 1.
TEST(ReportOptionWords, PercentDecimalPlacesKeepsZeroToNineElseOne) {
    // The cases sit on both sides of each limit: -1 and 10 are the nearest values refused, 0 and 9
    // the outermost kept, and 32767 is the largest a 16-bit word can hold.
    const struct {
        int stored, used;
    } cases[] = {{-1, 1}, {0, 0}, {1, 1}, {9, 9}, {10, 1}, {32767, 1}};
    for (const auto& c : cases) EXPECT_EQ(output::PercentDecimalPlaces(c.stored), c.used) << c.stored;
}
