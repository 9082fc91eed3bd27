// Drill-down from a report line to its transactions: the report window drives the selection dialog (the
// transactions report of the line's account or payee, narrowed to the clicked column's months in the year of the
// line), presses its Screen button and puts the dialog back as the user had it.
#include <QComboBox>
#include <QRadioButton>
#include <functional>
#include <QLineEdit>
#include <QListWidget>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/MessageBoxes.h"
#include "db/EntityTable.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "report/CustomReports.h"
#include "report/DrillDown.h"
#include "report/ReportGridInterface.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"

void ReportWindow::PopUpTransDrillDown(const QString& text, int kind) {
    ReportSelectionDialog* dialog = ReportSelectionDialog::load();
    if (dialog == nullptr) return;
    auto& w = GLOBAL.ICommon;

    // 1. What the user had chosen.
    const int group = dialog->selectedGroup();
    const int line = dialog->SelectedReportPosition() - 1;
    const QString box1 = dialog->cboRptSel[1]->currentText();
    const QString box2 = dialog->cboRptSel[2]->currentText();
    // The payee box too: a payee drill-down types into it, and the user finds the dialog as it was.
    const QString box3 = dialog->cboRptSel[3]->currentText();
    // The period range's years too: the drill-down sets them to the year of the clicked line.
    const int16_t words[8] = {w[0], w[15], w[99], w[101], w[80], w[81], w[100], w[102]};
    const QString date1 = dialog->txtDate[1]->text();
    const QString date2 = dialog->txtDate[2]->text();

    // A line of one member of a family's report drills into that member's own account: the member is run alone (the
    // name is the member's, which another member may lack or hold as another account). The family is chosen again
    // after, with the settings as they were.
    const long clickedRow = report::Grid().currentRow();
    const QString family = dialog->optEntityFamily[1]->isChecked() ? dialog->cboEntityFamily[1]->currentText()
                                                                     : QString();
    const QString member = kind == 1 && !family.isEmpty() ? report::DrillDownMemberName(clickedRow, family)
                                                          : QString();
    const auto common = GLOBAL.ICommon;

    // 2 and 3. The transactions report of the key.
    const QString key = report::DrillDownKey(text);
    auto chooseLine = [dialog](int row) {
        if (row < 0 || row >= dialog->lstRepSel->count()) return;
        dialog->lstRepSel->setCurrentRow(row);
        dialog->lstRepSel->item(row)->setSelected(true);
        dialog->SetBoxesForReport();  // what a click on the line does
    };
    if (kind == 1) {
        dialog->SetGroup(6);
        report::SetCurrentReportGroup(6);
        chooseLine(0);
        dialog->cboRptSel[2]->setEditText(key);
    } else if (kind == 2) {
        dialog->SetGroup(7);
        report::SetCurrentReportGroup(7);
        chooseLine(2);
        dialog->cboRptSel[3]->setEditText(key);
    } else {
        app::InfoBox(QStringLiteral("Invalid IAcctpay for Pop Up Trans by Acct or Payee") +
                             platform::SignedNumberText(kind));
    }

    // 4. The period of the clicked column (statements), or the year to the "as of" month; in the year of the line
    // clicked, not the period range's years the dialog holds for its own transaction reports. The months and years
    // are read from the report on screen as it ran, before a member is chosen.
    std::function<void()> writePeriod;
    // A member run alone counts its months in its own calendar: the clicked column's months are the same months of
    // the year there (its years stay the calendar years of those months).
    const QString runCalendar = report::ShownRunCalendar();
    std::function<int(int)> monthOfMember = [](int p) { return p; };
    int drilledFirst = 0, drilledLast = 0, drilledYear = 0;
    auto setPeriod = [&](int first, int last) {
        int firstYear = 0, lastYear = 0;
        const bool years = report::DrillDownYears(clickedRow, first, last, firstYear, lastYear);
        drilledFirst = first;
        drilledLast = last;
        drilledYear = report::DrillDownFiscalYear(first, years ? firstYear : w[100]);
        writePeriod = [&w, &monthOfMember, dialog, first, last, years, firstYear, lastYear] {
            w[0] = w[99] = static_cast<int16_t>(monthOfMember(first));
            w[15] = w[101] = static_cast<int16_t>(monthOfMember(last));
            w[80] = w[81] = 0;
            if (years) {
                w[100] = static_cast<int16_t>(firstYear);
                w[102] = static_cast<int16_t>(lastYear);
            }
            dialog->txtDate[1]->setText(QString());
            dialog->txtDate[2]->setText(QString());
        };
    };
    // The months are those of the report's columns, in the calendar its run counted them in.
    const int asOf = report::ShownRunPeriod();
    if (group == 1 || group == 2) {
        int first = 1, last = asOf;
        if (!report::DrillDownPeriod(first, last)) {
            first = 1;
            last = asOf;
        }
        setPeriod(first, last);
    } else if (group == 3 || group == 4 || group == 11) {
        setPeriod(1, asOf);
    }

    const bool memberChosen = !member.isEmpty() && dialog->ChooseFamilyOrEntity(2, member);
    // A statement reads a member on another fiscal year by the run's months (report::ReadsMembersByRunMonths): the
    // drill lists those months, from the member's years that hold them, so that its lines add to the figure.
    if (memberChosen) {
        dialog->cboRptSel[2]->setEditText(key);  // the choice fills the account box again
        const QString memberCalendar = db::entity::GetEntityCalendar(static_cast<int16_t>(GLOBAL.IEntityNo));
        monthOfMember = [runCalendar, memberCalendar](int p) {
            return app::SameMonthInCalendar(p, runCalendar, memberCalendar);
        };
    }
    if (writePeriod) writePeriod();

    // 5. Run it to the screen.
    dialog->cmdRptSel_Click(12);
    // The member's lines are its own: a family's figure weighs them by the member's share, which is said (a
    // balance by the share of its month alone).
    if (memberChosen && GLOBAL.IReportMenu == 6) {
        // The shares are the member's, kept by its own fiscal years and periods.
        const QString memberCalendar = db::entity::GetEntityCalendar(static_cast<int16_t>(GLOBAL.IEntityNo));
        int firstYear = 0, first = 0, lastYear = 0, last = 0;
        app::SameMonthInYear(group == 2 ? drilledLast : drilledFirst, runCalendar, drilledYear, memberCalendar,
                             firstYear, first);
        app::SameMonthInYear(drilledLast, runCalendar, drilledYear, memberCalendar, lastYear, last);
        if (firstYear != lastYear) first = 1;  // a range over two of its years: the shares of the later one
        if (const QString notice = report::DrillDownShareNotice(family, member, first, last, lastYear);
            !notice.isEmpty())
            app::InfoBox(notice);
    }

    // 6. The dialog as it was.
    if (memberChosen) {
        dialog->ChooseFamilyOrEntity(1, family);
        GLOBAL.ICommon = common;
    }
    if (group >= 1) dialog->SetGroup(group);
    // The report group stays that of the report on the window (the transactions report when it ran, else the one
    // shown before): custom reports added now go to its list.
    report::SetCurrentReportGroup(GLOBAL.IReportMenu);
    chooseLine(line);
    if (dialog->cboRptSel[1]->isEnabled()) dialog->cboRptSel[1]->setCurrentText(box1);
    dialog->cboRptSel[2]->setEditText(box2);
    dialog->cboRptSel[3]->setEditText(box3);
    w[0] = words[0];
    w[15] = words[1];
    w[99] = words[2];
    w[101] = words[3];
    w[80] = words[4];
    w[81] = words[5];
    w[100] = words[6];
    w[102] = words[7];
    dialog->txtDate[1]->setText(date1);
    dialog->txtDate[2]->setText(date2);
}

void ReportWindow::TransDrillDownCommand(int kind) {
    const long row = report::Grid().currentRow();
    const long col = kind == 1 ? report::GetAccountColumn() : report::GetPayeeColumn();
    // The transactions report enters the recent list when it has run, as "Trans by Account: " and its report 8's
    // name or "Trans by Payee/Payor: Transactions by Payee & Payor", with the entity, account or payee and months
    // it ran for (a Ctrl+digit runs it again as it was, whatever the dialog shows then).
    PopUpTransDrillDown(kind == 1 ? report::LineAccountText(row, col) : report::GetCellText(row, col), kind);
    SkipNextRecentEntry = true;
}
