/*
 * Lets the user choose one month and a from-year and to-year, and returns them through
 * ChooseMonthYear, which changes the caller's variables only after a confirmed close. Keys arrive
 * from the year boxes' callback, from the event filter on the options and buttons, and from
 * keyPressEvent, and all three lead to DialogKey. The button, the keys and a double click on a
 * month confirm through OkClicked, so the year checks cannot be bypassed by one of them. Accepting
 * and rejecting both end in done(), which saves the window placement.
 */
#include "app/ui/frmMonthYear.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/RangeDialogKeys.h"
#include "app/ui/YearBox.h"

using namespace RangeDialogKeys;

frmMonthYear::frmMonthYear(const QString& names, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Month & Year"));
    setObjectName(QStringLiteral("frmMonthYear"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", FormBas::kBorderFixedDialog);
    // names holds the month names in fields of 12 characters: 144 characters make 12 fields and
    // 156 make 13. Rounding lets the last field be cut short, as 150 / 12 = 12.5 still counts as
    // 13.
    const int fields = int(std::lround(names.size() / 12.0));
    auto* grid = new QGridLayout(this);
    const char* captions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdMonthYear[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdMonthYear[size_t(i)]->setObjectName(QStringLiteral("cmdMonthYear_%1").arg(i));
        cmdMonthYear[size_t(i)]->installEventFilter(this);
        // Row 15 lies below the two year rows (0 and 1) and the month options, which take rows 2
        // to 14.
        grid->addWidget(cmdMonthYear[size_t(i)], 15, i - 1);
    }
    for (int i = 1; i <= 2; ++i) {
        lblYear[size_t(i)] = new QLabel(i == 1 ? QStringLiteral("F&rom Year:") : QStringLiteral("&To Year:"), this);
        lblYear[size_t(i)]->installEventFilter(this);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cboYear_%1").arg(i));
        cboYear[size_t(i)] = combo;
        // The box needs the Cancel button, so the buttons are built before this loop. The callback
        // passes the combo along so that DialogKey can tell a key from a year box and leave its
        // letters alone.
        yearBox[size_t(i)] =
            new YearBox(combo, this, cmdMonthYear[2], [this, combo](QKeyEvent* e) { return DialogKey(e, combo); });
        vsbYear[size_t(i)] = yearBox[size_t(i)]->vsbYear;
        lblYear[size_t(i)]->setBuddy(combo);
        grid->addWidget(lblYear[size_t(i)], i - 1, 0);
        grid->addWidget(combo, i - 1, 1);
        grid->addWidget(vsbYear[size_t(i)], i - 1, 2);
    }
    for (int i = 1; i <= 13; ++i) {
        // Month i starts at (i - 1) * 12, so month 3 starts at 24. Past the end of names mid()
        // gives an empty text, which is why a 13th option can be built from 12 fields.
        optMth[size_t(i)] = new QRadioButton(MonthBas::MonthHotkeyCaption(names.mid((i - 1) * 12, 12).trimmed()), this);
        optMth[size_t(i)]->setObjectName(QStringLiteral("optMth_%1").arg(i));
        optMth[size_t(i)]->installEventFilter(this);
        // Hidden rather than left out, so elements 1 to 13 of optMth always point to a button.
        if (i == 13 && fields != 13) optMth[size_t(i)]->hide();
        grid->addWidget(optMth[size_t(i)], 1 + i, 1);
    }
    cmdMonthYear[1]->setDefault(true);
    connect(cmdMonthYear[1], &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cmdMonthYear[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdMonthYear[3], &QPushButton::clicked, this, [this] { Help(); });
    LoadFormSize(windowTitle(), this, false, true);
    FocusBas::cmd_FontBold(this);
    FocusBas::InstallFocusCues(this);
}

int frmMonthYear::ChosenMonth() const { return CheckedMonth(optMth); }

// On a bad year the focus goes back to that box so the user can correct it.
bool frmMonthYear::CheckYearBox(int i) {
    if (yearBox[size_t(i)]->CheckYearBox()) return true;
    cboYear[size_t(i)]->setFocus();
    return false;
}

void frmMonthYear::OkClicked() {
    // The first bad year ends the attempt, so the order check below sees only years that passed.
    if (!CheckYearBox(1) || !CheckYearBox(2)) return;
    if (!YearBoxBas::CheckYearOrder(*yearBox[1], *yearBox[2])) return;
    confirmed = true;
    accept();
}

void frmMonthYear::Help() {
    ModHelp::ShowFormHelp(windowTitle());
    cmdMonthYear[1]->setFocus();
}

// Returns true when the key was used; the callers then stop its normal handling. The order
// matters: function keys, Home, End and the print key work everywhere, letters are skipped for a
// year box, and a month's letter wins over H, K, R and T.
bool frmMonthYear::DialogKey(QKeyEvent* e, QObject* from) {
    switch (e->key()) {
    case Qt::Key_F1: Help(); return true;
    case Qt::Key_F3: OkClicked(); return true;
    case Qt::Key_Home: FocusMonth(optMth, 1); return true;
    case Qt::Key_End: FocusMonth(optMth, LastVisibleMonth(optMth)); return true;
    default: break;
    }
    if (FormBas::KeyDownPrintForm(e, this)) return true;
    if (qobject_cast<QComboBox*>(from)) return false;  // a year box takes digits
    const QChar c = TypedLetter(e);
    if (c.isNull()) return false;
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

// Takes a new spinner baseline at each activation, including a return from another window, so that
// later changes are measured from there.
bool frmMonthYear::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        for (int i = 1; i <= 2; ++i) yearBox[size_t(i)]->RememberSpinner();
    return QDialog::event(e);
}

// Sees the events of the year labels, month options and buttons before they do. A click on a label
// moves to its year box, and keys go to DialogKey first; what it does not use reaches the widget
// as usual.
bool frmMonthYear::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 1; i <= 2; ++i)
            if (watched == lblYear[size_t(i)]) cboYear[size_t(i)]->setFocus();
    }
    auto* option = qobject_cast<QRadioButton*>(watched);
    if (option != nullptr && event->type() == QEvent::MouseButtonDblClick) {
        // The event is consumed below, so the option has to be checked here before confirming.
        option->setChecked(true);
        OkClicked();
        return true;
    }
    if (event->type() == QEvent::KeyPress && (option != nullptr || qobject_cast<QPushButton*>(watched)))
        if (DialogKey(static_cast<QKeyEvent*>(event), watched)) return true;
    return QDialog::eventFilter(watched, event);
}

void frmMonthYear::keyPressEvent(QKeyEvent* event) {
    if (!DialogKey(event, this)) QDialog::keyPressEvent(event);
}

// saved_ limits the placement to one save per dialog object, and the save comes before the base
// call that hides the window.
void frmMonthYear::done(int result) {
    if (!saved_) {
        saved_ = true;
        SaveFormPlacement(windowTitle(), this);
    }
    QDialog::done(result);
}

namespace MonthYearBas {

bool ChooseMonthYear(int& month, int& fromYear, int& toYear, const QString& names) {
    frmMonthYear dialog(names);
    // A month outside 1..13 leaves the options unchecked. setChecked() does not emit clicked().
    if (month >= 1 && month <= 13) dialog.optMth[size_t(month)]->setChecked(true);
    dialog.yearBox[1]->setOpeningYear(fromYear);
    dialog.yearBox[2]->setOpeningYear(toYear);
    dialog.exec();
    if (!dialog.confirmed) return false;
    month = dialog.ChosenMonth();
    // Read after a confirmed close, so OkClicked has already passed both boxes through
    // CheckYearBox.
    fromYear = int(std::lround(dialog.cboYear[1]->currentText().toDouble()));
    toYear = int(std::lround(dialog.cboYear[2]->currentText().toDouble()));
    return true;
}

}  // namespace MonthYearBas
