#include "report/GridPreparation.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "output/ReportSetup.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportTotals.h"
#include "report/SetAsideRows.h"

namespace report {

namespace {
int g_gridsCleared = 0;
}  // namespace

int ReportGridsCleared() { return g_gridsCleared; }
void CountReportOnGrid() { ++g_gridsCleared; }

void ClearReportGrid() {
    platform::FlexClearGrid(Grid());
    ++g_gridsCleared;
    DropSetAsideRows();
    SetUsedRowCount(0);
    GLOBAL.Rpt.ShowTotals = false;
    GLOBAL.Rpt.ShowExpandedView = false;
    if (GLOBAL.Rpt.MenusChanged) GLOBAL.Rpt.MenusChanged();
    ApplyBodyFont();
}

void ApplyBodyFont() {
    const output::ReportFont body = output::ReadReportFont(0);
    platform::GridFont font;
    font.name = body.name;
    font.size = body.size;
    font.bold = body.bold;
    font.italic = body.italic;
    font.foreColor = body.foreColor;
    font.backColor = body.backColor;
    Grid().setFont(font);
}

void SetFirstCellCurrent() {
    auto& g = Grid();
    int row = g.currentRow(), col = g.currentCol();
    if (g.rows() > 1) row = 1;
    if (g.cols() > 1) col = 1;
    // A grid without data rows or columns keeps what it has where the other number cannot be set.
    if (row >= 0 && col >= 0 && row < g.rows() && col < g.cols()) g.setCurrentCell(row, col);
}

void EnableReportMenus(bool enabled) {
    GLOBAL.Rpt.ReportMenusEnabled = enabled;
    if (GLOBAL.Rpt.MenusChanged) GLOBAL.Rpt.MenusChanged();
}

bool ReportOnWindow() {
    const auto& g = Grid();
    return GLOBAL.Rpt.ReportMenusEnabled && g.rows() > 0 && g.cols() > 0;
}

bool ReportToOutput(const QString& command) {
    // The empty grid a new window shows (its few cells all blank) is no report either.
    const auto& g = Grid();
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            if (!g.text(r, c).isEmpty()) return true;
    app::InfoBox(command + QStringLiteral(": there is no report on the window.\r\n\r\nRun a report (File | New...) "
                                          "or open a saved one (File | Open...) first."));
    return false;
}

void SetStatusText(const QString& text) {
    GLOBAL.Rpt.StatusText = text;
    if (GLOBAL.Rpt.StatusTextChanged) GLOBAL.Rpt.StatusTextChanged(text);
}

void MoveAmountsLeft() {
    auto& g = Grid();
    if (g.rows() < 2) return;
    for (int c = 1; c < g.cols(); ++c) {
        if (g.column(c).dataType != platform::TypeDouble) continue;
        const QString format = g.column(c).format;
        for (int r = 1; r < g.rows(); ++r) {
            const int a = g.alignment(r, c);
            if (a < platform::AlignRightTop || a > platform::AlignRightBottom) continue;
            const QString text = g.text(r, c);
            if (text.trimmed().isEmpty()) continue;
            // An amount is written in the column's format; a text that is no number ("11.0%", "--", "N/A") stays
            // as it is. Either way the blank after it moves it one character left of the column's edge.
            const std::optional<double> amount = platform::ParseRegionalNumber(text);
            const QString shown = amount && !format.isEmpty() ? platform::Format(*amount, format) : text;
            g.setText(r, c, shown + QLatin1Char(' '));
        }
    }
}

void FinishReportGrid() {
    auto& g = Grid();
    g.setRedraw(false);
    FlexBoldTotals(g, GLOBAL.Rpt.BoldTotals);
    FlexShadeTotals(g, GLOBAL.Rpt.ShadeTotals, GLOBAL.Rpt.ShadeTotalColor);
    g.setWordWrap(GLOBAL.Rpt.Print.WordWrap == 1);
    // Move Amounts holds for every report: before the session has applied any page setup (the first run of a
    // program just started, the report runner's one run) it is taken from the suite's settings, not left off.
    if (GLOBAL.Rpt.LastPageSetupSection.isEmpty()) GLOBAL.Rpt.Print.MoveAmt = ReadSuiteMoveAmt();
    if (GLOBAL.Rpt.Print.MoveAmt == 1) MoveAmountsLeft();
    if (g.rows() > 0 && g.cols() > 0) g.setText(0, 0, QStringLiteral("   "));
    for (int r = 1; r < g.rows(); ++r) g.setRowHeight(r, -1);
    for (int c = 0; c < g.cols(); ++c)
        if (g.colWidth(c) == 0) g.setColWidth(c, 10);
    platform::FlexAutoSizeAllCols(g);
    ApplyReportSettings();
    g.setRedraw(true);
    if (GLOBAL.Rpt.WindowInnerWidth && GLOBAL.Rpt.SetGridLeft)
        GLOBAL.Rpt.SetGridLeft(FlexCentreLeft(g, GLOBAL.Rpt.WindowInnerWidth()));
}

namespace {
// The bounds of a saved report (platform/ReportGrid.cpp's reader): font sizes, column widths and row heights.
constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 1000;
constexpr long kMaxSavedExtent = 100'000'000;

// Why a saved column order cannot be placed as it stands: a negative column number, or a column named twice; empty
// when it can. (A field that is no number names no position, as ever: a column that was no number of the report.)
QString ColumnOrderDamage(const QStringList& fields) {
    QSet<long> named;
    for (const QString& f : fields) {
        bool ok = false;
        const long k = f.toLong(&ok);
        if (!ok) continue;
        if (k < 0) return QStringLiteral("where %1 is no column number").arg(k);
        if (named.contains(k)) return QStringLiteral("which names column %1 more than once").arg(k);
        named.insert(k);
    }
    return QString();
}
}  // namespace

void ApplyReportSettings() {
    auto& g = Grid();
    if (g.cols() < 2) return;
    platform::StepRunner runner = platform::StepRunner::withContext(QStringLiteral("While Using Report Settings"));
    g.setRedraw(false);
    long entityCol = 0, offset = 0;
    GetEntityColumn(entityCol, offset);
    const QString brk = ReadReportSetting(QStringLiteral("ColTotalBrk"));
    const QString amt = ReadReportSetting(QStringLiteral("ColTotalAmt"));
    const QString sort = ReadReportSetting(QStringLiteral("ColSort"));
    // A width or height in the bounds a saved report (.qor) holds; one beyond them is damage of the settings file,
    // named and read as missing (the report's own), so that no report is shown or saved that cannot be read back.
    auto extentOf = [](const QString& key) {
        const QString v = ReadReportSetting(key);
        if (v.isEmpty()) return -1L;
        const double d = platform::Val(v);
        if (!(d <= double(kMaxSavedExtent))) {
            NameDamagedReportSetting(key, v,
                                     QStringLiteral("beyond %1: the report's own is used").arg(kMaxSavedExtent));
            return -1L;
        }
        return static_cast<long>(platform::RoundHalfEven(d));
    };
    auto exists = [&](long col) { return col >= 0 && col < g.cols(); };

    runner.step([&] { ApplyPageSetup(GLOBAL.Rpt.ReportNameLabel, ReportSettingsFile()); });
    runner.step([&] {
        const long w = extentOf(QStringLiteral("ColWidth0"));
        if (w >= 0 && exists(offset)) {
            g.setColWidth(static_cast<int>(offset), static_cast<int>(w));
            g.setColHidden(static_cast<int>(offset), false);
        }
    });
    bool needsSort = false;
    const int cols = g.cols();
    for (int i = 1; i < cols; ++i) {
        runner.step([&] {
            const long col = i + offset;
            QString name = ReadReportSetting(QStringLiteral("ColName%1").arg(i));
            if (!name.isEmpty() && exists(col)) {
                if (name.trimmed() == QLatin1String("(blank)")) name.clear();
                g.setText(0, static_cast<int>(col), name);
                g.setUnderline(0, static_cast<int>(col), true);
            }
            const long w = extentOf(QStringLiteral("ColWidth%1").arg(i));
            if (w >= 0 && exists(col)) {
                g.setColWidth(static_cast<int>(col), static_cast<int>(w));
                g.setColHidden(static_cast<int>(col), false);
            }
            if (brk.mid(i - 1, 1) == QLatin1String("1")) g.setColData(i, RoleBreak);
            else if (amt.mid(i - 1, 1) == QLatin1String("1")) g.setColData(i, RoleTotal);
            else if (amt.mid(i - 1, 1) == QLatin1String("0")) g.setColData(i, RoleNone);
            const QString code = sort.mid(i - 1, 1);
            if (code == QLatin1String("A") || code == QLatin1String("D")) {
                SetColumnSortOrder(i, code);
                needsSort = true;
            } else if (code == QLatin1String("0") || code == QLatin1String(" ")) {
                SetColumnSortOrder(i, code);
            }
        });
    }
    runner.step([&] {
        const QString order = ReadReportSetting(QStringLiteral("ColOrder")).trimmed();
        if (order.isEmpty()) return;
        // A damaged order would show columns the report hides and lose others: named, and the report's own order
        // (with its own hidden columns) is kept.
        if (const QString damage = ColumnOrderDamage(order.split(QLatin1Char(' '))); !damage.isEmpty()) {
            NameDamagedReportSetting(QStringLiteral("ColOrder"), order,
                                     damage + QStringLiteral(": the report's own column order is used"));
            return;
        }
        const int last = g.cols() - 1;
        // A column's key is its place in the fresh report less the entity-column offset: a family's report numbers
        // its columns from 0 (its first column, the entity column, which it may hide), an entity's from 1 (column 0
        // is the fixed column, which never moves). Every key the order names is a column to place, 0 included.
        const long lowestKey = 1 - offset, highestKey = last - offset;
        // The hidden state follows the column's key.
        QHash<QString, bool> hiddenByKey;
        for (int c = 1; c <= last; ++c) {
            hiddenByKey.insert(g.column(c).key, g.column(c).hidden);
            g.setColHidden(c, false);
        }
        const QStringList fields = order.split(QLatin1Char(' '));
        // A position the saved order names a column for takes that column's hidden state; the others show.
        std::vector<bool> ordered(static_cast<size_t>(last) + 1, false);
        for (int i = 1; i <= last; ++i) {
            // Only a number names a column (a blank or a word would read as 0, a family's first column).
            if (i > fields.size() || fields[i - 1].isEmpty() || !fields[i - 1].front().isDigit()) continue;
            const long k = static_cast<long>(platform::Val(fields[i - 1]));
            if (k < lowestKey) continue;
            if (k > highestKey) {
                // The box names the key as the settings file holds it (a family's keys count from 0).
                app::InfoBoxPlain(QStringLiteral("New column position (") + platform::SignedNumberText(k) +
                                  QStringLiteral(") exceeds number of columns (") + platform::SignedNumberText(last) +
                                  QStringLiteral(") for Column (") + platform::SignedNumberText(i) +
                                  QStringLiteral(") ") + g.text(0, i));
                continue;
            }
            const int from = g.colIndex(QString::number(k));
            if (from < 1) continue;
            g.moveColumn(from, i);
            ordered[static_cast<size_t>(i)] = true;
        }
        for (int c = 1; c <= last; ++c)
            g.setColHidden(c, ordered[static_cast<size_t>(c)] && hiddenByKey.value(g.column(c).key, false));
    });
    runner.step([&] {
        platform::GridFont font = g.font();
        const QString name = ReadReportSetting(QStringLiteral("BodyFontName"));
        if (!name.isEmpty()) font.name = name;
        QString size = ReadReportSetting(QStringLiteral("BodyFontSize"));
        if (!size.isEmpty()) {
            // A size no font has (and a saved report could not hold) is damage: named, the report's own size kept.
            const std::optional<double> points = platform::ParseNumberText(size.trimmed());
            if (points && *points >= kMinFontSize && *points <= kMaxFontSize) {
                font.size = *points;
            } else {
                NameDamagedReportSetting(QStringLiteral("BodyFontSize"), size,
                                         QStringLiteral("which is no font size (%1 to %2 points): the report's own "
                                                        "size is used")
                                             .arg(kMinFontSize)
                                             .arg(kMaxFontSize));
                size.clear();
            }
        }
        const QString bold = ReadReportSetting(QStringLiteral("BodyFontBold"));
        if (!bold.isEmpty()) font.bold = app::ParseTrueFalse(bold, font.bold);
        const QString italic = ReadReportSetting(QStringLiteral("BodyFontItalic"));
        if (!italic.isEmpty()) font.italic = app::ParseTrueFalse(italic, font.italic);
        const QString fore = ReadReportSetting(QStringLiteral("BodyForeColor"));
        if (!fore.isEmpty()) font.foreColor = static_cast<int32_t>(platform::Val(fore));
        const QString back = ReadReportSetting(QStringLiteral("BodyBackColor"));
        if (!back.isEmpty()) font.backColor = static_cast<int32_t>(platform::Val(back));
        if (!(font == g.font())) g.setFont(font);
        // A saved font name or size is the whole report's: no cell keeps its own.
        if ((!name.isEmpty() || !size.isEmpty()) && g.rows() > 0)
            g.forRange(0, 0, g.rows() - 1, g.cols() - 1, [&](platform::GridCell& cell) {
                if (!name.isEmpty()) cell.fontName.clear();
                if (!size.isEmpty()) {
                    cell.fontSize = 0;
                    cell.fontWidth = 0;
                }
            });
    });
    runner.step([&] {
        FlexBoldTotals(g, GLOBAL.Rpt.BoldTotals);
        FlexRemoveSingleLineSubtotals(g, GLOBAL.Rpt.RemoveSingleLineSubtotals);
    });
    runner.step([&] {
        const long h = extentOf(QStringLiteral("RowHeight"));
        if (h > 0) SetAllRowHeights(h);
        const long h0 = extentOf(QStringLiteral("Row0Height"));
        if (h0 > 0 && g.rows() > 0) g.setRowHeight(0, static_cast<int>(h0));
    });
    const QString showTotals = ReadShowTotalsSetting();
    const QString onlyTotals = ReadShowOnlyTotalLinesSetting();
    runner.step([&] {
        if (!needsSort) return;
        // Totals the run has just made (a report that shows them without a saved choice) are taken out before
        // the sort and made again after it, as Sort Report does while Show Totals is ticked: sorted with the
        // lines, a Grand Total would go wherever its amount sorts. Saved totals are made again by the next step.
        const bool runTotals = GLOBAL.Rpt.ShowTotals && showTotals.isEmpty();
        if (runTotals || !showTotals.isEmpty() || !onlyTotals.isEmpty()) ClearTotalRows();
        SortReportByColumns();
        RemoveBlankRows(1, g.rows() - 1);
        if (runTotals) ApplyShowTotals();
    });
    runner.step([&] {
        if (showTotals.isEmpty()) {
            GLOBAL.Rpt.ShowTotals = false;
        } else if (platform::Val(showTotals) > 0) {
            GLOBAL.Rpt.ShowTotals = true;
            // The totals the user chose with Data | Totals are made again as that dialog made them, its spacer lines
            // gone first: otherwise a spacer above the first line would make a group of its own in every later run.
            RemoveBlankRows(1, g.rows());
            ApplyShowTotals();
        } else if (GLOBAL.Rpt.ShowTotals) {
            GLOBAL.Rpt.ShowTotals = false;
            ApplyShowTotals();
        }
    });
    runner.step([&] {
        if (onlyTotals.isEmpty()) {
            GLOBAL.Rpt.ShowOnlyTotalLines = false;
        } else if (platform::Val(onlyTotals) > 0) {
            GLOBAL.Rpt.ShowOnlyTotalLines = true;
            FlexShowOnlyTotalLines(g, true);
        } else if (GLOBAL.Rpt.ShowOnlyTotalLines) {
            GLOBAL.Rpt.ShowOnlyTotalLines = false;
            FlexShowOnlyTotalLines(g, false);
        }
    });
    g.setRedraw(true);
    if (GLOBAL.Rpt.MenusChanged) GLOBAL.Rpt.MenusChanged();
}

}  // namespace report
