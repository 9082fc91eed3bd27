#pragma once
// The report option words of report groups 1 to 8, 10 and 11: which settings cells and Entity columns each group's options
// live in, and, per check box and option button of the group's options dialog, its bit and sense. The dialogs load
// and save through this table, and the engines ask it whether a named option is on, so nothing else decodes the
// bits of these words.
//
// A direct bit is set when its box is checked, an inverted bit when it is unchecked, so that a word of 0 (a new
// entity) shows every inverted option on. The statement dialogs (groups 1 and 2) share cells 27, 51 and 71 and keep
// each other's bits; the other six own their words whole and store a bit they do not show as 0.
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/CommonArea.h"

namespace output {

using OptionCells = std::array<int16_t, kCommonCells>;

// One option word: its settings cell and its column in table Entity.
struct OptionWordSpec {
    int cell;
    int column;
    const char* columnName;
};

struct OptionCheckSpec {
    int index;       // the control's index in its array (chkRptIncOpt(index))
    int cell;
    int bit;
    bool inverted;
    const char* caption;
    const char* toolTip;
    const char* key;  // the name engines ask by
};

// How an option group is kept in the words.
enum class OptionGroupKind {
    Bit,          // cell:bit set selects setIndex, clear selects clearIndex
    PrintColumn,  // income "Print Column": 27:64 set is None (3), else 51:64 set is Last Year (2), else Budget (1)
    LowNumber,    // the two lowest bits of the cell hold index - 1
    PercentFrom,  // investment "Percent From": 37:256+512, 37:512, 37:256, 114:16, else Cost Basis
    SortFirst,    // sort word: (first key - 1) + 16 x (second key - 1)
    SortSecond,
    AllocPercentFrom,  // asset-allocation "Percent From": 118:256+512, 118:512, 118:256, 119:16, else Cost Basis
    CashFlowPeriods,   // 119:128 months (2), else 119:256 quarters (3), else 119:512 years (4), else 1; 1 stores 119:64
};

struct OptionButtonSpec {
    int index;
    const char* caption;
    const char* toolTip;
    const char* key;
};

struct OptionGroupSpec {
    const char* array;  // object-name stem of the buttons (optRptIncOpt)
    const char* frame;  // object name of the frame
    const char* frameCaption;
    const char* frameToolTip;
    const char* key;    // the name engines ask the choice by
    OptionGroupKind kind;
    int cell;
    int bit;
    int setIndex;
    int clearIndex;
    std::vector<OptionButtonSpec> buttons;  // top to bottom on screen
    int homeIndex;
    int endIndex;
    bool searched;  // reached by a typed access key
};

struct OptionNamedBit {
    const char* key;
    int cell;
    int bit;
};

struct OptionDialogSpec {
    int group;
    const char* formName;
    const char* caption;
    int right;  // the change-options function number of the user profiles
    std::vector<OptionWordSpec> words;  // in the order they are written
    bool ownsWords;
    int percentCell;    // 0: no decimal-places list
    int percentColumn;
    bool percentShown;
    const char* checkArray;
    const char* commandArray;
    std::vector<const char*> commands;  // captions of command buttons 1..n
    std::vector<OptionCheckSpec> checks;  // top to bottom on screen
    std::vector<OptionGroupSpec> groups;  // right column, top to bottom
    int homeCheck;
    int endCheck;
    int key3Check;  // 0: the key 3 does nothing special
    // Single bits of an option group that engines read on their own (income: 51:64, the compare amounts are last
    // year's, which "N&one" sets as well as "&Last Year").
    std::vector<OptionNamedBit> namedBits = {};
    std::vector<const char*> commandTips = {};  // tool tips of command buttons 1..n ("" none)
};

// The state of a dialog's controls: check boxes by index (element 0 unused), the chosen option of each group (in
// the order of OptionDialogSpec::groups) and the decimal places.
struct OptionValues {
    std::vector<bool> checks;
    std::vector<int> choices;
    int percent = 0;
};

// The dialog of report group 1..8, 10 or 11 (nullptr for any other group).
const OptionDialogSpec* OptionDialogOf(int group);
const OptionCheckSpec* FindOptionCheck(const OptionDialogSpec& dialog, int index);

// The controls as the words of the cells show them. A decimal-places value outside 0..9 shows 1.
OptionValues DecodeOptionWords(const OptionDialogSpec& dialog, const OptionCells& cells);
// Folds the controls into the cells: statement dialogs keep the bits they do not show, the others start from 0.
void EncodeOptionWords(const OptionDialogSpec& dialog, const OptionValues& values, OptionCells& cells);
// The bits of the group's words that the option group uses, per cell (cell, mask) pairs.
std::vector<std::pair<int, int>> OptionGroupBits(const OptionGroupSpec& group);

// Whether the option of that name (a check box's or an option button's key) is on for report group 1..8, 10 or 11,
// as the given cells hold it (without cells: the common area's, as they are now). An unknown name is off.
bool IsReportOptionOn(const OptionCells& cells, int group, std::string_view key);
bool IsReportOptionOn(int group, std::string_view key);
// The chosen option (its index) of the named option group; 0 for an unknown name.
int ReportOptionChoice(const OptionCells& cells, int group, std::string_view groupKey);
int ReportOptionChoice(int group, std::string_view groupKey);
// A stored number of percent decimal places as used: n for 0 to 9, else 1.
int PercentDecimalPlaces(int n);
// The decimal places of percentages of the group (1 when the stored value is outside 0..9; 0 for a group without).
int ReportPercentDecimals(const OptionCells& cells, int group);
int ReportPercentDecimals(int group);

// Reads the group's words of the current entity (IEntityNo) from its Entity row into their settings cells; a
// decimal-places value outside 0..9 becomes 1.
void ReadReportOptionWords(int group);
// Whether the current user may change the group's options (the profile right of the dialog).
bool MayChangeReportOptions(int group);
// The save step: asks the right itself and, when it is granted, folds the values into the settings cells and
// writes the words to the current entity's Entity row in one statement (all or none); a write that fails quietly on a
// lost connection told before says in a box that none was saved. False when denied.
bool SaveReportOptionWords(int group, const OptionValues& values);

}  // namespace output
