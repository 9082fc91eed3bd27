#pragma once
// The security symbol list: SYM2.PRN in the program folder, one symbol a line (lines written with CR LF). A line's
// symbol is its text before the first "," or NUL, trailing blanks cut, double quotes stripped at both ends, upper
// case, so a line of a comma-separated export ("MSFT",Microsoft) gives MSFT; leading blanks stay.
#include <QString>
#include <QStringList>
#include <vector>

namespace pickers {

QString SymbolFilePath();
QString SymbolFromLine(const QString& line);
// symbols(1..count-1) from the file's lines; count is the number of lines + 1. The array grows by 100 at a time.
// A missing file gives an empty list without a message.
void ReadSymbolFile(std::vector<QString>& symbols, long& count);
// The file's symbols sorted, as the symbol drop-downs list them.
QStringList SortedSymbols();
bool SymbolInList(const std::vector<QString>& symbols, long count, const QString& symbol);
void AppendSymbol(std::vector<QString>& symbols, long& count, const QString& symbol);
void AppendSymbolLine(const QString& symbol);
// Adds the symbol of the trimmed text as the file's last line unless it is empty, "," or listed already.
void AddSymbolToFile(const QString& text);
long WriteSymbolFile(const std::vector<QString>& symbols, long count);
bool IsCusipSymbol(const QString& symbol);     // begins with a digit
bool IsFundSymbol(const QString& symbol);      // 5 characters, the fifth X
QString FundSymbolToDotX(const QString& symbol);  // ABCDX -> ABCD.X
QString DotXToFundSymbol(const QString& symbol);  // ABCD.X -> ABCDX
bool SameSymbol(const QString& a, const QString& b);

}  // namespace pickers
