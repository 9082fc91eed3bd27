#include "output/ui/ReportOptionsDialog.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/KeyHelpers.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/StringHelpers.h"
#include "app/ui/DialogScreenFit.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/WindowCaptions.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/CurrentIndexes.h"
#include "engines/returns/IndexRetrieval.h"
#include "engines/returns/ui/BlendedIndexWindow.h"
#include "engines/statements/Statements.h"
#include "platform/DateValues.h"
#include "securities/ReferenceFiles.h"
#include "securities/SecuritiesEditor.h"
#include "securities/ui/EditSecuritiesWindow.h"
#include "users/UserProfiles.h"

namespace {

constexpr int kAnswerYes = 6;
constexpr int kYesNoCancel = 3;
const QString kCrLf = QStringLiteral("\r\n");

QString text(const char* s) { return QString::fromUtf8(s ? s : ""); }

}  // namespace

ReportOptionsDialog::ReportOptionsDialog(int group, QWidget* parent)
    : QDialog(parent), spec(*output::OptionDialogOf(group)) {
    setObjectName(text(spec.formName));
    setWindowTitle(text(spec.caption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", app::kBorderFixedDialog);
    build();
}

bool ReportOptionsDialog::ShowReportOptions(int group, QWidget* parent) {
    if (output::OptionDialogOf(group) == nullptr) return true;
    ReportOptionsDialog dialog(group, parent);
    dialog.Form_Load();
    dialog.exec();
    return !dialog.ownerWanted_;
}

int ReportOptionsDialog::okIndex() const { return isStatement() || isReturns() ? 2 : 1; }

QPushButton* ReportOptionsDialog::okButton() const { return cmd[size_t(okIndex())]; }

void ReportOptionsDialog::build() {
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border
    // A fixed dialog cannot be widened to its caption afterwards: its layout is at least as wide as the title bar
    // needs to show the caption whole ("Trans by Payee Report Options"), within the screen.
    {
        int caption = app::CaptionBarWidth(this, windowTitle());
        const QRect area = app::AvailableAreaFor(this);
        if (!area.isEmpty()) caption = std::min(caption, area.width() - app::WindowFrameSize(this).width());
        top->addStrut(std::max(0, caption - top->contentsMargins().left() - top->contentsMargins().right()));
    }
    auto* columns = new QHBoxLayout;
    layColumns_ = columns;
    top->addLayout(columns);

    fraPrint = new QGroupBox(QStringLiteral("Print"), this);
    fraPrint->setObjectName(QStringLiteral("fraPrint"));
    auto* printLayout = new QVBoxLayout(fraPrint);
    QVBoxLayout* checkLayout = printLayout;
    const int percentFirst = spec.group == 1 ? 14 : spec.group == 2 ? 19 : 0;
    for (const auto& c : spec.checks) {
        if (isReturns() && c.index == 12) {
            // The vs. Indexes options have their own frame in a second column.
            printLayout->addStretch();
            columns->addWidget(fraPrint);
            fraGrowth = new QGroupBox(QStringLiteral("Print Growth && Return vs. Indexes"), this);
            fraGrowth->setObjectName(QStringLiteral("fraGrowth"));
            printLayout = checkLayout = new QVBoxLayout(fraGrowth);
        }
        if (spec.group == 8 && c.index == 7) {
            fraMaster = new QGroupBox(QStringLiteral("Consolidating Master COA Report"), fraPrint);
            fraMaster->setObjectName(QStringLiteral("fraMaster"));
            checkLayout = new QVBoxLayout(fraMaster);
            printLayout->addWidget(fraMaster);
        }
        if (c.index == percentFirst) {
            auto* label = new QLabel(QStringLiteral("- Percentages (%) -"), fraPrint);
            label->setObjectName(QStringLiteral("lblPercentages"));
            checkLayout->addWidget(label);
        }
        auto* box = new QCheckBox(text(c.caption), fraGrowth ? fraGrowth : fraPrint);
        box->setObjectName(text(spec.checkArray) + QString::number(c.index));
        if (*c.toolTip) box->setToolTip(text(c.toolTip));
        const bool indented = percentFirst > 0 && (c.index == percentFirst || c.index == 10);
        if (indented) {
            auto* row = new QHBoxLayout;
            row->addSpacing(16);
            row->addWidget(box);
            checkLayout->addLayout(row);
        } else {
            checkLayout->addWidget(box);
        }
        chk[c.index] = box;
    }
    if (fraMaster) fraMaster->setVisible(IsTestMode());
    printLayout->addStretch();
    columns->addWidget(fraGrowth ? fraGrowth : fraPrint);

    auto* right = new QVBoxLayout;
    layRight_ = right;
    columns->addLayout(right);
    auto addPercentFrame = [&] {
        fraPercent = new QGroupBox(QStringLiteral("Decimal places for"), this);
        fraPercent->setObjectName(QStringLiteral("fraPercent"));
        auto* l = new QHBoxLayout(fraPercent);
        lblPercent = new QLabel(QStringLiteral("Percentages (&%):"), fraPercent);
        lblPercent->setObjectName(QStringLiteral("lblPercent"));
        cboPercent = new QComboBox(fraPercent);
        cboPercent->setObjectName(QStringLiteral("cboPercent"));
        if (spec.group == 11) {
            // The allocation dialog tips the list alone, in its own sentence case.
            cboPercent->setToolTip(QStringLiteral("Set number of digits after the decimal point for percentages"));
        } else {
            const QString tip = QStringLiteral("Set Number of Digits After the Decimal Point for Percentages");
            lblPercent->setToolTip(tip);
            cboPercent->setToolTip(tip);
        }
        lblPercent->setBuddy(cboPercent);
        l->addWidget(lblPercent);
        l->addWidget(cboPercent);
        right->addWidget(fraPercent);
        fraPercent->setVisible(spec.percentShown);
    };
    const size_t percentBefore = spec.percentShown ? spec.groups.size() - 1 : spec.groups.size();
    for (size_t g = 0; g < spec.groups.size(); ++g) {
        if (g == percentBefore && (spec.group == 1 || spec.group == 2)) addPercentFrame();
        const auto& og = spec.groups[g];
        auto* frame = new QGroupBox(text(og.frameCaption), this);
        frame->setObjectName(text(og.frame));
        if (*og.frameToolTip) frame->setToolTip(text(og.frameToolTip));
        auto* l = new QVBoxLayout(frame);
        std::map<int, QRadioButton*> buttons;
        for (const auto& b : og.buttons) {
            auto* r = new QRadioButton(text(b.caption), frame);
            r->setObjectName(text(og.array) + QString::number(b.index));
            if (*b.toolTip) r->setToolTip(text(b.toolTip));
            l->addWidget(r);
            buttons[b.index] = r;
        }
        opt.push_back(buttons);
        fraOpt.push_back(frame);
        right->addWidget(frame);
    }
    if (spec.group == 4 || spec.group == 11) addPercentFrame();  // hidden for investments
    if (isReturns()) {
        addPercentFrame();
        fraPercent->setTitle(QString());
        lblPercent->setText(QStringLiteral("Decimal places for &Percentages (%):"));
        lblIndexesDate = new QLabel(this);
        lblIndexesDate->setObjectName(QStringLiteral("lblIndexesDate"));
        right->addWidget(lblIndexesDate);
    }
    right->addStretch();

    auto* commands = new QHBoxLayout;
    layCommands_ = commands;
    top->addLayout(commands);
    // The statement and investment dialogs keep their buttons at the left, the others at the right.
    const bool buttonsLeft = isStatement() || spec.group == 4;
    if (!buttonsLeft) commands->addStretch();
    cmd.assign(spec.commands.size() + 1, nullptr);
    // Left to right (and in tab order); the allocation dialog leads with its two securities buttons.
    std::vector<size_t> commandOrder;
    if (spec.group == 11) commandOrder = {5, 4, 1, 2, 3};
    else
        for (size_t i = 1; i <= spec.commands.size(); ++i) commandOrder.push_back(i);
    for (size_t i : commandOrder) {
        auto* b = new QPushButton(text(spec.commands[i - 1]), this);
        b->setObjectName(text(spec.commandArray) + QString::number(i));
        if (i <= spec.commandTips.size() && *spec.commandTips[i - 1]) b->setToolTip(text(spec.commandTips[i - 1]));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmd_Click(int(i)); });
        commands->addWidget(b);
        cmd[i] = b;
    }
    if (buttonsLeft && !isStatement()) commands->addStretch();
    okButton()->setDefault(true);

    // Every check box, option button and command button hands its keys to the dialog's handlers; the decimal
    // places and the investment dialog's "Sort for Combined Portfolio" keep their own.
    for (auto& [index, box] : chk) box->installEventFilter(this);
    if (isReturns())
        for (auto& [index, box] : chk) connect(box, &QCheckBox::clicked, this, [this] { ApplyRiskRule(); });
    for (size_t g = 0; g < opt.size(); ++g) {
        const bool own = spec.group == 4 && !spec.groups[g].searched;
        for (auto& [index, button] : opt[g]) {
            button->installEventFilter(this);
            if (own) button->setProperty("ownKeys", true);  // only F1 is the dialog's there
        }
    }
    for (size_t i = 1; i < cmd.size(); ++i) cmd[i]->installEventFilter(this);
    if (cboPercent) cboPercent->installEventFilter(this);
    // The investment dialog's "Sort for Combined Portfolio" and its hidden decimal places show no focus cue.
    if (spec.group == 4) {
        for (size_t g = 0; g < opt.size(); ++g)
            if (!spec.groups[g].searched)
                for (auto& [index, button] : opt[g]) button->setProperty("noFocusCue", true);
        if (cboPercent) cboPercent->setProperty("noFocusCue", true);
    }
    app::InstallFocusCues(this);
    setMouseTracking(true);  // the mouse over the background clears the buttons' hover cue
    // A frame's caption turns bold with the focus in one of its controls; the controls keep their own weight.
    for (QWidget* w : findChildren<QWidget*>()) {
        QFont f = w->font();
        f.setBold(f.bold());
        w->setFont(f);
    }
}

void ReportOptionsDialog::Form_Load() {
    LoadFormSize(windowTitle(), this, false, true);
    app::cmd_FontBold(this);
    output::ReadReportOptionWords(spec.group);
    if (isStatement()) {
        QCheckBox* currency = chk[6];
        currency->setText(currency->text() + QLatin1Char('(') + app::settings::GetCurrencySymbol() + QLatin1Char(')'));
    }
    if (isReturns()) ShowIndexesDate();
    if (cboPercent) app::FillPercentDecimals(cboPercent, isReturns() ? 5 : 9);
    showValues(output::DecodeOptionWords(spec, GLOBAL.ICommon));
    if (isReturns()) ApplyRiskRule();
    ApplyOptionRights();
    if (spec.group == 11 && !EditSecuritiesAllowed()) app::DisableCmd(cmd[4]);
    StackColumnsOnANarrowScreen();
    // Within the screen: on one too small for the options they scroll, the command buttons stay in view.
    app::FitDialogToScreen(this, layCommands_);
}

void ReportOptionsDialog::StackColumnsOnANarrowScreen() {
    const QRect screen = app::AvailableAreaFor(this);
    if (screen.isEmpty() || layColumns_ == nullptr || layRight_ == nullptr) return;
    ensurePolished();
    // The dialog's width, and a scroll bar's beside its options when they are higher than the screen.
    const QSize frame = app::WindowFrameSize(this);
    const QSize wanted = sizeHint().expandedTo(minimumSizeHint());
    const int bar = wanted.height() + frame.height() > screen.height()
                        ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                        : 0;
    if (wanted.width() + frame.width() + bar <= screen.width()) return;
    auto* top = static_cast<QBoxLayout*>(layout());
    layColumns_->removeItem(layRight_);
    layRight_->setParent(nullptr);
    top->insertLayout(top->indexOf(layColumns_) + 1, layRight_);
}

void ReportOptionsDialog::showValues(const output::OptionValues& v) {
    // Loading only checks boxes and selects options; the controls start unchecked.
    for (const auto& [index, box] : chk)
        if (size_t(index) < v.checks.size() && v.checks[size_t(index)]) box->setChecked(true);
    for (size_t g = 0; g < opt.size() && g < v.choices.size(); ++g) {
        auto it = opt[g].find(v.choices[g]);
        if (it != opt[g].end()) it->second->setChecked(true);
    }
    // A stored count the list does not offer (the returns' list stops at 5) shows the one decimal place the reports
    // use for it, so that OK keeps what the reports show rather than an empty choice read as 0.
    if (cboPercent && spec.percentCell > 0) cboPercent->setCurrentIndex(v.percent < cboPercent->count() ? v.percent : 1);
}

output::OptionValues ReportOptionsDialog::values() const {
    output::OptionValues v = output::DecodeOptionWords(spec, GLOBAL.ICommon);
    for (const auto& [index, box] : chk) v.checks[size_t(index)] = box->isChecked();
    for (size_t g = 0; g < opt.size(); ++g)
        for (const auto& [index, button] : opt[g])
            if (button->isChecked()) v.choices[g] = index;
    if (cboPercent && spec.percentCell > 0) v.percent = std::max(0, cboPercent->currentIndex());
    return v;
}

// A denied user finds the OK button, the title chooser and every option control disabled; Cancel and Help stay.
void ReportOptionsDialog::ApplyOptionRights() {
    if (output::MayChangeReportOptions(spec.group)) return;
    app::DisableCmd(okButton());
    if (isStatement()) app::DisableCmd(cmd[1]);
    if (isReturns()) {
        for (int i : {1, 5, 6}) app::DisableCmd(cmd[size_t(i)]);
        lblPercent->setEnabled(false);
    }
    // Retrieving replaces the reference data every user shares: not for a user who may not change the options.
    if (spec.group == 11) app::DisableCmd(cmd[5]);
    for (auto& [index, box] : chk) box->setEnabled(false);
    for (size_t g = 0; g < opt.size(); ++g) {
        // Every option group closes, the balance sheets' time period and the combined portfolio's order too:
        // a dialog a user may not change shows nothing that looks changeable.
        for (auto& [index, button] : opt[g]) button->setEnabled(false);
        // The frames of the tax and transaction dialogs go with their buttons.
        if (spec.group == 3 || spec.group == 5 || spec.group == 6) fraOpt[g]->setEnabled(false);
    }
    if (cboPercent) app::DisableCbo(cboPercent);
}

bool ReportOptionsDialog::EditSecuritiesAllowed() {
    return !users::IsFunctionDenied(users::CurrentUserViewColumn(), securities::kEditSecuritiesFunction) &&
           securities::UserSecuritiesExists();
}

void ReportOptionsDialog::help() {
    app::ShowFormHelp(windowTitle());
    app::SetFocusCmd(okButton());
}

// The two boxes under "Risk Analysis" are enabled exactly when it is checked; their values stay.
void ReportOptionsDialog::ApplyRiskRule() {
    const bool risk = chk[2]->isChecked() && chk[2]->isEnabled();
    chk[3]->setEnabled(risk);
    chk[4]->setEnabled(risk);
}

void ReportOptionsDialog::ShowIndexesDate() {
    QDate updated = returns::IndexesLastUpdated();
    if (!updated.isValid()) updated = QDate(1899, 12, 30);  // the zero date
    lblIndexesDate->setText(QStringLiteral("Indexes Updated:\n") + platform::FormatDate(updated, QStringLiteral("Short Date")));
}

void ReportOptionsDialog::cmd_Click(int index) {
    if (isReturns() && (index == 1 || index == 5 || index == 6)) {
        // The current indexes are kept with the family or entity chosen: with neither, the dialog closes and the
        // selection window asks for one, as it does for the qualifier.
        if (index == 1 && !returns::ChangeRoiIndexes()) {
            ownerWanted_ = true;
            reject();
            return;
        }
        if (index == 5) {
            BlendedIndexWindow::ShowBlendedIndexes(this);
            return;
        }
        if (index == 6) {
            returns::RetrieveIndexes();
            ShowIndexesDate();
        }
        app::SetFocusCmd(okButton());
        return;
    }
    if (isStatement() && index == 1) {
        if (spec.group == 1) statements::ChangeIncomeReportTitles();
        else statements::ChangeBalanceReportTitles();
        app::SetFocusCmd(okButton());
        return;
    }
    const int cancel = okIndex() + 1;
    if (spec.group == 11 && index == 4) {
        if (EditSecuritiesAllowed()) EditSecuritiesWindow::ShowEditSecurities(this);
        return;
    }
    if (spec.group == 11 && index == 5) {
        if (!output::MayChangeReportOptions(spec.group)) return;
        reject();
        securities::RetrieveMasterSecurities();
        return;
    }
    if (index == okIndex()) SaveOptions();
    else if (index == cancel) reject();
    else if (index == cancel + 1) help();
}

void ReportOptionsDialog::SaveOptions() {
    // The right is asked here, not only by the disabled button: F3 and the letters reach this step too.
    if (!output::MayChangeReportOptions(spec.group)) return;
    if (spec.group == 4 && !chk[1]->isChecked() && !chk[2]->isChecked() && !chk[3]->isChecked()) {
        QString question = QStringLiteral("One of the following must be selected:") + kCrLf;
        for (int i = 1; i <= 3; ++i) question += QStringLiteral("   [ ] ") + app::PlainCaption(chk[i]->text()) + kCrLf;
        question += kCrLf + QStringLiteral("Select ") + QStringLiteral(" [x] ") + app::PlainCaption(chk[1]->text()) +
                    QLatin1Char('?');
        if (app::FlaggedBox(question, kYesNoCancel) != kAnswerYes) return;
        chk[1]->setChecked(true);
    }
    if (output::SaveReportOptionWords(spec.group, values())) accept();
}

void ReportOptionsDialog::mouseMoveEvent(QMouseEvent* event) {
    app::UnboldAllButtons({this});
    QDialog::mouseMoveEvent(event);
}

void ReportOptionsDialog::done(int result) {
    SaveFormPlacement(windowTitle(), this);
    QDialog::done(result);
}

// The frame (and label) that group a control, for the focus cue.
QList<QWidget*> ReportOptionsDialog::cueGroupOf(QObject* control) const {
    if (control == cboPercent) return {fraPercent, lblPercent};
    // The returns dialog's vs. Indexes boxes stand in their own frame, which is the one that shows their cue.
    for (const auto& [index, box] : chk)
        if (box == control) return {fraGrowth && fraGrowth->isAncestorOf(box) ? fraGrowth : fraPrint};
    for (size_t g = 0; g < opt.size(); ++g)
        for (const auto& [index, button] : opt[g])
            if (button == control) return {fraOpt[g]};
    return {};
}

bool ReportOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    // The controls that keep their own keys (the decimal places, "Sort for Combined Portfolio") leave F1 to the
    // dialog: its page opens wherever the focus is.
    if (watched == cboPercent || watched->property("ownKeys").toBool()) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            help();
            return true;
        }
        if (watched != cboPercent) return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (QWidget* w : cueGroupOf(watched)) {
            if (event->type() == QEvent::FocusIn) app::GotFocusFra(w);
            else app::LostFocusFra(w);
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == cboPercent) return false;  // the list keeps its own keys
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    if (keyDown(e, watched)) return true;
    // The allocation dialog's cash-flow periods take the dialog keys (F1, F3, Home, End) but no typed letters.
    for (size_t g = 0; g < opt.size(); ++g)
        if (spec.group == 11 && !spec.groups[g].searched)
            for (const auto& [index, button] : opt[g])
                if (button == watched) return false;
    return keyPress(e);
}

bool ReportOptionsDialog::keyDown(QKeyEvent* e, QObject* source) {
    const int key = e->key();
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        for (size_t g = 0; g < opt.size(); ++g)
            for (const auto& [index, button] : opt[g])
                if (button == source) {
                    const auto& og = spec.groups[g];
                    auto it = opt[g].find(key == Qt::Key_Home ? og.homeIndex : og.endIndex);
                    if (it != opt[g].end()) app::SetFocusOpt(it->second);
                    return true;
                }
        if (isReturns()) {
            // Home: "Cents" when enabled; End: the highest-numbered enabled box of 1 to 11.
            if (key == Qt::Key_Home) {
                if (chk[1]->isEnabled()) app::SetFocusChk(chk[1]);
            } else {
                for (int i = 11; i >= 1; --i)
                    if (chk[i]->isEnabled()) {
                        app::SetFocusChk(chk[i]);
                        break;
                    }
            }
            return true;
        }
        app::SetFocusChk(chk[key == Qt::Key_Home ? spec.homeCheck : spec.endCheck]);
        return true;
    }
    if (key == Qt::Key_F1) {
        help();
        return true;
    }
    if (key == Qt::Key_F3) {
        if (okButton()->isEnabled()) SaveOptions();
        return true;
    }
    // Enter on a command button is that button's click (Cancel cancels, Help helps); elsewhere it is OK's.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        for (size_t i = 1; i < cmd.size(); ++i)
            if (cmd[i] == source) {
                if (cmd[i]->isEnabled()) cmd_Click(int(i));
                return true;
            }
    if (isReturns() && key == Qt::Key_End) return true;  // handled above
    // The 3 of the main keyboard, with or without Shift; the numeric pad's 3 is another key. A key is known here by
    // the character the keyboard layout gives it, so Shift+3 counts where it gives "#", the character of the
    // box's caption; a layout that puts another character there toggles with the unshifted 3.
    if (spec.key3Check > 0 && (key == Qt::Key_3 || key == Qt::Key_NumberSign) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier))) {
        QCheckBox* box = chk[spec.key3Check];
        box->setChecked(!box->isChecked());
        app::SetFocusChk(box);
        return true;
    }
    return app::KeyDownPrintForm(e, this);
}

bool ReportOptionsDialog::searchAccessKey(int key, bool withCommands) {
    // A control out of sight (the chart of accounts' master boxes outside test mode) never takes a typed key: its
    // option would change unseen.
    auto matches = [this, key](QWidget* w) { return w->isVisibleTo(this) && app::AccessKeyOf(w) == key; };
    std::vector<int> order;
    for (const auto& [index, box] : chk)
        if (!(isReturns() && index == 14)) order.push_back(index);  // index order; box 14 of the returns has no key
    for (int index : order) {
        QCheckBox* box = chk[index];
        if (matches(box)) {
            box->setChecked(!box->isChecked());
            app::SetFocusChk(box);
            return true;
        }
    }
    auto tryOption = [&](QRadioButton* r) {
        if (r == nullptr || !matches(r)) return false;
        r->setChecked(true);
        app::SetFocusOpt(r);
        return true;
    };
    if (spec.group == 5) {
        for (int n = 1; n <= 5; ++n)
            for (size_t g = 0; g < opt.size(); ++g)
                if (tryOption(opt[g][n])) return true;
    } else {
        for (size_t g = 0; g < opt.size(); ++g) {
            if (!spec.groups[g].searched) continue;
            for (const auto& [index, button] : opt[g])
                if (tryOption(button)) return true;
        }
    }
    if (withCommands)
        for (size_t i = 1; i < cmd.size(); ++i)
            if (matches(cmd[i])) {
                cmd_Click(int(i));
                return true;
            }
    return false;
}

bool ReportOptionsDialog::keyPress(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString typed = e->text();
    if (typed.size() != 1) return false;
    const int key = app::KeyAsciiUpper(typed[0].unicode());
    const bool letter = key >= 'A' && key <= 'Z';
    const bool digit = key >= '0' && key <= '9';
    if (isStatement()) {
        if (!(letter || digit || key == '$' || key == ',' || key == '/')) return false;
        searchAccessKey(key, true);
        return true;
    }
    if (isReturns()) {
        if (letter || digit) {
            searchAccessKey(key, true);
            if (isVisible()) ApplyRiskRule();
        }
        return letter || digit;
    }
    if (key == 'H') {
        help();
        return true;
    }
    if (key == 'K') {
        if (okButton()->isEnabled()) SaveOptions();
        return true;
    }
    bool searched = letter;
    if ((spec.group == 3 || spec.group == 4 || spec.group == 11) && key == '/') searched = true;
    if ((spec.group == 4 || spec.group == 11) && key == '0') searched = true;
    if (!searched) return letter || digit;
    searchAccessKey(key, false);
    return true;
}
