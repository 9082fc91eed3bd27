// The report window's recent report list: the File menu items mirror report::RecentMenu; an item, Ctrl+1..9
// and the toolbar's "Prev" run an entry again through the selection dialog.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "platform/UiService.h"
#include "report/CustomReports.h"
#include "report/SelectionChoices.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

void ReportWindow::setupRecentReports() {
    // The items go between the separator above the list and "Clear Recentl&y Used List".
    mnuFileRecent[0] = mnuFileRecentSeparator;
    for (int i = 1; i <= report::kItems; ++i) {
        auto* item = new QAction(this);
        item->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i));
        item->setVisible(false);
        mnuFile->insertAction(mnuFileClearRecent, item);
        connect(item, &QAction::triggered, this, [this, i] { RunRecentReport(i); });
        mnuFileRecent[static_cast<size_t>(i)] = item;
        // The keys run the item even while it is hidden (its last entry stays behind its caption).
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + i)), this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, i] { RunRecentReport(i); });
    }
    connect(mnuFileClearRecent, &QAction::triggered, this, [this] { mnuFileClearRecent_Click(); });
    // An entry of the selection dialog's current choice keeps that choice's numbers, family or entity and dates.
    AddRecentReport = [this](const QString& entry) {
        report::RecentRun run;
        if (ReportSelectionDialog* dialog = ReportSelectionDialog::instance())
            if ((dialog->selectedGroupName() + QStringLiteral(": ") + dialog->selectedLineText())
                    .compare(entry, Qt::CaseInsensitive) == 0)
                run = dialog->RecentRunOfChoice();
        AddRecentReportEntry(entry, run);
    };
    // A report that ran from the selection dialog (also through an entry here or a drill-down) comes first.
    QPointer<ReportWindow> self(this);
    ReportSelectionDialog::OnReportRan = [self](const QString& entry, const report::RecentRun& run) {
        if (self) self->AddRecentReportEntry(entry, run);
    };
    // A deleted custom report leaves the list: its entries could only say it is no longer in the report list.
    report::SetCustomReportDeletedHook([self](int group, const QString& title) {
        if (!self) return;
        const QString groupName = report::selection::GroupName(group);
        if (report::RemoveRecentCustomReport(self->RecentMenu, group, groupName, title) > 0) self->syncRecentMenu();
    });
    syncRecentMenu();
}

void ReportWindow::syncRecentMenu() {
    mnuFileRecent[0]->setVisible(RecentMenu.items[0].visible);
    for (int i = 1; i <= report::kItems; ++i) {
        const report::RecentItem& item = RecentMenu.items[static_cast<size_t>(i)];
        QAction* action = mnuFileRecent[static_cast<size_t>(i)];
        action->setText(report::RecentItemShownText(RecentMenu, i));
        action->setVisible(item.visible);
    }
    mnuFileClearRecent->setVisible(RecentMenu.clearVisible);
}

void ReportWindow::LoadRecentReports() {
    report::LoadRecentReports(RecentMenu);
    syncRecentMenu();
}

void ReportWindow::SaveRecentReports() { report::SaveRecentReports(RecentMenu); }

void ReportWindow::AddRecentReportEntry(const QString& entry, const report::RecentRun& run) {
    report::AddRecentReport(RecentMenu, entry, run);
    syncRecentMenu();
}

void ReportWindow::RunRecentReport(int i) {
    if (i < 1 || i > report::kItems) return;
    QString groupName, reportName;
    const report::RecentItem& item = RecentMenu.items[static_cast<size_t>(i)];
    const report::RecentRun run = item.run;
    const QString entry = report::RecentItemEntry(item.caption);
    if (!report::SplitRecentEntry(entry, groupName, reportName)) return;
    ReportSelectionDialog* dialog = ReportSelectionDialog::load();
    if (dialog == nullptr) return;
    // An entry with its run names its group by number; an older one by the group's name.
    int group = 0;
    for (int g = 1; g <= 12 && group == 0; ++g)
        if (run.stored() ? g == run.group
                         : report::GroupNameFromCaption(dialog->optRptSel[static_cast<size_t>(g)]->text())
                                   .compare(groupName, Qt::CaseInsensitive) == 0)
            group = g;
    if (group > 0) {
        QRadioButton* option = dialog->optRptSel[static_cast<size_t>(group)];
        // A group the dialog keeps hidden (the data files outside test mode) is refused like a denied one.
        if (!option->isEnabled() || option->isHidden()) {
            platform::ui().messageBox({QStringLiteral("User does not have permission to view reports for ") +
                                           groupName + kCrLf + kCrLf +
                                           QStringLiteral("Request user profile for this user to be changed by "
                                                          "Administrator."),
                                       GLOBAL.sTitle});
            return;
        }
        // The family or entity first: the lists of some groups follow it.
        if (run.stored() && !dialog->RestoreRecentRun(run)) return;
        dialog->SetGroup(group);
    }
    QListWidget* list = dialog->lstRepSel;
    int found = -1;
    if (run.stored() && group > 0) {
        found = dialog->RowOfRecentRun(run, reportName);
    } else {
        for (int row = 0; row < list->count() && found < 0; ++row)
            if (list->item(row)->text().compare(reportName, Qt::CaseInsensitive) == 0) found = row;
    }
    if (found >= 0) {
        list->setCurrentRow(found);
        list->item(found)->setSelected(true);
        dialog->SetBoxesForReport();  // what a click on the line does
        if (run.stored() && group > 0) dialog->RestoreRecentBoxes(run);
        dialog->cmdRptSel_Click(12);  // "&Screen..."
        return;
    }
    app::InfoBox(QStringLiteral("Report:") + kCrLf + reportName + kCrLf +
                         QStringLiteral("is no longer in report list."));
}

void ReportWindow::mnuFileClearRecent_Click() {
    // The box's Help button opens the program's help at its contents.
    const int answer = platform::ui().messageBox({QStringLiteral("Clear recently used list?"),
                                                  QStringLiteral("Clear Recently Used List"), platform::MB_YESNOCANCEL,
                                                  platform::MB_ICONQUESTION, platform::MB_DEFBUTTON2,
                                                  QStringLiteral("Contents")});
    if (answer != platform::IDYES) return;
    report::ClearRecentReports(RecentMenu);
    syncRecentMenu();
}
