/*
 * Asks for a from-year and a to-year and hands them back only when both pass their checks. Each
 * combo box is wrapped in a YearBox that does the year checking, while DialogKey gathers the
 * keyboard shortcuts coming from the year boxes, the buttons and the dialog itself. OkClicked sets
 * confirmed before accepting, and ChooseYearRange reads the combo texts only when that mark is
 * set.
 */
#include "app/ui/frmYearRange.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/RangeDialogKeys.h"
#include "app/ui/YearBox.h"

namespace {
// The second modulo keeps a negative year within 0..99: 1999 gives "99", 2000 gives "00" and -1
// gives (-1 + 100) % 100 = "99".
QString twoDigits(int year) { return QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0')); }
}  // namespace

frmYearRange::frmYearRange(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Year Range"));
    setObjectName(QStringLiteral("frmYearRange"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", FormBas::kBorderFixedDialog);
    auto* grid = new QGridLayout(this);
    const char* captions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdYearRange[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdYearRange[size_t(i)]->setObjectName(QStringLiteral("cmdYearRange_%1").arg(i));
        cmdYearRange[size_t(i)]->installEventFilter(this);
        grid->addWidget(cmdYearRange[size_t(i)], 2, i - 1);
    }
    for (int i = 1; i <= 2; ++i) {
        lblYear[size_t(i)] = new QLabel(i == 1 ? QStringLiteral("F&rom Year:") : QStringLiteral("&To Year:"), this);
        // The buddy set below covers only the Alt shortcut; a mouse click on the label reaches the
        // year box through eventFilter.
        lblYear[size_t(i)]->installEventFilter(this);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cboYear_%1").arg(i));
        cboYear[size_t(i)] = combo;
        yearBox[size_t(i)] =
            new YearBox(combo, this, cmdYearRange[2], [this, combo](QKeyEvent* e) { return DialogKey(e, combo); });
        vsbYear[size_t(i)] = yearBox[size_t(i)]->vsbYear;
        lblYear[size_t(i)]->setBuddy(combo);
        grid->addWidget(lblYear[size_t(i)], i - 1, 0);
        grid->addWidget(combo, i - 1, 1);
        grid->addWidget(vsbYear[size_t(i)], i - 1, 2);
    }
    cmdYearRange[1]->setDefault(true);
    connect(cmdYearRange[1], &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cmdYearRange[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdYearRange[3], &QPushButton::clicked, this, [this] { Help(); });
    // The window title names the placement here and again in done, so it must be set before this
    // call and stay the same.
    LoadFormSize(windowTitle(), this, false, true);
    FocusBas::cmd_FontBold(this);
    FocusBas::InstallFocusCues(this);
}

bool frmYearRange::CheckYearBox(int i) {
    if (yearBox[size_t(i)]->CheckYearBox()) return true;
    cboYear[size_t(i)]->setFocus();
    return false;
}

bool frmYearRange::CheckYearOrder() { return YearBoxBas::CheckYearOrder(*yearBox[1], *yearBox[2]); }

void frmYearRange::OkClicked() {
    // The order of the checks matters: the first invalid box gets the focus, and the two years are
    // compared only once each is valid.
    if (!CheckYearBox(1) || !CheckYearBox(2) || !CheckYearOrder()) return;
    confirmed = true;
    accept();
}

void frmYearRange::Help() {
    ModHelp::ShowFormHelp(windowTitle());
    cmdYearRange[1]->setFocus();
}

// Home and End mean nothing here: there is no month list.
bool frmYearRange::DialogKey(QKeyEvent* e, QObject* from) {
    switch (e->key()) {
    case Qt::Key_F1: Help(); return true;
    case Qt::Key_F3: OkClicked(); return true;
    default: break;
    }
    if (FormBas::KeyDownPrintForm(e, this)) return true;
    // Plain letters act as shortcuts only outside the year boxes; F1 and F3 are handled above and
    // work there too.
    if (qobject_cast<QComboBox*>(from)) return false;  // a year box takes digits
    switch (RangeDialogKeys::TypedLetter(e).unicode()) {
    case 'H': Help(); return true;
    case 'K': OkClicked(); return true;
    case 'R': cboYear[1]->setFocus(); return true;
    case 'T': cboYear[2]->setFocus(); return true;
    default: return false;
    }
}

bool frmYearRange::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        for (int i = 1; i <= 2; ++i) yearBox[size_t(i)]->RememberSpinner();
    return QDialog::event(e);
}

bool frmYearRange::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 1; i <= 2; ++i)
            if (watched == lblYear[size_t(i)]) cboYear[size_t(i)]->setFocus();
    }
    // The filter sees a key before the button does, and returning true keeps a used key from
    // reaching it.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPushButton*>(watched))
        if (DialogKey(static_cast<QKeyEvent*>(event), watched)) return true;
    return QDialog::eventFilter(watched, event);
}

void frmYearRange::keyPressEvent(QKeyEvent* event) {
    if (!DialogKey(event, this)) QDialog::keyPressEvent(event);
}

void frmYearRange::done(int result) {
    // Accepting and rejecting both end in done; the mark makes sure the placement is saved once
    // even if done runs again.
    if (!saved_) {
        saved_ = true;
        SaveFormPlacement(windowTitle(), this);
    }
    QDialog::done(result);
}

namespace YearRangeBas {

bool ChooseYearRange(int& fromYear, int& toYear) {
    frmYearRange dialog;
    dialog.yearBox[1]->setOpeningYear(fromYear);
    dialog.yearBox[2]->setOpeningYear(toYear);
    dialog.exec();
    // On a cancel both arguments keep the values the caller passed in.
    if (!dialog.confirmed) return false;
    fromYear = int(std::lround(dialog.cboYear[1]->currentText().toDouble()));
    toYear = int(std::lround(dialog.cboYear[2]->currentText().toDouble()));
    return true;
}

QString YearRangeCaption(int fromYear, int toYear) {
    return QStringLiteral("&Year Range (") + twoDigits(fromYear) + QStringLiteral(" - ") + twoDigits(toYear) +
           QStringLiteral(")...");
}

}  // namespace YearRangeBas
