/*
 * Lets the user choose a from and a to period, each a month and a year, and returns them through
 * ShowPeriodRangeDialog after a confirmed close. Month order matters only when both boxes show the
 * same year, so SyncPeriodRange looks at months and years together. While the user picks months it
 * moves the other list; on confirming it only tests, and OkClicked refuses a wrong order.
 * activeList (0 none, 1 From, 2 To) says which list leads and has to be set before a sync. Keys
 * from year boxes, options and buttons all end in DialogKey.
 */
#include "app/ui/frmPeriodRange.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/Help.h"
#include "app/PeriodRanges.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/RangeDialogKeys.h"
#include "app/ui/YearBox.h"

using namespace RangeDialogKeys;

frmPeriodRange::frmPeriodRange(const QString& names, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Period Range"));
    setObjectName(QStringLiteral("frmPeriodRange"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", FormBas::kBorderFixedDialog);
    // The names come in fields of 12 characters, so 144 characters mean 12 months and 156 mean 13;
    // rounding allows for a shortened last field.
    const int fields = int(std::lround(names.size() / 12.0));
    auto* layout = new QGridLayout(this);
    const char* captions[] = {"", "O&K", "Cancel", "&Help"};
    auto* buttons = new QHBoxLayout;
    // The buttons come first because each year box below is given the Cancel button.
    for (int i = 1; i <= 3; ++i) {
        cmdPeriodRange[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdPeriodRange[size_t(i)]->setObjectName(QStringLiteral("cmdPeriodRange_%1").arg(i));
        cmdPeriodRange[size_t(i)]->installEventFilter(this);
        buttons->addWidget(cmdPeriodRange[size_t(i)]);
    }
    for (int which = 1; which <= 2; ++which) {
        auto* frame = new QGroupBox(which == 1 ? QStringLiteral("F&rom:") : QStringLiteral("&To:"), this);
        auto* v = new QVBoxLayout(frame);
        auto* yearRow = new QHBoxLayout;
        lblYear[size_t(which)] = new QLabel(QStringLiteral("Y&ear:"), frame);
        auto* combo = new QComboBox(frame);
        combo->setObjectName(QStringLiteral("cboYear_%1").arg(which));
        cboYear[size_t(which)] = combo;
        // The combo lives in the frame, but the box gets the dialog itself. The callback hands
        // over the combo as the source of the key, which makes DialogKey leave letters to it.
        yearBox[size_t(which)] = new YearBox(combo, this, cmdPeriodRange[2],
                                             [this, combo](QKeyEvent* e) { return DialogKey(e, combo); });
        vsbYear[size_t(which)] = yearBox[size_t(which)]->vsbYear;
        lblYear[size_t(which)]->setBuddy(combo);
        yearRow->addWidget(lblYear[size_t(which)]);
        yearRow->addWidget(combo);
        yearRow->addWidget(vsbYear[size_t(which)]);
        v->addLayout(yearRow);
        auto& options = which == 1 ? optMthFrom : optMthTo;
        for (int i = 1; i <= 13; ++i) {
            // Being children of the frame keeps the From and To options in separate exclusive
            // groups, and lets eventFilter tell which list an option belongs to.
            auto* o = new QRadioButton(MonthBas::MonthHotkeyCaption(names.mid((i - 1) * 12, 12).trimmed()), frame);
            o->setObjectName(QStringLiteral("%1_%2").arg(which == 1 ? "optMthFrom" : "optMthTo").arg(i));
            if (i == 13 && fields != 13) o->hide();  // a 13th option only with 13 name fields
            o->installEventFilter(this);
            // Emitted for the user's clicks but not for setChecked(), so a sync that checks an
            // option in the other list does not call itself.
            connect(o, &QRadioButton::clicked, this, [this, which] {
                activeList = which;
                SyncPeriodRange(true);
            });
            options[size_t(i)] = o;
            v->addWidget(o);
        }
        layout->addWidget(frame, 0, which - 1);
        (which == 1 ? fraMthFrom : fraMthTo) = frame;
    }
    cmdPeriodRange[1]->setDefault(true);
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(cmdPeriodRange[1], &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cmdPeriodRange[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPeriodRange[3], &QPushButton::clicked, this, [this] { Help(); });
    LoadFormSize(windowTitle(), this, false, true);
    FocusBas::cmd_FontBold(this);
    FocusBas::InstallFocusCues(this);
}

// Sets the opening values before the dialog runs. Checking a month by code starts no sync, so the
// months are not compared while the years are still missing. A month outside 1..13 leaves its list
// as it is; 13 is accepted.
void frmPeriodRange::SetRange(int fromMonth, int fromYear, int toMonth, int toYear) {
    if (fromMonth >= 1 && fromMonth <= 13) optMthFrom[size_t(fromMonth)]->setChecked(true);
    if (toMonth >= 1 && toMonth <= 13) optMthTo[size_t(toMonth)]->setChecked(true);
    yearBox[1]->setOpeningYear(fromYear);
    yearBox[2]->setOpeningYear(toYear);
}

int frmPeriodRange::ChosenMonth(int which) const { return CheckedMonth(list(which)); }

bool frmPeriodRange::CheckYearBox(int i) { return yearBox[size_t(i)]->CheckYearBox(); }

bool frmPeriodRange::CheckYearOrder() { return YearBoxBas::CheckYearOrder(*yearBox[1], *yearBox[2]); }

// Tests the month order within one year. With adjust the passive list is moved and the result is
// true; without it nothing is changed and false reports a wrong order.
bool frmPeriodRange::SyncPeriodRange(bool adjust) {
    const int f = ChosenMonth(1), t = ChosenMonth(2);
    // Nothing to compare for a month 13, for equal months or for different years: 11/1999 to
    // 2/2000 is in order as it stands. The years are compared as text, so a half-typed "199"
    // counts as different from "1999".
    if (f == 13 || t == 13 || f == t || cboYear[1]->currentText() != cboYear[2]->currentText()) return true;
    const bool fiscal = Sub64180Bas::IsFiscalCalendar(GLOBAL.sCalendar);
    // In a fiscal calendar the month numbers need not follow the order of the year, so the
    // calendar decides. Otherwise the numbers do: From 11 and To 2 in the same year are out of
    // order.
    const bool inOrder = fiscal ? PeriodRangeBas::IsCalendarOrderOK(f, t, GLOBAL.sCalendar) : t > f;
    if (inOrder) return true;
    if (!adjust) return false;
    // The list the user is working in keeps its month. With From 11 and To 2, an active To sets
    // From to 2, and an active From sets To to 11.
    if (activeList == 2) optMthFrom[size_t(t)]->setChecked(true);
    else if (activeList == 1) optMthTo[size_t(f)]->setChecked(true);
    else YearBoxBas::PlainBox(QStringLiteral("not on From or to"));
    return true;
}

// Checks in an order where each step relies on the one before: both years, then the year order,
// then the months. A failure leaves the dialog open with confirmed still false.
void frmPeriodRange::OkClicked() {
    for (int i = 1; i <= 2; ++i) {
        if (!CheckYearBox(i)) {
            // CheckYearBox does not move the focus in this class, so the faulty box is selected
            // here.
            cboYear[size_t(i)]->setFocus();
            return;
        }
    }
    if (!CheckYearOrder()) return;
    // Still needed after the syncs during selection, because changing a year does not start one.
    // From 11/1999 to 2/2000 is fine until the from-year becomes 2000. False is passed so that the
    // user's months are refused rather than silently changed.
    if (!SyncPeriodRange(false)) {
        YearBoxBas::PlainBox(QStringLiteral("From month is after To month for the same year."));
        return;
    }
    confirmed = true;
    accept();
}

void frmPeriodRange::Help() {
    ModHelp::ShowFormHelp(windowTitle());
    cmdPeriodRange[1]->setFocus();
}

// Focuses a month of the active list (From while none is active), then keeps From before To.
void frmPeriodRange::FocusActive(int month) {
    // The sync reads activeList, so it needs a value before the month is chosen.
    if (activeList == 0) activeList = 1;
    FocusMonth(list(activeList), month);
    SyncPeriodRange(true);
}

// Returns true when the key was used. from is the widget the key came from; it matters only for
// year boxes, which still get the function keys, Home, End and the print key handled here.
bool frmPeriodRange::DialogKey(QKeyEvent* e, QObject* from) {
    switch (e->key()) {
    case Qt::Key_F1: Help(); return true;
    case Qt::Key_F3: OkClicked(); return true;
    case Qt::Key_Home: FocusActive(1); return true;
    // The last visible month is 12 or 13, depending on whether the 13th option is hidden.
    case Qt::Key_End: FocusActive(LastVisibleMonth(list(activeList))); return true;
    default: break;
    }
    if (FormBas::KeyDownPrintForm(e, this)) return true;
    // Letters count only on the month options and the buttons; a year box takes digits.
    if (qobject_cast<QComboBox*>(from)) return false;
    const QChar c = TypedLetter(e);
    if (c.isNull()) return false;
    // A month letter goes to the active list, or to From while none is active, and takes
    // precedence over the command letters below.
    if (const int m = MonthOfLetter(list(activeList == 0 ? 1 : activeList), c)) {
        FocusActive(m);
        return true;
    }
    switch (c.unicode()) {
    case 'H': Help(); return true;
    case 'K': OkClicked(); return true;
    case 'R':
        activeList = 1;
        // Returns to the month already chosen in From, or to month 1 when ChosenMonth gives 0, so
        // no sync has to follow.
        FocusMonth(optMthFrom, std::max(1, ChosenMonth(1)));
        return true;
    case 'T':
        activeList = 2;
        FocusMonth(optMthTo, std::max(1, ChosenMonth(2)));
        return true;
    default: return false;
    }
}

// Renews the spinner baseline of both year boxes whenever the window becomes active, before the
// base class handles the event.
bool frmPeriodRange::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        for (int i = 1; i <= 2; ++i) yearBox[size_t(i)]->RememberSpinner();
    return QDialog::event(e);
}

bool frmPeriodRange::eventFilter(QObject* watched, QEvent* event) {
    auto* option = qobject_cast<QRadioButton*>(watched);
    // 0 stands for anything that is not a month option; the parent frame separates From (1) from
    // To (2).
    const int owner = option == nullptr ? 0 : (option->parentWidget() == fraMthFrom ? 1 : 2);
    // Tabbing or clicking into a list makes it the leading one, even before a month is chosen
    // there.
    if (event->type() == QEvent::FocusIn && owner != 0) activeList = owner;
    if (event->type() == QEvent::MouseButtonDblClick && owner != 0) {
        if (owner == 2) activeList = 2;
        // The double click is consumed, so the option is checked here for OkClicked to find.
        option->setChecked(true);
        OkClicked();  // a double click on a month confirms
        return true;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && owner != 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            // The arrows cross to the other list's chosen option on a new key-down; repeats and releases are
            // swallowed, so the arrows never step within a list.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
                activeList = owner == 1 ? 2 : 1;
                // max() covers a list with nothing chosen yet, where the crossing lands on month
                // 1.
                FocusMonth(list(activeList), std::max(1, ChosenMonth(activeList)));
            }
            return true;
        }
    }
    // Letters typed on a button also reach the month lists this way. Year boxes are not handled
    // here; they call DialogKey through their own callback.
    if (event->type() == QEvent::KeyPress && (owner != 0 || qobject_cast<QPushButton*>(watched)))
        if (DialogKey(static_cast<QKeyEvent*>(event), watched)) return true;
    return QDialog::eventFilter(watched, event);
}

void frmPeriodRange::keyPressEvent(QKeyEvent* event) {
    if (!DialogKey(event, this)) QDialog::keyPressEvent(event);
}

// Saves the placement once, whether the dialog was accepted or rejected, and before the base call
// hides it.
void frmPeriodRange::done(int result) {
    if (!saved_) {
        saved_ = true;
        SaveFormPlacement(windowTitle(), this);
    }
    QDialog::done(result);
}

namespace PeriodRangeBas {

bool ShowPeriodRangeDialog(int& fromMonth, int& fromYear, int& toMonth, int& toYear, const QString& names) {
    frmPeriodRange dialog(names);
    dialog.SetRange(fromMonth, fromYear, toMonth, toYear);
    dialog.exec();
    // All four values stay as the caller passed them when the dialog was not confirmed.
    if (!dialog.confirmed) return false;
    fromMonth = dialog.ChosenMonth(1);
    toMonth = dialog.ChosenMonth(2);
    // Both texts have been through CheckYearBox by now, as confirmed is set only after those
    // checks.
    fromYear = int(std::lround(dialog.cboYear[1]->currentText().toDouble()));
    toYear = int(std::lround(dialog.cboYear[2]->currentText().toDouble()));
    return true;
}

}  // namespace PeriodRangeBas
