#pragma once
// families: the steps of a report run over a family (member by member, year by year) or over one entity, and
// the monthly ownership of a family member for a year. Stateless: each call re-reads the family's members and
// walks them from the first; the member and year positions the caller passes in and gets back are the only memory.
//
// Positions are 1-based. The member position counts the family's membership rows in Entity_Order (deleted
// entities are left out of the rows); the year position counts the elements of the member's Year_List in stored
// order, which is latest year first, so year position 1 is the latest year.
#include <QString>
#include <array>
#include <cstdint>

namespace families {

inline constexpr int kFamilyKind = 1;
inline constexpr int kEntityKind = 2;

using OwnershipTexts = std::array<QString, 13>;  // 0 Begin, 1..12 the months of the fiscal year

// The step at (member position, year position). Kind 1 walks the family `name`, kind 2 the entity `name`. The
// number text is the step's entity number ("" when there is no further step); GLOBAL.IYear gets the step's year.
// A family member without years (or a deleted one) moves the member position on and the year position to 1.
void NextReportEntityYear(const QString& name, int& memberPos, int& yearPos, int kind, QString& label,
                          QString& numberText);
void NextFamilyMemberYear(const QString& familyName, int& memberPos, int& yearPos, QString& label,
                          QString& numberText);
// The entity's number as text for its year at the position ("" beyond its year list).
QString NextEntityYear(const QString& entityName, int yearPos);

// The 13 ownership texts ("25.5%", "" when not stored) of the member at the position for the fiscal-year text
// ("2005" or "2005-2006"), and the text of the two-digit month ("" for "00"). All empty when the name is no
// family or the member is missing.
void GetMemberOwnership(const QString& familyName, int memberPos, const QString& yearText, const QString& monthText,
                        QString& monthPercent, OwnershipTexts& texts);
inline void GetRunOwnershipPercents(const QString& familyName, int memberPos, const QString& yearText,
                                    const QString& monthText, QString& monthPercent, OwnershipTexts& texts) {
    GetMemberOwnership(familyName, memberPos, yearText, monthText, monthPercent, texts);
}

// The first ownership text a report cannot weigh a member's figures by: not a number, or outside 0 to 100 % (what
// the families editor refuses). Its index (0 Begin, 1..12 the months of the fiscal year), or -1 when every text is
// empty or acceptable.
int DamagedOwnershipIndex(const OwnershipTexts& texts);
// The box that stops a run at such a text: it names the family, the member, the fiscal-year text and the month
// (index as above; monthNames: the 12 fiscal month names of 12 characters each, as sMonthNames holds them).
QString DamagedOwnershipMessage(const QString& familyName, const QString& memberName, const QString& yearText,
                                int index, const QString& text, const QString& monthNames);

// The notice of a member's year whose ownership is not set for some months or for none: those months count at
// 100 %, as an empty text reads (the families' reading of a month not set), and the notice names the family, the
// member, the year and the months; a year without a row also names the member's rows that key the year in the form
// of another calendar ("2008" where the member's year reads "2008-2009"). "" when every month is set.
QString MissingOwnershipNotice(const QString& familyName, int16_t entityNo, const QString& memberName,
                               const QString& yearText, const OwnershipTexts& texts, const QString& monthNames);

// "00" to "12".
QString TwoDigitMonth(int month);
QString EntityKeyPrefix();

}  // namespace families
