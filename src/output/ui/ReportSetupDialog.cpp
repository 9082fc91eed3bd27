#include "output/ui/ReportSetupDialog.h"

#include "output/ui/ColumnDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "platform/UiService.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportTotals.h"

namespace {
QGroupBox* frame(const QString& caption, QWidget* parent, QLayout* layout) {
    auto* box = new QGroupBox(caption, parent);
    box->setLayout(layout);
    return box;
}
}  // namespace

ReportSetupDialog::ReportSetupDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRepSetup"));
    setWindowTitle(caption);
    const report::PrintOptions& p = GLOBAL.Rpt.Print;
    auto* layout = new QVBoxLayout(this);

    auto* orientation = new QHBoxLayout();
    optPortrait = new QRadioButton(QStringLiteral("&Portrait"), this);
    optLandscape = new QRadioButton(QStringLiteral("&Landscape"), this);
    (p.Orientation != 0 ? optLandscape : optPortrait)->setChecked(true);
    orientation->addWidget(optPortrait);
    orientation->addWidget(optLandscape);
    layout->addWidget(frame(QStringLiteral("Orientation"), this, orientation));

    auto* align = new QHBoxLayout();
    optCentered = new QRadioButton(QStringLiteral("C&entered"), this);
    optLeftJustified = new QRadioButton(QStringLiteral("Left-&Justified"), this);
    (p.Centered ? optCentered : optLeftJustified)->setChecked(true);
    align->addWidget(optCentered);
    align->addWidget(optLeftJustified);
    layout->addWidget(frame(QStringLiteral("Alignment"), this, align));

    auto* print = new QVBoxLayout();
    const char* printCaptions[] = {"", "&Grid Lines", "&Border", "&Merged Columns", "Move Amoun&ts", "Word Wrap"};
    const int printValues[] = {0, p.GridLines, p.Border, p.Merged, p.MoveAmt, p.WordWrap};
    for (int i = 1; i <= 5; ++i) {
        chkPrint[i] = new QCheckBox(QString::fromLatin1(printCaptions[i]), this);
        chkPrint[i]->setChecked(printValues[i] != 0);
        print->addWidget(chkPrint[i]);
    }
    cmdSetMerged = new QPushButton(QStringLiteral("Set Merged &Columns"), this);
    print->addWidget(cmdSetMerged);
    connect(cmdSetMerged, &QPushButton::clicked, this, [this] {
        MergeColumnsDialog dialog(this);
        dialog.exec();
    });
    layout->addWidget(frame(QStringLiteral("Print"), this, print));

    auto* fit = new QVBoxLayout();
    const char* fitCaptions[] = {"", "", "Use &Smart Print to fit", "Reduce Column &Width", "Change to L&andscape",
                                 "Reduce &Font Size"};
    const int fitValues[] = {0, 0, p.SmartPrint ? 1 : 0, p.ReduceColWidth, p.ChgLandscape, p.ReduceFontSize};
    for (int i = 2; i <= 5; ++i) {
        chkSmartPrint[i] = new QCheckBox(QString::fromLatin1(fitCaptions[i]), this);
        chkSmartPrint[i]->setChecked(fitValues[i] != 0);
        fit->addWidget(chkSmartPrint[i]);
    }
    layout->addWidget(frame(QStringLiteral("Fit Report on Page"), this, fit));

    auto* margins = new QFormLayout();
    const char* marginCaptions[] = {"", "&Left", "&Right", "&Top", "&Bottom"};
    const QString marginValues[] = {QString(), p.MarginLeft, p.MarginRight, p.MarginTop, p.MarginBottom};
    for (int i = 1; i <= 4; ++i) {
        txtMargin[i] = new QLineEdit(marginValues[i], this);
        margins->addRow(QString::fromLatin1(marginCaptions[i]), txtMargin[i]);
    }
    layout->addWidget(frame(QStringLiteral("Margins"), this, margins));

    auto* target = new QHBoxLayout();
    optNoSave = new QRadioButton(QStringLiteral("Only this report && do not sav&e"), this);
    optThisReport = new QRadioButton(QStringLiteral("This &report"), this);
    optAllReports = new QRadioButton(QStringLiteral("All re&ports"), this);
    optThisReport->setChecked(true);
    target->addWidget(optNoSave);
    target->addWidget(optThisReport);
    target->addWidget(optAllReports);
    layout->addWidget(frame(QStringLiteral("Apply Settings to"), this, target));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("O&K"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdOK->setDefault(true);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (!ConfirmSmartPrint()) return;
        ApplySetup();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool ReportSetupDialog::ConfirmSmartPrint() {
    if (!chkSmartPrint[2]->isChecked() || chkSmartPrint[3]->isChecked() || chkSmartPrint[4]->isChecked() ||
        chkSmartPrint[5]->isChecked())
        return true;
    chkSmartPrint[2]->setFocus();
    QString caption = chkSmartPrint[2]->text();
    caption.remove(QLatin1Char('&'));
    const QString text = caption + QStringLiteral(" is selected.\r\nBut none of the items under it.\r\n\r\n"
                                                  "Continue without it?");
    return platform::ui().messageBox({text, GLOBAL.sTitle, platform::MB_YESNOCANCEL, platform::MB_ICONQUESTION}) ==
           platform::IDYES;
}

void ReportSetupDialog::ApplySetup() {
    report::PrintOptions& p = GLOBAL.Rpt.Print;
    p.Orientation = optLandscape->isChecked() ? 1 : 0;  // the suite's keys: "0" portrait, "1" landscape
    p.Centered = optCentered->isChecked();
    p.GridLines = chkPrint[1]->isChecked();
    p.Border = chkPrint[2]->isChecked();
    p.Merged = chkPrint[3]->isChecked();
    p.MoveAmt = chkPrint[4]->isChecked();
    p.WordWrap = chkPrint[5]->isChecked();
    p.SmartPrint = chkSmartPrint[2]->isChecked();
    p.ReduceColWidth = chkSmartPrint[3]->isChecked();
    p.ChgLandscape = chkSmartPrint[4]->isChecked();
    p.ReduceFontSize = chkSmartPrint[5]->isChecked();
    p.MarginLeft = txtMargin[1]->text().trimmed();
    p.MarginRight = txtMargin[2]->text().trimmed();
    p.MarginTop = txtMargin[3]->text().trimmed();
    p.MarginBottom = txtMargin[4]->text().trimmed();
    report::ShowMergedColumns(p.Merged != 0);

    // The keys the report window's page setup reads back.
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    const QList<QPair<QString, QString>> keys = {
        {QStringLiteral("Orientation"), QString::number(p.Orientation)},
        {QStringLiteral("GridLines"), flag(p.GridLines)},
        {QStringLiteral("Border"), flag(p.Border)},
        {QStringLiteral("Merged"), flag(p.Merged)},
        {QStringLiteral("WordWrap"), flag(p.WordWrap)},
        {QStringLiteral("Centered"), flag(p.Centered)},
        {QStringLiteral("SmartPrint"), flag(p.SmartPrint)},
        {QStringLiteral("ReduceColWidth"), flag(p.ReduceColWidth)},
        {QStringLiteral("ChgLandscape"), flag(p.ChgLandscape)},
        {QStringLiteral("ReduceFontSize"), flag(p.ReduceFontSize)},
        {QStringLiteral("MarginUnit"), p.MarginUnit == 2 ? QStringLiteral("Cm") : QStringLiteral("Inches")},
        {QStringLiteral("MarginLeft"), p.MarginLeft},
        {QStringLiteral("MarginRight"), p.MarginRight},
        {QStringLiteral("MarginTop"), p.MarginTop},
        {QStringLiteral("MarginBottom"), p.MarginBottom}};
    // "Only this report and do not save": the report prints so, and no file changes.
    if (optNoSave->isChecked()) return;
    int errorShown = 0;
    for (const auto& [key, value] : keys) {
        if (optAllReports->isChecked()) app::settings::WriteSuiteIni(QStringLiteral("PageSetup"), key, value);
        else report::WriteReportSetting(key, value, errorShown);
    }
    // Move Amounts is kept for every report.
    app::settings::WriteSuiteIni(QStringLiteral("PageSetup"), QStringLiteral("MoveAmt"), flag(p.MoveAmt));
}
