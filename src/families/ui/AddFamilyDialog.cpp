#include "families/ui/AddFamilyDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/HelpKey.h"
#include "db/EntityTable.h"
#include "families/FamilyBook.h"
#include "pickers/ui/OpenEntityDialog.h"
#include "platform/UiService.h"

namespace {
const QString kCaption = QStringLiteral("Add Family or Entity");
const QString kCrLf = QStringLiteral("\r\n");
const QString kPlacementSection = QStringLiteral("Add Family");

int box(const QString& text, int buttons = platform::MB_OK, const QString& title = QString()) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = !title.isEmpty() ? title : GLOBAL.sTitle.isEmpty() ? kCaption : GLOBAL.sTitle;
    request.buttons = buttons;
    return platform::ui().messageBox(request);
}
void okBox(const QString& text) { box(text); }
}  // namespace

// The dialog is laid out by the toolkit's layouts (it widens, its height stays what the controls need); its buttons
// and options take the toolkit's own focus marks instead of bold captions, buttons their access keys with Alt. Esc in
// a box whose text has changed since it took the focus puts the text back; otherwise it cancels.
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
    // The drop-down list is about 500 pixels high.
    cboEntity_->setMaxVisibleItems(std::max(10, 500 / (cboEntity_->fontMetrics().height() + 4)));
    cmdList_ = new QPushButton(QStringLiteral("&List..."), this);
    cmdList_->setObjectName(QStringLiteral("cmdAdd1"));
    // The chosen entity goes into the box; the program's open books stay as they are (choosing a family member
    // does not switch the current entity).
    connect(cmdList_, &QPushButton::clicked, this, [this] { ListEntities(); });
    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    cmdOk_ = ok;
    ok->setObjectName(QStringLiteral("cmdAdd3"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdAdd4"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp_ = help;
    help->setObjectName(QStringLiteral("cmdAdd5"));
    help->setAutoDefault(false);
    // The families window's page covers adding a family or an entity.
    connect(help, &QPushButton::clicked, this, [] { app::ShowFormHelp(QStringLiteral("Edit Families & Entities")); });
    app::InstallHelpKey(this, QStringLiteral("Edit Families & Entities"));  // F1: the page of the Help button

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

    // The Family option opens the name box, the Entity option the entity box and List...; the chosen one's box takes
    // the focus.
    auto follow = [this] {
        const bool entity = optEntity_->isChecked();
        txtFamilyName_->setEnabled(!entity);
        cboEntity_->setEnabled(entity);
        cmdList_->setEnabled(entity);
    };
    connect(optEntity_, &QRadioButton::toggled, this, follow);
    connect(optFamily_, &QRadioButton::clicked, this, [this] { txtFamilyName_->setFocus(); });
    connect(optEntity_, &QRadioButton::clicked, this, [this] { cboEntity_->setFocus(); });
    for (QWidget* w : {static_cast<QWidget*>(optFamily_), static_cast<QWidget*>(optEntity_),
                       static_cast<QWidget*>(txtFamilyName_), static_cast<QWidget*>(cboEntity_)})
        w->installEventFilter(this);
    if (entityMode) {
        optEntity_->setChecked(true);
    } else {
        optFamily_->setChecked(true);
        optEntity_->setEnabled(false);
    }
    follow();
    // The size follows the layout (at least what the controls need); the place is remembered.
    txtFamilyName_->setMinimumWidth(5055 / kTwipsPerPixel);  // the boxes' designed width
    cboEntity_->setMinimumWidth(5055 / kTwipsPerPixel);
    adjustSize();
    app::LoadFormSize(kPlacementSection, this, false, true);
}

// The dialog opens with the chosen option's box ready for typing: left on the first option, the keys would choose
// options instead (a blank clicks the option and only the words after it reach the name box).
void AddFamilyDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    QWidget* box = optEntity_->isChecked() ? static_cast<QWidget*>(cboEntity_) : static_cast<QWidget*>(txtFamilyName_);
    if (box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

void AddFamilyDialog::done(int result) {
    app::SaveFormPlacement(kPlacementSection, this);
    QDialog::done(result);
}

bool AddFamilyDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool option = watched == optFamily_ || watched == optEntity_;
    if (option && event->type() == QEvent::MouseButtonDblClick) {
        Ok();  // a double click on an option acts as OK
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // An option that takes the focus by the keys (Tab, the arrows out of the boxes) is chosen, and its box
        // then takes the focus; a window coming back to the front changes nothing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* o = qobject_cast<QRadioButton*>(watched);
        if (option && o->isEnabled() && !o->isChecked() &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::OtherFocusReason)) {
            o->setChecked(true);
            QMetaObject::invokeMethod(o, &QAbstractButton::click, Qt::QueuedConnection);
        }
        if (watched == txtFamilyName_) {
            focusText_ = txtFamilyName_->text();
            // The whole name is selected, so that a proposed name (Copy Family's) is replaced by typing; a click
            // places the caret where it lands.
            if (reason != Qt::MouseFocusReason) txtFamilyName_->selectAll();
        }
        if (watched == cboEntity_) focusText_ = cboEntity_->currentText();
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (app::KeyDownPrintForm(key, this)) return true;  // Ctrl+Alt+P prints the dialog's image
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
        (watched == txtFamilyName_ || (watched == cboEntity_ && !cboEntity_->view()->isVisible()))) {
        const QString now = watched == txtFamilyName_ ? txtFamilyName_->text() : cboEntity_->currentText();
        if (now == focusText_) {
            reject();
        } else if (watched == txtFamilyName_) {
            txtFamilyName_->setText(focusText_);
            txtFamilyName_->selectAll();
        } else {
            cboEntity_->setEditText(focusText_);
        }
        return true;
    }
    const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    auto choose = [](QRadioButton* o) {
        if (!o->isEnabled()) return;
        o->setChecked(true);
        o->click();
    };
    if (option && plain && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
        choose(key->key() == Qt::Key_Home ? optFamily_ : optEntity_);
        return true;
    }
    if (watched == txtFamilyName_) {
        // No leading blank, and none of the characters a family's file name cannot hold (pasting is checked at OK).
        const QString text = key->text();
        if (text.size() == 1) {
            const QChar c = text.at(0);
            if (c == QLatin1Char(' ') && (txtFamilyName_->text().isEmpty() || txtFamilyName_->cursorPosition() == 0))
                return true;
            if (QStringLiteral("*?/|\\<>[]+:\"").contains(c)) return true;
        }
        if (plain && key->key() == Qt::Key_Up) {
            cmdHelp_->setFocus();
            return true;
        }
        if (plain && key->key() == Qt::Key_Down) {
            if (optEntity_->isEnabled()) optEntity_->setFocus();
            else cmdOk_->setFocus();
            return true;
        }
    }
    if (watched == cboEntity_ && plain && !cboEntity_->view()->isVisible() &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        if (key->key() == Qt::Key_Up) optFamily_->setFocus();
        else cmdOk_->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Keys the buttons leave (Ctrl+Alt+P on OK, say) reach the dialog itself.
void AddFamilyDialog::keyPressEvent(QKeyEvent* event) {
    if (app::KeyDownPrintForm(event, this)) return;
    QDialog::keyPressEvent(event);
}

QStringList AddFamilyDialog::entityNames() const {
    QStringList names;
    for (int i = 0; i < cboEntity_->count(); ++i) names.append(cboEntity_->itemText(i));
    return names;
}

bool AddFamilyDialog::ListEntities() {
    // The choice only names the member to add: it goes into local variables and never makes the chosen entity the
    // current one, since the Families editor is not working in any entity's books and a report run that follows
    // must keep the entity the user opened.
    int16_t entityNo = 0;
    QString name = cboEntity_->currentText().isEmpty() ? lastListed_ : cboEntity_->currentText();
    int year = 0;
    if (OpenEntityDialog::Run(QStringLiteral("Open"), entityNo, name, year, this) != OpenEntityDialog::Chosen)
        return false;
    lastListed_ = name;
    if (cboEntity_->findText(name) < 0) {
        // The list stays in alphabetical order.
        int at = 0;
        while (at < cboEntity_->count() && cboEntity_->itemText(at).compare(name, Qt::CaseInsensitive) < 0) ++at;
        cboEntity_->insertItem(at, name);
    }
    cboEntity_->setCurrentText(name);
    cmdOk_->setFocus();  // the chosen entity is ready to be confirmed
    return true;
}

void AddFamilyDialog::ChooseFamilyOption() {
    optFamily_->setChecked(true);  // the Entity option's toggle opens the name box
}

bool AddFamilyDialog::Ok() {
    // The name handed back is the trimmed text, not the box's text as typed: blanks around a name are never part of
    // it (Save writes a family's trimmed name, and an entity is found by its trimmed name), so a padded name is
    // checked and added as the name the books will hold.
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
