/*
 * Offers a From list and a To list of months and returns the pair through ChooseMonthRange once
 * the dialog is confirmed. activeList ties the parts together: 0 for none yet, 1 for From, 2 for
 * To. Clicks, focus changes and keys set it, and SyncMonthRange uses it to decide which list keeps
 * its month and which one follows. It therefore has to be set before a sync. Keys from the options
 * and buttons pass through the event filter, others through keyPressEvent, and both use DialogKey.
 */
#include "app/ui/frmMthRange.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/RangeDialogKeys.h"
#include "platform/UiService.h"

using namespace RangeDialogKeys;

frmMthRange::frmMthRange(const QString& names, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Month Range"));
    setObjectName(QStringLiteral("frmMthRange"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", FormBas::kBorderFixedDialog);
    // Counts the 12-character name fields, rounding to the nearest: 144 characters give 12, 156
    // give 13. The 13th option is visible only in the second case.
    const int fields = int(std::lround(names.size() / 12.0));
    auto* grid = new QGridLayout(this);
    for (int list = 1; list <= 2; ++list) {
        auto* frame = new QGroupBox(list == 1 ? QStringLiteral("F&rom:") : QStringLiteral("&To:"), this);
        auto* v = new QVBoxLayout(frame);
        auto& options = list == 1 ? optMthFrom : optMthTo;
        for (int i = 1; i <= 13; ++i) {
            // The frame must be the parent: radio buttons exclude each other among siblings, so
            // this gives each list its own choice. eventFilter also finds the owning list by this
            // parent.
            auto* o = new QRadioButton(MonthBas::MonthHotkeyCaption(names.mid((i - 1) * 12, 12).trimmed()), frame);
            o->setObjectName(QStringLiteral("%1_%2").arg(list == 1 ? "optMthFrom" : "optMthTo").arg(i));
            if (i == 13 && fields != 13) o->hide();
            o->installEventFilter(this);
            // clicked() comes from the user and not from setChecked(), so the sync can check an
            // option in the other list without starting itself again.
            connect(o, &QRadioButton::clicked, this, [this, list] {
                activeList = list;
                SyncMonthRange();
            });
            options[size_t(i)] = o;
            v->addWidget(o);
        }
        grid->addWidget(frame, 0, list - 1);
        (list == 1 ? fraMthFrom : fraMthTo) = frame;
    }
    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdMthRange[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdMthRange[size_t(i)]->setObjectName(QStringLiteral("cmdMthRange_%1").arg(i));
        buttons->addWidget(cmdMthRange[size_t(i)]);
    }
    grid->addLayout(buttons, 1, 0, 1, 2);
    cmdMthRange[1]->setDefault(true);
    for (int i = 1; i <= 3; ++i) cmdMthRange[size_t(i)]->installEventFilter(this);
    connect(cmdMthRange[1], &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cmdMthRange[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdMthRange[3], &QPushButton::clicked, this, [this] { Help(); });
    LoadFormSize(windowTitle(), this, false, true);
    FocusBas::cmd_FontBold(this);
    FocusBas::InstallFocusCues(this);
}

// Returns the month checked in the list, or 0 when none is; element 0 of the arrays stays null.
int frmMthRange::ChosenMonth(int list) const {
    const auto& options = list == 1 ? optMthFrom : optMthTo;
    for (int i = 1; i <= 13; ++i)
        if (options[size_t(i)]->isChecked()) return i;
    return 0;
}

// Moves the passive list to the active list's month when To lies before From. With From 8 and To
// 5, an active To sets From to 5, while an active From sets To to 8. A choice of 13 in either list
// is exempt from the order. Both lists need a checked option, because a 0 would pick the null
// element; ChooseMonthRange sees to that before the dialog runs.
void frmMthRange::SyncMonthRange() {
    const int f = ChosenMonth(1), t = ChosenMonth(2);
    if (f == 13 || t == 13 || t >= f) return;
    if (activeList == 2) optMthFrom[size_t(t)]->setChecked(true);
    else if (activeList == 1) optMthTo[size_t(f)]->setChecked(true);
    else platform::ui().messageBox({QStringLiteral("not on From or to"), GLOBAL.sTitle, platform::MB_OK});
}

void frmMthRange::OkClicked() {
    SyncMonthRange();
    confirmed = true;
    accept();
}

void frmMthRange::Help() {
    ModHelp::ShowFormHelp(windowTitle());
    cmdMthRange[1]->setFocus();
}

// Focuses a month of the active list (From while none is active), then keeps From before To.
void frmMthRange::FocusActive(int month) {
    // Set first, because the sync below lets the list that is not active give way.
    if (activeList == 0) activeList = 1;
    FocusMonth(list(activeList), month);
    SyncMonthRange();
}

// Returns true when the key was used. Home, End and month letters act on the active list, or on
// From while none is active, since list() returns From for anything but 2.
bool frmMthRange::DialogKey(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: Help(); return true;
    case Qt::Key_F3: OkClicked(); return true;
    case Qt::Key_Home: FocusActive(1); return true;
    case Qt::Key_End: FocusActive(LastVisibleMonth(list(activeList))); return true;
    default: break;
    }
    if (FormBas::KeyDownPrintForm(e, this)) return true;
    const QChar c = TypedLetter(e);
    if (c.isNull()) return false;
    // Month letters are tried before the command letters, so a month with the same hotkey takes H,
    // K, R or T for itself.
    if (const int m = MonthOfLetter(list(activeList == 0 ? 1 : activeList), c)) {
        FocusActive(m);
        return true;
    }
    switch (c.unicode()) {
    case 'H': Help(); return true;
    case 'K': OkClicked(); return true;
    case 'R':
        activeList = 1;
        // Goes to the month the list already has, so the range does not change and no sync is
        // needed. max() turns the 0 of an empty list into month 1.
        FocusMonth(optMthFrom, std::max(1, ChosenMonth(1)));
        return true;
    case 'T':
        activeList = 2;
        FocusMonth(optMthTo, std::max(1, ChosenMonth(2)));
        return true;
    default: return false;
    }
}

bool frmMthRange::eventFilter(QObject* watched, QEvent* event) {
    auto* option = qobject_cast<QRadioButton*>(watched);
    // 0 means the event is not from a month option; otherwise the parent frame tells From (1) from
    // To (2).
    const int owner = option == nullptr ? 0 : (option->parentWidget() == fraMthFrom ? 1 : 2);
    // Keeps activeList right when the focus moves by Tab or mouse without a choice being made.
    if (event->type() == QEvent::FocusIn && owner != 0) activeList = owner;
    if (event->type() == QEvent::MouseButtonDblClick && owner != 0) {
        if (owner == 2) activeList = 2;
        // The option does not get to see this event, so it is checked here before the dialog
        // confirms.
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
                FocusMonth(list(activeList), std::max(1, ChosenMonth(activeList)));
            }
            return true;
        }
    }
    // Month options and buttons are asked for the dialog's keys before they handle them; an unused
    // key, such as Up or Down, goes on to the widget.
    if (event->type() == QEvent::KeyPress && (owner != 0 || qobject_cast<QPushButton*>(watched)))
        if (DialogKey(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void frmMthRange::keyPressEvent(QKeyEvent* event) {
    if (!DialogKey(event)) QDialog::keyPressEvent(event);
}

// Runs for accept and reject alike; saved_ keeps a second call from saving the placement again.
void frmMthRange::done(int result) {
    if (!saved_) {
        saved_ = true;
        SaveFormPlacement(windowTitle(), this);
    }
    QDialog::done(result);
}

namespace MthRgSelBas {

bool ChooseMonthRange(int& fromMonth, int& toMonth, const QString& names) {
    frmMthRange dialog(names);
    // Checking by code emits no clicked(), so the opening months are shown as given and neither
    // list is adjusted to the other at this point.
    dialog.optMthFrom[size_t(fromMonth >= 1 && fromMonth <= 12 ? fromMonth : 1)]->setChecked(true);
    dialog.optMthTo[size_t(toMonth >= 1 && toMonth <= 12 ? toMonth : 1)]->setChecked(true);
    dialog.exec();
    // Leaving here keeps the caller's months unchanged after a cancel.
    if (!dialog.confirmed) return false;
    fromMonth = dialog.ChosenMonth(1);
    toMonth = dialog.ChosenMonth(2);
    return true;
}

QString MonthRangeCaption(const QString& names, int fromMonth, int toMonth) {
    // Takes the first three characters of the month's 12-character field: month 2 starts at 12.
    // trimmed() drops the padding of a shorter name.
    auto name = [&names](int m) { return names.mid((Sub64180Bas::MonthOrDefault(m, 1) - 1) * 12, 3).trimmed(); };
    return QStringLiteral("&Month Range (") + name(fromMonth) + QLatin1Char('-') + name(toMonth) +
           QStringLiteral(")...");
}

}  // namespace MthRgSelBas
