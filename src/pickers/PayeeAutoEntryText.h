#pragma once
// One free text per payee, its automatic entries in text form, in PAE2.DAT of the program folder (a settings-format
// file): section = the payee number, key "AutoEntry", every character stored as two upper-case hexadecimal digits
// of its Windows-1252 code, so that any character survives the file format. Decoding counts "0".."9" and "A".."F";
// any other character (lower-case letters too) counts 0, and an odd last digit is followed by nothing (0).
#include <QString>

namespace pickers {

QString PayeeAutoEntryFile();
QString TextToHex(const QString& text);
QString HexToText(const QString& hex);
int HexDigitValue(const QString& digit);
void WritePayeeAutoEntryText(long payNo, const QString& text);
// An empty text writes nothing and gives written = 0; otherwise written = 1 and the text is written.
void SavePayeeAutoEntryText(long payNo, const QString& text, int& written);
void ClearPayeeAutoEntryText(long payNo);
void ReadPayeeAutoEntryText(long payNo, QString& text);

}  // namespace pickers
