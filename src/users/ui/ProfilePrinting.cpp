#include "users/ui/ProfilePrinting.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include "app/ErrorTexts.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/ui/PrintJob.h"

namespace users {

QString PrintTitle(const QString& text) {
    return text + QStringLiteral("     ") + QLocale().toString(platform::CurrentDateTime(), QLocale::ShortFormat);
}

QList<QStringList> ProfileRows(const ProfileGrid& g, int first, int last, bool infoRows) {
    QList<QStringList> out;
    for (int r = 0; r < g.rows(); ++r) {
        if (r >= 1 && r <= 3 && !infoRows) continue;
        QStringList cells;
        QString name = g.text(r, 1);
        if (r >= kFirstOutlineRow) name = QString((g.isNode(r) ? g.level(r) : 3) * 2, QLatin1Char(' ')) + name;
        cells << g.text(r, 0) << name;
        for (int c = first; c <= last && c < g.cols(); ++c) {
            const int k = g.check(r, c);
            if (k == Checked) cells << QStringLiteral("[X]");
            else if (k == Unchecked) cells << (g.text(r, c) == QLatin1String("*") ? QStringLiteral("[*]") : QStringLiteral("[ ]"));
            else cells << g.text(r, c);
        }
        out << cells;
    }
    return out;
}

int PrintRows(const QString& title, const QList<QStringList>& rows, int leftMarginTwips, int topMarginTwips) {
    app::PleaseWaitOn();
    int pages = 0;
    try {
        platform::PrintJob job(title);
        job.begin();
        QPainter& p = job.painter();
        const QFontMetrics metrics(p.font(), p.device());
        const int dpi = job.resolution();
        const int left = leftMarginTwips * dpi / 1440, top = topMarginTwips * dpi / 1440;
        const int line = metrics.height();
        const int bottom = job.pageRect().height() - top;
        // Each column as wide as its widest text.
        QList<int> widths;
        for (const QStringList& row : rows)
            for (int c = 0; c < row.size(); ++c) {
                if (widths.size() <= c) widths << 0;
                widths[c] = std::max(widths[c], metrics.horizontalAdvance(row[c]) + metrics.horizontalAdvance(QStringLiteral("  ")));
            }
        int y = top;
        auto heading = [&] {
            p.drawText(left, y + metrics.ascent(), title);
            y += 2 * line;
        };
        heading();
        for (const QStringList& row : rows) {
            if (y + line > bottom) {
                job.newPage();
                y = top;
                heading();
            }
            int x = left;
            for (int c = 0; c < row.size(); ++c) {
                p.drawText(x, y + metrics.ascent(), row[c]);
                x += widths[c];
            }
            y += line;
        }
        pages = job.pageNumber();
        job.end();
    } catch (const platform::RuntimeError& error) {
        app::PleaseWaitOff();
        app::PlainBox(app::RunTimeErrorText(static_cast<int16_t>(error.number())));
        return 0;
    }
    app::PleaseWaitOff();
    return pages;
}

}  // namespace users
