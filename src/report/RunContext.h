#pragma once
// The run context: what one step of a report run (one entity or family member, one year file) hands to the engine
// of its group. The run loop makes it after the step's entity settings are loaded and passes it to the engine's
// entry; the entry keeps it in its own run object and reads the step's choices from there: the report number and
// the program number of its kind, the entity and year, the period, the ownership of the month, the options by name,
// the settings words by name, the chart-of-accounts index with the switch that keeps to the chart selection, and the
// grid it writes. Nothing of a step outlives it: the engine's run object is made
// by its entry and dropped when the entry returns.
//
// The context refers to the common area's settings words and chart index rather than copying them: they are the
// step's (the entity's settings load fills them), and the few choices an engine makes during a step (the title
// list a statement asks for) are kept for the windows. Engines reach them only through the context.
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/CommonArea.h"
#include "app/SettingsWords.h"
#include "report/ReportEngines.h"

namespace platform {
class ReportGrid;
}

namespace report {

// The chart-of-accounts index of the step's entity by position (element 0 from the header row, lCOAIdxCode[0] =
// the count), and its display order of accounts (lActIdx[0] = the count).
struct ChartIndex {
    std::vector<int32_t>& lCOAIdxCode;
    std::vector<int16_t>& ICOAIdxType;
    std::vector<int32_t>& lCOAIdxRec;
    std::vector<int16_t>& ICOAIdxTax;
    std::vector<int16_t>& ICOAIdxPass;
    std::vector<int32_t>& lActIdx;
    long count() const { return lCOAIdxCode.empty() ? 0 : lCOAIdxCode[0]; }
};

struct RunContext {
    int group = 0;        // the report group, 1..12
    int JTITLE = 0;       // the report number (a custom report's own); an entry may change it for the rest of the run
    int JPGM = 0;         // the program number of the report's kind: 60 income statements, 61 balance sheets, 35 tax
                          // reports, 53 a journal's entries, 57 one account's entries, 58 transactions by payee, ...
    int status = 0;       // the entry leaves 0 when the step is finished and sets -1 when the run must stop
    // Over a range of years shown as blocks, the caption of the step's year as the report's heading names a year
    // alone ("Year: 2008"); the entry may set it, else the block shows the step's as-of date.
    QString yearBlockCaption;
    // Over such a range, the titles the step's own columns carry, by grid column (element 0 unused), where the
    // entry heads columns by date (a projection's months): a year whose titles differ from the grid's heading row
    // shows them on a heading line of its own under its caption. Empty: the grid's heading row is every year's.
    QStringList yearBlockHeading;
    EngineArgs args;      // the custom report's name, ownership texts, the journal choices of groups 5 and 7
    int entityNo = 0;     // the step's entity
    int year = 0;         // the step's year file
    int period = 0;       // the "as of" month, 1..12 (0 = starting balances)
    bool familyRun = false;
    QString entityOrFamilyName;  // the name chosen in the Family/Entity box
    QString accountQualifier;    // the account qualifier of this pass, without the leading "/"
    ChartIndex chart;
    bool UseCOASelection = false;  // "Use Chart of Accounts Selection": only the marked chart positions are reported
    platform::ReportGrid& grid;

    // The step as the common area holds it at the engine call (the run loop has set it up).
    static RunContext FromCommonArea(int group, int reportNo);

    // The options of the group's options dialog, by the names of its check boxes and option buttons.
    bool option(std::string_view key) const;
    bool optionOf(int optionGroup, std::string_view key) const;  // another group's dialog (the statements share two)
    int optionChoice(std::string_view groupKey) const;
    int percentDecimals() const;
    // Whether the chart index position passes the chart selection: always when the report does not keep to it.
    bool chartSelectionPasses(long position) const;
    // A settings word by name.
    int16_t word(app::SettingsWord w) const { return words_->at(size_t(w)); }
    void setWord(app::SettingsWord w, int16_t value) const { words_->at(size_t(w)) = value; }
    // Whether the transaction reports keep to a date range (kWordDateRangeStart is set).
    bool hasDateRange() const { return word(app::kWordDateRangeStart) != 0; }

private:
    RunContext(ChartIndex c, platform::ReportGrid& g, std::array<int16_t, kCommonCells>& words)
        : chart(c), grid(g), words_(&words) {}
    std::array<int16_t, kCommonCells>* words_;
};

}  // namespace report
