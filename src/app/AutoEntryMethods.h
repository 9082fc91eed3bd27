#pragma once
// The automatic-entry methods of payees: the absolute action of each automatic-entry line is a method number into
// this table. A formula code "Z" marks a method without a computed amount (memo, entry and control methods); an
// empty code marks a number without a definition. The payee listing prints each line with the method's name and
// either the amount its formula gives or the memo composed here.
#include <QString>
#include <array>
#include <vector>

namespace app {

inline constexpr int kAEMethodCount = 127;  // methods 0..127

// Module state: rebuilt in full on every look-up.
struct AEMethodTableState {
    int count = 0;
    std::array<QString, kAEMethodCount + 1> code{};
    std::array<QString, kAEMethodCount + 1> name{};
};
extern AEMethodTableState AEMethodTable;

// Builds the table and gives the method's name and formula code.
void GetAEMethod(int method, QString& name, QString& code);
// Fills code and name arrays sized 0..127 and the count (127).
void BuildAEMethodTable(std::vector<QString>& codes, std::vector<QString>& names, int& count);
// Entries first..last get code "" and their own number as name.
void FillAEMethodNumbers(std::vector<QString>& codes, std::vector<QString>& names, int first, int last);
// The memo a memo method composes for automatic-entry line 0..99 of the current payee: today's month (methods
// 114, 115, 118, 119, 121, 122) or next month (124), the payee's For text (116..121), the line's memo (120..124).
QString AEMemoText(int method, int line);

}  // namespace app
