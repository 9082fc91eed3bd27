#include "families/FamilyBook.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "app/FiscalCalendar.h"
#include "db/YearList.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilySqlSupport.h"
#include "families/FamilyTable.h"
#include "platform/ConnectionLoss.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace families {
namespace {

const QString kSaveContext = QStringLiteral("while saving entity family file");
const QString kLoadContext = QStringLiteral("while loading data from family file");
// The named lock of the servers that one save at a time holds (released at its end, or when its session ends).
const QString kSaveLockName = QStringLiteral("orbisk.families.save");
// How long a save waits for another session's save to end: at most kSaveLockWait, and always kAnswerMargin less
// than the connection waits for the server's answer ([SQL] ServerTimeout), so that a save held up by another is
// told as such and never taken for a server that stopped answering.
constexpr int kSaveLockWait = 30;
constexpr int kAnswerMargin = 2;
const QString kUpdateContext = QStringLiteral("while updating Ownership %");

QString rowsText(const QString& sql) {
    QString out;
    RecordSetPtr rs = Run(sql);
    for (; rs && rs->isOpen() && !rs->eof(); rs->MoveNext()) {
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant v = rs->Field(i);
            out += v.isNull() ? QStringLiteral("\\N") : v.toString();
            out += QLatin1Char('\t');
        }
        out += QLatin1Char('\n');
    }
    return out;
}

bool truthy(const QVariant& v) {
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (t.toInt() != 0);
}

// Begins the save's transaction holding the write lock, so that the digest compared next is the one written over.
void beginLocked() {
    switch (CurrentBackend()) {
    case platform::Backend::Access:
        Run(QStringLiteral("BEGIN IMMEDIATE"));
        break;
    case platform::Backend::MySql: {
        const int wait = std::clamp(db::ServerTimeoutSeconds() - kAnswerMargin, 0, kSaveLockWait);
        RecordSetPtr rs = Run(QStringLiteral("SELECT GET_LOCK(") + db::QuoteSqlText(kSaveLockName) +
                              QStringLiteral(", ") + QString::number(wait) + QStringLiteral(") AS Held"));
        if (!rs || rs->eof() || rs->Field(0).toInt() != 1)
            throw platform::RuntimeError(platform::kErrUnspecified,
                                         QStringLiteral("Another user is saving the families."));
        Run(QStringLiteral("START TRANSACTION"));
        break;
    }
    case platform::Backend::MsSql:
        Run(QStringLiteral("BEGIN TRANSACTION"));
        Run(QStringLiteral("SELECT COUNT(*) FROM Family WITH (TABLOCKX, HOLDLOCK)"));
        break;
    }
}

void endLocked(bool commit) {
    const bool msSql = CurrentBackend() == platform::Backend::MsSql;
    if (commit) Run(msSql ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("COMMIT"));
    else RunSilent(msSql ? QStringLiteral("ROLLBACK TRANSACTION") : QStringLiteral("ROLLBACK"));
    if (CurrentBackend() == platform::Backend::MySql)
        RunSilent(QStringLiteral("SELECT RELEASE_LOCK(") + db::QuoteSqlText(kSaveLockName) + QStringLiteral(")"));
}

// Deletes the rows of the three tables and writes the book's (inside the save's transaction).
void writeBook(const FamilyBook& book, QList<int16_t>& numbers, const std::function<void()>& midway,
               const std::function<void()>& counted) {
    RecordSetPtr rs = Run(QStringLiteral("SELECT MAX(Family_No) FROM Family"));
    int next = (rs && !rs->eof() ? rs->Field(0).toInt() : 0) + 1;
    Run(QStringLiteral("DELETE FROM Family"));
    Run(QStringLiteral("DELETE FROM EntityFamily"));
    Run(QStringLiteral("DELETE FROM EntityAllocation"));
    if (midway) midway();
    // New families take the next numbers in the tree's order (by name, as the tree shows them), whatever the order
    // they were added in.
    QList<int> added;
    for (int i = 0; i < book.families.size(); ++i)
        if (book.families.at(i).familyNo < 1) added.append(i);
    std::stable_sort(added.begin(), added.end(), [&book](int a, int b) {
        return book.families.at(a).name.compare(book.families.at(b).name, Qt::CaseInsensitive) < 0;
    });
    QHash<int, int16_t> addedNumbers;
    for (int i : added) addedNumbers.insert(i, static_cast<int16_t>(next++));
    for (int fi = 0; fi < book.families.size(); ++fi) {
        const FamilyEntry& family = book.families.at(fi);
        // Only a blank name cannot be written; the characters are checked where a name is made or changed.
        if (family.name.trimmed().isEmpty())
            throw platform::RuntimeError(platform::kErrCommand, QStringLiteral("Family name cannot be blank."));
        const int16_t familyNo = family.familyNo >= 1 ? family.familyNo : addedNumbers.value(fi);
        numbers.append(familyNo);
        Run(QStringLiteral("INSERT INTO Family (Family_No, Family_Name, Family_Last_Modified) VALUES (") +
            db::QuoteSqlInt(familyNo) + QStringLiteral(", ") + db::QuoteSqlText(family.name.trimmed()) +
            QStringLiteral(", ") + Now() + QStringLiteral(")"));
        QSet<int> written;
        // Members are written numbered in the tree's order, so that the next load finds them in that order
        // without a numbering pass of its own, also in a copy of the suite that reads Entity_Order at once.
        int order = 0;
        for (const FamilyMember& member : family.members) {
            if (counted) counted();
            if (member.entityNo == 0) {
                // An entity without a number (a damaged Entity row) cannot be a member: said, and left out.
                platform::MessageBoxRequest box;
                box.text = QStringLiteral("NOT Saving EntityNo =0 for Entity:\r\n") + member.text +
                           QStringLiteral("\r\nfor Family:\r\n") + family.name;
                box.buttons = platform::MB_OK;
                platform::ui().messageBox(box);
                continue;
            }
            if (written.contains(member.entityNo)) continue;
            written.insert(member.entityNo);
            Run(QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order, "
                               "EntityFamily_Last_Updated) VALUES (") +
                db::QuoteSqlInt(familyNo) + QStringLiteral(", ") + db::QuoteSqlInt(member.entityNo) +
                QStringLiteral(", ") + QString::number(++order) + QStringLiteral(", ") + Now() +
                QStringLiteral(")"));
            if (family.isAllEntities()) continue;
            auto writeYear = [&](const QString& yearText, const AllocationStore::YearValues& values,
                                 const AllocationStore::YearFlags& flags) {
                for (int m = 0; m < AllocationStore::kValuesPerYear; ++m) {
                    if (flags[static_cast<size_t>(m)]) continue;
                    Run(QStringLiteral("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) "
                                       "VALUES (") +
                        db::QuoteSqlInt(familyNo) + QStringLiteral(", ") + db::QuoteSqlInt(member.entityNo) +
                        QStringLiteral(", ") + db::QuoteSqlText(yearText) + QStringLiteral(", ") +
                        QString::number(m) + QStringLiteral(", ") +
                        db::QuoteSqlDouble(values[static_cast<size_t>(m)]) + QStringLiteral(")"));
                }
            };
            if (member.store) {
                const AllocationStore& store = *member.store;
                for (int y = store.GetStartyear(); y < store.GetStartyear() + store.GetYearCount(); ++y) {
                    AllocationStore::YearValues values;
                    AllocationStore::YearFlags flags;
                    bool found = false;
                    store.GetAllocDataForYear(y, values, flags, found);
                    if (found) writeYear(member.yearText(y), values, flags);
                }
            }
            for (const StrayOwnershipYear& stray : member.strayYears) writeYear(stray.text, stray.values, stray.empty);
        }
        if (counted) counted();
    }
}

}  // namespace

namespace {
// The calendar's twelve months when it holds twelve month abbreviations; January's year otherwise.
QString monthsOf(const QString& calendar) {
    const QString months = calendar.left(36);
    static const QString kMonths = QString::fromLatin1(app::kCalendarMonths);
    if (months.size() < 36) return kMonths;
    for (int i = 0; i < 12; ++i)
        if (kMonths.indexOf(months.mid(3 * i, 3)) % 3 != 0) return kMonths;
    return months;
}
}  // namespace

QString FamilyMember::yearText(int year) const {
    return app::FiscalYearText(monthsOf(calendar) + QString::number(year).rightJustified(4, QLatin1Char('0')));
}

QString FamilyMember::monthAbbr(int m) const {
    return m >= 1 && m <= 12 ? monthsOf(calendar).mid(3 * (m - 1), 3) : QString();
}

int YearOfYearText(const QString& text) { return text.trimmed().left(4).toInt(); }

bool FamilyNameIsValid(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return false;
    for (QChar c : trimmed)
        if (c.unicode() < 32 || kFamilyNameForbiddenCharacters.contains(c)) return false;
    return true;
}

QString FamilyNameCharactersMessage(const QString& name) {
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("Family name cannot contain any of the following characters: ") + crLf +
           kFamilyNameForbiddenCharacters + crLf + crLf + QStringLiteral("Please reenter the family name for") + crLf +
           name;
}

QString OwnershipPctProblem(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    // The value of the leading number (sign and exponent included: "4e5" is 400000, "-0" is 0) decides the range
    // messages; then the whole text must be that number. A thousands separator is refused as not numeric: the
    // leading number of "1,000" is 1, and the cell would store 1000.
    const double leading = platform::Val(t);
    const QString label = QStringLiteral("Ownership %");
    if (leading > 100) return label + QStringLiteral(" must not be greater than 100%.");
    if (leading < 0) return label + QStringLiteral(" must not be less than 0%.");
    if (!platform::IsNumberText(t) || t.contains(QLatin1Char(','))) return label + QStringLiteral(" must be numeric.");
    return QString();
}

bool FamilyEntry::isAllEntities() const { return name.trimmed() == family::kAllEntitiesFamily; }

QList<int> YearsOfYearList(const QString& yearList) {
    QList<int> years;
    for (const QString& part : db::entity::YearListElements(yearList)) {
        bool ok = false;
        const int year = part.trimmed().left(4).toInt(&ok);
        if (ok) years.append(year);
    }
    return years;
}

QString FamilyTablesDigest() {
    QString all = rowsText(QStringLiteral("SELECT Family_No, Family_Name FROM Family ORDER BY Family_No"));
    all += QLatin1Char('\f');
    all += rowsText(QStringLiteral("SELECT Family_No, Entity_No, Entity_Order FROM EntityFamily ORDER BY Family_No, "
                                   "Entity_No, Entity_Order"));
    all += QLatin1Char('\f');
    all += rowsText(QStringLiteral("SELECT Family_No, Entity_No, Yr, Mth, Allocation FROM EntityAllocation ORDER BY "
                                   "Family_No, Entity_No, Yr, Mth"));
    return QString::fromLatin1(QCryptographicHash::hash(all.toUtf8(), QCryptographicHash::Sha256).toHex());
}

FamilyBook LoadFamilyBook() {
    FamilyBook book;
    platform::StepRunner runner = Runner(QStringLiteral("Error:"), kLoadContext);
    runner.step([&] {
        book = FamilyBook();
        struct EntityInfo {
            QString name, key, calendar;
            QList<int> years;
            bool deleted = false;
        };
        QHash<int, EntityInfo> entities;
        for (RecordSetPtr rs = Run(QStringLiteral("SELECT Entity_No, Entity_Name, Entity_Abbr, Year_List, Deleted, "
                                                  "Calendar FROM Entity"));
             rs && !rs->eof(); rs->MoveNext()) {
            EntityInfo info;
            info.name = rs->Field(1).toString().trimmed();
            const QString abbr = rs->Field(2).toString().trimmed();
            info.key = abbr.isEmpty() ? info.name : abbr;
            info.years = YearsOfYearList(rs->Field(3).toString());
            info.deleted = truthy(rs->Field(4));
            info.calendar = rs->Field(5).toString();
            entities.insert(rs->Field(0).toInt(), info);
        }
        QHash<int, int> familyAt;  // family number -> index in book.families
        for (RecordSetPtr rs = Run(QStringLiteral("SELECT Family_No, Family_Name FROM Family ORDER BY Family_No"));
             rs && !rs->eof(); rs->MoveNext()) {
            FamilyEntry family;
            family.familyNo = static_cast<int16_t>(rs->Field(0).toInt());
            family.name = rs->Field(1).toString().trimmed();
            familyAt.insert(family.familyNo, static_cast<int>(book.families.size()));
            book.families.append(family);
        }
        // Members in their order; rows without an order (older saves) or with one that is no place after the
        // numbered ones, as a report run reads them.
        QSet<QPair<int, int>> seen;
        for (RecordSetPtr rs = Run(QStringLiteral("SELECT Family_No, Entity_No FROM EntityFamily ORDER BY Family_No, ") +
                                   entity_family::MemberOrderTerms(QStringLiteral("Entity_Order"),
                                                                   QStringLiteral("Entity_No")));
             rs && !rs->eof(); rs->MoveNext()) {
            const int familyNo = rs->Field(0).toInt();
            const int entityNo = rs->Field(1).toInt();
            const auto entity = entities.constFind(entityNo);
            if (!familyAt.contains(familyNo) || entity == entities.constEnd() || entity->deleted) continue;
            if (seen.contains({familyNo, entityNo})) continue;
            seen.insert({familyNo, entityNo});
            FamilyMember member;
            member.entityNo = static_cast<int16_t>(entityNo);
            member.text = entity->key;
            member.name = entity->name;
            member.years = entity->years;
            member.calendar = entity->calendar;
            book.families[familyAt.value(familyNo)].members.append(member);
        }
        for (RecordSetPtr rs = Run(QStringLiteral("SELECT Family_No, Entity_No, Yr, Mth, Allocation FROM "
                                                  "EntityAllocation ORDER BY Family_No, Entity_No, Yr, Mth"));
             rs && !rs->eof(); rs->MoveNext()) {
            if (rs->Field(4).isNull()) continue;
            QString value = rs->Field(4).toString().trimmed();
            if (value.endsWith(QLatin1Char('%'))) value.chop(1);
            bool ok = false;
            const double allocation = value.toDouble(&ok);
            if (!ok || value.isEmpty()) continue;
            const int familyNo = rs->Field(0).toInt();
            if (!familyAt.contains(familyNo)) continue;
            FamilyEntry& family = book.families[familyAt.value(familyNo)];
            if (family.isAllEntities()) continue;
            for (FamilyMember& member : family.members) {
                if (member.entityNo != rs->Field(1).toInt()) continue;
                const QString stored = rs->Field(2).toString().trimmed();
                const int year = YearOfYearText(stored);
                const int month = rs->Field(3).toInt();
                if (year > 0 && stored != member.yearText(year)) {
                    // A year text the member's calendar does not use: kept apart, as stored.
                    if (month < 0 || month >= AllocationStore::kValuesPerYear) break;
                    auto stray = std::find_if(member.strayYears.begin(), member.strayYears.end(),
                                              [&stored](const StrayOwnershipYear& s) { return s.text == stored; });
                    if (stray == member.strayYears.end()) {
                        member.strayYears.append(StrayOwnershipYear{});
                        stray = member.strayYears.end() - 1;
                        stray->text = stored;
                    }
                    stray->values[static_cast<size_t>(month)] = allocation;
                    stray->empty[static_cast<size_t>(month)] = false;
                    break;
                }
                if (!member.store) {
                    member.store.emplace();
                    member.store->SetYears(member.years.isEmpty() ? QList<int>{year} : member.years);
                }
                if (year < member.store->GetStartyear() ||
                    year >= member.store->GetStartyear() + member.store->GetYearCount()) {
                    // A stored year outside the entity's list: widen the store rather than lose the value.
                    AllocationStore wider;
                    QList<int> span{year, member.store->GetStartyear(),
                                    member.store->GetStartyear() + member.store->GetYearCount() - 1};
                    wider.SetYears(span);
                    for (int y = member.store->GetStartyear();
                         y < member.store->GetStartyear() + member.store->GetYearCount(); ++y) {
                        AllocationStore::YearValues values;
                        AllocationStore::YearFlags flags;
                        bool found = false;
                        member.store->GetAllocDataForYear(y, values, flags, found);
                        for (int m = 0; found && m < AllocationStore::kValuesPerYear; ++m)
                            if (!flags[static_cast<size_t>(m)]) wider.SetValue(y, m, values[static_cast<size_t>(m)]);
                    }
                    member.store = wider;
                }
                member.store->SetValue(year, month, allocation);
                break;
            }
        }
        book.digest = FamilyTablesDigest();
    });
    return book;
}

std::optional<FamilyMember> FamilyMemberOfEntity(int16_t entityNo) {
    RecordSetPtr rs = Run(QStringLiteral("SELECT Entity_Name, Entity_Abbr, Year_List, Deleted, Calendar FROM Entity "
                                         "WHERE Entity_No = ") +
                          db::QuoteSqlInt(entityNo));
    if (!rs || rs->eof() || truthy(rs->Field(3))) return std::nullopt;
    FamilyMember member;
    member.entityNo = entityNo;
    member.name = rs->Field(0).toString().trimmed();
    const QString abbr = rs->Field(1).toString().trimmed();
    member.text = abbr.isEmpty() ? member.name : abbr;
    member.years = YearsOfYearList(rs->Field(2).toString());
    member.calendar = rs->Field(4).toString();
    return member;
}

QString UpdateOwnershipYearProblem(const QString& year) {
    const QString y = year.trimmed();
    if (y.isEmpty()) return QString();
    if (y.size() < 4) return QStringLiteral("Please enter at least 4 digits for the year.");
    bool ok = false;
    y.toInt(&ok);
    if (!ok) return QStringLiteral("Given year is not a number.");
    return QString();
}

std::vector<OwnershipUpdate> UpdateFamiliesOwnership(int16_t familyNo, const QString& year, bool overwrite,
                                                     bool* toldWithLoss) {
    // A connection lost in the update is told in one box, which ends with what became of the update in place of
    // the loss's own words: the update's box would only say it again.
    const auto toldWith = [toldWithLoss](const platform::LossConsequence& lost) {
        if (toldWithLoss && lost.told()) *toldWithLoss = true;
    };
    QStringList names;
    std::vector<int16_t> numbers;
    std::vector<OwnershipUpdate> updates;
    // The members first, then their rollovers in one transaction (under the families' save lock): the update is
    // written whole or not at all.
    std::vector<std::pair<int16_t, int16_t>> keys;  // family and entity of each update
    {
        // Lost while the families are read (a server gone before the command began): nothing was begun.
        const platform::LossConsequence unread(
            year.trimmed() +
            QStringLiteral(" not updated: the families could not be read from the books. Nothing was written; once the "
                           "server answers again, Update Ownership % can be run again."));
        family::FamilyListRead(names, numbers);
        for (size_t i = 0; i < numbers.size(); ++i) {
            const QString familyName = names.value(static_cast<qsizetype>(i)).trimmed();
            if (familyName == family::kAllEntitiesFamily) continue;
            if (familyNo != 0 && numbers[i] != familyNo) continue;
            std::vector<std::pair<int16_t, QString>> members;
            for (RecordSetPtr rs = Run(QStringLiteral("SELECT ef.Entity_No, e.Deleted, e.Entity_Name FROM "
                                                      "EntityFamily ef INNER JOIN Entity e ON e.Entity_No = "
                                                      "ef.Entity_No WHERE ef.Family_No = ") +
                                       db::QuoteSqlInt(numbers[i]) + QStringLiteral(" ORDER BY ef.Entity_No"));
                 rs && !rs->eof(); rs->MoveNext())
                if (!truthy(rs->Field(1)))
                    members.emplace_back(static_cast<int16_t>(rs->Field(0).toInt()), rs->Field(2).toString().trimmed());
            members.erase(std::unique(members.begin(), members.end(),
                                      [](const auto& a, const auto& b) { return a.first == b.first; }),
                          members.end());
            for (const auto& [entity, entityName] : members) {
                updates.push_back({familyName, entityName, entity_allocation::RolloverOutcome::Undone});
                keys.emplace_back(numbers[i], entity);
            }
        }
        toldWith(unread);
    }
    if (updates.empty()) return updates;
    using entity_allocation::RolloverOutcome;
    platform::StepRunner runner = Runner(QStringLiteral("Error:"), kUpdateContext);
    bool whole = true;
    {
        // Lost before the commit: the transaction goes with the connection.
        const platform::LossConsequence lost(
            year.trimmed() +
            QStringLiteral(" not updated: the connection was lost before the end of the update, so none of it was "
                           "written. Once the server answers again, Update Ownership % can be run again."));
        const bool begun = runner.step([] { beginLocked(); }, platform::StepRunner::NoIgnore);
        for (size_t k = 0; k < updates.size() && whole && begun; ++k) {
            updates[k].outcome =
                entity_allocation::RolloverAllocation(keys[k].first, keys[k].second, year.trimmed(), overwrite);
            whole = updates[k].outcome != RolloverOutcome::Stopped;
        }
        toldWith(lost);
        if (!begun) return updates;
    }
    // A commit the server did not answer may still have been carried out: neither written nor undone is sure then.
    const long lossesBefore = db::ConnectionLossesMet();
    bool committed = false;
    if (whole) {
        std::vector<OwnershipUpdate> unanswered = updates;
        for (OwnershipUpdate& u : unanswered)
            if (u.outcome == RolloverOutcome::Updated) u.outcome = RolloverOutcome::Unanswered;
        const platform::LossConsequence lost(OwnershipUpdateText(year, unanswered));
        committed = runner.step([] { endLocked(true); }, platform::StepRunner::NoIgnore);
        toldWith(lost);
    }
    if (!committed) {
        const bool unanswered = whole && db::ConnectionLossesMet() != lossesBefore;
        endLocked(false);
        for (OwnershipUpdate& u : updates)
            if (u.outcome == RolloverOutcome::Updated)
                u.outcome = unanswered ? RolloverOutcome::Unanswered : RolloverOutcome::Undone;
    }
    return updates;
}

QString OwnershipUpdateText(const QString& year, const std::vector<OwnershipUpdate>& updates) {
    using entity_allocation::RolloverOutcome;
    const QString y = year.trimmed();
    const auto updated = [](const OwnershipUpdate& u) { return u.outcome == RolloverOutcome::Updated; };
    const long done = std::count_if(updates.begin(), updates.end(), updated);
    if (!updates.empty() && done == static_cast<long>(updates.size())) return y + QStringLiteral(" updated.");
    const QString crlf = QStringLiteral("\r\n");
    if (updates.empty()) return y + QStringLiteral(" not updated: the family has no members.");
    const QString before = QString::number(y.toInt() - 1);
    // A part that stopped undid the whole update.
    const bool stopped = std::any_of(updates.begin(), updates.end(), [](const OwnershipUpdate& u) {
        return u.outcome == RolloverOutcome::Stopped || u.outcome == RolloverOutcome::Undone;
    });
    const bool unanswered = std::any_of(updates.begin(), updates.end(), [](const OwnershipUpdate& u) {
        return u.outcome == RolloverOutcome::Unanswered;
    });
    QString text = unanswered ? y + QStringLiteral(": the server did not answer the end of the update, so either all of "
                                                   "it was written or none of it. Once the server answers again, close "
                                                   "the families window and open it again: the members' Ownership % "
                                                   "show which.")
                   : stopped ? y + QStringLiteral(" not updated: an error stopped the update, and none of it was written.")
                   : done == 0
                       ? y + QStringLiteral(" not updated: no member's Ownership % was written.")
                       : y + QStringLiteral(" updated for ") + QString::number(done) +
                             (done == 1 ? QStringLiteral(" member") : QStringLiteral(" members")) +
                             QStringLiteral(" only.");
    text += crlf;
    for (const OwnershipUpdate& u : updates) {
        QString why;
        switch (u.outcome) {
        case RolloverOutcome::Updated: why = QStringLiteral("updated"); break;
        case RolloverOutcome::NoYearBooks: why = QStringLiteral("skipped: it has no books for ") + y; break;
        case RolloverOutcome::NoDecember:
            why = QStringLiteral("skipped: it has no Ownership % for Dec ") + before + QStringLiteral(" to carry over");
            break;
        case RolloverOutcome::AlreadySet:
            why = QStringLiteral("skipped: every month of ") + y +
                  QStringLiteral(" has its Ownership % (Overwrite Existing Ownership % replaces them)");
            break;
        case RolloverOutcome::Stopped: why = QStringLiteral("stopped by an error"); break;
        case RolloverOutcome::Undone: why = QStringLiteral("not written: the update stopped at an error"); break;
        case RolloverOutcome::Unanswered: why = QStringLiteral("written, unless the whole update was lost"); break;
        }
        text += crlf + u.family + QStringLiteral(", ") + u.entity + QStringLiteral(": ") + why + QLatin1Char('.');
    }
    return text;
}

namespace {

// The same family in two books: by number where both have one, else by name (a family new in one of them).
bool sameFamily(const FamilyEntry& a, const FamilyEntry& b) {
    if (a.familyNo >= 1 && b.familyNo >= 1) return a.familyNo == b.familyNo;
    return a.name.trimmed().compare(b.name.trimmed(), Qt::CaseInsensitive) == 0;
}

// The family's number decides before any name: a family renamed here and a new one given its old name stay two.
const FamilyEntry* findFamily(const FamilyBook& book, const FamilyEntry& family) {
    for (const FamilyEntry& f : book.families)
        if (f.familyNo >= 1 && family.familyNo >= 1 && f.familyNo == family.familyNo) return &f;
    for (const FamilyEntry& f : book.families)
        if (sameFamily(f, family)) return &f;
    return nullptr;
}

const FamilyMember* findMember(const FamilyEntry* family, int16_t entityNo) {
    if (!family) return nullptr;
    for (const FamilyMember& m : family->members)
        if (m.entityNo == entityNo) return &m;
    return nullptr;
}

std::optional<double> valueOf(const std::optional<AllocationStore>& store, int year, int month) {
    if (!store) return std::nullopt;
    AllocationStore::YearValues values;
    AllocationStore::YearFlags flags;
    bool found = false;
    store->GetAllocDataForYear(year, values, flags, found);
    if (!found || flags[static_cast<size_t>(month)]) return std::nullopt;
    return values[static_cast<size_t>(month)];
}

// One member's ownership: each value as theirs unless this copy changed it since base. An ownership node deleted
// here stays deleted.
std::optional<AllocationStore> mergeStores(const std::optional<AllocationStore>& base,
                                           const std::optional<AllocationStore>& mine,
                                           const std::optional<AllocationStore>& theirs, const QList<int>& years,
                                           const OwnershipConflict& where, std::vector<OwnershipConflict>* conflicts) {
    if (base && !mine) return std::nullopt;
    QList<int> span = years;
    for (const auto* store : {&base, &mine, &theirs})
        if (*store && (*store)->GetYearCount() > 0)
            span << (*store)->GetStartyear() << (*store)->GetStartyear() + (*store)->GetYearCount() - 1;
    if (span.isEmpty()) return mine;
    AllocationStore merged;
    merged.SetYears(span);
    bool any = false;
    for (int y = merged.GetStartyear(); y < merged.GetStartyear() + merged.GetYearCount(); ++y)
        for (int m = 0; m < AllocationStore::kValuesPerYear; ++m) {
            const std::optional<double> mv = valueOf(mine, y, m);
            const std::optional<double> bv = valueOf(base, y, m);
            const std::optional<double> tv = valueOf(theirs, y, m);
            if (conflicts && theirs && mv != bv && tv != bv && tv != mv) {
                OwnershipConflict conflict = where;
                conflict.year = y;
                conflict.month = m;
                conflict.mine = mv;
                conflict.theirs = tv;
                conflicts->push_back(conflict);
            }
            const std::optional<double> value = mv != bv ? mv : tv;
            if (!value) continue;
            merged.SetValue(y, m, *value);
            any = true;
        }
    // An ownership node without values stays while both sides hold one, or when it was made here.
    if (!any && !(mine && (theirs || !base))) return std::nullopt;
    return merged;
}

// The entity numbers of the list that are also in the other, in the list's order.
QList<int16_t> orderWithin(const QList<FamilyMember>& members, const QSet<int16_t>& among) {
    QList<int16_t> order;
    for (const FamilyMember& m : members)
        if (among.contains(m.entityNo)) order.append(m.entityNo);
    return order;
}

FamilyEntry mergeFamily(const FamilyEntry* base, const FamilyEntry& mine, const FamilyEntry& theirs,
                        std::vector<OwnershipConflict>* conflicts) {
    FamilyEntry merged = mine;
    if (theirs.familyNo >= 1) merged.familyNo = theirs.familyNo;
    if (base && mine.name == base->name) merged.name = theirs.name;
    merged.members.clear();
    for (const FamilyMember& m : mine.members) {
        const FamilyMember* b = findMember(base, m.entityNo);
        const FamilyMember* t = findMember(&theirs, m.entityNo);
        if (b && !t) continue;  // removed elsewhere (or its entity deleted)
        FamilyMember member = m;
        if (t) {
            // The entity's key, name and years are the books' own, as read now.
            member.text = t->text;
            member.name = t->name;
            member.years = t->years;
            member.calendar = t->calendar;
            OwnershipConflict where;
            where.familyNo = theirs.familyNo;
            where.family = theirs.name;
            where.entityNo = m.entityNo;
            where.member = t->name;
            member.store = merged.isAllEntities() ? std::nullopt
                                                  : mergeStores(b ? b->store : std::nullopt, m.store, t->store,
                                                                t->years, where, conflicts);
            // The rows under a year text no run reads: theirs unless this copy cleared some.
            if (!b || b->strayYears == m.strayYears) member.strayYears = t->strayYears;
        }
        merged.members.append(member);
    }
    // The order of the members all three hold: theirs when they reordered and this copy did not.
    if (base) {
        QSet<int16_t> common;
        for (const FamilyMember& m : merged.members)
            if (findMember(base, m.entityNo) && findMember(&theirs, m.entityNo)) common.insert(m.entityNo);
        const QList<int16_t> baseOrder = orderWithin(base->members, common);
        const QList<int16_t> theirOrder = orderWithin(theirs.members, common);
        if (theirOrder != baseOrder && orderWithin(merged.members, common) == baseOrder) {
            QHash<int16_t, FamilyMember> byNo;
            for (const FamilyMember& m : merged.members) byNo.insert(m.entityNo, m);
            int next = 0;
            for (FamilyMember& m : merged.members)
                if (common.contains(m.entityNo)) m = byNo.value(theirOrder.at(next++));
        }
    }
    // Members added elsewhere, each after the member it follows there (first when none of those is here).
    for (int i = 0; i < theirs.members.size(); ++i) {
        const FamilyMember& t = theirs.members.at(i);
        if (findMember(base, t.entityNo) || findMember(&merged, t.entityNo)) continue;
        int at = 0;
        for (int k = i - 1; k >= 0 && at == 0; --k)
            for (int j = 0; j < merged.members.size(); ++j)
                if (merged.members.at(j).entityNo == theirs.members.at(k).entityNo) {
                    at = j + 1;
                    break;
                }
        merged.members.insert(at, t);
    }
    return merged;
}

}  // namespace

FamilyBook MergeFamilyBooks(const FamilyBook& base, const FamilyBook& mine, const FamilyBook& theirs,
                            std::vector<OwnershipConflict>* conflicts) {
    FamilyBook merged;
    merged.digest = theirs.digest;
    for (const FamilyEntry& t : theirs.families) {
        const FamilyEntry* b = findFamily(base, t);
        const FamilyEntry* m = findFamily(mine, t);
        if (!m) {
            if (!b) merged.families.append(t);  // added elsewhere; one in base but not here was deleted here
            continue;
        }
        merged.families.append(mergeFamily(b, *m, t, conflicts));
    }
    // Families only this copy holds: new here stay, those the tables no longer hold were deleted elsewhere.
    for (const FamilyEntry& m : mine.families)
        if (!findFamily(theirs, m) && !findFamily(base, m)) merged.families.append(m);
    return merged;
}

FamilySaveOutcome SaveFamilyBook(FamilyBook& book, const std::function<void()>& midway,
                                 const std::function<void()>& counted) {
    platform::StepRunner runner = Runner(QStringLiteral("Error:"), kSaveContext);
    FamilySaveOutcome outcome = FamilySaveOutcome::Failed;
    QList<int16_t> numbers;  // the numbers the families get, in book order
    // One step: a failure rolls the whole save back, and Retry starts it again from the beginning.
    runner.step([&] {
        numbers.clear();
        beginLocked();
        try {
            if (FamilyTablesDigest() != book.digest) {
                endLocked(false);
                outcome = FamilySaveOutcome::ChangedElsewhere;
                return;
            }
            writeBook(book, numbers, midway, counted);
            endLocked(true);
        } catch (...) {
            endLocked(false);
            throw;
        }
        outcome = FamilySaveOutcome::Saved;
    }, platform::StepRunner::NoIgnore);
    if (outcome == FamilySaveOutcome::Saved) {
        for (int i = 0; i < book.families.size(); ++i) book.families[i].familyNo = numbers.at(i);
        book.digest = FamilyTablesDigest();
    }
    return outcome;
}

}  // namespace families
