/*
 * Asks for a span of months and years and hands it back only when the user confirms. The caller's
 * values fill two month lists and two year boxes; each month picked after that runs
 * SyncPeriodRange, which moves the other list when the order breaks. OkClicked repeats that test
 * without moving anything, once the years pass. The result is read from the controls after the
 * dialog closes.
 */
#include "app/ui/PeriodRangeDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/PeriodRanges.h"
#include "app/ui/FocusCues.h"
#include "app/ui/RangeDialogKeys.h"
#include "app/ui/YearBox.h"

using namespace app;

// The buttons are made first because AddYearBox hands the Cancel button to each year box; their
// row still goes to the bottom of the grid. FinishSetup comes last, since it fixes the size from
// the finished layout.
PeriodRangeDialog::PeriodRangeDialog(const QString& names, QWidget* parent)
    : MonthListsDialog(QStringLiteral("Period Range"), QStringLiteral("frmPeriodRange"), parent) {
    auto* layout = new QGridLayout(this);
    auto* buttons = new QHBoxLayout;
    AddCommandButtons(cmdPeriodRange, QStringLiteral("cmdPeriodRange"), buttons);
    for (int which = 1; which <= 2; ++which) {
        QBoxLayout* column = nullptr;
        QGroupBox* frame = AddMonthList(which, column);
        auto* yearRow = new QHBoxLayout;
        AddYearBox(which, QStringLiteral("Y&ear:"), frame, yearRow);
        column->addLayout(yearRow);
        auto& options = which == 1 ? optMthFrom : optMthTo;
        AddMonthOptions(options, names, which == 1 ? QStringLiteral("optMthFrom") : QStringLiteral("optMthTo"), frame,
                        column);
        // Slot 0 stays null, so index and month number agree. Only clicked is wired: setChecked
        // does not emit it, so SetRange and SyncPeriodRange can move a choice without calling back
        // into the sync.
        for (int i = 1; i <= 13; ++i)
            connect(options[size_t(i)], &QRadioButton::clicked, this, [this, which] {
                activeList = which;
                SyncPeriodRange(true);
            });
        layout->addWidget(frame, 0, which - 1);
    }
    lblRangeNote = new QLabel(this);
    lblRangeNote->setObjectName(QStringLiteral("lblRangeNote"));
    lblRangeNote->setWordWrap(true);
    // Two lines' room from the start, so that a note never changes the dialog's size.
    lblRangeNote->setMinimumHeight(2 * lblRangeNote->fontMetrics().lineSpacing());
    lblRangeNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(lblRangeNote, 1, 0, 1, 2);
    layout->addLayout(buttons, 2, 0, 1, 2);
    FinishSetup(4170, 4680);
}

// Fills the lists without comparing them: a range that starts out of order stays so until a month
// is picked or O&K refuses it.
void PeriodRangeDialog::SetRange(int fromMonth, int fromYear, int toMonth, int toYear) {
    // A stored month outside the lists (never set, or damaged) opens on the first month, as Month Range does, so
    // that O&K always gives a month.
    optMthFrom[size_t(fromMonth >= 1 && fromMonth <= 13 ? fromMonth : 1)]->setChecked(true);
    optMthTo[size_t(toMonth >= 1 && toMonth <= 13 ? toMonth : 1)]->setChecked(true);
    yearBox[1]->setOpeningYear(fromYear);
    yearBox[2]->setOpeningYear(toYear);
}

bool PeriodRangeDialog::SyncPeriodRange(bool adjust) {
    if (adjust && lblRangeNote) lblRangeNote->clear();  // the note tells of the last choice only
    const int f = ChosenMonth(1), t = ChosenMonth(2);
    // There is no order to keep with a 13th option, equal months or different years; the years are
    // compared as text, not as numbers.
    if (f == 13 || t == 13 || f == t || cboYear[1]->currentText() != cboYear[2]->currentText()) return true;
    const bool fiscal = app::IsFiscalCalendar(GLOBAL.sCalendar);
    // A fiscal calendar decides the order itself. Otherwise From 5 and To 3 in one year is out of
    // order: with To active From becomes 3, with From active To becomes 5.
    const bool inOrder = fiscal ? app::IsCalendarOrderOK(f, t, GLOBAL.sCalendar) : t > f;
    if (inOrder) return true;
    if (!adjust) return false;
    // The list not chosen follows the other, and the note under the lists says so: a From moved without a word
    // went unseen.
    const auto monthName = [](const QRadioButton* o) { return QString(o->text()).remove(QLatin1Char('&')); };
    if (activeList == 2) {
        optMthFrom[size_t(t)]->setChecked(true);
        if (lblRangeNote)
            lblRangeNote->setText(QStringLiteral("From moved to ") + monthName(optMthFrom[size_t(t)]) +
                                  QStringLiteral(": within one year From cannot come after To."));
    } else if (activeList == 1) {
        optMthTo[size_t(f)]->setChecked(true);
        if (lblRangeNote)
            lblRangeNote->setText(QStringLiteral("To moved to ") + monthName(optMthTo[size_t(f)]) +
                                  QStringLiteral(": within one year To cannot come before From."));
    } else {
        app::year_box::PlainBox(QStringLiteral("not on From or to"));
    }
    return true;
}

void PeriodRangeDialog::OkClicked() {
    // The first check that fails ends the attempt, with the dialog still open and confirmed still
    // false.
    if (!CheckYearBox(1) || !CheckYearBox(2) || !CheckYearOrder()) return;
    if (!SyncPeriodRange(false)) {
        app::year_box::PlainBox(QStringLiteral("From month is after To month for the same year."));
        return;
    }
    confirmed = true;
    accept();
}

bool PeriodRangeDialog::DialogKey(QKeyEvent* e, QObject* from) {
    switch (e->key()) {
    case Qt::Key_F1: Help(); return true;
    case Qt::Key_F3: OkClicked(); return true;
    default: break;
    }
    if (app::KeyDownPrintForm(e, this)) return true;
    // Letters count only on the month options and the buttons; a year box takes digits (and leaves Home and End
    // to the lists).
    const bool homeOrEnd = e->key() == Qt::Key_Home || e->key() == Qt::Key_End;
    if (qobject_cast<QComboBox*>(from) && !homeOrEnd) return false;
    // Month letters, R and T are tried before H and K, so a month that uses one of those letters
    // wins over the button.
    if (MonthListKey(e)) return true;
    switch (TypedLetter(e).unicode()) {
    case 'H': Help(); return true;
    case 'K': OkClicked(); return true;
    default: return false;
    }
}

namespace app {

// Cancel leaves the caller's four values untouched. The dialog lives on the stack, so its controls
// can still be read after exec returns.
bool ShowPeriodRangeDialog(int& fromMonth, int& fromYear, int& toMonth, int& toYear, const QString& names) {
    PeriodRangeDialog dialog(names);
    dialog.SetRange(fromMonth, fromYear, toMonth, toYear);
    dialog.exec();
    if (!dialog.confirmed) return false;
    fromMonth = dialog.ChosenMonth(1);
    toMonth = dialog.ChosenMonth(2);
    fromYear = dialog.ChosenYear(1);
    toYear = dialog.ChosenYear(2);
    return true;
}

}  // namespace app
