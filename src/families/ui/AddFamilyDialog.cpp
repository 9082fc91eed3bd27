#include "families/ui/AddFamilyDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "db/EntityTable.h"
#include "families/FamilyBook.h"
#include "pickers/ui/OpenEntityDialog.h"
#include "platform/UiService.h"

namespace {
const QString kCaption = QStringLiteral("Add Family or Entity");
const QString kCrLf = QStringLiteral("\r\n");

int box(const QString& text, int buttons = platform::MB_OK, const QString& title = QString()) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = !title.isEmpty() ? title : GLOBAL.sTitle.isEmpty() ? kCaption : GLOBAL.sTitle;
    request.buttons = buttons;
    return platform::ui().messageBox(request);
}
void okBox(const QString& text) { box(text); }
}  // namespace

AddFamilyDialog::AddFamilyDialog(const QStringList& entityNames, bool entityMode, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddFamily"));
    setWindowTitle(QStringLiteral("Add Family or Entity"));
    optFamily_ = new QRadioButton(QStringLiteral("&Family"), this);
    optFamily_->setObjectName(QStringLiteral("optAdd1"));
    optFamily_->setToolTip(QStringLiteral("Select to Add a New Entity Family"));
    optEntity_ = new QRadioButton(QStringLiteral("&Entity"), this);
    optEntity_->setObjectName(QStringLiteral("optAdd2"));
    optEntity_->setToolTip(QStringLiteral("Select to Add New Entity to the Current Entity Family"));
    txtFamilyName_ = new QLineEdit(this);
    txtFamilyName_->setObjectName(QStringLiteral("txtFamilyName"));
    txtFamilyName_->setMaxLength(255);
    txtFamilyName_->setToolTip(QStringLiteral("Enter name of new entity family"));
    cboEntity_ = new QComboBox(this);
    cboEntity_->setObjectName(QStringLiteral("cboEntity"));
    QStringList sorted = entityNames;
    sorted.removeDuplicates();
    sorted.sort(Qt::CaseInsensitive);
    cboEntity_->addItems(sorted);
    // A name may be typed as well as picked; the box starts empty.
    cboEntity_->setEditable(true);
    cboEntity_->setInsertPolicy(QComboBox::NoInsert);
    cboEntity_->setCurrentIndex(-1);
    cmdList_ = new QPushButton(QStringLiteral("&List..."), this);
    cmdList_->setObjectName(QStringLiteral("cmdAdd1"));
    // The chosen entity goes into the box; the program's open books stay as they are (choosing a family member
    // does not switch the current entity).
    connect(cmdList_, &QPushButton::clicked, this, [this] { ListEntities(); });
    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName(QStringLiteral("cmdAdd3"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdAdd4"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("cmdAdd5"));
    help->setAutoDefault(false);
    // The families window's page covers adding a family or an entity.
    connect(help, &QPushButton::clicked, this, [] { app::ShowFormHelp(QStringLiteral("Edit Families & Entities")); });

    auto* grid = new QGridLayout;
    grid->addWidget(optFamily_, 0, 0);
    grid->addWidget(txtFamilyName_, 0, 1);
    grid->addWidget(optEntity_, 1, 0);
    grid->addWidget(cboEntity_, 1, 1);
    grid->addWidget(cmdList_, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    auto follow = [this] {
        const bool entity = optEntity_->isChecked();
        cboEntity_->setEnabled(entity);
        cmdList_->setEnabled(entity);
    };
    connect(optEntity_, &QRadioButton::toggled, this, follow);
    if (entityMode) {
        txtFamilyName_->setEnabled(false);
        optEntity_->setChecked(true);
    } else {
        optFamily_->setChecked(true);
        optEntity_->setEnabled(false);
    }
    follow();
}

bool AddFamilyDialog::ListEntities() {
    int16_t entityNo = 0;
    QString name = cboEntity_->currentText().isEmpty() ? lastListed_ : cboEntity_->currentText();
    int year = 0;
    if (OpenEntityDialog::Run(QStringLiteral("Open"), entityNo, name, year, this) != OpenEntityDialog::Chosen)
        return false;
    lastListed_ = name;
    if (cboEntity_->findText(name) < 0) cboEntity_->addItem(name);
    cboEntity_->setCurrentText(name);
    return true;
}

bool AddFamilyDialog::Ok() {
    if (optEntity_->isChecked()) {
        const QString entity = cboEntity_->currentText().trimmed();
        if (entity.isEmpty()) {
            // No closes the dialog as Cancel; Yes and Cancel go back to the box.
            if (box(QStringLiteral("Entity name cannot be blank.") + kCrLf + kCrLf + QStringLiteral("Add entity?"),
                    platform::MB_YESNOCANCEL) == platform::IDNO)
                reject();
            else if (cboEntity_->isEnabled())
                cboEntity_->setFocus();
            return false;
        }
        if (db::entity::GetEntityNo(entity) < 1) {
            if (box(QStringLiteral("Entity:") + kCrLf + QStringLiteral("     ") + entity + kCrLf +
                        QStringLiteral(" does not exist.") + kCrLf + kCrLf +
                        QStringLiteral("See list to select an existing entity."),
                    platform::MB_YESNOCANCEL, windowTitle()) == platform::IDYES)
                ListEntities();
            return false;
        }
        kind_ = KindEntity;
        name_ = entity;
        accept();
        return true;
    }
    const QString name = txtFamilyName_->text().trimmed();
    if (name.isEmpty()) {
        if (box(QStringLiteral("Family name cannot be blank.") + kCrLf + kCrLf + QStringLiteral("Add entity family?"),
                platform::MB_YESNOCANCEL) == platform::IDNO)
            reject();
        else if (txtFamilyName_->isEnabled())
            txtFamilyName_->setFocus();
        return false;
    }
    // The whole name, typed or pasted: it names the family's settings files.
    if (!families::FamilyNameIsValid(name)) {
        okBox(families::FamilyNameCharactersMessage(name));
        return false;
    }
    kind_ = KindFamily;
    name_ = name;
    accept();
    return true;
}
