#include "app/ui/frmPeriodRange.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/Help.h"
#include "app/PeriodRanges.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "platform/UiService.h"

namespace {
void plainBox(const QString& text) { platform::ui().messageBox({text, GLOBAL.sTitle, platform::MB_OK}); }
}  // namespace

frmPeriodRange::frmPeriodRange(const QString& names, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Period Range"));
    setObjectName(QStringLiteral("frmPeriodRange"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", FormBas::kBorderFixedDialog);
    const int fields = int(std::lround(names.size() / 12.0));
    auto* layout = new QGridLayout(this);
    for (int list = 1; list <= 2; ++list) {
        auto* frame = new QGroupBox(list == 1 ? QStringLiteral("F&rom:") : QStringLiteral("&To:"), this);
        auto* v = new QVBoxLayout(frame);
        auto* yearRow = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("Y&ear:"), frame);
        auto* combo = new QComboBox(frame);
        combo->setEditable(true);
        combo->setObjectName(QStringLiteral("cboYear_%1").arg(list));
        for (int y = 2049; y >= 1950; --y) combo->addItem(QString::number(y));
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
        label->setBuddy(combo);
        yearRow->addWidget(label);
        yearRow->addWidget(combo);
        v->addLayout(yearRow);
        cboYear[size_t(list)] = combo;
        auto& options = list == 1 ? optMthFrom : optMthTo;
        for (int i = 1; i <= 13; ++i) {
            auto* o = new QRadioButton(MonthBas::MonthHotkeyCaption(names.mid((i - 1) * 12, 12).trimmed()), frame);
            o->setObjectName(QStringLiteral("%1_%2").arg(list == 1 ? "optMthFrom" : "optMthTo").arg(i));
            if (i == 13 && fields != 13) o->hide();  // a 13th option only with 13 name fields
            o->installEventFilter(this);
            connect(o, &QRadioButton::clicked, this, [this, list] {
                activeList = list;
                SyncPeriodRange(true);
            });
            options[size_t(i)] = o;
            v->addWidget(o);
        }
        layout->addWidget(frame, 0, list - 1);
        (list == 1 ? fraMthFrom : fraMthTo) = frame;
    }
    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdPeriodRange[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdPeriodRange[size_t(i)]->setObjectName(QStringLiteral("cmdPeriodRange_%1").arg(i));
        buttons->addWidget(cmdPeriodRange[size_t(i)]);
    }
    cmdPeriodRange[1]->setDefault(true);
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(cmdPeriodRange[1], &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cmdPeriodRange[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPeriodRange[3], &QPushButton::clicked, this, [this] {
        ModHelp::ShowFormHelp(windowTitle());
        cmdPeriodRange[1]->setFocus();
    });
    LoadFormSize(windowTitle(), this, false, true);
    FocusBas::cmd_FontBold(this);
    FocusBas::InstallFocusCues(this);
}

void frmPeriodRange::SetRange(int fromMonth, int fromYear, int toMonth, int toYear) {
    if (fromMonth >= 1 && fromMonth <= 13) optMthFrom[size_t(fromMonth)]->setChecked(true);
    if (toMonth >= 1 && toMonth <= 13) optMthTo[size_t(toMonth)]->setChecked(true);
    cboYear[1]->setEditText(QString::number(fromYear));
    cboYear[2]->setEditText(QString::number(toYear));
}

int frmPeriodRange::ChosenMonth(int list) const {
    const auto& options = list == 1 ? optMthFrom : optMthTo;
    for (int i = 1; i <= 13; ++i)
        if (options[size_t(i)]->isChecked()) return i;
    return 0;
}

bool frmPeriodRange::CheckYearBox(int i) {
    QString text = cboYear[size_t(i)]->currentText();
    if (PeriodRangeBas::NormalYearText(text)) {
        cboYear[size_t(i)]->setEditText(text);
        return true;
    }
    plainBox(QStringLiteral("Invalid year:\r\n") + cboYear[size_t(i)]->currentText());
    return false;
}

bool frmPeriodRange::CheckYearOrder() {
    if (cboYear[2]->currentText().toInt() >= cboYear[1]->currentText().toInt()) return true;
    plainBox(QStringLiteral("From Year:\r\n") + cboYear[1]->currentText() + QStringLiteral("\r\nis after To Year:\r\n") +
             cboYear[2]->currentText());
    cboYear[1]->setFocus();
    return false;
}

bool frmPeriodRange::SyncPeriodRange(bool adjust) {
    const int f = ChosenMonth(1), t = ChosenMonth(2);
    if (f == 13 || t == 13 || f == t || cboYear[1]->currentText() != cboYear[2]->currentText()) return true;
    const bool fiscal = Sub64180Bas::IsFiscalCalendar(GLOBAL.sCalendar);
    const bool inOrder = fiscal ? PeriodRangeBas::IsCalendarOrderOK(f, t, GLOBAL.sCalendar) : t > f;
    if (inOrder) return true;
    if (!adjust) return false;
    if (activeList == 2) optMthFrom[size_t(t)]->setChecked(true);
    else if (activeList == 1) optMthTo[size_t(f)]->setChecked(true);
    else plainBox(QStringLiteral("not on From or to"));
    return true;
}

void frmPeriodRange::OkClicked() {
    for (int i = 1; i <= 2; ++i) {
        if (!CheckYearBox(i)) {
            cboYear[size_t(i)]->setFocus();
            return;
        }
    }
    if (!CheckYearOrder()) return;
    if (!SyncPeriodRange(false)) {
        plainBox(QStringLiteral("From month is after To month for the same year."));
        return;
    }
    confirmed = true;
    accept();
}

bool frmPeriodRange::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (int i = 1; i <= 2; ++i) {
            if (watched != cboYear[size_t(i)]->lineEdit() || !isVisible()) continue;
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) continue;
            // Leaving for Cancel does not check the year.
            if (QApplication::focusWidget() == cmdPeriodRange[2]) continue;
            if (!CheckYearBox(i)) cboYear[size_t(i)]->setFocus();
        }
    }
    if (event->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 13; ++i) {
            if (watched == optMthFrom[size_t(i)]) activeList = 1;
            if (watched == optMthTo[size_t(i)]) activeList = 2;
        }
    }
    return QDialog::eventFilter(watched, event);
}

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
    if (!dialog.confirmed) return false;
    fromMonth = dialog.ChosenMonth(1);
    toMonth = dialog.ChosenMonth(2);
    fromYear = int(std::lround(dialog.cboYear[1]->currentText().toDouble()));
    toYear = int(std::lround(dialog.cboYear[2]->currentText().toDouble()));
    return true;
}

}  // namespace PeriodRangeBas
