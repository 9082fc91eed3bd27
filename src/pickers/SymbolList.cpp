/*
 * Keeps the list of security symbols in a text file and compares symbols written in two fund
 * notations. Reading goes from ReadSymbolFile through ParseSymbolLines to SymbolFromLine, which
 * reduces each line to its symbol. Lists in memory are 1-based: slot 0 is unused and count is one
 * more than the last used index, a convention that every function taking a list and a count
 * shares. Writes go through AppendLines inside a runner from WriteRunner, so a failure is reported
 * with the file named. AddSymbolToFile joins the two sides: it reads the list, looks for the
 * symbol and appends it only when it is new.
 */
#include "pickers/SymbolList.h"

#include <QFile>
#include <cerrno>

#include "app/Hourglass.h"
#include "db/FileErrorBox.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"
#include "platform/RuntimeErrors.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

platform::StepRunner WriteRunner(const QString& context) {
    return platform::StepRunner(
        [context](const platform::RuntimeError& e) {
            return platform::ShortErrorText(e.number(), e.description()) + kCrLf + context;
        },
        platform::StepRunner::Default::Retry);
}

// Writes text at the place the mode sets: the end for Append, an emptied file for Truncate. It
// reports failure by throwing, so it has to be called inside a runner's step.
void AppendLines(const QString& text, QIODevice::OpenMode mode) {
    QFile file(SymbolFilePath());
    if (!file.open(mode)) throw platform::RuntimeError(platform::kErrPathFileAccess, file.errorString());
    // The end of the file is written at the flush: a full disk shows there.
    if (file.write(text.toUtf8()) < 0 || !file.flush()) platform::RaiseFileError(file, errno);
}

// Fills symbols from index 1 and leaves count one past the last line. The bytes "ibm\r\nxyz\r\n"
// give IBM at 1, XYZ at 2 and count 3. Only one final line end is cut, so further blank lines at
// the end become empty symbols; a file of no bytes gives count 1.
void ParseSymbolLines(const QByteArray& bytes, std::vector<QString>& symbols, long& count) {
    count = 1;
    QString text = platform::DecodeProfileText(bytes);
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    if (text.isEmpty() && bytes.isEmpty()) return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Slot count must exist before it is written; an empty vector grows to 102 slots at the
        // first line, enough for indexes 1 to 101.
        if (count >= long(symbols.size())) symbols.resize(size_t(count) + 101);
        symbols[size_t(count)] = SymbolFromLine(line);
        ++count;
    }
}

}  // namespace

QString SymbolFilePath() { return platform::ProgramFile(QStringLiteral("SYM2.PRN")); }

// Trailing blanks go before the quotes, so a closing quote followed by blanks is still found at
// the end. The line "ibm" ,x is cut to "ibm" with a blank, then loses the blank, then the quotes,
// and gives IBM. Blanks inside the quotes stay.
QString SymbolFromLine(const QString& line) {
    qsizetype end = line.size();
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == QLatin1Char(',') || line[i] == QChar(0)) {
            end = i;
            break;
        }
    QString s = line.left(end);
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    while (s.startsWith(QLatin1Char('"'))) s.remove(0, 1);
    while (s.endsWith(QLatin1Char('"'))) s.chop(1);
    return s.toUpper();
}

void ReadSymbolFile(std::vector<QString>& symbols, long& count) {
    count = 1;
    {
        // No file (or none that opens) is an empty list, without a word.
        QFile probe(SymbolFilePath());
        if (!probe.open(QIODevice::ReadOnly)) return;
    }
    for (;;) {
        // Each attempt reads the whole file again from its start; a failure part-way never leaves a short list.
        QFile file(SymbolFilePath());
        QByteArray bytes;
        long error = 0;
        if (!file.open(QIODevice::ReadOnly)) {
            error = platform::RuntimeErrorFromFileError(file.error(), errno, file.fileName());
            // A failure that maps to 0 needs a number of its own, since 0 means success to the
            // test below.
            if (error == 0) error = platform::kErrPathFileAccess;
        } else {
            bytes = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                error = platform::RuntimeErrorFromFileError(file.error(), errno);
                if (error == 0) error = platform::kErrDeviceIO;
            }
        }
        if (error == 0) {
            ParseSymbolLines(bytes, symbols, count);
            return;
        }
        // Retry reads again; the box's other way out ends the program.
        db::LegacyFileStatus status;
        status.errorNumber = double(error);
        QString answer;
        db::ShowFileError(status.errorNumber, 0, status, answer);
    }
}

QStringList SortedSymbols() {  // FillSymbolCombo: the boxes fill from this list
    std::vector<QString> symbols;
    long count = 0;
    {
        const app::ScopedHourglass wait;  // while the file is read
        ReadSymbolFile(symbols, count);
    }
    QStringList items;
    // Index 0 is never a symbol, so an empty list (count 1) adds nothing.
    for (long i = 1; i < count; ++i) items << symbols[size_t(i)];
    items.sort();
    return items;
}

bool SymbolInList(const std::vector<QString>& symbols, long count, const QString& symbol) {
    for (long i = 1; i < count && i < long(symbols.size()); ++i)
        if (symbols[size_t(i)].compare(symbol, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Does not look for duplicates; AddSymbolToFile checks with SymbolInList first.
void AppendSymbol(std::vector<QString>& symbols, long& count, const QString& symbol) {
    if (count >= long(symbols.size())) symbols.resize(size_t(count) + 1);
    symbols[size_t(count)] = symbol;
    ++count;
}

void AppendSymbolLine(const QString& symbol) {
    auto run = WriteRunner(QStringLiteral("Appending to file: ") + SymbolFilePath());
    run.step([&] { AppendLines(symbol + kCrLf, QIODevice::Append); });
}

void AddSymbolToFile(const QString& text) {
    // The trim also removes leading blanks, which SymbolFromLine alone would keep.
    const QString symbol = SymbolFromLine(text.trimmed());
    if (symbol.isEmpty() || symbol == QStringLiteral(",")) return;
    std::vector<QString> symbols;
    long count = 0;
    ReadSymbolFile(symbols, count);
    if (SymbolInList(symbols, count, symbol)) return;
    AppendSymbol(symbols, count, symbol);
    // A last line without its line end gets one first, so that the symbol stands on a line of its own.
    QString prefix;
    QFile file(SymbolFilePath());
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r')) prefix = kCrLf;
    }
    auto run = WriteRunner(QStringLiteral("Appending to file: ") + SymbolFilePath());
    run.step([&] { AppendLines(prefix + symbol + kCrLf, QIODevice::Append); });
}

// Replaces the whole file. The result is the index at which the loop stopped: symbols 1 to 3 with
// count 4 give 4, and an empty list gives 1.
long WriteSymbolFile(const std::vector<QString>& symbols, long count) {
    long i = 1;
    auto run = WriteRunner(QStringLiteral("Using file: ") + SymbolFilePath());
    run.step([&] {
        QString text;
        // The text is complete before the file is opened, as opening it empties it; i starts at 1
        // again whenever the step is run again.
        for (i = 1; i < count && i < long(symbols.size()); ++i) text += symbols[size_t(i)] + kCrLf;
        AppendLines(text, QIODevice::WriteOnly | QIODevice::Truncate);
    });
    return i;
}

bool IsCusipSymbol(const QString& symbol) { return !symbol.isEmpty() && symbol[0].isDigit(); }

bool IsFundSymbol(const QString& symbol) { return symbol.size() == 5 && symbol[4].toUpper() == QLatin1Char('X'); }

QString FundSymbolToDotX(const QString& symbol) {
    return IsFundSymbol(symbol) ? symbol.left(4) + QStringLiteral(".X") : symbol;
}

QString DotXToFundSymbol(const QString& symbol) {
    if (symbol.size() == 6 && symbol.right(2).toUpper() == QStringLiteral(".X")) return symbol.left(4) + QLatin1Char('X');
    return symbol;
}

// Both sides are brought to the five-character form first, so "abcd.x" and "ABCDX" both become
// ABCDX and match.
bool SameSymbol(const QString& a, const QString& b) {
    return DotXToFundSymbol(a).toUpper() == DotXToFundSymbol(b).toUpper();
}

}  // namespace pickers
