/*
 * Lets the user pick a first and last month from two lists. ChooseMonthRange ticks the opening
 * months, runs the dialog and copies the choice back only when confirmed is set. In between, a
 * click notes its list in activeList, and SyncMonthRange then moves the other list if To would
 * come before From.
 */
#include "app/ui/MonthRangeDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/ui/FocusCues.h"
#include "app/ui/RangeDialogKeys.h"
#include "platform/UiService.h"

using namespace app;

MonthRangeDialog::MonthRangeDialog(const QString& names, QWidget* parent)
    : MonthListsDialog(QStringLiteral("Month Range"), QStringLiteral("frmMthRange"), parent) {
    auto* grid = new QGridLayout(this);
    auto* buttons = new QHBoxLayout;
    AddCommandButtons(cmdMthRange, QStringLiteral("cmdMthRange"), buttons);
    for (int which = 1; which <= 2; ++which) {
        QBoxLayout* column = nullptr;
        QGroupBox* frame = AddMonthList(which, column);
        auto& options = which == 1 ? optMthFrom : optMthTo;
        AddMonthOptions(options, names, which == 1 ? QStringLiteral("optMthFrom") : QStringLiteral("optMthTo"), frame,
                        column);
        // clicked comes from the user's action and not from setChecked, so moving the other list
        // in SyncMonthRange leaves activeList alone.
        for (int i = 1; i <= 13; ++i)
            connect(options[size_t(i)], &QRadioButton::clicked, this, [this, which] {
                activeList = which;
                SyncMonthRange();
            });
        grid->addWidget(frame, 0, which - 1);
    }
    grid->addLayout(buttons, 1, 0, 1, 2);
    FinishSetup(4170, 4155);
}

void MonthRangeDialog::SyncMonthRange() {
    const int f = ChosenMonth(1), t = ChosenMonth(2);
    // Option 13 is outside the ordering and leaves both lists as they are. Otherwise, with From 9
    // and To 4, a last click in To sets From to 4, and one in From sets To to 9.
    if (f == 13 || t == 13 || t >= f) return;
    if (activeList == 2) optMthFrom[size_t(t)]->setChecked(true);
    else if (activeList == 1) optMthTo[size_t(f)]->setChecked(true);
    else platform::ui().messageBox({QStringLiteral("not on From or to"), GLOBAL.sTitle, platform::MB_OK});
}

void MonthRangeDialog::OkClicked() {
    SyncMonthRange();
    confirmed = true;
    accept();
}

bool MonthRangeDialog::DialogKey(QKeyEvent* e, QObject*) {
    switch (e->key()) {
    case Qt::Key_F1: Help(); return true;
    case Qt::Key_F3: OkClicked(); return true;
    default: break;
    }
    if (app::KeyDownPrintForm(e, this)) return true;
    // The month lists get the key before H and K below do.
    if (MonthListKey(e)) return true;
    switch (TypedLetter(e).unicode()) {
    case 'H': Help(); return true;
    case 'K': OkClicked(); return true;
    default: return false;
    }
}

namespace app {

bool ChooseMonthRange(int& fromMonth, int& toMonth, const QString& names) {
    MonthRangeDialog dialog(names);
    dialog.optMthFrom[size_t(fromMonth >= 1 && fromMonth <= 12 ? fromMonth : 1)]->setChecked(true);
    dialog.optMthTo[size_t(toMonth >= 1 && toMonth <= 12 ? toMonth : 1)]->setChecked(true);
    dialog.exec();
    if (!dialog.confirmed) return false;
    fromMonth = dialog.ChosenMonth(1);
    toMonth = dialog.ChosenMonth(2);
    return true;
}

QString MonthRangeCaption(const QString& names, int fromMonth, int toMonth) {
    // names holds 12 characters for each month, so month 3 starts at 24; three are kept, less any
    // blanks around them.
    auto name = [&names](int m) { return names.mid((app::MonthOrDefault(m, 1) - 1) * 12, 3).trimmed(); };
    return QStringLiteral("&Month Range (") + name(fromMonth) + QLatin1Char('-') + name(toMonth) +
           QStringLiteral(")...");
}

}  // namespace app
