#include "app/ui/frmYearRange.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/PeriodRanges.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "platform/UiService.h"

namespace {
void plainBox(const QString& text) { platform::ui().messageBox({text, GLOBAL.sTitle, platform::MB_OK}); }
QString twoDigits(int year) { return QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0')); }
}  // namespace

frmYearRange::frmYearRange(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Year Range"));
    setObjectName(QStringLiteral("frmYearRange"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", FormBas::kBorderFixedDialog);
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
    const char* captions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdYearRange[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdYearRange[size_t(i)]->setObjectName(QStringLiteral("cmdYearRange_%1").arg(i));
        grid->addWidget(cmdYearRange[size_t(i)], 2, i - 1);
    }
    cmdYearRange[1]->setDefault(true);
    connect(cmdYearRange[1], &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cmdYearRange[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdYearRange[3], &QPushButton::clicked, this, [this] {
        ModHelp::ShowFormHelp(windowTitle());
        cmdYearRange[1]->setFocus();
    });
    LoadFormSize(windowTitle(), this, false, true);
    FocusBas::cmd_FontBold(this);
    FocusBas::InstallFocusCues(this);
}

bool frmYearRange::CheckYearBox(int i) {
    QString text = cboYear[size_t(i)]->currentText();
    if (PeriodRangeBas::NormalYearText(text)) {
        cboYear[size_t(i)]->setEditText(text);
        return true;
    }
    plainBox(QStringLiteral("Invalid year:\r\n") + cboYear[size_t(i)]->currentText());
    cboYear[size_t(i)]->setFocus();
    return false;
}

bool frmYearRange::CheckYearOrder() {
    if (cboYear[2]->currentText().toInt() >= cboYear[1]->currentText().toInt()) return true;
    plainBox(QStringLiteral("From Year:\r\n") + cboYear[1]->currentText() + QStringLiteral("\r\nis after To Year:\r\n") +
             cboYear[2]->currentText());
    cboYear[1]->setFocus();
    return false;
}

void frmYearRange::OkClicked() {
    if (!CheckYearBox(1) || !CheckYearBox(2) || !CheckYearOrder()) return;
    confirmed = true;
    accept();
}

void frmYearRange::done(int result) {
    if (!saved_) {
        saved_ = true;
        SaveFormPlacement(windowTitle(), this);
    }
    QDialog::done(result);
}

namespace YearRangeBas {

bool ChooseYearRange(int& fromYear, int& toYear) {
    frmYearRange dialog;
    dialog.cboYear[1]->setEditText(QString::number(fromYear));
    dialog.cboYear[2]->setEditText(QString::number(toYear));
    dialog.exec();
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
