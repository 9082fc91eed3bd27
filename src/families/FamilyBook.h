#pragma once
// What the families editor edits, without its windows: the families with their members in order, and each member's
// ownership store; read from the tables Family, EntityFamily, Entity and EntityAllocation, and written back in one
// transaction that takes the write lock before it reads anything, so two editors saving never interleave.
//
// Each load and save leaves a digest of the three family tables as they were. A save first compares the tables with
// that digest: when somebody else changed them since, it writes nothing and says so, and the editor merges their
// changes into its own copy (MergeFamilyBooks) and asks before the user saves again (nothing of theirs is
// overwritten unseen).
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "families/AllocationStore.h"
#include "families/EntityAllocationTable.h"

namespace families {

// Ownership percentages stored under a year text the member's calendar does not use ("2006" for a member whose year
// begins in July, whose rows are "2006-2007"): no run reads them. Kept as stored, and written back as stored.
struct StrayOwnershipYear {
    QString text;  // the year as stored
    AllocationStore::YearValues values{};
    AllocationStore::YearFlags empty = EmptyFlags();
    static AllocationStore::YearFlags EmptyFlags() {
        AllocationStore::YearFlags flags{};
        flags.fill(true);
        return flags;
    }
    bool operator==(const StrayOwnershipYear&) const = default;
};

struct FamilyMember {
    int16_t entityNo = 0;
    QString text;  // the entity's key: abbreviation, else name
    QString name;
    QList<int> years;  // of the entity's Year_List, in list order
    std::optional<AllocationStore> store;  // only in real families, where the member has ownership values
    QList<StrayOwnershipYear> strayYears;  // only in real families
    QString calendar;  // the entity's fiscal months (the Calendar column's first 36 characters)
    // The year as the member's ownership rows name it: "2008" for a year that begins in January, "2008-2009" for
    // one that begins in another month (a calendar that names no months reads as a January year).
    QString yearText(int year) const;
    // The three letters of fiscal month m (1 to 12) of the member's year.
    QString monthAbbr(int m) const;
};

// The fiscal year a year text names ("2008" and "2008-2009" both 2008); 0 when it names none.
int YearOfYearText(const QString& text);

struct FamilyEntry {
    int16_t familyNo = 0;  // below 1 for a family not yet saved
    QString name;
    QList<FamilyMember> members;
    bool isAllEntities() const;
};

struct FamilyBook {
    QList<FamilyEntry> families;  // in Family_No order as loaded; "(All Entities)" among them
    QString digest;               // of the tables at the last load or save
};

// The characters a new or changed family name may not hold: the suite's own set and the double quote, which no file
// name may hold either. Names made elsewhere in the suite may hold them; their files are named through
// app::SafeFileName, so such a family loads and saves as it is.
inline const QString kFamilyNameForbiddenCharacters = QStringLiteral("*?/|\\<>[]+:\"");
// A name made or changed here: not empty, none of kFamilyNameForbiddenCharacters and no control characters.
bool FamilyNameIsValid(const QString& name);
// The box that refuses such a name.
QString FamilyNameCharactersMessage(const QString& name);
// The check of a typed ownership percentage: "" when the text is acceptable (a number from 0 to 100, or empty for no
// value), else the message to show.
QString OwnershipPctProblem(const QString& text);
// The years of a Year_List text ("2007|2006|..."; each element's first four characters).
QList<int> YearsOfYearList(const QString& yearList);
// The digest of the three family tables as they are now.
QString FamilyTablesDigest();
// Reads the families; deleted entities are left out, an entity standing twice in one family is taken once.
FamilyBook LoadFamilyBook();

// A member for an entity as the books hold it (nothing for an unknown or deleted entity).
std::optional<FamilyMember> FamilyMemberOfEntity(int16_t entityNo);

// Update Ownership %: the year typed ("" when acceptable or empty, else the message), and the rollover of December
// of the year before into the year for every member of a family (familyNo 0: every family but "(All Entities)").
// Written at once, in one transaction under the families' save lock: all of it or, when a part stops, none; the
// members are read in entity order.
QString UpdateOwnershipYearProblem(const QString& year);
// One member's part of an update: its family, its entity and what the rollover did for it.
struct OwnershipUpdate {
    QString family;
    QString entity;
    entity_allocation::RolloverOutcome outcome = entity_allocation::RolloverOutcome::Updated;
};
// toldWithLoss (when given) is set when a lost connection's box told what became of the update: no box need follow.
std::vector<OwnershipUpdate> UpdateFamiliesOwnership(int16_t familyNo, const QString& year, bool overwrite,
                                                     bool* toldWithLoss = nullptr);
// The box after an update: "<year> updated." when every member was; else which members were updated, which were
// skipped and why, one a line ("Nothing was updated" when none was, or when the families have no members).
QString OwnershipUpdateText(const QString& year, const std::vector<OwnershipUpdate>& updates);

// One ownership value that this copy and another session both changed since base, to different values: the copy's
// stands in the merge, and the editor names it with both values before either is stored.
struct OwnershipConflict {
    int16_t familyNo = 0;
    QString family;  // the family's name, as theirs hold it
    int16_t entityNo = 0;
    QString member;  // the entity's name
    int year = 0;
    int month = 0;  // 0 Begin, 1 to 12 the months of the fiscal year
    std::optional<double> mine;
    std::optional<double> theirs;  // nothing: the value was emptied there
};

// Brings changes saved elsewhere into an editor's copy. base: the tables as the copy last knew them (its load, last
// merge or save); mine: the copy with its unsaved edits; theirs: the tables now. Families and members added
// elsewhere come in (members after the one they follow there), those deleted or removed elsewhere go, even when
// touched here; a family's name and its member order follow theirs unless changed here; each ownership value
// follows theirs unless this copy changed that value since base, when the copy's stands (and, when theirs changed
// it too, to another value, it is added to conflicts). What was added, removed, renamed or reordered here stays
// so. The result carries theirs' digest.
FamilyBook MergeFamilyBooks(const FamilyBook& base, const FamilyBook& mine, const FamilyBook& theirs,
                            std::vector<OwnershipConflict>* conflicts = nullptr);

enum class FamilySaveOutcome { Saved, ChangedElsewhere, Failed };
// Rewrites the three tables from the book in one transaction: families keep their numbers, new ones get numbers
// above every number the table holds; memberships are numbered 1, 2, ... in each family; only set ownership values
// are written. On Saved the book's new family numbers and digest are filled in. midway runs after the old rows are
// deleted and before the new ones are written (tests stop a save there); counted runs as each member is taken and
// after each family is written (the families window counts them off in its status bar).
FamilySaveOutcome SaveFamilyBook(FamilyBook& book, const std::function<void()>& midway = {},
                                 const std::function<void()>& counted = {});

}  // namespace families
