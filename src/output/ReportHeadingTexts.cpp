/*
 * Builds the two heading lines from flags decoded out of a settings word; the flags start at 0,
 * which gives empty texts until LoadReportSetupFlags fills them.
 */
#include "output/ReportHeadingTexts.h"

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "output/ReportSetup.h"
#include "platform/Clock.h"

namespace output {

namespace {
constexpr int kFlagTime = 2;
constexpr int kFlagDate = 5;
constexpr int kFlagEntity = 6;
}  // namespace

std::array<int, 11> HeadingSetupFlags{};

void LoadReportSetupFlags() { ReportSetupFlags(GLOBAL.ICommon[36], HeadingSetupFlags); }

QString HeadingDateTimeText(int width) {
    const auto& flags = HeadingSetupFlags;
    QString text;
    if (flags[kFlagDate] == 1) app::ShortDateToLongDate(GLOBAL.sToday, text);
    if (flags[kFlagTime] == 1) text += app::TimeTextNoSeconds(platform::CurrentTime()) + QLatin1Char(' ');
    // Text already as long as the width is left uncut.
    if (!text.isEmpty() && text.size() < width) text.prepend(QString(width - text.size(), QLatin1Char(' ')));
    return text;
}

QString HeadingEntityFamilyText(int column) {
    if (HeadingSetupFlags[kFlagEntity] != 1) return QString();
    const QString& name = GLOBAL.sEntityOrFamilyName;
    // With column 40 and a 10-letter name, 35 blanks go in front, so the name's middle falls on
    // the column.
    const int half = static_cast<int>(name.size()) / 2;
    if (column < half) return name;
    return QString(column - half, QLatin1Char(' ')) + name;
}

}  // namespace output
