/*
 * Answers the questions the grid writers share. The hidden tests and the first column come
 * straight from the platform's grid toolkit, while the text functions need no grid: one encodes
 * text as single bytes, and two judge whether a text reads as a number, each by its own rule.
 */
#include "output/GridExportCells.h"

#include <QRegularExpression>

#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"

namespace output {

int FirstExportCol(const platform::ReportGrid& grid) { return platform::FlexFirstOutputCol(grid); }

bool IsRowHidden(const platform::ReportGrid& grid, int row) { return platform::FlexIsRowHidden(grid, row); }

bool IsColumnHidden(const platform::ReportGrid& grid, int col) { return platform::FlexIsColumnHidden(grid, col); }

QByteArray ToWindows1252(const QString& text) {
    // Code page 1252 at 0x80..0x9F; the rest of the page is Latin-1.
    static constexpr char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Code points below 0x80 and from 0xA0 to 0xFF have the same number on the page, so they
        // are copied unchanged.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        // Stays "?" unless the table holds the code unit: the euro sign 0x20AC is found at k = 0
        // and gives 0x80. Each half of a surrogate pair gives its own "?".
        char b = '?';
        for (int k = 0; k < 32; ++k)
            if (high[k] == u) b = static_cast<char>(0x80 + k);
        out += b;
    }
    return out;
}

bool IsNumericText(const QString& text) {
    const QString t = text.trimmed();
    bool point = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch.isDigit() && ch.unicode() < 0x80) continue;
        // Commas pass in any place, so "1,23" is accepted here but not by IsAmountText.
        if (ch == QLatin1Char(',')) continue;
        if ((ch == QLatin1Char('-') || ch == QLatin1Char('+')) && i == 0) continue;
        if (ch == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

bool IsAmountText(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[-+]?\s*\(?\s*\$?\s*[-+]?(\d{1,3}(,\d{3})+|\d+)?(\.\d*)?\s*\)?\s*%?\s*$)"));
    // Needed because every part of the pattern is optional: without this test "$" or an empty text
    // would match.
    if (!text.contains(QRegularExpression(QStringLiteral("\\d")))) return false;
    return number.match(text).hasMatch();
}

}  // namespace output
