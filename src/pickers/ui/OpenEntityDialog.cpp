#include "pickers/ui/OpenEntityDialog.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/CommonDefaults.h"
#include "app/MainSettingsFile.h"
#include "app/ui/FormPlacement.h"
#include "families/EntityServices.h"
#include "platform/UiService.h"

namespace {
const QString kSection = QStringLiteral("Open Entity");
}  // namespace

OpenEntityDialog::OpenEntityDialog(const QString& caption, QWidget* parent)
    : QDialog(parent), deleteMode_(caption == QLatin1String("Delete")), today_(QDate::currentDate()) {
    setObjectName(QStringLiteral("frmOpenEntity"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Open Entity") : caption);
    grid_ = new QTableWidget(0, ColumnCount, this);
    grid_->setObjectName(QStringLiteral("grdOpenEntity"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("No"), QStringLiteral("Entity"),
                                      QStringLiteral("Year"), QStringLiteral("In Use"),
                                      QStringLiteral("Last Accessed"), QStringLiteral("Password"),
                                      QStringLiteral("Deleted"), QStringLiteral("Deleted Date")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { OpenCurrent(); });
    connect(grid_, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* refresh = menu.addAction(QStringLiteral("&Refresh"));
        connect(refresh, &QAction::triggered, this, &OpenEntityDialog::Reload);
        if (pickers::MayRestoreOrClearInUse()) {
            menu.addSeparator();
            QAction* clear = menu.addAction(QStringLiteral("Clear In &Use..."));
            clear->setObjectName(QStringLiteral("mnuClearInUse"));
            const int r = grid_->currentRow();
            clear->setEnabled(r >= 0 && grid_->item(r, ColInUse) && !grid_->item(r, ColInUse)->text().isEmpty());
            connect(clear, &QAction::triggered, this, &OpenEntityDialog::ClearInUseOfCurrent);
        }
        menu.exec(grid_->viewport()->mapToGlobal(at));
    });

    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    connect(txtSearch_, &QLineEdit::textChanged, this, &OpenEntityDialog::Reload);
    chkShowDeleted_ = new QCheckBox(QStringLiteral("Show De&leted"), this);
    chkShowDeleted_->setObjectName(QStringLiteral("chkShowDeleted"));
    connect(chkShowDeleted_, &QCheckBox::toggled, this, &OpenEntityDialog::applyShowDeleted);
    cmdOpen_ = new QPushButton(deleteMode_ ? QStringLiteral("&Delete") : QStringLiteral("&Open"), this);
    cmdOpen_->setObjectName(QStringLiteral("cmdOpenEntity0"));
    cmdOpen_->setDefault(true);
    connect(cmdOpen_, &QPushButton::clicked, this, [this] { OpenCurrent(); });
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdOpenEntity1"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        result_ = Cancelled;
        reject();
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("S&earch:"), this));
    bottom->addWidget(txtSearch_);
    bottom->addWidget(chkShowDeleted_);
    bottom->addStretch();
    bottom->addWidget(cmdOpen_);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(bottom);
    resize(760, 420);
    app::LoadFormSize(kSection, this, false, true);
    for (int c = 0; c < ColumnCount; ++c) {
        const int width =
            app::settings::ReadSuiteIni(kSection, QStringLiteral("ColWidth") + QString::number(c + 1)).toInt();
        if (width > 0) grid_->setColumnWidth(c, width);
    }
    chkShowDeleted_->setChecked(app::settings::ReadSuiteIni(kSection, QStringLiteral("ShowDeleted")) ==
                                QLatin1String("1"));
    Reload();
}

void OpenEntityDialog::done(int result) {
    app::SaveFormPlacement(kSection, this);
    for (int c = 0; c < ColumnCount; ++c)
        app::settings::WriteSuiteIni(kSection, QStringLiteral("ColWidth") + QString::number(c + 1),
                                     QString::number(grid_->columnWidth(c)));
    app::settings::WriteSuiteIni(kSection, QStringLiteral("ShowDeleted"),
                                 chkShowDeleted_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(result);
}

void OpenEntityDialog::Reload() {
    rows_ = pickers::OpenEntityRows(txtSearch_->text());
    grid_->setRowCount(0);
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const auto& row = rows_.at(r);
        auto set = [&](int c, const QString& text) { grid_->setItem(r, c, new QTableWidgetItem(text)); };
        set(ColType, QString::number(row.row.entityType));
        set(ColNo, QString::number(row.entityNo));
        set(ColEntity, row.row.name);
        const QString years = row.row.yearList;
        set(ColYear, years.section(QLatin1Char('|'), 0, 0).left(4));
        const bool inUse = row.row.logon == families::kEntityInUse;
        set(ColInUse, inUse ? (row.row.logonUser.isEmpty() ? QStringLiteral("Y") : row.row.logonUser) : QString());
        set(ColLastAccessed, row.row.lastAccessed.isValid() ? row.row.lastAccessed.toString(QStringLiteral("MM/dd/yyyy"))
                                                            : QString());
        set(ColPassword, row.row.passwordSet ? QStringLiteral("Y") : QString());
        set(ColDeleted, row.row.deleted ? QStringLiteral("True") : QStringLiteral("False"));
        set(ColDeletedDate, row.row.deletedDate.isValid() ? row.row.deletedDate.toString(QStringLiteral("MM/dd/yyyy"))
                                                          : QString());
        if (row.row.deleted) {
            QFont f = grid_->item(r, ColEntity)->font();
            f.setItalic(true);
            grid_->item(r, ColEntity)->setFont(f);
        }
    }
    applyShowDeleted();
}

void OpenEntityDialog::applyShowDeleted() {
    const bool show = chkShowDeleted_->isChecked();
    grid_->setColumnHidden(ColDeleted, !show);
    grid_->setColumnHidden(ColDeletedDate, !show || !IsTestMode());
    for (int r = 0; r < rows_.size(); ++r) grid_->setRowHidden(r, !show && rows_.at(r).row.deleted);
    const int r = grid_->currentRow();
    cmdOpen_->setEnabled(!rows_.isEmpty() && r >= 0 && !grid_->isRowHidden(r));
}

bool OpenEntityDialog::SelectEntity(int16_t entityNo) {
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_.at(r).entityNo == entityNo && !grid_->isRowHidden(r)) {
            grid_->setCurrentCell(r, ColEntity);
            applyShowDeleted();
            return true;
        }
    return false;
}

bool OpenEntityDialog::OpenCurrent() {
    const int r = grid_->currentRow();
    if (r < 0 || r >= rows_.size() || grid_->isRowHidden(r)) {
        platform::MessageBoxRequest request;
        request.text = QStringLiteral("Select an entity?\r\n\r\nSelect No to exit.");
        request.title = windowTitle();
        request.buttons = platform::MB_YESNOCANCEL;
        if (platform::ui().messageBox(request) == platform::IDNO) {
            result_ = Cancelled;
            reject();
        }
        return false;
    }
    const auto& row = rows_.at(r);
    const auto decision = pickers::DecideOpenEntity(row.entityNo, row.row.name, row.row.deleted, row.row.deletedDate,
                                                    deleteMode_, today_);
    if (decision == pickers::OpenEntityDecision::Stay) return false;
    chosenEntity = row.entityNo;
    chosenName = row.row.name;
    chosenYear = grid_->item(r, ColYear)->text().toInt();
    result_ = decision == pickers::OpenEntityDecision::OpenDeleted ? ChosenDeleted : Chosen;
    accept();
    return true;
}

void OpenEntityDialog::ClearInUseOfCurrent() {
    const int r = grid_->currentRow();
    if (r < 0 || r >= rows_.size()) return;
    if (pickers::ClearEntityInUse(rows_.at(r).entityNo, rows_.at(r).row.name)) grid_->item(r, ColInUse)->setText(QString());
}

int OpenEntityDialog::Run(const QString& caption, int16_t& entityNo, QString& name, int& year, QWidget* parent) {
    OpenEntityDialog dialog(caption, parent);
    platform::ui().windowShown(dialog.windowTitle());
    dialog.exec();
    if (dialog.result_ != Cancelled) {
        entityNo = dialog.chosenEntity;
        name = dialog.chosenName;
        year = dialog.chosenYear;
    }
    return dialog.result_;
}
