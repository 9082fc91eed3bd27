/*
 * Writes the rows that describe an entity and tie entities into families. The functions fill
 * RowBuilders from the set's table definitions and send the rows straight to its sink, so nothing
 * is read back or checked against earlier rows. WriteEntity adds the month and lock rows along
 * with the entity and is therefore called once per entity; families and ownership refer to
 * entities by number alone.
 */
#include "generator/EntityRows.h"

namespace books {

// A fixed stamp instead of the clock, so the same input gives the same rows.
static const QString kStamp = QStringLiteral("2009-01-15 09:00:00");

void WriteEntity(BookSet& set, const EntitySpec& e) {
    RowBuilder r(set.table(QStringLiteral("Entity")));
    QString years;
    // Newest year first: 2006 to 2008 gives 2008|2007|2006.
    for (int y = e.lastYear; y >= e.firstYear; --y) years += (years.isEmpty() ? QString() : QStringLiteral("|")) + QString::number(y);
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    QString mnt;
    // A month's length becomes one character with that code, not digits, so the text is twelve
    // characters long. February has 28 in leap years too.
    for (int d : days) mnt += QChar(d);
    for (int i = 0; i <= 10; ++i) r.set(QStringLiteral("User_Amt%1").arg(i), 0.0);
    // Every option word starts at 0 (every option on); the percent decimals at 1.
    for (int i = 0; i < r.table().columns.size(); ++i) {
        const auto& c = r.table().columns[i];
        // Whole-number columns that are still null become 0. This has to come before the chain
        // below, whose values replace the zeros and which sets Logon_User back to null.
        if (c.kind == db::ColumnKind::Long && r.values()[i].isNull()) r.set(i, 0);
    }
    // The type is stored as a number, 'I' as 73. Account numbers are cast to qint64 because
    // Literal has no case for long and would put them in quotes.
    r.set(QStringLiteral("Entity_No"), e.no)
        .set(QStringLiteral("Entity_Name"), e.name)
        .set(QStringLiteral("Entity_Type"), int(e.type))
        .set(QStringLiteral("Last_Accessed"), QStringLiteral("2009-01-15"))
        .set(QStringLiteral("Last_Year_Accessed"), e.lastYear)
        .set(QStringLiteral("Entity_Password"), QString())
        .set(QStringLiteral("First_Name"), e.firstName)
        .set(QStringLiteral("Spouse"), e.spouse)
        .set(QStringLiteral("Last_Name"), e.lastName)
        .set(QStringLiteral("Calendar"), QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec%1").arg(e.lastYear))
        .set(QStringLiteral("Active_Month"), 12)
        .set(QStringLiteral("Start_Month"), 1)
        .set(QStringLiteral("End_Month"), 12)
        .set(QStringLiteral("Logon"), 129)
        .set(QStringLiteral("Time_Log"), QStringLiteral("  "))
        .set(QStringLiteral("Operator"), e.firstName)
        .set(QStringLiteral("Prepared_By"), e.preparedBy)
        .set(QStringLiteral("Journal"), qint64(e.journal))
        .set(QStringLiteral("Cap_Gain_Short_ActNo"), qint64(e.capGainShort))
        .set(QStringLiteral("Cap_Gain_Mid_ActNo"), qint64(e.capGainMid))
        .set(QStringLiteral("Cap_Gain_Long_ActNo"), qint64(e.capGainLong))
        .set(QStringLiteral("Transfer_Clr_ActNo"), qint64(e.transferClearing))
        .set(QStringLiteral("Unreal_Gain_ActNo"), qint64(e.unrealGain))
        .set(QStringLiteral("Last_Eval_Date"), QStringLiteral("%1-12-31").arg(e.lastYear))
        .set(QStringLiteral("Rpt_Opt_IS_PercentNo"), 1)
        .set(QStringLiteral("Rpt_Opt_BS_PercentNo"), 1)
        .set(QStringLiteral("Rpt_Opt_AllocPercentNo"), 1)
        .set(QStringLiteral("Rpt_Opt_ROIPercentNo"), 1)
        .set(QStringLiteral("Rpt_Opt_Inv"), 1)
        .set(QStringLiteral("MNT"), mnt)
        .set(QStringLiteral("Data_Version"), QStringLiteral("8.9301"))
        .set(QStringLiteral("Year_List"), years)
        .set(QStringLiteral("Deleted"), 0)
        .set(QStringLiteral("Entity_Abbr"), e.abbr)
        .set(QStringLiteral("Logon_User"), QVariant());
    // At 0 the column keeps what the fill above left in it.
    if (e.statementOptions) r.set(QStringLiteral("Rpt_Opt_ISBS"), e.statementOptions);
    r.write(set.sink());

    RowBuilder month(set.table(QStringLiteral("EntityMonth")));
    // One row a year, with month 12. The builder is reused without clearing, since each pass sets
    // the same columns.
    for (int y = e.firstYear; y <= e.lastYear; ++y) {
        month.set(QStringLiteral("EntityMonth_EntityNo"), e.no)
            .set(QStringLiteral("EntityMonth_Year"), y)
            .set(QStringLiteral("EntityMonth_Month"), 12);
        month.write(set.sink());
    }
    RowBuilder lock(set.table(QStringLiteral("EntityLock")));
    lock.set(QStringLiteral("Entity_No"), e.no).set(QStringLiteral("Logon"), 129);
    lock.write(set.sink());
}

// Entity_Order follows the position in members, counted from 1. An empty list writes the family
// row alone.
void WriteFamily(BookSet& set, int familyNo, const QString& name, const std::vector<int>& members) {
    RowBuilder f(set.table(QStringLiteral("Family")));
    f.set(QStringLiteral("Family_No"), familyNo)
        .set(QStringLiteral("Family_Name"), name)
        .set(QStringLiteral("Family_Last_Modified"), kStamp);
    f.write(set.sink());
    RowBuilder m(set.table(QStringLiteral("EntityFamily")));
    for (size_t i = 0; i < members.size(); ++i) {
        m.set(QStringLiteral("Family_No"), familyNo)
            .set(QStringLiteral("Entity_No"), members[i])
            .set(QStringLiteral("Entity_Order"), int(i + 1))
            .set(QStringLiteral("EntityFamily_Last_Updated"), kStamp);
        m.write(set.sink());
    }
}

// The index in percents is the month, so a full year takes thirteen values; 60.0 means 60 percent.
// The year is stored as text.
void WriteOwnership(BookSet& set, int familyNo, int entityNo, int year, const std::vector<double>& percents) {
    RowBuilder a(set.table(QStringLiteral("EntityAllocation")));
    for (size_t m = 0; m < percents.size(); ++m) {
        a.set(QStringLiteral("Family_No"), familyNo)
            .set(QStringLiteral("Entity_No"), entityNo)
            .set(QStringLiteral("Yr"), QString::number(year))
            .set(QStringLiteral("Mth"), int(m))
            .set(QStringLiteral("Allocation"), percents[m]);
        a.write(set.sink());
    }
}

}  // namespace books
