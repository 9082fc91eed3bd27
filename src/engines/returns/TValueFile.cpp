/*
 * Turns one period's dated cash flows into a short line-based text, reads such a text back, and
 * lists the same events in a box for checking. Amounts stay whole numbers of ten-thousandths on
 * the way to the file and back, so no floating-point rounding comes in. Saving settles on a
 * period, looks up its calculation and writes it inside a step that reports failures; reading
 * builds a separate calculation and hands it over once every line has been accepted.
 */
#include "engines/returns/TValueFile.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <vector>

#include "app/CommonDefaults.h"
#include "app/MessageBoxes.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace returns {

namespace {

const char kMagic[] = "ORBISK TVALUE 1";

// The amount counts ten-thousandths: 12345 gives 1.2345 and -50 gives -0.0050. The magnitude is
// taken as -(amount + 1) + 1, with the last step unsigned, because negating the smallest qint64
// directly would overflow.
QByteArray amountText(qint64 amount) {
    const bool negative = amount < 0;
    const quint64 magnitude = negative ? quint64(-(amount + 1)) + 1 : quint64(amount);
    QByteArray text = QByteArray::number(magnitude / 10000) + '.' +
                      QByteArray::number(magnitude % 10000).rightJustified(4, '0');
    return negative ? '-' + text : text;
}

// Takes the form amountText writes: digits, a point and exactly four decimals, so 12.5 is refused.
// The minus is stripped first and applied at the end; otherwise -0.5000 would lose its sign, as
// its whole part is zero. The amount is left untouched when the answer is false.
bool parseAmount(const QByteArray& text, qint64& amount) {
    const int point = text.indexOf('.');
    if (point < 0 || text.size() - point - 1 != 4) return false;
    QByteArray whole = text.left(point);
    const bool negative = whole.startsWith('-');
    if (negative) whole.remove(0, 1);
    if (whole.isEmpty()) return false;
    // toLongLong alone would let a plus sign or leading blanks through.
    for (char c : whole + text.mid(point + 1))
        if (c < '0' || c > '9') return false;
    bool ok = false;
    const qint64 units = whole.toLongLong(&ok);
    // A whole part above 922337203685476 is refused, so that units * 10000 plus up to 9999 cannot
    // overflow.
    if (!ok || units > (std::numeric_limits<qint64>::max() / 10000) - 1) return false;
    amount = units * 10000 + text.mid(point + 1).toLongLong();
    if (negative) amount = -amount;
    return true;
}

}  // namespace

void WriteTValueFile(const CashFlowCalculation& calculation, const QString& path) {
    QByteArray text = QByteArray(kMagic) + '\n';
    QString name = calculation.name();
    // A line break in the name would spill into the lines where the reader expects events.
    name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    text += "Name=" + name.toUtf8() + '\n';
    // The events in date order (the opening value first), as a dated cash flow is read; events of one day keep
    // the order they were added in.
    std::vector<CashFlowEvent> events = calculation.events();
    std::stable_sort(events.begin(), events.end(),
                     [](const CashFlowEvent& a, const CashFlowEvent& b) { return a.date < b.date; });
    for (const CashFlowEvent& e : events)
        text += "Event=" + EventTypeName(e.type).toLatin1() + ',' + e.date.toString(Qt::ISODate).toLatin1() + ',' +
                amountText(e.amount) + '\n';
    platform::WriteWholeFileOrRaise(path, text);
}

bool ReadTValueFile(const QString& path, CashFlowCalculation& calculation) {
    // The caller's calculation is emptied at once and filled only after the last line, so a file
    // that fails halfway leaves no partial events behind.
    calculation = CashFlowCalculation();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 2 || lines[0] != kMagic || !lines[1].startsWith("Name=")) return false;
    CashFlowCalculation read(QString::fromUtf8(lines[1].mid(5)));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // The LF that ends the last event leaves one empty piece after the split; an empty line
        // anywhere else is refused.
        if (lines[i].isEmpty() && i == lines.size() - 1) break;
        if (!lines[i].startsWith("Event=")) return false;
        const QList<QByteArray> fields = lines[i].mid(6).split(',');
        if (fields.size() != 3) return false;
        CashFlowEvent e;
        e.type = EventTypeOf(QString::fromLatin1(fields[0]));
        e.date = QDate::fromString(QString::fromLatin1(fields[1]), Qt::ISODate);
        if (e.type == 0 || !e.date.isValid() || !parseAmount(fields[2], e.amount)) return false;
        read.appendEvent(e);
    }
    calculation = read;
    return true;
}

bool TvSaveFile(const CashFlowCalculations& calculations, int totalPeriod, const QString& path) {
    // Before a return report has run there is nothing to save: no file, only a box that says so.
    if (calculations.periodCount() == 0) {
        app::InfoBox(QStringLiteral("There is no calculation to save.\r\n\r\nRun a return on investment report "
                                    "first, then save its cash flows."));
        return false;
    }
    int period = totalPeriod;
    if (::IsTestMode()) {
        const QString answer =
            platform::ui().inputBox(QStringLiteral("Enter period(1 to ") + QString::number(totalPeriod) +
                                        QStringLiteral(") to save."),
                                    QStringLiteral("Enter Period to Save"), QString::number(totalPeriod));
        period = int(platform::Val(answer));
        if (period < 1) return false;
        if (period > totalPeriod) {
            app::PlainBox(QStringLiteral("Period entered (") + QString::number(period) +
                        QStringLiteral(") greater than last period.\r\nAssume Cumulative Period(") +
                        QString::number(totalPeriod) + QStringLiteral(")."));
            period = totalPeriod;
        }
    }
    const CashFlowCalculation* calculation = calculations.period(period);
    // A period without a calculation gives a null pointer; this default one is then written in its
    // place.
    const CashFlowCalculation none;
    platform::StepRunner runner([&path](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + e.description() + platform::SignedNumberText(e.number()) +
               QStringLiteral("\r\nwhile writing TValue file:\r\n") + path;
    });
    return runner.step([&] { WriteTValueFile(calculation ? *calculation : none, path); }) && !runner.aborted();
}

QString TvEventsText(const CashFlowCalculations& calculations, int period) {
    const int count = calculations.TvEventCount(period);
    const auto dayText = [](const QDate& date) { return date.toString(QStringLiteral("MM/dd/yyyy")); };
    QString first;
    double amount = 0;
    QDate date;
    // The first event is fetched ahead of the loop because its day stands in the heading; without
    // events the day stays blank.
    if (count > 0) calculations.TvGetEvent(period, 0, first, date, amount);
    QString text = QStringLiteral("Cash flow for time period") + QString::number(period) + QStringLiteral("\r\n") +
                   QStringLiteral("Starting: ") + (count > 0 ? dayText(date) : QString()) + QStringLiteral("\r\n") +
                   QStringLiteral("Events:") + QString::number(count);
    if (count > 0) text += QStringLiteral("\r\nEvent:\tDate:\t\tAmount:");
    for (int i = 0; i < count; ++i) {
        QString name;
        calculations.TvGetEvent(period, i, name, date, amount);
        text += QStringLiteral("\r\n") + name + QLatin1Char('\t') + dayText(date) + QLatin1Char('\t') +
                platform::Format(amount, QStringLiteral("#,###.##"));
    }
    return text;
}

void TvShowEvents(const CashFlowCalculations& calculations, int period) {
    app::PlainBox(TvEventsText(calculations, period));
}

}  // namespace returns
