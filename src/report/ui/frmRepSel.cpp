/*
 * Keeps one modeless dialog behind a guarded static pointer and offers the report groups in it as
 * radio buttons. load builds the dialog when the pointer is empty, instance only looks, and unload
 * saves the placement before destroying it. Cancel merely hides the window, so the chosen group
 * survives until the next showing and selectedGroup can still read it from the button group.
 */
#include "report/ui/frmRepSel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/ui/FormPlacement.h"

namespace {
QPointer<frmRepSel> g_repSel;
// A doubled ampersand shows as one, a single one marks the shortcut key. The position fixes the
// group id, so reordering captions renumbers the groups.
const char* const kGroupCaptions[12] = {
    "&1 Income && Cash Flow", "&2 Balance Sheets",      "&3 Tax Schedules",      "&4 Investments",
    "&5 Transaction Entries", "&6 Trans by Account",    "&7 Trans by Payee/Payor", "&8 Chart of Accounts",
    "&9 Payee or Payor Names", "&0 Return on Investment", "&Z Strandel",          "&X Data Files"};
}  // namespace

frmRepSel* frmRepSel::instance() { return g_repSel.data(); }

frmRepSel* frmRepSel::load() {
    if (!g_repSel) {
        g_repSel = new frmRepSel();
        g_repSel->setAttribute(Qt::WA_DeleteOnClose);
    }
    return g_repSel.data();
}

void frmRepSel::unload() {
    if (g_repSel) {
        SaveFormPlacement(g_repSel->windowTitle(), g_repSel);
        g_repSel->close();
        // close leaves the deletion to the event loop; deleting here makes it immediate, and the
        // QPointer turns null so load can build a new dialog.
        delete g_repSel.data();
    }
}

frmRepSel::frmRepSel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRepSel"));
    setWindowTitle(GLOBAL.sTitle + QStringLiteral(" Report Selection"));
    setModal(false);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    auto* groupsBox = new QGroupBox(QStringLiteral("Report Groups"), this);
    auto* groupsLayout = new QVBoxLayout(groupsBox);
    groups_ = new QButtonGroup(this);
    for (int i = 0; i < 12; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(kGroupCaptions[i]), groupsBox);
        option->setObjectName(QStringLiteral("optRptSel%1").arg(i + 1));
        option->setVisible(i != 11);  // the data-file listings stay hidden
        // Ids start at 1: i = 11 gives id 12 and the name optRptSel12.
        groups_->addButton(option, i + 1);
        groupsLayout->addWidget(option);
    }
    groups_->button(1)->setChecked(true);
    auto* listBox = new QGroupBox(QStringLiteral("Report &List"), this);
    auto* listLayout = new QVBoxLayout(listBox);
    auto* list = new QListWidget(listBox);
    list->setObjectName(QStringLiteral("lstRepSel"));
    listLayout->addWidget(list);
    row->addWidget(groupsBox);
    row->addWidget(listBox, 1);
    top->addLayout(row);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdRptSel2"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    // Needs the title set above, since unload saves the placement under that same title.
    LoadFormSize(windowTitle(), this, false, true);
}

int frmRepSel::selectedGroup() const { return groups_->checkedId(); }
