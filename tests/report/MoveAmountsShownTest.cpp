// Move Amounts as the user sees it: every non-blank entry of an amount column, the amounts written in the column's
// number format and the texts that are no number alike, shows its blank on the screen and keeps it in the .csv, so
// that all of them stand one character left of the column's edge.
#include <gtest/gtest.h>

#include <QFile>

#include "app/CommonArea.h"
#include "output/GridTextExport.h"
#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/ReportState.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

TEST(MovedAmounts, EveryEntryOfAnAmountColumnShowsItsBlankOnScreenAndInTheCsv) {
    TempFolders folders;
    ScopedScriptedUi ui;
    auto& g = report::Grid();
    g.clear(7, 3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int c : {1, 2}) {
        g.setColDataType(c, platform::TypeDouble);
        g.setColAlignment(c, platform::AlignRightCenter);
    }
    g.setColFormat(1, QStringLiteral("#,##0"));
    g.setColFormat(2, QStringLiteral("#,##0.00"));
    g.setText(0, 1, QStringLiteral("Actual"));
    g.setText(0, 2, QStringLiteral("Budget"));
    // Written as the engines write them: amounts as plain numbers (the column's format shows them), percents and
    // dashes as finished texts.
    const struct {
        const char* actual;
        const char* budget;
        const char* shownActual;
        const char* shownBudget;
    } rows[] = {
        {"8100", "8100.5", "8,100 ", "8,100.50 "},
        {"-100.0%", "-250", "-100.0% ", "-250.00 "},
        {"--", "12.5%", "-- ", "12.5% "},
        {"", "0", "", "0.00 "},
        {"-1234567", "N/A", "-1,234,567 ", "N/A "},
        {"(7.25)", "1234.5", "-7 ", "1,234.50 "},
    };
    for (int r = 1; r <= 6; ++r) {
        g.setText(r, 1, QString::fromLatin1(rows[r - 1].actual));
        g.setText(r, 2, QString::fromLatin1(rows[r - 1].budget));
    }
    report::MoveAmountsLeft();

    // On the screen: the report window's view shows what the model gives for each cell.
    platform::ReportGridView view(GLOBAL.Rpt.faReport);
    platform::ReportGridModel* model = view.gridModel();
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(model->index(r - 1, 1).data().toString(), QString::fromLatin1(rows[r - 1].shownActual)) << r;
        EXPECT_EQ(model->index(r - 1, 2).data().toString(), QString::fromLatin1(rows[r - 1].shownBudget)) << r;
    }
    // The heading row keeps its texts.
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Actual"));

    // In the .csv file: every cell as the screen shows it, blank included (a blank entry stays empty).
    const QString csv = folders.root() + QStringLiteral("/moved.csv");
    output::SaveGridAsText(csv, g);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("\"Actual\",\"Budget\""));
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(lines[r], QStringLiteral("\"%1\",\"%2\"")
                                .arg(QString::fromLatin1(rows[r - 1].shownActual),
                                     QString::fromLatin1(rows[r - 1].shownBudget)))
            << r;
    g.clear(0, 0);
}
