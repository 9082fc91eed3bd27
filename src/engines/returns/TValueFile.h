#pragma once
// ".tv5" files: one period's cash flows as text, so that they can be checked or taken into another program.
//
//   ORBISK TVALUE 1
//   Name=<entity or family name>
//   Event=<invest|return>,<yyyy-mm-dd>,<amount with four decimals>
//   ...
//
// The events stand in date order (those of one day in the order they were added).
//
// Lines end in LF; the text is UTF-8; the amounts are in currency units, exact to the ten-thousandth.
#include <QString>

#include "engines/returns/CashFlowCalculations.h"

namespace returns {

// Writes the calculation to the path (a temporary file replaced at the end, so a failed write leaves no half
// file). Throws platform::RuntimeError when the file cannot be written.
void WriteTValueFile(const CashFlowCalculation& calculation, const QString& path);
// Reads a file written by WriteTValueFile; false (and an empty calculation) for anything else.
bool ReadTValueFile(const QString& path, CashFlowCalculation& calculation);

// Save As of a ".tv5" name: writes period totalPeriod of the last run's calculations. Without any calculation (no
// return report has run) a box says there is nothing to save and no file is written (false). In test mode the user is
// asked for the period first ("Enter Period to Save"): below 1 saves nothing, above totalPeriod is taken as
// totalPeriod after a box. A failed write asks Abort/Retry/Ignore. Answers true when the file was written.
bool TvSaveFile(const CashFlowCalculations& calculations, int totalPeriod, const QString& path);

// A period's events for checking by hand: "Cash flow for time period<n>", the first event's day, the count, then a
// heading line and one line per event (type name, mm/dd/yyyy, amount "#,###.##"), tab-separated. TvShowEvents
// shows it in a plain box.
QString TvEventsText(const CashFlowCalculations& calculations, int period);
void TvShowEvents(const CashFlowCalculations& calculations, int period);

}  // namespace returns
