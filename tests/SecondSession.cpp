// A second session for the tests, on the books of ORBISK_HOME's qxsql.ini.
//   orbisk-second-session <entity>...        holds the in-use locks of the entities, writes "held" and waits
//   orbisk-second-session --save <family> [<entity>...]
//                                            adds a family (with those entities as members, in order) and saves the
//                                            families; after the old rows are deleted it writes "saving" and waits
//                                            for a line before it goes on
//   orbisk-second-session --change <family> <change>...
//                                            changes a stored family and saves the families: "+N" adds entity N first
//                                            in its order, "-N" takes it out, "N:year:month:value" sets a percentage
//                                            ("N:year:month:" empties it); writes "saved"
//   orbisk-second-session --delete <family>  deletes a stored family and saves the families; writes "saved"
//   orbisk-second-session --update-ownership <year> <k>
//                                            Update Ownership % of every family for the year; before its k-th
//                                            statement it writes "stopped" and waits for a line; writes "done" at
//                                            the end (the k-th statement never came)
// It waits on its standard input: a line (or its end) lets it go on; tests kill it to see what a crash leaves.
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/CommonArea.h"
#include "db/WriteTransactions.h"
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
    if (args.size() >= 3 && args.at(0) == QLatin1String("--update-ownership")) {
        const int stopAt = args.at(2).toInt();
        int sent = 0;
        db::SetStatementWatch([&](const QString&) {
            if (++sent != stopAt) return;
            say("stopped");
            waitForLine();
        });
        families::UpdateFamiliesOwnership(0, args.at(1), false);
        say("done");
        return 0;
    }
    if (args.size() >= 2 && (args.at(0) == QLatin1String("--change") || args.at(0) == QLatin1String("--delete"))) {
        families::FamilyBook book = families::LoadFamilyBook();
        auto family = std::find_if(book.families.begin(), book.families.end(),
                                   [&](const families::FamilyEntry& f) { return f.name == args.at(1); });
        if (family == book.families.end()) {
            say("no such family");
            return 1;
        }
        if (args.at(0) == QLatin1String("--delete")) book.families.erase(family);
        for (const QString& change : args.mid(2)) {
            if (change.startsWith(QLatin1Char('='))) {  // "=name": the family is renamed
                family->name = change.mid(1);
                continue;
            }
            const auto entityNo = static_cast<int16_t>((change.at(0).isDigit() ? change : change.mid(1))
                                                           .section(QLatin1Char(':'), 0, 0)
                                                           .toInt());
            if (change.startsWith(QLatin1Char('+'))) {
                if (auto member = families::FamilyMemberOfEntity(entityNo)) family->members.prepend(*member);
            } else if (change.startsWith(QLatin1Char('-'))) {
                family->members.removeIf([&](const families::FamilyMember& m) { return m.entityNo == entityNo; });
            } else {
                const QStringList cell = change.split(QLatin1Char(':'));
                for (families::FamilyMember& m : family->members) {
                    if (m.entityNo != entityNo || cell.size() != 4) continue;
                    if (!m.store) {
                        m.store.emplace();
                        m.store->SetYears(m.years);
                    }
                    if (cell.at(3).isEmpty()) m.store->NullValue(cell.at(1).toInt(), cell.at(2).toInt());
                    else m.store->SetValue(cell.at(1).toInt(), cell.at(2).toInt(), cell.at(3).toDouble());
                }
            }
        }
        const auto outcome = families::SaveFamilyBook(book);
        say(outcome == families::FamilySaveOutcome::Saved ? "saved" : "failed");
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
