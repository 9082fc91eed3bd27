#include "app/ui/frmMonthYear.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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

frmMonthYear::frmMonthYear(const QString& names, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Month & Year"));
    setObjectName(QStringLiteral("frmMonthYear"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", FormBas::kBorderFixedDialog);
    const int fields = int(std::lround(names.size() / 12.0));
    auto* grid = new QGridLayout(this);
    for (int i = 1; i <= 2; ++i) {
        lblYear[size_t(i)] = new QLabel(i == 1 ? QStringLiteral("F&rom Year:") : QStringLiteral("&To Year:"), this);
        cboYear[size_t(i)] = new QComboBox(this);
        cboYear[size_t(i)]->setEditable(true);
        cboYear[size_t(i)]->setObjectName(QStringLiteral("cboYear_%1").arg(i));
        for (int y = 2049; y >= 1950; --y) cboYear[size_t(i)]->addItem(QString::number(y));
        lblYear[size_t(i)]->setBuddy(cboYear[size_t(i)]);
        grid->addWidget(lblYear[size_t(i)], i - 1, 0);
        grid->addWidget(cboYear[size_t(i)], i - 1, 1, 1, 2);
    }
    for (int i = 1; i <= 13; ++i) {
        optMth[size_t(i)] = new QRadioButton(MonthBas::MonthHotkeyCaption(names.mid((i - 1) * 12, 12).trimmed()), this);
        optMth[size_t(i)]->setObjectName(QStringLiteral("optMth_%1").arg(i));
        if (i == 13 && fields != 13) optMth[size_t(i)]->hide();
        grid->addWidget(optMth[size_t(i)], 1 + i, 1);
    }
    const char* captions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdMonthYear[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdMonthYear[size_t(i)]->setObjectName(QStringLiteral("cmdMonthYear_%1").arg(i));
        grid->addWidget(cmdMonthYear[size_t(i)], 15, i - 1);
    }
    cmdMonthYear[1]->setDefault(true);
    connect(cmdMonthYear[1], &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cmdMonthYear[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdMonthYear[3], &QPushButton::clicked, this, [this] {
        ModHelp::ShowFormHelp(windowTitle());
        cmdMonthYear[1]->setFocus();
    });
    LoadFormSize(windowTitle(), this, false, true);
    FocusBas::cmd_FontBold(this);
    FocusBas::InstallFocusCues(this);
}

int frmMonthYear::ChosenMonth() const {
    for (int i = 1; i <= 13; ++i)
        if (optMth[size_t(i)]->isChecked()) return i;
    return 0;
}

bool frmMonthYear::CheckYearBox(int i) {
    QString text = cboYear[size_t(i)]->currentText();
    if (PeriodRangeBas::NormalYearText(text)) {
        cboYear[size_t(i)]->setEditText(text);
        return true;
    }
    plainBox(QStringLiteral("Invalid year:\r\n") + cboYear[size_t(i)]->currentText());
    cboYear[size_t(i)]->setFocus();
    return false;
}

void frmMonthYear::OkClicked() {
    if (!CheckYearBox(1) || !CheckYearBox(2)) return;
    if (cboYear[2]->currentText().toInt() < cboYear[1]->currentText().toInt()) {
        plainBox(QStringLiteral("From Year:\r\n") + cboYear[1]->currentText() +
                 QStringLiteral("\r\nis after To Year:\r\n") + cboYear[2]->currentText());
        cboYear[1]->setFocus();
        return;
    }
    confirmed = true;
    accept();
}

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
    if (month >= 1 && month <= 13) dialog.optMth[size_t(month)]->setChecked(true);
    dialog.cboYear[1]->setEditText(QString::number(fromYear));
    dialog.cboYear[2]->setEditText(QString::number(toYear));
    dialog.exec();
    if (!dialog.confirmed) return false;
    month = dialog.ChosenMonth();
    fromYear = int(std::lround(dialog.cboYear[1]->currentText().toDouble()));
    toYear = int(std::lround(dialog.cboYear[2]->currentText().toDouble()));
    return true;
}

}  // namespace MonthYearBas
