/*
 * Lets the user compose a security type code from an issuer letter, an issue letter and an
 * optional attribute letter. Changes of option or list row run UpdateSelectTypeCode, which
 * rewrites lblCode and lblDesc; lblCode is the state that code() and confirm() read. group_
 * remembers which option group the keyboard acts on, and the event filter on the controls keeps it
 * in step with the focus. confirm() and cancel() set okTag_ and then end in done(), which saves
 * the placement.
 */
#include "app/ui/SelectTypeDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/Help.h"
#include "app/SecurityTypes.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"

namespace {
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }
const QString kCaption = QStringLiteral("Select Type");

QChar AccessKey(const QString& caption) {
    // Takes the first ampersand, so "&B - Name" gives B; a caption without one gives a null
    // character, which no typed letter equals.
    const int amp = static_cast<int>(caption.indexOf(u'&'));
    return amp >= 0 && amp + 1 < caption.size() ? caption[amp + 1].toUpper() : QChar();
}
}  // namespace

SelectTypeDialog::SelectTypeDialog(const QString& code, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectType"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(kCaption);
    resize(Px(9375), Px(4155));

    fra1 = new QGroupBox(QStringLiteral("&1 Issuer"), this);
    fra1->setGeometry(Px(120), Px(60), Px(2700), Px(3500));
    fra2 = new QGroupBox(QStringLiteral("&2 Issue"), this);
    fra2->setGeometry(Px(2940), Px(60), Px(2500), Px(3500));
    fra3 = new QGroupBox(QStringLiteral("&3 Optional"), this);
    fra3->setGeometry(Px(5560), Px(60), Px(3700), Px(3500));
    auto* group1 = new QButtonGroup(this);
    auto* group2 = new QButtonGroup(this);
    // Button ids equal the array index, which starts at 1 to match the tables; slot 0 stays null.
    // Option 7 stands at 240 + 6 * 480 = 3120 twips, level with option 13 of the second group.
    for (int i = 1; i <= 7; ++i) {
        opt1[i] = new QRadioButton(fra1);
        opt1[i]->setObjectName(QStringLiteral("opt1_%1").arg(i));
        opt1[i]->setGeometry(Px(120), Px(240 + (i - 1) * 480), Px(2500), Px(240));
        group1->addButton(opt1[i], i);
        opt1[i]->installEventFilter(this);
    }
    for (int i = 1; i <= 13; ++i) {
        opt2[i] = new QRadioButton(fra2);
        opt2[i]->setObjectName(QStringLiteral("opt2_%1").arg(i));
        opt2[i]->setGeometry(Px(120), Px(240 + (i - 1) * 240), Px(2300), Px(240));
        group2->addButton(opt2[i], i);
        opt2[i]->installEventFilter(this);
    }
    lst3 = new QListWidget(fra3);
    lst3->setObjectName(QStringLiteral("lst3"));
    lst3->setGeometry(Px(120), Px(240), Px(3460), Px(3160));
    lst3->installEventFilter(this);

    lblCode = new QLabel(this);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    lblCode->setGeometry(Px(120), Px(3660), Px(600), Px(300));
    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setGeometry(Px(760), Px(3660), Px(4900), Px(300));
    static const char* const kButtons[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdSelectType[i] = new QPushButton(QString::fromLatin1(kButtons[i]), this);
        cmdSelectType[i]->setObjectName(QStringLiteral("cmdSelectType_%1").arg(i));
        cmdSelectType[i]->setGeometry(Px(5760 + (i - 1) * 1200), Px(3640), Px(1095), Px(375));
        cmdSelectType[i]->installEventFilter(this);
    }
    cmdSelectType[1]->setDefault(true);
    connect(cmdSelectType[1], &QPushButton::clicked, this, &SelectTypeDialog::confirm);
    connect(cmdSelectType[2], &QPushButton::clicked, this, &SelectTypeDialog::cancel);
    connect(cmdSelectType[3], &QPushButton::clicked, this, [this] { help(); });

    LoadFormSize(kCaption, this, false, true);
    setFixedSize(size());
    // The order matters: filling loads the tables and creates the list rows that the other two
    // calls read.
    FillSelectTypeControls();
    UpdateSelectTypeCode();
    PreselectSelectType(code);
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);  // the buttons' hover cue

    // Connected after the preselection, so the setup above calls UpdateSelectTypeCode itself. A
    // change within a group toggles two buttons, and the test on "on" skips the one being
    // unchecked.
    connect(group1, &QButtonGroup::idToggled, this, [this](int, bool on) { if (on) UpdateSelectTypeCode(); });
    connect(group2, &QButtonGroup::idToggled, this, [this](int, bool on) { if (on) UpdateSelectTypeCode(); });
    // idClicked comes from clicks, not from setChecked(), which is why focusOption sets group_
    // itself.
    connect(group1, &QButtonGroup::idClicked, this, [this] { group_ = Group::Issuer; });
    connect(group2, &QButtonGroup::idClicked, this, [this] { group_ = Group::Issue; });
    connect(lst3, &QListWidget::currentRowChanged, this, [this] { UpdateSelectTypeCode(); });
}

void SelectTypeDialog::FillSelectTypeControls() {
    app::FillSecTypeTables();
    const auto& t = app::Tables();
    for (int i = 1; i <= 7; ++i)
        opt1[i]->setText(i == 1 ? t.sSecCategoryNames[i]
                                : u'&' + t.sSecCategoryLetters[i] + QStringLiteral(" - ") + t.sSecCategoryNames[i]);
    for (int i = 1; i <= 13; ++i)
        opt2[i]->setText(i == 1 ? t.sSecTypeNames[i]
                                : u'&' + t.sSecTypeLetters[i] + QStringLiteral(" - ") + t.sSecTypeNames[i]);
    lst3->clear();
    lst3->addItem(t.sSecAttrNames[1]);
    // UpdateSelectTypeCode takes these texts apart by position, so the one-letter prefix and the
    // three-character separator must stay as they are.
    for (int i = 2; i <= 26; ++i) lst3->addItem(t.sSecAttrLetters[i] + QStringLiteral(" - ") + t.sSecAttrNames[i]);
    opt1[1]->setChecked(true);
    opt2[1]->setChecked(true);
    lst3->setCurrentRow(0);
}

void SelectTypeDialog::PreselectSelectType(const QString& code) {
    const auto& t = app::Tables();
    opt1[1]->setChecked(true);
    opt2[1]->setChecked(true);
    // A letter that matches nothing leaves entry 1 checked. The groups are exclusive, so if two
    // entries had the same letter the later one would stay checked.
    for (int i = 1; i <= 7; ++i)
        if (t.sSecCategoryLetters[i] == code.mid(0, 1)) opt1[i]->setChecked(true);
    for (int i = 1; i <= 13; ++i)
        if (t.sSecTypeLetters[i] == code.mid(1, 1)) opt2[i]->setChecked(true);
    int row = 0;
    // Entry 1 sits at row 0, so attribute i is at row i - 1: a match at 4 selects row 3.
    for (int i = 2; i <= 26; ++i)
        if (t.sSecAttrLetters[i] == code.mid(2, 1)) row = i - 1;
    lst3->setCurrentRow(row);
    UpdateSelectTypeCode();
}

void SelectTypeDialog::UpdateSelectTypeCode() {
    const auto& t = app::Tables();
    const int issuer = std::max(1, checkedIn(Group::Issuer));
    const int issue = std::max(1, checkedIn(Group::Issue));
    QString code = t.sSecCategoryLetters[issuer] + t.sSecTypeLetters[issue];
    QString desc = t.sSecCategoryNames[issuer] + u' ' + t.sSecTypeNames[issue];
    const int row = lst3->currentRow();
    // Row 0 is the entry without a letter and -1 means no current row; both add nothing. "B -
    // Name" splits into B for the code and Name, from position 4, for the description.
    if (row > 0) {
        const QString entry = lst3->item(row)->text();
        code += entry.left(1);
        desc += u' ' + entry.mid(4);
    }
    lblCode->setText(code);
    lblDesc->setText(desc);
}

QString SelectTypeDialog::code() const { return lblCode->text(); }

int SelectTypeDialog::checkedIn(Group group) const {
    if (group == Group::Issuer) {
        for (int i = 1; i <= 7; ++i)
            if (opt1[i]->isChecked()) return i;
    } else {
        for (int i = 1; i <= 13; ++i)
            if (opt2[i]->isChecked()) return i;
    }
    return 0;
}

// index must be 1 to 7 for Issuer or 1 to 13 for Issue, since it is not checked here. Setting
// group_ directly keeps it right even if the option cannot take the focus.
void SelectTypeDialog::focusOption(Group group, int index) {
    QRadioButton* option = group == Group::Issuer ? opt1[index] : opt2[index];
    group_ = group;
    option->setFocus();
    option->setChecked(true);
    // An option that was already checked sends no toggle, so the labels are refreshed here in any
    // case.
    UpdateSelectTypeCode();
}

void SelectTypeDialog::confirm() {
    hide();
    // Must be set before done(), which would otherwise take the empty tag for a cancel.
    okTag_ = QStringLiteral("False");
    app::SetSelTypeCode(lblCode->text());
    done(Accepted);
}

void SelectTypeDialog::cancel() {
    okTag_ = QStringLiteral("True");
    done(Rejected);
}

void SelectTypeDialog::help() {
    app::ShowFormHelp(windowTitle());
    cmdSelectType[1]->setFocus();
}

void SelectTypeDialog::done(int result) {
    if (okTag_.isEmpty()) okTag_ = QStringLiteral("True");  // closed from the title bar: as Cancel
    SaveFormPlacement(kCaption, this);
    QDialog::done(result);
}

// Returns true when the key is used up. Named keys come first, then KeyDownPrintForm, then plain
// characters, where an access letter of the current group wins over K, 1 and 2.
bool SelectTypeDialog::handleKey(QKeyEvent* event) {
    const int key = event->key();
    switch (key) {
    case Qt::Key_Escape: cancel(); return true;
    case Qt::Key_F3: confirm(); return true;
    case Qt::Key_F1: help(); return true;
    case Qt::Key_Home: focusOption(group_, 1); return true;
    case Qt::Key_End: focusOption(group_, group_ == Group::Issuer ? 7 : 13); return true;
    default: break;
    }
    if (app::KeyDownPrintForm(event, this)) return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString text = event->text().toUpper();
    if (text.size() != 1 || !text[0].isLetterOrNumber()) return false;
    const QChar c = text[0];
    if (group_ == Group::Issuer) {
        for (int i = 2; i <= 7; ++i)
            if (AccessKey(opt1[i]->text()) == c) return focusOption(Group::Issuer, i), true;
    } else {
        for (int i = 2; i <= 13; ++i)
            if (AccessKey(opt2[i]->text()) == c) return focusOption(Group::Issue, i), true;
    }
    if (c == u'K') confirm();
    else if (c == u'1') focusOption(Group::Issuer, std::max(1, checkedIn(Group::Issuer)));
    else if (c == u'2') focusOption(Group::Issue, std::max(1, checkedIn(Group::Issue)));
    // A letter or digit that matched nothing is swallowed too, so it does not reach the focused
    // control.
    return true;
}

bool SelectTypeDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* option = qobject_cast<QRadioButton*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool in = event->type() == QEvent::FocusIn;
        auto* w = static_cast<QWidget*>(watched);
        // The focus cue: an option or button shows it itself, the list through its frame only; a frame's caption
        // shows it while one of its controls has the focus.
        if (w != lst3) in ? app::GotFocusCmd(w) : app::LostFocusCmd(w);
        if (QWidget* frame = w->parentWidget(); frame && frame != this) in ? app::GotFocusFra(frame) : app::LostFocusFra(frame);
        // A focused button leaves group_ unchanged, so letters typed on it act on the group used
        // last.
        if (in && option) group_ = option->parentWidget() == fra1 ? Group::Issuer : Group::Issue;
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (option) {
            option->setChecked(true);
            confirm();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is consumed without a move: a held arrow would otherwise flip back and forth
        // between the groups.
        if (option && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            // The arrows cross to the checked option of the other group instead of stepping within this one.
            if (!key->isAutoRepeat()) {
                const Group other = option->parentWidget() == fra1 ? Group::Issue : Group::Issuer;
                focusOption(other, std::max(1, checkedIn(other)));
            }
            return true;
        }
        // The list keeps letters, Home and End for moving among its own rows; just Escape, F3 and
        // F1 are taken from it.
        if (watched != lst3 || key->key() == Qt::Key_Escape || key->key() == Qt::Key_F3 || key->key() == Qt::Key_F1)
            if (handleKey(key)) return true;
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void SelectTypeDialog::keyPressEvent(QKeyEvent* event) {
    // Keys that the focused control did not accept arrive here and get the same shortcuts.
    if (!handleKey(event)) QDialog::keyPressEvent(event);
}
