#pragma once
// The year blocks of a report of holdings at a year-end (the balance sheets, the investment and the asset-allocation
// reports) run over a Month & Year range of several years. Holdings at different year-ends never add up to anything,
// so each year is a block of its own: a caption row that names its as-of date, the year's rows, and totals that stay
// within the block (platform/ReportGrid.h: Blocks). The run loop runs a family member through its years before the
// next member; YearBlocks notes which rows each step wrote for which year and, after the last step, gathers each
// year's rows under its caption, the latest year first, before the grid is sorted and totalled. A year whose columns
// mean other things than the grid's heading row says (the months of a projection counted from that year's month)
// gets a heading line of its own titles right under its caption, so that every figure stands under its own title.
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

// Whether the report shows each year of a range as a block: the reports of groups 2, 4 and 11, except those that run
// for the range's last year only (report::run::RunsLastYearOnly) and the multi-year summary balance sheets, which
// give each year a column. An entity's income statements and tax reports (groups 1 and 3) too: without an entity
// column naming member and year, nothing else tells one year's lines from the next, and a sort or Show Totals would
// mix and add the years; a family's name the member and year in their entity column.
bool IsYearBlockReport(int group, int reportNo, bool familyRun);

class YearBlocks {
public:
    // A new run: blocks are made when `active` (a year-block report over a range of more than one year); lastYear is
    // the range's last year (settings word 109).
    void start(bool active, int lastYear = 0);
    bool active() const { return active_; }
    // After a step: the rows up to usedRows that no earlier step wrote belong to the step's year, yearInRange (1 the
    // range's last year, 2 the year before, ...), whose block is captioned `caption`; `heading` is the titles of the
    // step's columns by grid column (empty: those of the grid's heading row).
    void noteStep(long usedRows, int yearInRange, const QString& caption, const QStringList& heading = {});
    // After the last step: the rows regrouped by year, each year's under its caption row; the used-row count grows
    // by the captions. A caption row keeps its year of the range as the data of its column 0 (BlockCaptionYear).
    // Under the caption, a heading line (platform::kGridRowBlockHeading) when the year's titles differ from the
    // grid's heading row; and within a block, another before the rows of a step whose titles differ from those in
    // force above them (a family member whose fiscal year runs otherwise).
    void arrange();

private:
    struct Chunk {
        long first = 0, last = 0;
        int year = 0;
        QString caption;
        QStringList heading;
    };
    void forgetRowsAfter(long usedRows);
    bool active_ = false;
    int lastYear_ = 0;
    std::vector<Chunk> chunks_;
};

// Each block caption's text into the first column that shows: the engine's set-up or a saved layout may hide or move
// the column it was written in.
void PlaceBlockCaptions();

// The year of the range (as the Month & Year words count it) of the block that row `row` lies in: the year its
// caption row keeps; 0 when the row lies in no block or the caption keeps none (a grid from an older file).
int BlockCaptionYear(long row);

}  // namespace report
