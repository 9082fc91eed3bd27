// Mailing labels of the payee reports 24 to 29: labels LabelHeight rows high stand side by side across the label
// columns, followed by a closing label with the report name, the payee set range and the count.
#include <vector>

#include "app/CommonArea.h"
#include "engines/taxlists/TaxListRun.h"
#include "engines/taxlists/TaxLists.h"
#include "ledger/LegacyAddresses.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace taxlists {

using namespace report;

namespace {

QString RTrim(QString t) {
    while (!t.isEmpty() && (t.back().isSpace() || t.back() == QChar(0))) t.chop(1);
    return t;
}

// The year text of name labels: the year of the first fiscal month, or the next one for a fiscal year that does not
// start in January.
QString LabelYearText() {
    const QString& cal = GLOBAL.sCalendar;
    const QString year = cal.right(4);
    if (cal.startsWith(QStringLiteral("Jan"))) return year;
    return platform::StrNum(year.toInt() + 1);
}

// Writes the lines of one label at the current label column and moves the column on.
void PlaceLabel(Step& s, const std::vector<QString>& lines) {
    ReportMemory& m = s.memory;
    const int height = kLabelHeight;
    const int column = m.labelColumn;
    long row = NextGridRow();
    if (column > 1) row = row - height - column + 2;
    int written = 0;
    for (const QString& line : lines) {
        if (written >= height) break;
        if (written > 0) row = column == 1 ? NextGridRow() : row + 1;
        SetCellText(column, row, line);
        ++written;
    }
    // Column 1 pads the label to its full height; the labels to its right fall into those rows.
    if (column == 1)
        for (; written < height; ++written) PutCellText(1, NextGridRow(), QString());
    m.labelColumn = column < std::min<int>(kLabelColumns, int(s.ctx.grid.cols()) - 1) ? column + 1 : 1;
}

}  // namespace

void PrintLabel(Step& s, int& labels) {
    ++labels;
    const int J = s.JTITLE;
    const int height = kLabelHeight;
    std::vector<QString> lines;
    if (J <= 26) {
        lines.push_back(RTrim(GLOBAL.sPayName) + QStringLiteral("  ") + LabelYearText());
        if (!GLOBAL.sPayFor.trimmed().isEmpty()) lines.push_back(RTrim(GLOBAL.sPayFor));
    } else {
        std::vector<QString> a;
        ledger::legacy::addresses::ReadAddress(ledger::legacy::addresses::PayeeAddressNo(GLOBAL.lPayNo), a);
        a.resize(15);
        for (QString& t : a) t = RTrim(t);
        lines.push_back(!a[1].isEmpty() ? a[1] : RTrim(GLOBAL.sPayName));
        auto add = [&](const QString& text) {
            if (int(lines.size()) < height && !text.isEmpty()) lines.push_back(text);
        };
        add(a[2]);
        add(a[3]);
        add(a[4]);
        if (!a[5].isEmpty() || !a[6].isEmpty() || !a[7].isEmpty())
            add(a[5] + QStringLiteral(", ") + a[6] + QStringLiteral("  ") + a[7]);
        add(a[8]);
    }
    PlaceLabel(s, lines);
}

void PrintLabelTrailer(Step& s, int labels) {
    const int height = kLabelHeight;
    std::vector<QString> lines;
    if (height > 4) lines.push_back(QString());
    lines.push_back(s.reportName);
    const int from = s.ctx.word(app::kWordFirstPayeeSet), to = s.ctx.word(app::kWordLastPayeeSet);
    QString set = QStringLiteral(" ");
    if (from > 0) {
        set = QStringLiteral("In Set#") + platform::StrNum(from);
        if (from != to) set += QStringLiteral(" thru") + platform::StrNum(to);
    }
    lines.push_back(set);
    lines.push_back(QStringLiteral("Count = ") + platform::StrNum(labels));
    PlaceLabel(s, lines);
}

}  // namespace taxlists
