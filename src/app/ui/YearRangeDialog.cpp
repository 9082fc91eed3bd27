/*
 * Asks for a from-year and a to-year and hands them back through ChooseYearRange, which builds the
 * dialog, sets the opening years, runs it and reads the result. Confirming goes through OkClicked,
 * also from the keys F3 and K, and that is where confirmed is set. The caller's two years are
 * written only when that flag is set, so a cancelled dialog leaves them as they were.
 */
#include "app/ui/YearRangeDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "app/ui/FocusCues.h"
#include "app/ui/RangeDialogKeys.h"
#include "app/ui/YearBox.h"

namespace {
// C++ % keeps the sign of the year, so the second step brings a negative remainder back into
// 0..99: 1999 gives "99", 2000 gives "00" and -1 gives "99".
QString twoDigits(int year) { return QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0')); }
}  // namespace

YearRangeDialog::YearRangeDialog(QWidget* parent)
    : RangeDialog(QStringLiteral("Year Range"), QStringLiteral("frmYearRange"), parent) {
    auto* grid = new QGridLayout(this);
    auto* buttons = new QHBoxLayout;
    AddCommandButtons(cmdYearRange, QStringLiteral("cmdYearRange"), buttons);
    // Box 1 is the from-year and box 2 the to-year; they fill grid rows 0 and 1, which leaves row
    // 2 for the buttons.
    for (int i = 1; i <= 2; ++i) {
        auto* row = new QHBoxLayout;
        AddYearBox(i, i == 1 ? QStringLiteral("F&rom Year:") : QStringLiteral("&To Year:"), this, row);
        grid->addLayout(row, i - 1, 0);
    }
    grid->addLayout(buttons, 2, 0);
    FinishSetup(3360, 1905);
}

void YearRangeDialog::OkClicked() {
    // The checks stop at the first failure, and the order is compared only once both years have
    // passed.
    if (!CheckYearBox(1) || !CheckYearBox(2) || !CheckYearOrder()) return;
    confirmed = true;
    accept();
}

// Home and End mean nothing here: there is no month list.
bool YearRangeDialog::DialogKey(QKeyEvent* e, QObject* from) {
    switch (e->key()) {
    case Qt::Key_F1: Help(); return true;
    case Qt::Key_F3: OkClicked(); return true;
    default: break;
    }
    // Tried before the year box test below, so the print key also works while a year box has the
    // focus.
    if (app::KeyDownPrintForm(e, this)) return true;
    if (qobject_cast<QComboBox*>(from)) return false;  // a year box takes digits
    switch (app::TypedLetter(e).unicode()) {
    case 'H': Help(); return true;
    case 'K': OkClicked(); return true;
    case 'R': cboYear[1]->setFocus(); return true;
    case 'T': cboYear[2]->setFocus(); return true;
    default: return false;
    }
}

namespace app {

bool ChooseYearRange(int& fromYear, int& toYear) {
    YearRangeDialog dialog;
    dialog.yearBox[1]->setOpeningYear(fromYear);
    dialog.yearBox[2]->setOpeningYear(toYear);
    dialog.exec();
    if (!dialog.confirmed) return false;
    fromYear = dialog.ChosenYear(1);
    toYear = dialog.ChosenYear(2);
    return true;
}

QString YearRangeCaption(int fromYear, int toYear) {
    // The century is dropped, so 1950 to 2049 reads "(50 - 49)".
    return QStringLiteral("&Year Range (") + twoDigits(fromYear) + QStringLiteral(" - ") + twoDigits(toYear) +
           QStringLiteral(")...");
}

}  // namespace app
