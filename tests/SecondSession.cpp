// A second session for the tests, on the books of ORBISK_HOME's qxsql.ini.
//   orbisk-second-session <entity>...        holds the in-use locks of the entities, writes "held" and waits
//   orbisk-second-session --save <family> [<entity>...]
//                                            adds a family (with those entities as members, in order) and saves the
//                                            families; after the old rows are deleted it writes "saving" and waits
//                                            for a line before it goes on
// It waits on its standard input: a line (or its end) lets it go on; tests kill it to see what a crash leaves.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/CommonArea.h"
#include "families/EntityLocks.h"
#include "families/FamilyBook.h"
#include "platform/ScriptedUiService.h"

namespace {

void say(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void waitForLine() {
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ResetCommonArea();
    platform::setUi(std::make_unique<platform::ScriptedUiService>());
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args.at(0) == QLatin1String("--save")) {
        families::FamilyBook book = families::LoadFamilyBook();
        families::FamilyEntry family;
        family.name = args.at(1);
        for (const QString& entity : args.mid(2))
            if (auto member = families::FamilyMemberOfEntity(static_cast<int16_t>(entity.toInt())))
                family.members.append(*member);
        book.families.append(family);
        const auto outcome = families::SaveFamilyBook(book, [] {
            say("saving");
            waitForLine();
        });
        say(outcome == families::FamilySaveOutcome::Saved              ? "saved"
            : outcome == families::FamilySaveOutcome::ChangedElsewhere ? "changed"
                                                                        : "failed");
        return outcome == families::FamilySaveOutcome::Saved ? 0 : 1;
    }
    std::vector<std::unique_ptr<families::EntityLockHold>> holds;
    for (const QString& arg : args) {
        auto hold = std::make_unique<families::EntityLockHold>();
        if (!hold->hold(static_cast<int16_t>(arg.toInt()))) {
            QTextStream(stderr) << "cannot hold entity " << arg << "\n";
            return 1;
        }
        holds.push_back(std::move(hold));
    }
    say("held");
    while (std::getchar() != EOF) {
    }
    return 0;
}
