/*
 * Steps through a queue of report requests held in one text, GLOBAL.sChain, and starts the engine
 * each one asks for. ReadChainRecord compares the front entry with the running engine, and either
 * names another program, asks for a change of report family, or fills the GLOBAL fields and moves
 * the next entry to the front. RunChainedProgram then looks the program up among the registered
 * run functions. Since the front entry is overwritten by each move, it must be decoded before the
 * chain advances.
 */
#include "app/ProgramChain.h"

#include <QByteArray>
#include <map>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/PackedNumbers.h"
#include "app/SystemServices.h"
#include "platform/BinaryNumbers.h"

namespace app {

namespace {

using app::AnsiChar;
using app::AnsiCode;
using app::HighNibbleAt;
using app::LowNibbleAt;

// A local static exists from its first use, so the source can be set at any point of start-up; it
// begins as an empty function.
std::function<QString()>& KeySource() {
    static std::function<QString()> source;
    return source;
}

int CodeAt(const QString& text, int position) {
    // Raises run-time error 5 outside the text, as the nibble readers do.
    return HighNibbleAt(text, position) * 16 + LowNibbleAt(text, position);
}

int FamilyCodeOfEntry(const QString& chain) {
    const int index = LowNibbleAt(chain, 1);
    return CodeAt(ChainFamilyMap(), index);
}

int16_t PackedInt(const QString& chain, int position) {
    QByteArray bytes;
    bytes.append(static_cast<char>(CodeAt(chain, position)));
    bytes.append(static_cast<char>(CodeAt(chain, position + 1)));
    // The bytes form a signed 16-bit number: codes 52 and 18 give 18 x 256 + 52 = 4,660.
    return platform::CVI(bytes);
}

// Copies entry index to the front and records the index in the last character. An index whose entry lies beyond
// the text leaves an end marker at the front, so a chain without one still ends.
void MoveEntryToFront(QString& chain, int index) {
    const int start = index * kChainEntryLength;
    const int lastChar = static_cast<int>(chain.size()) - 1;
    // The last character holds the index and is not part of an entry. Two entries make 47
    // characters: index 1 ends at 46 and is copied, index 2 would end at 69 and gives the end
    // marker.
    if (start + kChainEntryLength > lastChar) {
        chain[0] = QChar(0);
    } else {
        const QString entry = chain.mid(start, kChainEntryLength);
        chain.replace(0, kChainEntryLength, entry);
    }
    chain[chain.size() - 1] = AnsiChar(index);
}

}  // namespace

const QString& ChainFamilyMap() {
    static const QString map = QStringLiteral("<=#679;:\"5") + QChar(17) + QChar(18);
    return map;
}

int16_t ProgramCodeOfEngine(int engine) {
    switch (engine) {
    case 0: return 37;
    case 1: return 29;
    case 2: return 20;
    case 3: return 34;
    case 4: return 36;
    case 5: return 38;
    default: return 0;
    }
}

void SetChainKeySource(std::function<QString()> readKey) { KeySource() = std::move(readKey); }

void AbandonChain() {
    app::FlushKeys();
    for (;;) {
        // Keys other than Escape and blank are passed over and the next one is read.
        const QString key = KeySource() ? KeySource()() : app::ReadKey();
        if (key.isEmpty() || key == QLatin1String(" ")) return;  // no key source, or a blank: keep the chain
        if (key == GLOBAL.sEsc) break;
    }
    QString& chain = GLOBAL.sChain;
    if (chain.isEmpty()) return;
    // Starts at the recorded entry and moves on until an end marker is in front, so the next
    // ReadChainRecord finds engine 0.
    int index = AnsiCode(chain.at(chain.size() - 1));
    while (AnsiCode(chain.at(0)) != 0) {
        MoveEntryToFront(chain, index);
        ++index;
    }
}

void ReadChainRecord(int16_t& programCode) {
    // A state of -1 gives the user the chance to drop the chain before its front entry is looked
    // at.
    if (GLOBAL.IChainState == -1) AbandonChain();
    QString& chain = GLOBAL.sChain;
    const int engine = HighNibbleAt(chain, 1);
    if (engine != GLOBAL.IProgramNo) {
        GLOBAL.IChainMatch = 0;
        programCode = ProgramCodeOfEngine(engine);
        // An end marker has no family index to look up, so JPGM keeps its value for engine 0.
        if (engine != 0) GLOBAL.JPGM = FamilyCodeOfEntry(chain);
        return;
    }

    GLOBAL.IChainMatch = 1;
    const int family = FamilyCodeOfEntry(chain);
    // A change of family leaves the entry in front and undecoded. JPGM now matches, so the next
    // call goes on to decode the same entry.
    if (GLOBAL.JPGM != family) {
        GLOBAL.JPGM = family;
        GLOBAL.IChainSwitch = -1;
        return;
    }
    GLOBAL.IChainSwitch = 0;
    GLOBAL.JTITLE = CodeAt(chain, 2);
    GLOBAL.IOutputDevice = LowNibbleAt(chain, 21);
    GLOBAL.ITransEntryStatus = HighNibbleAt(chain, 3);
    GLOBAL.IPeriod = LowNibbleAt(chain, 3);
    GLOBAL.IFromMonth = HighNibbleAt(chain, 4);
    GLOBAL.IToMonth = LowNibbleAt(chain, 4);

    GLOBAL.lActNo = PackedInt(chain, 5);
    GLOBAL.lPayNo = PackedInt(chain, 7);
    // The payee number wins when both numbers are present.
    GLOBAL.lTransActNo = GLOBAL.lPayNo != 0 ? GLOBAL.lPayNo : GLOBAL.lActNo;

    if (CodeAt(chain, 9) > 32) {
        QString qualifier = chain.mid(8, 12);
        while (qualifier.size() > 1 && AnsiCode(qualifier.back()) < 33) qualifier.chop(1);
        GLOBAL.sAcctQual = qualifier;
        GLOBAL.ICommon[45] = 0;
    } else {
        GLOBAL.sAcctQual.clear();
    }
    GLOBAL.ICommon[47] = 0;
    GLOBAL.ICommon[48] = 0;
    GLOBAL.ICommon[80] = 0;
    GLOBAL.ICommon[81] = 0;
    GLOBAL.IChainState = 1;

    // Comes last because the fields above are read from the front entry, which this overwrites
    // with the one after it.
    MoveEntryToFront(chain, AnsiCode(chain.at(chain.size() - 1)) + 1);
}

namespace {

std::map<int, ChainedRun>& Registry() {
    static std::map<int, ChainedRun> registry;
    return registry;
}

}  // namespace

void RegisterChainedProgram(int programCode, ChainedRun run) {
    // Registering a code again replaces its earlier function.
    if (run) Registry()[programCode] = std::move(run);
    else Registry().erase(programCode);
}

bool IsChainedProgramRegistered(int programCode) { return Registry().count(programCode) > 0; }

void RunChainedProgram(int16_t programCode) {
    for (;;) {
        std::array<QString, 13> titles{};
        if (programCode == 37) return;
        // Looked up anew on each pass, so OK in the box below succeeds once the code has been
        // registered.
        const auto found = Registry().find(programCode);
        if (found != Registry().end()) {
            int status = 0;
            found->second(GLOBAL.JTITLE, status, titles);
            return;
        }
        // No engine runs under this code. The legacy files such a program would use are never open here, so
        // nothing needs closing before the question.
        const QString name = (programCode >= 0 && programCode < kFileCodes) ? GLOBAL.sFileSpec[programCode]
                                                                             : QString();
        app::BeepTwice();
        if (app::OKCancelBox(QStringLiteral("Missing Program ") + name) != 1) return;
    }
}

}  // namespace app
