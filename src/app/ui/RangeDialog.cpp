/*
 * Builds the controls the range dialogs share and steers keys, clicks and focus among them. Keys
 * on buttons and month options pass through the event filter, those in a year box through a
 * callback, and the rest through keyPressEvent; all end in the subclass's DialogKey.
 * MonthListsDialog adds activeList, the list that Home, End and month letters act on, and calls
 * SyncLists after such a move. A subclass makes its buttons first, then its other controls, and
 * calls FinishSetup last.
 */
#include "app/ui/RangeDialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcutEvent>
#include <algorithm>
#include <cmath>

#include "app/FiscalCalendar.h"
#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/RangeDialogKeys.h"
#include "app/ui/YearBox.h"

using namespace app;

RangeDialog::RangeDialog(const QString& title, const QString& name, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    setObjectName(name);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", app::kBorderFixedDialog);
}

// Must run before AddYearBox and Help, which use the Cancel and O&K buttons stored here. Slot 0 of
// cmd stays unused.
void RangeDialog::AddCommandButtons(std::array<QPushButton*, 4>& cmd, const QString& name, QBoxLayout* into) {
    const char* captions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmd[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmd[size_t(i)]->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        cmd[size_t(i)]->installEventFilter(this);
        into->addWidget(cmd[size_t(i)]);
    }
    ok_ = cmd[1];
    cancel_ = cmd[2];
    ok_->setDefault(true);
    connect(cmd[1], &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cmd[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmd[3], &QPushButton::clicked, this, [this] { Help(); });
}

void RangeDialog::AddYearBox(int i, const QString& caption, QWidget* parent, QBoxLayout* row) {
    lblYear[size_t(i)] = new QLabel(caption, parent);
    lblYear[size_t(i)]->installEventFilter(this);
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cboYear_%1").arg(i));
    cboYear[size_t(i)] = combo;
    // The combo goes along as the key's source, so that DialogKey can leave digits and other
    // typing to the year box.
    yearBox[size_t(i)] = new YearBox(combo, this, cancel_, [this, combo](QKeyEvent* e) { return DialogKey(e, combo); });
    vsbYear[size_t(i)] = yearBox[size_t(i)]->vsbYear;
    lblYear[size_t(i)]->setBuddy(combo);
    row->addWidget(lblYear[size_t(i)]);
    row->addWidget(combo);
    row->addWidget(vsbYear[size_t(i)]);
}

void RangeDialog::AddMonthOptions(std::array<QRadioButton*, 14>& options, const QString& names, const QString& name,
                                  QWidget* parent, QBoxLayout* column) {
    // names holds 12 characters per month: 144 make 12 fields, 156 make 13. Rounding forgives a
    // shortened last field, as 150 / 12 = 12.5 still gives 13.
    const int fields = int(std::lround(names.size() / 12.0));
    for (int i = 1; i <= 13; ++i) {
        auto* o = new QRadioButton(app::MonthHotkeyCaption(names.mid((i - 1) * 12, 12).trimmed()), parent);
        o->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        // The 13th option is hidden rather than left out, so slots 1 to 13 always hold a button.
        if (i == 13 && fields != 13) o->hide();  // a 13th option only with 13 name fields
        o->installEventFilter(this);
        options[size_t(i)] = o;
        column->addWidget(o);
    }
}

void RangeDialog::FinishSetup(int widthTwips, int heightTwips) {
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);          // reserves the width of bold captions first
    app::InstallLabelAndFrameCues(this);  // the year labels and the frames of the month lists
    // The bold font and the cues come before this line because they can raise the least size; the
    // size is fixed only after LoadFormSize has run.
    resize(QSize(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel).expandedTo(minimumSizeHint()));
    LoadFormSize(windowTitle(), this, false, true);
    setFixedSize(size());
}

void RangeDialog::Help() {
    app::ShowFormHelp(windowTitle());
    ok_->setFocus();
}

bool RangeDialog::CheckYearBox(int i) {
    if (yearBox[size_t(i)]->CheckYearBox()) return true;
    cboYear[size_t(i)]->setFocus();
    return false;
}

// Needs both year boxes, so a dialog without them must not call it.
bool RangeDialog::CheckYearOrder() { return app::year_box::CheckYearOrder(*yearBox[1], *yearBox[2]); }

// Text that is not a number gives 0, so check the box with CheckYearBox first.
int RangeDialog::ChosenYear(int i) const { return int(std::lround(cboYear[size_t(i)]->currentText().toDouble())); }

bool RangeDialog::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        for (int i = 1; i <= 2; ++i)
            if (yearBox[size_t(i)] != nullptr) yearBox[size_t(i)]->RememberSpinner();
    return QDialog::event(e);
}

bool RangeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // The null test matters in a dialog without year boxes: its label slots are null, and a
        // null watched would match them and reach a null combo.
        for (int i = 1; i <= 2; ++i)
            if (watched != nullptr && watched == lblYear[size_t(i)]) cboYear[size_t(i)]->setFocus();
    }
    if (event->type() == QEvent::KeyPress && (qobject_cast<QPushButton*>(watched) || qobject_cast<QRadioButton*>(watched)))
        if (DialogKey(static_cast<QKeyEvent*>(event), watched)) return true;
    return QDialog::eventFilter(watched, event);
}

// A key that DialogKey refused in the event filter can come up here from the control and be
// offered again, now with the dialog as its source. A refused key must therefore have no effect in
// DialogKey.
void RangeDialog::keyPressEvent(QKeyEvent* event) {
    if (!DialogKey(event, this)) QDialog::keyPressEvent(event);
}

void RangeDialog::done(int result) {
    // Accepting and rejecting both end here. The placement is saved before QDialog::done hides the
    // window, and once per dialog object.
    if (!saved_) {
        saved_ = true;
        SaveFormPlacement(windowTitle(), this);
    }
    QDialog::done(result);
}

int MonthListsDialog::ChosenMonth(int which) const { return CheckedMonth(list(which)); }

QGroupBox* MonthListsDialog::AddMonthList(int which, QBoxLayout*& column) {
    auto* frame = new QGroupBox(which == 1 ? QStringLiteral("F&rom:") : QStringLiteral("&To:"), this);
    (which == 1 ? fraMthFrom : fraMthTo) = frame;
    column = new QVBoxLayout(frame);
    return frame;
}

// The sync comes last because it compares the months as they stand after the move.
void MonthListsDialog::FocusActive(int month) {
    if (activeList == 0) activeList = 1;
    FocusMonth(list(activeList), month);
    SyncLists();
}

bool MonthListsDialog::MonthListKey(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Home: FocusActive(1); return true;
    // While no list is active, 0 reads the From list, the same one FocusActive then makes active.
    case Qt::Key_End: FocusActive(LastVisibleMonth(list(activeList))); return true;
    default: break;
    }
    const QChar c = TypedLetter(e);
    if (c.isNull()) return false;
    if (const int m = MonthOfLetter(list(activeList == 0 ? 1 : activeList), c)) {
        FocusActive(m);
        return true;
    }
    if (c == QLatin1Char('R') || c == QLatin1Char('T')) {
        activeList = c == QLatin1Char('R') ? 1 : 2;
        // ChosenMonth gives 0 when nothing is chosen, and slot 0 holds no button, so month 1
        // stands in.
        FocusMonth(list(activeList), std::max(1, ChosenMonth(activeList)));
        return true;
    }
    return false;
}

bool MonthListsDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* option = qobject_cast<QRadioButton*>(watched);
    // 0 means the watched object is no month option. The test relies on the options being direct
    // children of their frame.
    const int owner = option == nullptr ? 0 : (option->parentWidget() == fraMthFrom ? 1 : 2);
    if (event->type() == QEvent::FocusIn && owner != 0) activeList = owner;
    if (event->type() == QEvent::Shortcut && owner != 0 && static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        // A month's access key is the same in From and To: Alt and the letter choose that month in the list in use
        // (From until a list was used), where Qt would only move the focus between the two.
        const auto& mine = list(owner);
        // The option that got the shortcut only supplies the month number. If Qt picks slot 4 of
        // To while From is active, month 4 of From is chosen.
        const auto at = std::find(mine.begin(), mine.end(), option);
        if (at != mine.end()) FocusActive(int(at - mine.begin()));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && owner != 0) {
        if (owner == 2) activeList = 2;
        // setChecked emits no click, so no list follows here; OkClicked judges the range as it
        // stands.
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
                // The new list comes from the option that had the key: Right on From month 3 with
                // To at 7 focuses To's 7, and both choices stay.
                activeList = owner == 1 ? 2 : 1;
                FocusMonth(list(activeList), std::max(1, ChosenMonth(activeList)));
            }
            return true;
        }
    }
    return RangeDialog::eventFilter(watched, event);
}
