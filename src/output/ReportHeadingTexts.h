#pragma once
// The first two title lines every report engine prints: the date and time at the right, and the entity or family
// name, as the report-setup flags (settings word 36) ask.
#include <QString>
#include <array>

namespace output {

// The decoded copy of settings word 36 that the two texts read (flags 1..10, 1 on, 0 off).
extern std::array<int, 11> HeadingSetupFlags;

// Decodes settings word 36 into HeadingSetupFlags; engines call it before the two texts below.
void LoadReportSetupFlags();
// Title line 1: today's long date (flag 5, Date) and the time without seconds (flag 2, Time), each followed by
// one blank, right-aligned to `width`; "" when both flags are off. The time comes from the program's clock.
QString HeadingDateTimeText(int width);
// Title line 2: the entity or family name centred on `column` (flag 6, Entity), or "".
QString HeadingEntityFamilyText(int column);

}  // namespace output
