#pragma once
// A report step that its failure box may run again. An engine that writes a whole step (an entity's lines, a family
// member's lines) as one step of its runner would, on Retry, write again from the start while the lines of the
// failed try are still in the grid and its sums still hold what that try added: each line twice, each total
// doubled. Run through RunRestartableStep, a Retry first puts the grid and the step's run state back to how the step
// found them.
#include <tuple>
#include <utility>

#include "platform/ErrorBox.h"
#include "report/SetAsideRows.h"

namespace report {

// The report grid's rows as a step found them: the rows written so far (the used-row count) and the grid's own row
// count. Put back, every row below the used ones loses what was written into it since (texts, formats, row kinds,
// group places, heights, hidden marks) and the grid has its row count again; rows a listing set aside since (see
// SetAsideRows.h) come back when the step had found them in the grid, the others are dropped. The used rows are not
// looked at: a
// step that takes back rows of the steps before (a family's box written anew in place of the last one) finds them
// blank and takes them back again on its retry.
class GridRowsMark {
public:
    GridRowsMark();
    void restore() const;

private:
    long used_;
    int rows_;
    SetAsideMark setAside_;
};

// Runs body as one step of run. The grid's rows and a copy of each state object are taken before the first try;
// a Retry after a failure puts both back before the body runs again, so that the step starts where it began. Ignore
// keeps what the failed try wrote and goes on; Abort leaves as the runner does. The state objects must be copyable
// and assignable (a step's sums, column roles and switches, not its context). True when the body ran to its end.
template <typename Body, typename... State>
bool RunRestartableStep(platform::StepRunner& run, Body&& body, State&... state) {
    const GridRowsMark mark;
    const std::tuple<State...> before(state...);
    bool retry = false;
    return run.step([&] {
        if (retry) {
            mark.restore();
            std::tie(state...) = before;
        }
        retry = true;
        body();
    });
}

}  // namespace report
