/*
 * Asks for one month and a span of years. ChooseMonthYear sets the opening values, runs the dialog
 * and writes the caller's variables only after a confirmed close. The O&K keys and a double-click
 * on a month all go through OkClicked, which refuses to close until the years pass their checks.
 */
#include "app/ui/MonthYearDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/FocusCues.h"
#include "app/ui/RangeDialogKeys.h"
#include "app/ui/YearBox.h"

using namespace app;

MonthYearDialog::MonthYearDialog(const QString& names, QWidget* parent)
    : RangeDialog(QStringLiteral("Month & Year"), QStringLiteral("frmMonthYear"), parent) {
    auto* grid = new QGridLayout(this);
    auto* buttons = new QHBoxLayout;
    AddCommandButtons(cmdMonthYear, QStringLiteral("cmdMonthYear"), buttons);
    for (int i = 1; i <= 2; ++i) {
        auto* row = new QHBoxLayout;
        AddYearBox(i, i == 1 ? QStringLiteral("F&rom Year:") : QStringLiteral("&To Year:"), this, row);
        grid->addLayout(row, i - 1, 0);
    }
    auto* months = new QVBoxLayout;
    AddMonthOptions(optMth, names, QStringLiteral("optMth"), this, months);
    grid->addLayout(months, 2, 0);
    grid->addLayout(buttons, 3, 0);
    FinishSetup(3360, 5040);
}

int MonthYearDialog::ChosenMonth() const { return CheckedMonth(optMth); }

void MonthYearDialog::OkClicked() {
    // The checks stop at the first failure, so the order is compared only once both years have
    // passed. A failure leaves confirmed unset and the dialog open.
    if (!CheckYearBox(1) || !CheckYearBox(2) || !CheckYearOrder()) return;
    confirmed = true;
    accept();
}

bool MonthYearDialog::DialogKey(QKeyEvent* e, QObject* from) {
    switch (e->key()) {
    case Qt::Key_F1: Help(); return true;
    case Qt::Key_F3: OkClicked(); return true;
    // Tested before the year-box check below, so Home and End move the month even when the key
    // came from a year box.
    case Qt::Key_Home: FocusMonth(optMth, 1); return true;
    case Qt::Key_End: FocusMonth(optMth, LastVisibleMonth(optMth)); return true;
    default: break;
    }
    if (app::KeyDownPrintForm(e, this)) return true;
    if (qobject_cast<QComboBox*>(from)) return false;  // a year box takes digits
    const QChar c = TypedLetter(e);
    if (c.isNull()) return false;
    // 0 means no month answers to the letter. A letter that does belong to a month never reaches
    // the cases for H, K, R and T.
    if (const int m = MonthOfLetter(optMth, c)) {
        FocusMonth(optMth, m);
        return true;
    }
    switch (c.unicode()) {
    case 'H': Help(); return true;
    case 'K': OkClicked(); return true;
    case 'R': cboYear[1]->setFocus(); return true;
    case 'T': cboYear[2]->setFocus(); return true;
    default: return false;
    }
}

bool MonthYearDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* option = qobject_cast<QRadioButton*>(watched);
    if (option != nullptr && event->type() == QEvent::MouseButtonDblClick) {
        // Ticked first, so the month is chosen even if a year check then keeps the dialog open.
        option->setChecked(true);
        OkClicked();  // a double click on a month confirms
        return true;
    }
    return RangeDialog::eventFilter(watched, event);
}

namespace app {

bool ChooseMonthYear(int& month, int& fromYear, int& toYear, const QString& names) {
    MonthYearDialog dialog(names);
    // A stored month outside the list opens on the first month, so that O&K always gives a month.
    dialog.optMth[size_t(month >= 1 && month <= 13 ? month : 1)]->setChecked(true);
    dialog.yearBox[1]->setOpeningYear(fromYear);
    dialog.yearBox[2]->setOpeningYear(toYear);
    dialog.exec();
    if (!dialog.confirmed) return false;
    month = dialog.ChosenMonth();
    fromYear = dialog.ChosenYear(1);
    toYear = dialog.ChosenYear(2);
    return true;
}

}  // namespace app
