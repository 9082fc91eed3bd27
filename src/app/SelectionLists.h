#pragma once
// The list window (pick one item of a list) and the two-list selector (choose and order items), reached through
// platform::ui().
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace app {

// Width clamped to 32..76 cells; a left of 0 centres the box (40 - (width + 4) \ 2); leftOut gets the left.
void ListBoxColumns(int16_t& width, int16_t& left, int16_t& leftOut);
// The placement section of a caption: the part before the first " - "; both payee lists share one section.
QString ListBoxSection(const QString& caption);
// texts[0] is the caption; item i (1..count) shows texts[index[i]]. Returns the 1-based item, -1 after a
// confirmed Delete All, 0 when cancelled. deleteMode turns OK into "&Delete" (asks before it closes);
// deleteAll shows the "Delete &All" button.
int16_t ShowListBox(const std::vector<QString>& texts, const std::vector<int32_t>& index, int32_t count,
                    int32_t defaultItem, int16_t& width, int16_t& top, int16_t& left, int16_t& bottom,
                    bool deleteMode = false, bool deleteAll = false);
// All texts 1..count, 60 cells wide, the first item preselected, with the normal pointer while it is open.
void ShowTextList(const std::vector<QString>& texts, int32_t count);
void ListBoxNoOp();

// The two-list selector. available and codes are parallel (1..upper bound, element 0 unused); current is in and
// out (on OK: indexes 0..maximum, filled from 1); defaults 1..maximum are what Reset puts back.
void ShowSelectionLists(const QString& caption, const std::vector<QString>& available, std::vector<QString>& current,
                        int16_t& maximum, const std::vector<QString>& defaults, const std::vector<QString>& codes,
                        int16_t& cancelled);
// The code of the first available name equal to name from the last ShowSelectionLists; "" when none.
QString SelListCodeOf(const QString& name);

}  // namespace app
