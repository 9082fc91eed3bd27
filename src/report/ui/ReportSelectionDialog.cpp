#include "report/ui/ReportSelectionDialog.h"

#include "securities/ReferenceFiles.h"

#include "output/ui/ReportSetupDialog.h"
#include "platform/ConnectionLoss.h"
#include "platform/ui/ScriptedActions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <optional>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/MainSettingsFile.h"
#include "app/Help.h"
#include "app/MessageBoxes.h"
#include "app/PeriodRanges.h"
#include "app/RunScope.h"
#include "app/StringHelpers.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/CalendarDialog.h"
#include "app/ui/StartupWindows.h"
#include "app/ui/WindowHelpers.h"
#include "app/ui/MonthYearDialog.h"
#include "app/ui/PeriodRangeDialog.h"
#include "app/ui/YearRangeDialog.h"
#include "db/BooksPagesCheck.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "ledger/LegacyAccounts.h"
#include "ledger/LegacyPayees.h"
#include "output/ui/ReportOptionsDialog.h"
#include "pickers/AccountLookup.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/ChartSelection.h"
#include "pickers/PayeeLookup.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"
#include "platform/WaitOnServer.h"
#include "report/ChoiceNames.h"
#include "report/CustomReports.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"
#include "report/RunEntitySettings.h"
#include "report/SelectionChoices.h"
#include "report/ui/ReportWindow.h"
#include "users/UserProfiles.h"

namespace {
QPointer<ReportSelectionDialog> g_repSel;
// The last reading of the Family and Entity lists met damaged books (named in a box then): the dialog's activations
// do not read them again, the user's next command does.
bool g_listsDamaged = false;
const QString kCrLf = QStringLiteral("\r\n");
const QString kPlacement = QStringLiteral("Report Selection");
const QString kChoiceSection = QStringLiteral("Orbisk");  // where the remembered dates are kept too
const QString kCustomSeparator = QStringLiteral("-------------------- Custom Reports --------------------");

// The access key of a caption: the character after a single "&" ("&&" is a plain ampersand), upper-cased.
QChar accessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

QString signedNumber(int n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }

// The 9-character date text "Mmm dd yy".
QString shortDateText(int month, int day, int year) {
    return QLocale::c().monthName(month, QLocale::ShortFormat) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(day, 2) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

// The fiscal month of a calendar month when January is the fiscal year's month k + 1: counted forward from January's
// place, which holds for every first month of the year (counting back from it gives a February year's February as
// month 3).
int fiscalMonthOf(int calendarMonth, int k) {
    int m = calendarMonth + k;
    if (m > 12) m -= 12;
    return m;
}

// The groups whose reports can be limited to a chart-of-accounts selection; elsewhere its check stays disabled
// whatever entity is chosen.
bool UsesChartSelection(int group) {
    return group == 1 || group == 2 || group == 4 || group == 6 || group == 10 || group == 11;
}

// Controls keep their own font, so that a frame drawn bold as a cue does not make its contents bold.
void pinFont(QWidget* w) {
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
}

// The area that holds the choices above the command buttons. It asks for the room to show every choice, as the
// choices would without it, but never for more than the screen leaves it (room: the width and height the screen's
// work area leaves beside the window's frame, margins and command buttons); on a screen too low it scrolls down, the
// command buttons below it stay in view, and it is wider by its scroll bar so that the choices keep their width; on a
// screen too narrow (a small screen at a large scale) it scrolls across as well.
class ChoicesArea : public QScrollArea {
public:
    explicit ChoicesArea(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        // A frame's caption never stands cut at the top of the scrolled choices: a position within a caption's line
        // moves on past it, scrolling down, or back to the caption whole, scrolling up.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            const int was = lastValue_;
            lastValue_ = value;
            if (widget() == nullptr || snapping_) return;
            for (const QGroupBox* frame : widget()->findChildren<QGroupBox*>()) {
                if (!frame->isVisible() || frame->title().isEmpty()) continue;
                const int top = frame->mapTo(widget(), QPoint(0, 0)).y();
                const int bottom = top + captionHeight(frame);
                if (value <= top || value >= bottom) continue;
                const QScopedValueRollback<bool> guard(snapping_, true);
                verticalScrollBar()->setValue(value > was ? std::min(bottom, verticalScrollBar()->maximum()) : top);
                lastValue_ = verticalScrollBar()->value();
                return;
            }
        });
    }
    std::function<QSize()> room;
    QSize sizeHint() const override { return fitted(); }
    QSize minimumSizeHint() const override { return fitted(); }
    void setChoices(QWidget* choices) {
        setWidget(choices);
        choices->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The choices' own layout changed (a box shown or hidden): the room they ask for changes with it.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    // The height of a frame's caption line, from the frame's top edge.
    static int captionHeight(const QGroupBox* frame) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        const QRect label =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        return std::max(label.bottom() + 1, frame->fontMetrics().height());
    }
    int lastValue_ = 0;
    bool snapping_ = false;
    QSize fitted() const {
        if (widget() == nullptr) return QScrollArea::minimumSizeHint();
        const QSize all = widget()->minimumSizeHint();
        const QSize available = room ? room() : all;
        const QSize least = QScrollArea::minimumSizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        QSize size = all;
        const bool scrollsDown = all.height() > available.height();
        if (scrollsDown) size = QSize(all.width() + bar, std::max(available.height(), least.height()));
        if (size.width() > available.width()) {
            // Across as well: the scroll bar along the bottom takes its height from the choices' view.
            size.setWidth(std::max(available.width(), least.width()));
            if (!scrollsDown) size.setHeight(std::min(all.height() + bar, std::max(available.height(), least.height())));
        }
        return size;
    }
};

// A selection box whose opening of its list the dialog may take over (onOpen returns true when it did).
class SelectionBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<bool()> onOpen;
    void showPopup() override {
        if (onOpen && onOpen()) return;
        QComboBox::showPopup();
    }
};
}  // namespace

ReportSelectionDialog* ReportSelectionDialog::instance() { return g_repSel.data(); }

ReportSelectionDialog* ReportSelectionDialog::load() {
    if (!g_repSel) {
        g_repSel = new ReportSelectionDialog();
        g_repSel->setAttribute(Qt::WA_DeleteOnClose, false);
        g_repSel->Form_Load();
    }
    return g_repSel.data();
}

void ReportSelectionDialog::unload() {
    if (!g_repSel) return;
    ReportSelectionDialog* dialog = g_repSel.data();
    GLOBAL.ICommon[89] = static_cast<int16_t>(dialog->selectedGroup());
    const int line = dialog->SelectedReportPosition();
    GLOBAL.ICommon[90] = static_cast<int16_t>(line > 0 ? line - 1 : 0);
    SaveFormPlacement(kPlacement, dialog);
    dialog->hide();
    // Deleted once the event loop that asked for it is back: a modal dialog of this one (Report Setup, a box) may
    // still be running its own loop inside one of its routines, with this dialog as parent, when the program ends;
    // deleting it at once would delete that dialog under its routine (on whose stack it lives) and return into a
    // window that is gone. From here on the program knows no selection dialog.
    g_repSel.clear();
    dialog->deleteLater();
}

ReportSelectionDialog::ReportSelectionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRepSel"));
    setModal(false);
    setProperty("BorderStyle", app::kBorderFixedDialog);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
    RunReport = [](int mode, const report::run::RunChoice& choice, const report::run::RunHooks& hooks) {
        return report::run::RunSelectedReport(mode, choice, hooks);
    };
    buildLayout();
    QPointer<ReportSelectionDialog> self(this);
    GLOBAL.Rpt.FocusFamilyOption = [self] {
        if (!self) return;
        self->optEntityFamily[1]->setChecked(true);
        self->syncChoiceState();
        app::SetFocusOpt(self->optEntityFamily[1]);
    };
    GLOBAL.Rpt.SelectedReportLine = [self] {
        QListWidgetItem* item = self ? self->lstRepSel->currentItem() : nullptr;
        return item ? item->text().trimmed() : QString();
    };
}

ReportSelectionDialog::~ReportSelectionDialog() {
    // A dialog unloaded earlier goes only later: the hook is left to the dialog loaded since, if any.
    if (!g_repSel || g_repSel == this) GLOBAL.Rpt.FocusFamilyOption = nullptr;
}

void ReportSelectionDialog::buildLayout() {
    auto button = [this](int index, const QString& caption, const QString& tip, QWidget* parent) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QStringLiteral("cmdRptSel%1").arg(index));
        b->setAutoDefault(false);
        if (!tip.isEmpty()) b->setToolTip(tip);
        cmdRptSel[static_cast<size_t>(index)] = b;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdRptSel_Click(index); });
        return b;
    };
    auto* top = new QVBoxLayout(this);
    auto* area = new ChoicesArea(this);
    scrChoices = area;
    scrChoices->setObjectName(QStringLiteral("scrChoices"));
    fraChoices = new QWidget(scrChoices);
    fraChoices->setObjectName(QStringLiteral("fraChoices"));
    auto* choices = new QVBoxLayout(fraChoices);
    choices->setContentsMargins(0, 0, 0, 0);

    fraEntityFamily = new QGroupBox(QStringLiteral("Fam&ily or Entity"), fraChoices);
    fraEntityFamily->setObjectName(QStringLiteral("fraEntityFamily"));
    auto* ef = new QGridLayout(fraEntityFamily);
    const char* optionCaptions[3] = {"", "&Family", "E&ntity"};
    auto* choiceGroup = new QButtonGroup(this);
    for (int i = 1; i <= 2; ++i) {
        optEntityFamily[i] = new QRadioButton(QString::fromLatin1(optionCaptions[i]), fraEntityFamily);
        optEntityFamily[i]->setObjectName(QStringLiteral("optEntityFamily%1").arg(i));
        choiceGroup->addButton(optEntityFamily[i], i);
        cboEntityFamily[i] = new QComboBox(fraEntityFamily);
        cboEntityFamily[i]->setObjectName(QStringLiteral("cboEntityFamily%1").arg(i));
        cboEntityFamily[i]->setMinimumWidth(5055 / kTwipsPerPixel);
        cboEntityFamily[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ef->addWidget(optEntityFamily[i], i - 1, 0);
        ef->addWidget(cboEntityFamily[i], i - 1, 1);
        connect(optEntityFamily[i], &QRadioButton::clicked, this, [this] {
            syncChoiceState();
            FamilyOrEntityChanged();
        });
        connect(cboEntityFamily[i], qOverload<int>(&QComboBox::activated), this,
                [this, i](int) { EntityFamilyItemClicked(i); });
    }
    ef->addWidget(button(11, QStringLiteral("&Edit Families && Entities..."), QStringLiteral("Edit entity families"),
                         fraEntityFamily),
                  0, 2, 2, 1);
    choices->addWidget(fraEntityFamily);

    fraRepSel = new QWidget(fraChoices);
    fraRepSel->setObjectName(QStringLiteral("fraRepSel"));
    auto* body = new QGridLayout(fraRepSel);
    body->setContentsMargins(0, 0, 0, 0);
    fraExpSel = new QGroupBox(QStringLiteral("Report Groups"), fraRepSel);
    fraExpSel->setObjectName(QStringLiteral("fraExpSel"));
    auto* groupsLayout = new QVBoxLayout(fraExpSel);
    auto* groups = new QButtonGroup(this);
    for (int g = 1; g <= 12; ++g) {
        optRptSel[g] = new QRadioButton(report::selection::GroupCaption(g), fraExpSel);
        optRptSel[g]->setObjectName(QStringLiteral("optRptSel%1").arg(g));
        groups->addButton(optRptSel[g], g);
        groupsLayout->addWidget(optRptSel[g]);
    }
    optRptSel[12]->setVisible(false);
    connect(groups, &QButtonGroup::idClicked, this, [this](int g) { GroupOptionClicked(g); });

    fraExpList = new QGroupBox(QStringLiteral("Report &List"), fraRepSel);
    fraExpList->setObjectName(QStringLiteral("fraExpList"));
    auto* listLayout = new QVBoxLayout(fraExpList);
    lstRepSel = new QListWidget(fraExpList);
    lstRepSel->setObjectName(QStringLiteral("lstRepSel"));
    listLayout->addWidget(lstRepSel);
    connect(lstRepSel, &QListWidget::itemClicked, this, [this] { SetBoxesForReport(); });
    // A line chosen with the keys (or by the dialog) sets the boxes as a click on it does.
    connect(lstRepSel, &QListWidget::itemSelectionChanged, this, [this] { SetBoxesForReport(); });
    connect(lstRepSel, &QListWidget::itemDoubleClicked, this, [this] { StartReport(report::run::kModeScreen); });

    fraDate = new QGroupBox(QStringLiteral("Date Range"), fraRepSel);
    fraDate->setObjectName(QStringLiteral("fraDate"));
    auto* dates = new QGridLayout(fraDate);
    dates->addWidget(button(15, QStringLiteral("&Month && Year (Dec 01-03)..."), {}, fraDate), 0, 0, 1, 2);
    dates->addWidget(button(14, QStringLiteral("Period R&ange (Jan00-Dec00)..."), {}, fraDate), 1, 0, 1, 2);
    dates->addWidget(button(16, QStringLiteral("&Year Range (01-03)..."), {}, fraDate), 2, 0, 1, 2);
    button(6, QStringLiteral("&Month Range(Jan-Dec)..."), {}, fraDate)->setVisible(false);
    button(10, QStringLiteral("&Month..."), {}, fraDate)->setVisible(false);
    for (int i = 1; i <= 2; ++i) {
        txtDate[i] = new QLineEdit(fraDate);
        txtDate[i]->setObjectName(QStringLiteral("txtDate%1").arg(i));
        txtDate[i]->setMaxLength(app::kTypedDateMaxLength);
        dates->addWidget(txtDate[i], 2 + i, 0);
    }
    dates->addWidget(button(8, QStringLiteral("Star&t..."), {}, fraDate), 3, 1);
    dates->addWidget(button(9, QStringLiteral("En&d..."), {}, fraDate), 4, 1);

    fraFunction = new QGroupBox(QStringLiteral("Account and Payee Selection"), fraRepSel);
    fraFunction->setObjectName(QStringLiteral("fraFunction"));
    auto* fn = new QGridLayout(fraFunction);
    const char* labelCaptions[5] = {"", "Cate&gory:", "Acco&unt:", "Pa&yee/or:", "Acco&unt:"};
    for (int i = 1; i <= 4; ++i) {
        lblRptSel[i] = new QLabel(QString::fromLatin1(labelCaptions[i]), fraFunction);
        lblRptSel[i]->setObjectName(QStringLiteral("lblRptSel%1").arg(i));
        auto* box = new SelectionBox(fraFunction);
        box->onOpen = [this, i] { return OpenSelectionList(i); };
        cboRptSel[i] = box;
        cboRptSel[i]->setObjectName(QStringLiteral("cboRptSel%1").arg(i));
        lblRptSel[i]->setBuddy(cboRptSel[i]);
    }
    cboRptSel[2]->setEditable(true);
    cboRptSel[3]->setEditable(true);
    for (int i = 1; i <= 4; ++i) {
        // A box is as wide as its place, not as its longest entry: the window keeps its width when a family, an
        // entity or a group fills the boxes with longer or shorter names.
        cboRptSel[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cboRptSel[i]->setMinimumContentsLength(24);
        // A name longer than the box shows its start (the account's name, not "ss Checking - Ledgeport Bank")
        // when the program puts it there and the user is elsewhere. Keys typed into the box leave the cursor after
        // them, whether or not the window has the focus (one behind another, or offscreen).
        if (QLineEdit* edit = cboRptSel[i]->lineEdit())
            connect(edit, &QLineEdit::textChanged, edit, [edit] {
                if (!edit->hasFocus() && !edit->isModified()) edit->setCursorPosition(0);
            });
    }
    // Rows: the journal kind, then the account or journal-account row (they share it), then the payee.
    fn->addWidget(lblRptSel[1], 0, 0);
    fn->addWidget(cboRptSel[1], 0, 1);
    fn->addWidget(lblRptSel[2], 1, 0);
    fn->addWidget(cboRptSel[2], 1, 1);
    fn->addWidget(lblRptSel[4], 1, 0);
    fn->addWidget(cboRptSel[4], 1, 1);
    fn->addWidget(lblRptSel[3], 2, 0);
    fn->addWidget(cboRptSel[3], 2, 1);
    fn->addWidget(button(7, QStringLiteral("&Qualifier..."), QStringLiteral("Customize reports using Account Qualifier(s)"),
                         fraFunction),
                  3, 0, 1, 2);
    fn->addWidget(button(17, QStringLiteral("&Use Payee/Payor Set Number..."),
                         QStringLiteral("Customize report with a qualifier"), fraFunction),
                  3, 0, 1, 2);
    chkRptSel[1] = new QCheckBox(QStringLiteral("&Use Chart of Accounts Selection"), fraFunction);
    chkRptSel[1]->setObjectName(QStringLiteral("chkRptSel1"));
    chkRptSel[1]->setToolTip(QStringLiteral("Check to use Chart of Accounts Selection for reports"));
    fn->addWidget(chkRptSel[1], 4, 0, 1, 2);
    fn->addWidget(button(13, QStringLiteral("Chart of Accounts Selection..."),
                         QStringLiteral("Select Accounts, Categories, Groups from the Chart of Accounts"), fraFunction),
                  5, 0, 1, 2);
    connect(chkRptSel[1], &QCheckBox::clicked, this, [this] {
        UpdateCoaButton();
        if (chkRptSel[1]->isChecked()) app::SetFocusCmd(cmdRptSel[13]);
    });
    for (int i = 1; i <= 4; ++i)
        connect(cboRptSel[i], qOverload<int>(&QComboBox::activated), this, [this, i](int) {
            if (i == 1) FillJournalAccountBox();
        });

    body->addWidget(fraExpSel, 0, 0);
    body->addWidget(fraExpList, 0, 1);
    body->addWidget(fraDate, 1, 0);
    body->addWidget(fraFunction, 1, 1);
    body->setColumnStretch(1, 1);
    choices->addWidget(fraRepSel);
    area->setChoices(fraChoices);
    top->addWidget(scrChoices, 1);
    // The command buttons lie outside the scrolled choices: they are always in view (in one row, or in more on a
    // screen too narrow for one: ArrangeCommands).
    auto* commands = new QGridLayout();
    layCommands = commands;
    button(5, QStringLiteral("&Report Setup..."), QStringLiteral("Change settings for all reports"), this);
    button(4, QStringLiteral("&Options..."), QStringLiteral("Set options for the current report group"), this);
    button(1, QStringLiteral("&Print..."), QStringLiteral("Send selected report directly to the printer"), this);
    button(12, QStringLiteral("&Screen..."), QStringLiteral("View selected report on screen"), this);
    button(2, QStringLiteral("&Cancel"), {}, this);
    button(3, QStringLiteral("&Help"), {}, this);
    cmdRptSel[12]->setDefault(true);
    top->addLayout(commands);
    ArrangeCommands();
    area->room = [this, top, commands] {
        const QRect screen = app::AvailableAreaFor(this);
        if (screen.isEmpty()) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QMargins m = top->contentsMargins();
        const QSize frame = app::WindowFrameSize(this);
        return QSize(screen.width() - frame.width() - m.left() - m.right(),
                     screen.height() - frame.height() - m.top() - m.bottom() - top->spacing() -
                         commands->sizeHint().height());
    };
    resize(8295 / kTwipsPerPixel, 8670 / kTwipsPerPixel);

    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QGroupBox*>(w) == nullptr) pinFont(w);
        w->installEventFilter(this);
    }
    installEventFilter(this);
    // The drop-down lists of the Family and Entity boxes: their showing sets the list-open flag.
    for (int i = 1; i <= 2; ++i) cboEntityFamily[i]->view()->installEventFilter(this);
    for (QWidget* frame : {static_cast<QWidget*>(fraEntityFamily), static_cast<QWidget*>(fraExpSel),
                           static_cast<QWidget*>(fraExpList), static_cast<QWidget*>(fraDate),
                           static_cast<QWidget*>(fraFunction)})
        pinFont(frame);
    KeepDateButtonWidths();
}

// ---- load and activation ------------------------------------------------------------------------------------

void ReportSelectionDialog::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    auto run = platform::StepRunner([this](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + signedNumber(static_cast<int>(e.number())) + QLatin1Char(' ') +
               e.description() + kCrLf + QStringLiteral("While loading ") + windowTitle();
    }, platform::StepRunner::Default::Abort);
    run.step([&] {
        app::SetComboDropHeight(cboRptSel[1], 500);
        app::SetComboDropHeight(cboEntityFamily[1], 500);
        app::SetComboDropHeight(cboEntityFamily[2], 500);
    });
    run.step([&] {
        LoadFormSize(kPlacement, this, false, true);
        app::cmd_FontBold(this);
    });
    run.step([&] {
        cmdRptSel[11]->setEnabled(!users::IsFunctionDenied(users::CurrentUserViewColumn(), 315));
    });
    run.step([&] { setWindowTitle(GLOBAL.sTitle + QStringLiteral(" Selection")); });
    run.step([&] {
        for (int b : {15, 14, 16}) cmdRptSel[b]->setVisible(true);
        cmdRptSel[6]->setVisible(false);
        cmdRptSel[10]->setVisible(false);
    });
    run.step([&] {
        ReadChoiceLists();
    });
    run.step([&] {
        for (int i = 1; i <= 4; ++i) enableBox(i, false);
        cboRptSel[2]->setVisible(false);
        lblRptSel[2]->setVisible(false);
        for (int g = 1; g <= 11; ++g) {
            optRptSel[g]->setEnabled(true);
            optRptSel[g]->setVisible(true);
        }
        FirstSelectableGroup = 1;
        LastSelectableGroup = 11;
    });
    run.step([&] { SelectFirstAllowedGroup(); });
    run.step([&] {
        report::BuildReportLists(report::selection::MasterSecuritiesExists(), report::selection::UserSecuritiesExists());
        ApplyGroupRights();
    });
    run.step([&] {
        LoadLastReportGroup();
        const int remembered = GLOBAL.ICommon[89];
        if (remembered >= FirstSelectableGroup && remembered <= 12 && optRptSel[remembered]->isEnabled())
            SetGroup(remembered);
        else
            SelectFirstAllowedGroup();
        const int line = GLOBAL.ICommon[90];
        if (line >= 0 && line < lstRepSel->count()) lstRepSel->setCurrentRow(ReportRowAt(line));
    });
    run.step([&] {
        OfferLastChoice();
        // The list is the chosen family's or entity's now (a family's holds other reports, a custom report's line
        // comes with its settings): the report that ran last is found in it.
        SelectLastReport();
    });
    run.step([&] {
        cboRptSel[1]->clear();
        for (int kind = 1; kind <= app::kJournalCount; ++kind)
            cboRptSel[1]->addItem(app::JournalName(kind));
        cboRptSel[1]->setCurrentIndex(-1);
        LoadedJournalKind = 0;
    });
    run.step([&] {
        txtDate[1]->setText(app::DateWordText(GLOBAL.ICommon[80]).trimmed());
        txtDate[2]->setText(app::DateWordText(GLOBAL.ICommon[81]).trimmed());
    });
    run.step([&] { report::selection::TakeTodaysPeriod(); });
    run.step([&] {
        const auto& c = GLOBAL.ICommon;
        cmdRptSel[15]->setText(app::MonthYearCaption(GLOBAL.sMonthNames, c[107], c[108], c[109]));
        cmdRptSel[14]->setText(app::PeriodRangeCaption(GLOBAL.sMonthNames, c[99], c[100], c[101], c[102]));
        cmdRptSel[16]->setText(app::YearRangeCaption(c[105], c[106]));
        KeepDateButtonWidths();
    });
    run.step([&] {
        // Every control is set now: the window takes at least the size its controls need (on a low screen the
        // choices scroll within it) and is fitted to the screen again, so that it does not grow past the screen's
        // edge when it shows.
        ensurePolished();
        ArrangeCommands();
        resize(size().expandedTo(minimumSizeHint()));
        app::FitWindowToScreen(this);
    });
}

// The command buttons stand in one row where the screen is wide enough for it, else in two or three rows of equal
// buttons, so that the window is never wider than its screen for them.
void ReportSelectionDialog::ArrangeCommands() {
    static constexpr int kOrder[] = {5, 4, 1, 12, 2, 3};
    constexpr int kCount = int(std::size(kOrder));
    const QMargins m = layout() != nullptr ? layout()->contentsMargins() : QMargins();
    const QRect screen = app::AvailableAreaFor(this);
    const int room = screen.isEmpty() ? std::numeric_limits<int>::max()
                                      : screen.width() - app::WindowFrameSize(this).width() - m.left() - m.right();
    int spacing = layCommands->horizontalSpacing();
    if (spacing < 0) spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
    int widest = 0;
    for (int b : kOrder) widest = std::max(widest, cmdRptSel[static_cast<size_t>(b)]->sizeHint().width());
    // A row of n buttons as wide as their widest (a grid's columns share the width of the row).
    auto rowWidth = [&](int n) { return n * widest + (n - 1) * spacing; };
    int oneRow = (kCount - 1) * spacing;
    for (int b : kOrder) oneRow += cmdRptSel[static_cast<size_t>(b)]->sizeHint().width();
    int perRow = kCount;
    if (oneRow > room) {
        perRow = 3;
        if (rowWidth(perRow) > room) perRow = 2;
    }
    if (perRow == commandsPerRow_) return;
    commandsPerRow_ = perRow;
    for (int b : kOrder) layCommands->removeWidget(cmdRptSel[static_cast<size_t>(b)]);
    for (int i = 0; i < kCount; ++i)
        layCommands->addWidget(cmdRptSel[static_cast<size_t>(kOrder[i])], i / perRow, i % perRow);
    // The tab order follows the buttons' order, row after row.
    for (int i = 1; i < kCount; ++i)
        setTabOrder(cmdRptSel[static_cast<size_t>(kOrder[i - 1])], cmdRptSel[static_cast<size_t>(kOrder[i])]);
}

// The date buttons are as wide as their widest caption for any month and years, in the bold of their cues: a month or
// year chosen, or the cue of the focus or the mouse, never widens them, and so never moves the frames beside them.
void ReportSelectionDialog::KeepDateButtonWidths() {
    // The names the captions take: the books' own (none before an entity is loaded) and the calendar's usual ones.
    QString usual;
    for (const char* name : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        usual += QString::fromLatin1(name).leftJustified(12);
    const QString names = usual + GLOBAL.sMonthNames;
    const int months = static_cast<int>(names.size() / 12);
    for (const int index : {14, 15, 16}) {
        QPushButton* b = cmdRptSel[static_cast<size_t>(index)];
        QFont bold = b->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The years as two digits, each the widest digit of the font.
        int digit = 0;
        for (int d = 1; d <= 9; ++d)
            if (metrics.horizontalAdvance(QChar(u'0' + d)) > metrics.horizontalAdvance(QChar(u'0' + digit))) digit = d;
        const int year = digit * 11;
        int widest = 0;
        for (int from = 1; from <= months; ++from)
            for (int to = 1; to <= months; ++to) {
                const QString caption = index == 15   ? app::MonthYearCaption(names, from, year, year)
                                        : index == 14 ? app::PeriodRangeCaption(names, from, year, to, year)
                                                      : app::YearRangeCaption(year, year);
                widest = std::max(widest, metrics.size(Qt::TextShowMnemonic, caption).width());
            }
        QStyleOptionButton option;
        option.initFrom(b);
        option.fontMetrics = metrics;
        const QSize needed = b->style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                                          QSize(widest, metrics.height()), b);
        if (b->minimumWidth() < needed.width()) b->setMinimumWidth(needed.width());
    }
}

void ReportSelectionDialog::Form_Activate() {
    auto run = platform::StepRunner([this](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + signedNumber(static_cast<int>(e.number())) + QLatin1Char(' ') +
               e.description() + kCrLf + QStringLiteral("While activating ") + windowTitle();
    }, platform::StepRunner::Default::Abort);
    run.step([&] {
        // Refilled at every activation until the families editor is opened again, which clears the flag.
        // Lists that met damaged books are not read again at every activation (the box would bring one more
        // activation, and one more box): the user's next command reads them, and names the damage again.
        if (app::FamiliesChanged() || (ListsUnread && !g_listsDamaged)) ReadChoiceLists();
    });
    run.step([&] { LoadedJournalKind = cboRptSel[1]->currentIndex() + 1; });
    run.step([&] {
        const bool testMode = IsTestMode();
        optRptSel[12]->setVisible(testMode);
        if (!testMode && selectedGroup() == 12) SetGroup(1);
    });
    run.step([&] {
        GLOBAL.IReportMenu = selectedGroup();
        if (app::IsPayeeReportGroup(GLOBAL.IReportMenu)) ShowPayeeSetButton();
        else ShowQualifierButton();
    });
    run.step([&] {
        const int g = selectedGroup();
        lstRepSel->setEnabled(g >= 1 && optRptSel[g]->isEnabled());
    });
}

void ReportSelectionDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // An activation while a statement waits on the server (another program's window clicked meanwhile) reads
    // nothing: the connection is that statement's.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !platform::WaitingOnServer()) {
        const platform::BackgroundWork unasked;  // a loss is told by the user's next command, not by an activation
        Form_Activate();
    }
}

void ReportSelectionDialog::reject() { cmdRptSel_Click(2); }

void ReportSelectionDialog::closeEvent(QCloseEvent* event) {
    // The title bar's close hides the dialog like Cancel; only the report window's shutdown unloads it.
    event->ignore();
    hide();
}

namespace {
// The names a list reading gave, or nothing when the reading failed on the books (its failure was told).
// A table the list reads is checked, with its indexes, before its first read, as a report run checks it: a damaged
// page that SQLite reads without an error would leave a name out, or every name (books that seem to hold no family),
// without a word. Its box names the books and what the check finds.
std::optional<QStringList> readNames(const std::function<QStringList()>& read) {
    const long losses = db::ConnectionLossesMet();
    const long damage = db::DamagedBooksMet();
    QStringList names;
    try {
        db::BooksTablesCheck tablesRead;
        names = read();
    } catch (const platform::RunAborted&) {
        return std::nullopt;
    }
    if (db::ConnectionLossesMet() != losses || db::DamagedBooksMet() != damage) return std::nullopt;
    return names;
}
}  // namespace

void ReportSelectionDialog::ReadChoiceLists() {
    ListsUnread = false;
    const long damaged = db::DamagedPagesFound();
    LoadFamilyList();
    // Damaged books are named once: the entity list is not read after the family list found them.
    if (db::DamagedPagesFound() == damaged) LoadEntityList();
    else ListsUnread = true;
    g_listsDamaged = db::DamagedPagesFound() != damaged;
}

void ReportSelectionDialog::LoadFamilyList() {
    const auto names = readNames([] { return report::selection::ReadFamilyNames(); });
    if (!names) {
        ListsUnread = true;
        return;
    }
    fillChoiceBox(1, *names);
}

void ReportSelectionDialog::LoadEntityList() {
    const auto names = readNames([] { return report::selection::ReadEntityNames(); });
    if (!names) {
        ListsUnread = true;
        return;
    }
    fillChoiceBox(2, *names);
    // An entity held only under a number that is no entity number is left out of the box: named once, in the words
    // the report runner uses for it.
    const QStringList damaged = report::selection::UntoldDamagedEntityNumbers();
    if (damaged.isEmpty()) return;
    platform::MessageBoxRequest box;
    box.title = GLOBAL.sTitle;
    box.icon = platform::MB_ICONEXCLAMATION;
    box.text = damaged.join(kCrLf) + kCrLf +
               (damaged.size() == 1 ? QStringLiteral("The list of entities leaves it out.")
                                    : QStringLiteral("The list of entities leaves them out."));
    platform::ui().messageBox(box);
}

// Refills the Family (1) or Entity (2) box in name order, keeping the chosen name when it is still there.
void ReportSelectionDialog::fillChoiceBox(int box, QStringList names) {
    // The box selects again the name it showed, not its place in the list: once a family or entity is added,
    // renamed or deleted, the same place holds another name, and a run would read other books than the ones the
    // user chose. A name that is gone leaves nothing selected.
    const QString keep = cboEntityFamily[box]->currentText();
    names.sort(Qt::CaseInsensitive);
    cboEntityFamily[box]->clear();
    cboEntityFamily[box]->addItems(names);
    cboEntityFamily[box]->setCurrentIndex(keep.isEmpty() ? -1 : cboEntityFamily[box]->findText(keep));
    syncChoiceState();
}

void ReportSelectionDialog::ApplyGroupRights() {
    const long view = users::CurrentUserViewColumn();
    for (int g = 1; g <= 11; ++g) {
        const int right = g <= 9 ? 300 + g : 313;
        optRptSel[g]->setEnabled(!users::IsFunctionDenied(view, right));
    }
}

void ReportSelectionDialog::SelectFirstAllowedGroup() {
    for (int g = FirstSelectableGroup; g <= LastSelectableGroup; ++g) {
        if (optRptSel[g]->isEnabled()) {
            SetGroup(g);
            return;
        }
    }
    app::InfoBox(QStringLiteral("No report groups allowed."));
}

// ---- reading the choice -------------------------------------------------------------------------------------

int ReportSelectionDialog::selectedGroup() const {
    for (int g = 1; g <= 12; ++g)
        if (optRptSel[g]->isChecked()) return g;
    return 0;
}

int ReportSelectionDialog::SelectedReportPosition() const {
    QListWidgetItem* item = lstRepSel->currentItem();
    if (item == nullptr || !item->isSelected()) return 0;
    return lstRepSel->currentRow() + 1;
}

int ReportSelectionDialog::BuiltInCount() const { return static_cast<int>(report::ReportList(selectedGroup()).size()); }

bool ReportSelectionDialog::IsCustomLine(int position) const { return position > BuiltInCount() + 1; }

bool ReportSelectionDialog::IsHeadingRow(int row) const {
    const std::vector<int>& list = report::ReportList(selectedGroup());
    const int builtIn = static_cast<int>(list.size());
    if (row >= 0 && row < builtIn) return list[static_cast<size_t>(row)] < 0;
    return row == builtIn && row < lstRepSel->count();  // the custom reports' separator
}

int ReportSelectionDialog::ReportRowAt(int row) const {
    if (row < 0) return -1;
    const int count = lstRepSel->count();
    for (int r = std::min(row, count - 1); r >= 0 && r < count; ++r)
        if (!IsHeadingRow(r)) return r;
    for (int r = std::min(row, count - 1); r >= 0; --r)
        if (!IsHeadingRow(r)) return r;
    return -1;
}

QString ReportSelectionDialog::selectedLineText() const {
    const int p = SelectedReportPosition();
    return p > 0 ? lstRepSel->item(p - 1)->text() : QString();
}

QString ReportSelectionDialog::selectedGroupName() const { return report::selection::GroupName(selectedGroup()); }

void ReportSelectionDialog::syncChoiceState() {
    GLOBAL.Rpt.optFamily = optEntityFamily[1]->isChecked();
    GLOBAL.Rpt.optEntity = optEntityFamily[2]->isChecked();
    GLOBAL.Rpt.FamilyOptionVisible = optEntityFamily[1]->isVisible() || !isVisible();
    GLOBAL.Rpt.FamilyBoxText = cboEntityFamily[1]->currentText();
    GLOBAL.Rpt.EntityBoxText = cboEntityFamily[2]->currentText();
    GLOBAL.Rpt.UseCOASelection = chkRptSel[1]->isEnabled() && chkRptSel[1]->isChecked();
}

report::run::RunChoice ReportSelectionDialog::BuildRunChoice() const {
    report::run::RunChoice c;
    c.group = selectedGroup();
    c.listPosition = SelectedReportPosition();
    c.listText = selectedLineText();
    const int builtIn = BuiltInCount();
    if (c.listPosition >= 1 && c.listPosition <= builtIn) {
        c.reportNo = report::ReportList(c.group)[static_cast<size_t>(c.listPosition - 1)];
    } else if (c.listPosition == builtIn + 1 && c.listPosition > 0) {
        c.customHeading = true;
    } else if (c.listPosition > builtIn + 1) {
        c.custom = true;
        c.reportNo = report::ReadCustomReportJtitle(report::selection::CustomReportSection(c.group),
                                                    c.listPosition - builtIn - 1);
    }
    c.familyChosen = optEntityFamily[1]->isChecked();
    c.entityChosen = optEntityFamily[2]->isChecked();
    if (c.familyChosen) c.chosenName = cboEntityFamily[1]->currentText();
    else if (c.entityChosen) c.chosenName = cboEntityFamily[2]->currentText();
    c.qualifierButtonEnabled = cmdRptSel[7]->isEnabled();
    c.journalKindIndex = cboRptSel[1]->currentIndex();
    c.journalAccountLine = cboRptSel[4]->currentIndex();
    c.journalAccountCount = cboRptSel[4]->count();
    c.journalAccountNumbers = JournalAccountNumbers;
    return c;
}

report::run::RunHooks ReportSelectionDialog::BuildRunHooks() {
    report::run::RunHooks h;
    QPointer<ReportSelectionDialog> self(this);
    h.focusChosenBox = [self] {
        if (!self) return;
        const int i = self->optEntityFamily[2]->isChecked() ? 2 : 1;
        app::SetFocusCbo(self->cboEntityFamily[i]);
    };
    h.focusJournalKindBox = [self] { if (self) self->FocusSelectionBox(1); };
    h.focusJournalAccountBox = [self] { if (self) self->FocusSelectionBox(4); };
    h.showAccountText = [self](const QString& t) { if (self) self->cboRptSel[2]->setEditText(t); };
    h.showPayeeText = [self](const QString& t) { if (self) self->cboRptSel[3]->setEditText(t); };
    h.editFamilies = [self] { if (self) self->cmdRptSel_Click(11); };
    h.dateButtonCaption = [self](int b) {
        return self && b >= 1 && b <= 17 ? self->cmdRptSel[static_cast<size_t>(b)]->text() : QString();
    };
    h.pressDateButton = [self](int b) { if (self && b >= 1 && b <= 17) self->cmdRptSel_Click(b); };
    h.suspendGridDrawing = [](bool suspended) {
        if (suspended) report::GridRedrawOff();
        else report::GridRedrawOn();
    };
    return h;
}

// ---- reactions to the choices -------------------------------------------------------------------------------

void ReportSelectionDialog::SetGroup(int group) {
    if (group < 1 || group > 12) return;
    optRptSel[group]->setChecked(true);
    GroupOptionClicked(group);
}

void ReportSelectionDialog::GroupOptionClicked(int group) {
    SetControlsForGroup(group);
    FillReportList(group);
    // The allocation reports classify holdings by the securities reference: without it its retrieval is offered,
    // once in a run, when the group is first chosen (not at every start of a program folder that lacks it, where it
    // would open the update window before anything else).
    if (group == 11) securities::OfferMasterSecuritiesDownload();
}

void ReportSelectionDialog::enableBox(int i, bool on) {
    cboRptSel[i]->setEnabled(on);
    lblRptSel[i]->setEnabled(on);
    if (QLineEdit* edit = cboRptSel[i]->lineEdit(); edit && !edit->hasFocus()) edit->setCursorPosition(0);
}

void ReportSelectionDialog::showAccountBox() {
    cboRptSel[4]->setVisible(false);
    lblRptSel[4]->setVisible(false);
    cboRptSel[2]->setVisible(true);
    lblRptSel[2]->setVisible(true);
    enableBox(2, true);
    ShowQualifierButton();
}

void ReportSelectionDialog::showJournalAccountBox() {
    cboRptSel[2]->setVisible(false);
    lblRptSel[2]->setVisible(false);
    cboRptSel[4]->setVisible(true);
    lblRptSel[4]->setVisible(true);
    enableBox(4, true);
}

void ReportSelectionDialog::SetControlsForGroup(int group) {
    for (int i = 1; i <= 4; ++i) enableBox(i, false);
    for (QWidget* w : {static_cast<QWidget*>(txtDate[1]), static_cast<QWidget*>(txtDate[2])}) app::DisableTxt(w);
    for (int b : {8, 9, 14, 15, 16}) app::DisableCmd(cmdRptSel[b]);
    if (users::IsFunctionDenied(users::CurrentUserViewColumn(), 407)) app::DisableCmd(cmdRptSel[7]);
    else app::EnableCmd(cmdRptSel[7]);
    ShowQualifierButton();
    app::EnableCmd(cmdRptSel[4]);
    chkRptSel[1]->setEnabled(false);
    app::DisableCmd(cmdRptSel[13]);

    auto enableTransactionDates = [this] {
        app::EnableTxt(txtDate[1]);
        app::EnableTxt(txtDate[2]);
        for (int b : {8, 9, 14}) app::EnableCmd(cmdRptSel[b]);
    };
    switch (group) {
    case 1: case 2: case 4: case 11:
        app::EnableCmd(cmdRptSel[15]);
        UpdateCoaCheckBox();
        UpdateCoaButton();
        break;
    case 3: app::EnableCmd(cmdRptSel[15]); break;
    case 5:
        FamilyOrEntityChanged();
        app::DisableCmd(cmdRptSel[7]);
        enableTransactionDates();
        break;
    case 6:
        FamilyOrEntityChanged();
        enableTransactionDates();
        UpdateCoaCheckBox();
        UpdateCoaButton();
        break;
    case 7:
        FamilyOrEntityChanged();
        enableTransactionDates();
        break;
    case 8: app::EnableCmd(cmdRptSel[16]); break;
    case 9:
        app::EnableCmd(cmdRptSel[16]);
        ShowPayeeSetButton();
        app::DisableCmd(cmdRptSel[4]);
        break;
    case 10:
        app::EnableCmd(cmdRptSel[14]);
        UpdateCoaCheckBox();
        UpdateCoaButton();
        break;
    case 12:
        app::EnableCmd(cmdRptSel[16]);
        app::DisableCmd(cmdRptSel[4]);
        break;
    default: break;
    }
}

void ReportSelectionDialog::UpdateCoaCheckBox() {
    chkRptSel[1]->setEnabled(optEntityFamily[2]->isChecked() && !optEntityFamily[1]->isChecked() &&
                             cboEntityFamily[2]->currentIndex() >= 0);
    syncChoiceState();
}

void ReportSelectionDialog::UpdateCoaButton() {
    if (chkRptSel[1]->isChecked()) app::EnableCmd(cmdRptSel[13]);
    else app::DisableCmd(cmdRptSel[13]);
    syncChoiceState();
}

void ReportSelectionDialog::FillReportList(int group) {
    const int remembered = lstRepSel->currentItem() && lstRepSel->currentItem()->isSelected()
                               ? lstRepSel->currentRow() : -1;
    // The report chosen, when the list is filled again for the same group (the other of Family and Entity, options
    // that rename lines, custom reports added): a built-in report by its number, a custom report by its name.
    int rememberedNumber = 0;
    QString rememberedCustom;
    if (remembered >= 0 && group == filledGroup_) {
        if (remembered < static_cast<int>(filledNumbers_.size()))
            rememberedNumber = filledNumbers_[static_cast<size_t>(remembered)];
        else
            rememberedCustom = lstRepSel->item(remembered)->text();
    }
    const std::vector<int>& numbers = report::ReportList(group);
    // The same lines again (the list gets the focus, the same family or entity chosen again): the list stays as it
    // is, scrolled where the user left it. Refilled, it would scroll back to the chosen line, and a click that gave
    // it the focus would land on the line then under the pointer instead of the line clicked.
    const QStringList lines = ReportListLines(group, numbers);
    if (group == filledGroup_ && numbers == filledNumbers_ && lines.size() == lstRepSel->count()) {
        bool same = true;
        for (int r = 0; r < lstRepSel->count() && same; ++r) same = lstRepSel->item(r)->text() == lines[r];
        if (same) return;
    }
    lstRepSel->clear();
    lstRepSel->addItems(lines);
    filledGroup_ = group;
    filledNumbers_ = numbers;
    // A heading line is never chosen: a click on it selects nothing.
    for (int r = 0; r < lstRepSel->count(); ++r)
        if (IsHeadingRow(r)) lstRepSel->item(r)->setFlags(lstRepSel->item(r)->flags() & ~Qt::ItemIsSelectable);
    WidenListToItsLines();
    // The same report stays chosen where the new list has it (a family's "Income Statement" is the entity's
    // "Income Statement", at another line); else the line of the same place, as between groups.
    int sameReport = -1;
    for (int r = 0; r < lstRepSel->count() && sameReport < 0 && (rememberedNumber > 0 || !rememberedCustom.isEmpty());
         ++r) {
        const bool builtIn = r < static_cast<int>(numbers.size());
        if (builtIn ? numbers[static_cast<size_t>(r)] == rememberedNumber
                    : (!IsHeadingRow(r) && lstRepSel->item(r)->text() == rememberedCustom))
            sameReport = r;
    }
    if (sameReport >= 0) {
        lstRepSel->setCurrentRow(sameReport);
    } else if (remembered >= 0 && remembered < lstRepSel->count()) {
        lstRepSel->setCurrentRow(ReportRowAt(remembered));
    } else {
        lstRepSel->setCurrentRow(-1);
        lstRepSel->clearSelection();
    }
    // The chosen line is in view, so that what Screen runs is the line the list shows chosen (the new lines are laid
    // out first: a list filled anew would scroll to where the line stood before). With none chosen the list shows
    // its first lines.
    lstRepSel->doItemsLayout();
    if (QListWidgetItem* item = lstRepSel->currentItem(); item && item->isSelected())
        lstRepSel->scrollToItem(item, QAbstractItemView::EnsureVisible);
    else
        lstRepSel->scrollToTop();
}

// The report list is at least as wide as its longest line (the custom reports' separator aside), beside a
// vertical scroll bar, within the screen: no name is cut and no horizontal scroll bar shows. The window widens with
// it (and is moved back onto the screen when it reaches past the edge).
void ReportSelectionDialog::WidenListToItsLines() {
    const QFontMetrics metrics(lstRepSel->font());
    int widest = 0;
    for (int i = 0; i < lstRepSel->count(); ++i)
        if (lstRepSel->item(i)->text() != kCustomSeparator)
            widest = std::max(widest, metrics.horizontalAdvance(lstRepSel->item(i)->text()));
    const QStyle* style = lstRepSel->style();
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstRepSel) + 1;
    int wanted = widest + 2 * textMargin + 2 * lstRepSel->frameWidth() +
                 style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstRepSel) + 2;
    const QRect screen = app::AvailableAreaFor(this);
    if (!screen.isEmpty()) {
        // What the window holds beside the list, the choices taken at the width they ask for (their area may ask
        // for less and scroll across on a narrow screen) and beside a scroll bar.
        const int listNow = std::max(lstRepSel->minimumWidth(), lstRepSel->minimumSizeHint().width());
        const QMargins m = layout()->contentsMargins();
        const int rest = fraChoices->minimumSizeHint().width() - listNow + m.left() + m.right() +
                         scrChoices->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrChoices);
        wanted = std::min(wanted, screen.width() - app::WindowFrameSize(this).width() - rest);
    }
    lstRepSel->setMinimumWidth(std::max(0, wanted));
}

void ReportSelectionDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible()) app::FitWindowToScreen(this);
}

QStringList ReportSelectionDialog::ReportListLines(int group, const std::vector<int>& numbers) {
    QStringList lines;
    for (int n : numbers) lines << report::selection::ReportLineText(group, n);
    syncChoiceState();
    const QString chosen = GLOBAL.Rpt.optFamily ? GLOBAL.Rpt.FamilyBoxText
                           : GLOBAL.Rpt.optEntity ? GLOBAL.Rpt.EntityBoxText : QString();
    if (chosen.trimmed().isEmpty()) return lines;  // no settings file without a chosen family or entity
    const QString section = report::selection::CustomReportSection(group);
    for (int i = 1;; ++i) {
        const QString name = report::ReadCustomReportName(section, i);
        if (name.isEmpty()) break;
        if (i == 1) lines << kCustomSeparator;
        lines << name;
    }
    return lines;
}

void ReportSelectionDialog::FamilyOptionGotFocus(int i, bool toBox) {
    FocusRegion = 1;
    optEntityFamily[i]->setChecked(true);
    const int other = 3 - i;
    app::EnableCbo(cboEntityFamily[i]);
    app::DisableCbo(cboEntityFamily[other]);
    if (toBox && cboEntityFamily[i]->isVisible()) cboEntityFamily[i]->setFocus();
    if (i == 1) {
        chkRptSel[1]->setChecked(false);
        chkRptSel[1]->setEnabled(false);
    } else {
        chkRptSel[1]->setEnabled(cboEntityFamily[2]->currentIndex() >= 0 && UsesChartSelection(selectedGroup()));
    }
    syncChoiceState();
    report::RebuildChoiceDependentLists(report::selection::MasterSecuritiesExists(), report::selection::UserSecuritiesExists());
    FillReportList(selectedGroup());
}

void ReportSelectionDialog::EntityFamilyItemClicked(int i) {
    chkRptSel[1]->setChecked(false);
    chkRptSel[1]->setEnabled(i == 2 && UsesChartSelection(selectedGroup()));
    syncChoiceState();
    FamilyOrEntityChanged();
}

void ReportSelectionDialog::FamilyOrEntityChanged() {
    if (report::run::RunInProgress()) return;
    syncChoiceState();
    const int choice = GLOBAL.Rpt.optFamily ? 1 : GLOBAL.Rpt.optEntity ? 2 : 0;
    if (TakeChoiceEntity()) {
        const QString name = cboEntityFamily[choice]->currentText();
        FillReportList(selectedGroup());
        LastChosenName = name;
        RememberChoice(choice, name);
    }
    const int group = selectedGroup();
    if (group == 5) {
        enableBox(1, true);
        showJournalAccountBox();
        RefreshJournalAccountBox();
    } else if (group == 6 || group == 7) {
        SetBoxesForReport();
    }
}

bool ReportSelectionDialog::TakeChoiceEntity() {
    const int choice = GLOBAL.Rpt.optFamily ? 1 : GLOBAL.Rpt.optEntity ? 2 : 0;
    if (choice == 0 || cboEntityFamily[choice]->currentIndex() < 0) return false;
    int entityNo = 0, year = 0;
    if (report::selection::FirstChoiceEntity(cboEntityFamily[choice]->currentText(), choice == 1, entityNo, year)) {
        GLOBAL.IEntityNo = entityNo;
        GLOBAL.ICommon[67] = 1;
        GLOBAL.ICommon[68] = 1;
        if (entityNo != report::run::LastLoadedEntity()) report::selection::LoadChoiceEntitySettings(entityNo, year);
    }
    return true;
}

// The family or entity last chosen is offered again at the next start, as the remembered dates are
// ("LastChoice" Family or Entity and "LastChoiceName" in the program's section of QXWIN.INI).
void ReportSelectionDialog::RememberChoice(int choice, const QString& name) {
    if (name.isEmpty() || (choice != 1 && choice != 2)) return;
    app::settings::WriteSuiteIni(kChoiceSection, QStringLiteral("LastChoice"),
                                 choice == 1 ? QStringLiteral("Family") : QStringLiteral("Entity"));
    app::settings::WriteSuiteIni(kChoiceSection, QStringLiteral("LastChoiceName"), name);
}

void ReportSelectionDialog::OfferLastChoice() {
    const QString kind = app::settings::ReadSuiteIni(kChoiceSection, QStringLiteral("LastChoice"));
    const QString name = app::settings::ReadSuiteIni(kChoiceSection, QStringLiteral("LastChoiceName"));
    const int choice = kind.compare(QLatin1String("Family"), Qt::CaseInsensitive) == 0   ? 1
                       : kind.compare(QLatin1String("Entity"), Qt::CaseInsensitive) == 0 ? 2
                                                                                         : 0;
    if (!ChooseFamilyOrEntity(choice, name)) return;
    // The window opens with the focus in the offered box: the first control, the Family option, would take the
    // focus otherwise, and its focus switches the choice to a family.
    cboEntityFamily[choice]->setFocus();
}

bool ReportSelectionDialog::ChooseFamilyOrEntity(int choice, const QString& name) {
    if (choice < 1 || choice > 2 || name.isEmpty() || !optEntityFamily[choice]->isEnabled()) return false;
    const int at = cboEntityFamily[choice]->findText(name, Qt::MatchFixedString);
    if (at < 0) return false;  // no longer there, or not open to this user
    optEntityFamily[choice]->setChecked(true);
    app::EnableCbo(cboEntityFamily[choice]);
    app::DisableCbo(cboEntityFamily[3 - choice]);
    cboEntityFamily[choice]->setCurrentIndex(at);
    // The option is set without taking the focus: the lists that differ between a family and an entity are built
    // again here, as its focus would build them.
    syncChoiceState();
    report::RebuildChoiceDependentLists(report::selection::MasterSecuritiesExists(), report::selection::UserSecuritiesExists());
    EntityFamilyItemClicked(choice);
    return true;
}

QString ReportSelectionDialog::ChoiceMonthsCalendar(const QString& name, bool family) {
    int entityNo = 0, year = 0;
    if (name.trimmed().isEmpty() || !report::selection::FirstChoiceEntity(name, family, entityNo, year)) return QString();
    const QString calendar = db::entity::GetEntityCalendar(static_cast<int16_t>(entityNo));
    return report::IsCalendarString(calendar) ? calendar.left(36) : QString();
}

report::RecentRun ReportSelectionDialog::RecentRunOfChoice() const {
    const report::run::RunChoice c = BuildRunChoice();
    report::RecentRun run;
    if (c.group < 1 || c.listPosition < 1 || report::run::IsHeadingLine(c)) return run;
    run.group = c.group;
    run.reportNo = c.reportNo;
    run.custom = c.custom;
    run.choice = c.familyChosen ? 1 : c.entityChosen ? 2 : 0;
    run.name = c.chosenName;
    for (size_t w = 0; w < run.words.size(); ++w) run.words[w] = GLOBAL.ICommon[report::kRecentRunWords[w]];
    run.calendar = ChoiceMonthsCalendar(c.chosenName, c.familyChosen);
    if (c.group == 5 && c.journalKindIndex >= 0) {
        run.journalKind = c.journalKindIndex + 1;
        const int line = c.journalAccountLine;
        if (line >= 0 && size_t(line) < c.journalAccountNumbers.size()) run.journalAccount = c.journalAccountNumbers[size_t(line)];
    }
    if (c.group == 6 && cboRptSel[2]->isEnabled()) run.account = cboRptSel[2]->currentText().trimmed();
    if (c.group == 7 && cboRptSel[3]->isEnabled()) run.payee = cboRptSel[3]->currentText().trimmed();
    return run;
}

int ReportSelectionDialog::RowOfRecentRun(const report::RecentRun& run, const QString& reportName) const {
    const std::vector<int>& list = report::ReportList(selectedGroup());
    const int builtIn = static_cast<int>(list.size());
    if (!run.custom) {
        for (int row = 0; row < builtIn; ++row)
            if (list[static_cast<size_t>(row)] == run.reportNo) return row;
        return -1;
    }
    for (int row = builtIn + 1; row < lstRepSel->count(); ++row)
        if (lstRepSel->item(row)->text().compare(reportName, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

bool ReportSelectionDialog::RestoreRecentRun(const report::RecentRun& run) {
    if ((run.choice == 1 || run.choice == 2) && !run.name.isEmpty() && !ChooseFamilyOrEntity(run.choice, run.name)) {
        // Never the report of another family or entity than the one it ran for. An entity the user may not open
        // is said so, as the report runner says it: it is not gone.
        const bool family = run.choice == 1;
        if (const int32_t entityNo = family ? 0 : db::entity::GetEntityNo(run.name);
            entityNo > 0 && !report::EntityAccessAllowed(static_cast<int16_t>(entityNo))) {
            app::InfoBox(QStringLiteral("User \"") + users::CurrentUserName() +
                         QStringLiteral("\" may not open the entity \"") + run.name.trimmed() + QLatin1Char('"'));
            return false;
        }
        app::InfoBox((family ? QStringLiteral("Family:") : QStringLiteral("Entity:")) + kCrLf + run.name + kCrLf +
                     (family ? QStringLiteral("is no longer in family list.") : QStringLiteral("is no longer in entity list.")));
        return false;
    }
    // The months it names: chosen in the year of the first member it had then, they are read in that of the first
    // member it has now (another user may open other members, a member may keep another year).
    report::RecentRun moved = run;
    report::MoveRecentRunMonths(moved, ChoiceMonthsCalendar(run.name, run.choice == 1));
    for (size_t w = 0; w < moved.words.size(); ++w)
        GLOBAL.ICommon[report::kRecentRunWords[w]] = static_cast<int16_t>(moved.words[w]);
    txtDate[1]->setText(app::DateWordText(GLOBAL.ICommon[80]).trimmed());
    txtDate[2]->setText(app::DateWordText(GLOBAL.ICommon[81]).trimmed());
    const auto& c = GLOBAL.ICommon;
    cmdRptSel[15]->setText(app::MonthYearCaption(GLOBAL.sMonthNames, c[107], c[108], c[109]));
    cmdRptSel[14]->setText(app::PeriodRangeCaption(GLOBAL.sMonthNames, c[99], c[100], c[101], c[102]));
    cmdRptSel[16]->setText(app::YearRangeCaption(c[105], c[106]));
    KeepDateButtonWidths();
    return true;
}

void ReportSelectionDialog::RestoreRecentBoxes(const report::RecentRun& run) {
    const int group = selectedGroup();
    if (group == 5 && run.journalKind >= 1 && run.journalKind <= app::kJournalCount) {
        cboRptSel[1]->setCurrentIndex(run.journalKind - 1);
        FillJournalAccountBox();
        // The account's line, or the "All ..." line after the accounts; an account no longer in the journal
        // leaves the journal's default account chosen.
        int line = run.journalAccount == 0 ? cboRptSel[4]->count() - 1 : -1;
        for (size_t i = 0; i < JournalAccountNumbers.size() && run.journalAccount != 0; ++i)
            if (JournalAccountNumbers[i] == run.journalAccount) line = static_cast<int>(i);
        if (line >= 0) cboRptSel[4]->setCurrentIndex(line);
    } else if (group == 6 && !run.account.isEmpty() && cboRptSel[2]->isEnabled()) {
        cboRptSel[2]->setEditText(run.account);
        JournalKindMarker = -2;  // the box holds its account: taking the focus does not empty it
    } else if (group == 7 && !run.payee.isEmpty() && cboRptSel[3]->isEnabled()) {
        cboRptSel[3]->setEditText(run.payee);
    }
}

void ReportSelectionDialog::RememberLastReport(int group, int line, const report::RecentRun& ran,
                                               const QString& lineText) {
    GLOBAL.ICommon[89] = static_cast<int16_t>(group);
    GLOBAL.ICommon[90] = static_cast<int16_t>(std::max(line, 0));
    app::settings::WriteSuiteIni(kChoiceSection, QStringLiteral("Last_Report_Group"), QString::number(group));
    app::settings::WriteSuiteIni(kChoiceSection, QStringLiteral("Last_Report_No"), QString::number(ran.reportNo));
    app::settings::WriteSuiteIni(kChoiceSection, QStringLiteral("Last_Report_Name"), ran.custom ? lineText : QString());
}

namespace {
// The stored group of the report that ran last, 0 when none (or not ours) is stored.
int StoredLastReportGroup() {
    bool ok = false;
    const int g = app::settings::ReadSuiteIni(kChoiceSection, QStringLiteral("Last_Report_Group")).trimmed().toInt(&ok);
    return ok && g >= 1 && g <= 12 ? g : 0;
}
}  // namespace

void ReportSelectionDialog::LoadLastReportGroup() {
    if (const int g = StoredLastReportGroup(); g > 0) GLOBAL.ICommon[89] = static_cast<int16_t>(g);
}

void ReportSelectionDialog::SelectLastReport() {
    const int group = StoredLastReportGroup();
    if (group == 0 || group != selectedGroup()) return;  // none stored, or its group is not open to this user
    bool ok = false;
    report::RecentRun last;
    last.group = group;
    last.reportNo = app::settings::ReadSuiteIni(kChoiceSection, QStringLiteral("Last_Report_No")).trimmed().toInt(&ok);
    const QString name = app::settings::ReadSuiteIni(kChoiceSection, QStringLiteral("Last_Report_Name"));
    last.custom = !name.isEmpty();
    if (!ok && !last.custom) return;
    const int row = RowOfRecentRun(last, name);
    if (row < 0) return;
    lstRepSel->setCurrentRow(row);
    GLOBAL.ICommon[90] = static_cast<int16_t>(row);
}

void ReportSelectionDialog::SetBoxesForReport() {
    const int group = selectedGroup();
    const int p = SelectedReportPosition();
    if (group == 6) {
        if (p == 1 || IsCustomLine(p)) {
            showAccountBox();
        } else {
            enableBox(2, false);
        }
    } else if (group == 7) {
        if ((p >= 1 && p <= 3) || IsCustomLine(p)) {
            enableBox(3, true);
            ShowPayeeSetButton();
        } else {
            enableBox(3, false);
        }
    }
}

void ReportSelectionDialog::SelectionBoxGotFocus(int i) {
    const int group = selectedGroup();
    const int p = SelectedReportPosition();
    if (i == 2) {
        if (group == 6 && (p == 1 || IsCustomLine(p))) {
            if (p == 1 && JournalKindMarker != -2) {
                cboRptSel[2]->setEditText(QString());
                JournalKindMarker = -2;
            }
        } else {
            enableBox(2, false);
        }
    } else if (i == 3) {
        if (!(group == 7 && ((p >= 1 && p <= 3) || IsCustomLine(p)))) enableBox(3, false);
    } else if (i == 4 && group == 5) {
        FillJournalAccountBox();
    }
    QComboBox* box = cboRptSel[i];
    if (box->isEnabled() && box->count() > 0 && box->currentIndex() < 0) box->setCurrentIndex(0);
}

bool ReportSelectionDialog::OpenSelectionList(int i) {
    const int group = selectedGroup();
    const int p = SelectedReportPosition();
    if (i == 2) {
        if (!(group == 6 && (p == 1 || IsCustomLine(p)))) {
            enableBox(2, false);
            return true;
        }
        // A family's register lists each member's account of the name chosen: the list holds every member's.
        const report::run::RunChoice choice = BuildRunChoice();
        long position = 0;
        if (choice.familyChosen) {
            const QString name = report::selection::SelectFamilyAccount(choice.chosenName, cboRptSel[2]->currentText());
            if (!name.isEmpty()) {
                cboRptSel[2]->setEditText(name);
                return true;
            }
        } else if (pickers::SelectAccountList(position, cboRptSel[2]->currentText()) > 0) {
            cboRptSel[2]->setEditText(GLOBAL.sActName.trimmed());
            return true;
        }
        cmdRptSel[12]->setFocus();
        cboRptSel[2]->setFocus();
        return true;
    }
    if (i == 3) {
        if (!(group == 7 && ((p >= 1 && p <= 3) || IsCustomLine(p)))) {
            enableBox(3, false);
            return true;
        }
        ledger::legacy::payee_index::ReadPayeeIndex();
        long position = 0;
        if (pickers::SelectPayeeList(position, PayeeKindOfReport(), cboRptSel[3]->currentText(), QString()) > 0)
            cboRptSel[3]->setEditText(app::PayNameAndFor(GLOBAL.sPayName, GLOBAL.sPayFor));
        return true;
    }
    if (i == 4) fraFunction->update();
    return false;
}

int ReportSelectionDialog::PayeeKindOfReport() const {
    // "Transactions by Payee", "... by Payor", "... by Payee & Payor"; a custom report looks among every payee.
    const int p = SelectedReportPosition();
    return p == 1 || p == 2 ? p : 0;
}

QString ReportSelectionDialog::JournalChoiceKey() const {
    for (int choice : {1, 2})
        if (optEntityFamily[choice]->isChecked())
            return (choice == 1 ? QStringLiteral("F") : QStringLiteral("E")) + cboEntityFamily[choice]->currentText();
    return QString();
}

// A box filled for another family or entity than the one chosen now is filled again.
void ReportSelectionDialog::RefreshJournalAccountBox() {
    if (JournalKindMarker > 0 && JournalAccountsChoice != JournalChoiceKey()) FillJournalAccountBox(false);
}

void ReportSelectionDialog::FillJournalAccountBox(bool tellNone) {
    if (selectedGroup() != 5) return;
    if (cboRptSel[1]->currentIndex() < 0) cboRptSel[1]->setCurrentIndex(0);
    const int kind = cboRptSel[1]->currentIndex() + 1;
    const QString choice = JournalChoiceKey();
    const bool sameKind = JournalKindMarker == kind;
    if (sameKind && JournalAccountsChoice == choice && cboRptSel[4]->currentIndex() >= 0) return;
    long keptAccount = 0;
    bool keptAll = false;
    if (sameKind) {
        const int line = cboRptSel[4]->currentIndex();
        keptAll = line >= 0 && line == cboRptSel[4]->count() - 1;
        if (line >= 0 && static_cast<size_t>(line) < JournalAccountNumbers.size())
            keptAccount = JournalAccountNumbers[static_cast<size_t>(line)];
    }
    cboRptSel[4]->clear();
    QStringList texts;
    int defaultLine = 0;
    // A family lists the journal accounts of every member its run reads, as the run takes the one chosen.
    if (optEntityFamily[1]->isChecked() && cboEntityFamily[1]->currentIndex() >= 0)
        report::selection::LoadFamilyJournalAccounts(cboEntityFamily[1]->currentText(), kind, JournalAccountNumbers,
                                                     texts, defaultLine);
    else
        report::selection::LoadJournalAccounts(kind, JournalAccountNumbers, texts, defaultLine);
    cboRptSel[4]->addItems(texts);
    cboRptSel[4]->addItem(app::AllJnlAccountsCaption(kind));
    int line = keptAll ? cboRptSel[4]->count() - 1 : defaultLine;
    for (size_t i = 0; i < JournalAccountNumbers.size() && keptAccount != 0; ++i)
        if (JournalAccountNumbers[i] == keptAccount) line = static_cast<int>(i);
    cboRptSel[4]->setCurrentIndex(line);
    if (JournalAccountNumbers.empty() && kind != 13 && tellNone) {
        app::SetFocusCbo(cboRptSel[1]);
        app::InfoBox(QStringLiteral("No accounts in ") + app::JournalName(kind));
    }
    JournalKindMarker = kind;
    JournalAccountsChoice = choice;
    LoadedJournalKind = kind;
    fraFunction->update();
}

void ReportSelectionDialog::FocusSelectionBox(int i) {
    if (i < 1 || i > 4) return;
    if (cboRptSel[i]->isVisible() && cboRptSel[i]->isEnabled()) cboRptSel[i]->setFocus();
}

void ReportSelectionDialog::FocusGroupOption(int group) {
    if (group < 1 || group > 12) return;
    if (optRptSel[group]->isVisible() && optRptSel[group]->isEnabled()) optRptSel[group]->setFocus();
}

void ReportSelectionDialog::ShowQualifierButton() {
    cmdRptSel[7]->setText(pickers::QualifierButtonCaption());
    cmdRptSel[17]->setVisible(false);
    cmdRptSel[7]->setVisible(true);
}

void ReportSelectionDialog::ShowPayeeSetButton() {
    const QString caption = pickers::PayeeSetButtonCaption();
    cmdRptSel[17]->setText(caption);
    cmdRptSel[7]->setVisible(false);
    cmdRptSel[17]->setVisible(true);
}

// ---- commands -----------------------------------------------------------------------------------------------

void ReportSelectionDialog::FocusReportListAfterCommand() {
    QWidget* active = focusWidget();  // the dialog's own focus control, also while a closed modal gives it back
    bool onCommand = false;
    for (int i = 1; i <= 17; ++i) onCommand = onCommand || (active && active == cmdRptSel[static_cast<size_t>(i)]);
    if (onCommand && lstRepSel->isEnabled()) {
        const QScopedValueRollback<bool> inPlace(FocusBackInPlace, true);
        lstRepSel->setFocus();
    }
}

void ReportSelectionDialog::cmdRptSel_Click(int index) {
    auto& c = GLOBAL.ICommon;
    // Commands whose dialogs come with other parts of the program say so instead.
    auto notYet = [](const QString& what) {
        app::InfoBox(what + QStringLiteral(" is not available in this version."));
    };
    switch (index) {
    case 1: StartReport(report::run::kModePrint); break;
    case 2: hide(); break;
    case 3: app::ShowFormHelp(windowTitle()); break;
    case 4: {
        const int group = selectedGroup();
        if (group == 9 || group == 12) break;
        if ((group >= 1 && group <= 8) || group == 10 || group == 11) {
            if (!ReportOptionsDialog::ShowReportOptions(group, this)) EnsureFamilyOrEntityChosen();
        } else notYet(QStringLiteral("The options of ") + report::selection::GroupName(group));  // with their engines
        if (group == 1 || group == 2) FillReportList(group);  // the report titles may have changed
        break;
    }
    case 5: output::ShowReportSetup(this); break;
    case 7:
        if (EnsureFamilyOrEntityChosen()) {
            pickers::ShowAccountQualifierDialog();
            ShowQualifierButton();
        }
        break;
    // The start and end dates are picked by one routine, told which end it picks (the two differ only in it).
    case 8: PickDate(1); break;  // PickStartDate
    case 9: PickDate(2); break;  // PickEndDate
    case 11:  // EditFamilies: the families window, told nothing has changed yet
        app::SetFamiliesChanged(false);
        app::startup::ShowFamilyWindow();
        break;
    case 12: StartReport(report::run::kModeScreen); break;
    case 13: {
        // The window shows the books of the month the report is run as of, not the year last loaded.
        int period = 0, calendarYear = 0;
        report::selection::SelectionAsOf(selectedGroup(), period, calendarYear);
        const int fiscalYear = calendarYear > 0 ? report::selection::FiscalYearOfPeriod(period, calendarYear) : 0;
        if (!pickers::ShowChartSelectionWindow(fiscalYear, period, calendarYear))
            notYet(QStringLiteral("Chart of Accounts Selection"));
        break;
    }
    case 14: {
        app::SetPeriodNames(GLOBAL.sMonthNames);
        int fm = c[99], fy = c[100], tm = c[101], ty = c[102];
        if (app::ShowPeriodRangeDialog(fm, fy, tm, ty, GLOBAL.sMonthNames)) {
            c[99] = static_cast<int16_t>(fm);
            c[100] = static_cast<int16_t>(fy);
            c[101] = static_cast<int16_t>(tm);
            c[102] = static_cast<int16_t>(ty);
            cmdRptSel[14]->setText(app::PeriodRangeCaption(GLOBAL.sMonthNames, fm, fy, tm, ty));
        }
        break;
    }
    case 15: {
        app::SetPeriodNames(GLOBAL.sMonthNames);
        int m = c[107], fy = c[108], ty = c[109];
        if (app::ChooseMonthYear(m, fy, ty, GLOBAL.sMonthNames)) {
            c[107] = static_cast<int16_t>(m);
            c[108] = static_cast<int16_t>(fy);
            c[109] = static_cast<int16_t>(ty);
            cmdRptSel[15]->setText(app::MonthYearCaption(GLOBAL.sMonthNames, m, fy, ty));
        }
        break;
    }
    case 16: {
        app::SetPeriodNames(GLOBAL.sMonthNames);
        int fy = c[105], ty = c[106];
        if (app::ChooseYearRange(fy, ty)) {
            c[105] = static_cast<int16_t>(fy);
            c[106] = static_cast<int16_t>(ty);
            cmdRptSel[16]->setText(app::YearRangeCaption(fy, ty));
        }
        break;
    }
    case 17: {
        int from = c[47], to = c[48];
        pickers::AskPayeeSetRange(from, to);
        c[47] = static_cast<int16_t>(from);
        c[48] = static_cast<int16_t>(to);
        ShowPayeeSetButton();
        break;
    }
    default: break;
    }
    if (index == 3 || index == 4 || index == 5 || index == 7 || (index >= 14 && index <= 17))
        FocusReportListAfterCommand();
}

void ReportSelectionDialog::PickerStartDate(int which, int16_t& month, int16_t& day, int16_t& year) const {
    const QString text = txtDate[which]->text().trimmed();
    if (!text.isEmpty()) {
        int16_t word = 0;
        app::ParseDateText(text, day, month, year, word);
        year = static_cast<int16_t>(app::FourDigitYear(year));
        return;
    }
    // An empty box opens on the end of the period range the Period Range button shows (its month in the year shown
    // beside it): before an entity is loaded the calendar's year is only the program's start-up year.
    const auto& c = GLOBAL.ICommon;
    const int shownMonth = which == 1 ? c[99] : c[101], shownYear = which == 1 ? c[100] : c[102];
    if (shownMonth >= 1 && shownMonth <= 12 && shownYear >= app::kFirstChosenYear && shownYear <= app::kLastChosenYear) {
        month = static_cast<int16_t>(app::CalMonthFromFiscalMonth(shownMonth));
        year = static_cast<int16_t>(shownYear);
        day = static_cast<int16_t>(which == 1 ? 1 : QDate(year, month, 1).daysInMonth());
        return;
    }
    const int fiscal = which == 1 ? GLOBAL.ICommon[0] : GLOBAL.ICommon[15];
    month = static_cast<int16_t>(app::CalMonthFromFiscalMonth(fiscal));
    year = static_cast<int16_t>(app::YrCalNormalFromMonth(fiscal));
    day = static_cast<int16_t>(which == 1 ? 1 : app::PeriodLastDay(std::clamp(fiscal, 1, 12)));
}

void ReportSelectionDialog::PickDate(int which) {
    int16_t month = 0, day = 0, year = 0;
    PickerStartDate(which, month, day, year);
    if (app::calendar_dialog::PickDateFromCalendar(month, day, year)) txtDate[which]->setText(shortDateText(month, day, year));
}

void ReportSelectionDialog::StartReport(int mode) {
    // A family run leaves the current entity on its last member (whatever way it ended, an empty run too): every
    // run starts from the choice's first entity, the account and payee typed in looked up in its books.
    if (!StartGuard && !report::run::RunInProgress()) {
        syncChoiceState();
        TakeChoiceEntity();
    }
    if (!CheckReportPreconditions()) return;
    if (StartGuard) return;  // a second request while a report is being built
    StartGuard = true;
    const int group = selectedGroup();
    if (!report::HasEngine(group)) {
        app::InfoBox(QStringLiteral("The ") + report::selection::GroupName(group) +
                             QStringLiteral(" reports are not available in this version."));
        StartGuard = false;
        return;
    }
    // A qualifier report asks for the qualifier it needs before the report on screen is touched.
    const report::run::RunChoice chosen = BuildRunChoice();
    if (report::run::MissesQualifier(chosen.group, chosen.reportNo)) {
        pickers::ShowAccountQualifierDialog();
        ShowQualifierButton();
        if (report::run::MissesQualifier(chosen.group, chosen.reportNo)) {
            StartGuard = false;
            return;
        }
    }
    // A qualifier that no account of the run passes would show an empty report: named instead, as the report
    // runner names it, and nothing runs.
    if (const std::optional<QString> unknown = report::run::UnknownQualifierText(GLOBAL.sAcctQual, chosen)) {
        app::InfoBox(*unknown);
        StartGuard = false;
        return;
    }
    // What ran, as the recent list and the next start keep it: the choice the run starts from.
    const QString lineText = selectedLineText();
    const QString entry = selectedGroupName() + QStringLiteral(": ") + lineText;
    const report::RecentRun ran = RecentRunOfChoice();
    const int line = SelectedReportPosition() - 1;
    // The engines let window events run: nothing in the dialog may change the choice until the run ends.
    fraEntityFamily->setEnabled(false);
    fraRepSel->setEnabled(false);
    bool done = false;
    {
        const platform::ScriptedActionsPause pause;  // a scripted user waits for the run, as a person does
        done = RunReport && RunReport(mode, BuildRunChoice(), BuildRunHooks());
    }
    fraEntityFamily->setEnabled(true);
    fraRepSel->setEnabled(true);
    // A dialog left open (a run that made no report) looks up in the choice's books again, not in those of the
    // member the run ended on: the Select Account and Select Payee lists show the choice's chart and payees.
    if (!done) TakeChoiceEntity();
    if (done) {
        // Only a report that ran enters the recent list and is opened at the next start.
        RememberLastReport(group, line, ran, lineText);
        if (OnReportRan) OnReportRan(entry, ran);
        if (mode == report::run::kModePrint) {
            repaint();
            if (ReportWindow* report = ReportWindow::instance()) report->cmdReportPrint->click();
        } else {
            hide();
        }
    }
    StartGuard = false;
}

bool ReportSelectionDialog::EnsureFamilyOrEntityChosen() {
    syncChoiceState();
    const int choice = report::FamilyOrEntityChoice();
    QComboBox* box = cboEntityFamily[choice == 2 ? 2 : 1];
    if (box->currentIndex() >= 0 && !box->currentText().isEmpty()) return true;
    // Lists whose reading failed are read again: an empty box then says nothing of the books, and the reading's
    // failure (a lost server, damaged books) was told by it.
    if (box->count() == 0 && ListsUnread) {
        ReadChoiceLists();
        if (ListsUnread) return false;
    }
    if (box->count() == 0) {
        const int answer = app::YesNoCancelBox(QStringLiteral("No entity or families setup.") + kCrLf + kCrLf +
                                                       QStringLiteral("Edit families to add an entity or family."));
        if (answer == 1) cmdRptSel_Click(11);
        else app::SetFocusCbo(box);
        return false;
    }
    show();
    app::SetFocusCbo(box);
    if (box->count() == 1) {
        box->setCurrentIndex(0);
        syncChoiceState();
    } else if (box->isVisible()) {
        box->showPopup();
    }
    return false;
}

bool ReportSelectionDialog::ResolveChosenAccount() {
    // The index is read again (another copy may have added accounts since the dialog read it).
    ledger::legacy::accounts::ReadAccountIndex();
    QString text = cboRptSel[2]->currentText();
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char(' ')) ++lead;
    text = app::ActNameCase(text.mid(lead));
    // The current account's own name stands for itself in full, blanks and all.
    if (text == app::RTrimmed(GLOBAL.sActName)) text = GLOBAL.sActName;
    // A family lists each member's account of the number chosen, or of the name chosen: the run looks it up in
    // every member, so that a name the dialog's entity (the first member) lacks is no refusal when another member
    // holds it, and a number stays a number (it is no name of the first member's).
    const report::run::RunChoice choice = BuildRunChoice();
    if (choice.familyChosen) {
        const QString typed = app::RTrimmed(text);
        if (report::IsAccountNumberText(typed)) {
            if (report::selection::FamilyHoldsAccount(choice.chosenName, typed)) {
                GLOBAL.lActNo = typed.toLong();
                GLOBAL.sActName = typed.leftJustified(255, QLatin1Char(' '));
                cboRptSel[2]->setEditText(typed);
                return true;
            }
        } else if (!typed.isEmpty()) {
            // A whole name first, the loaded member's or another's (as the family's list gives it): never the
            // loaded member's account whose name only begins with it.
            if (pickers::FindAccountWhole(typed) >= 1) {
                cboRptSel[2]->setEditText(GLOBAL.sActName.trimmed());
                return true;
            }
            QString name = report::selection::FamilyHoldsAccount(choice.chosenName, typed) ? typed : QString();
            if (name.isEmpty()) {
                // The beginning of a name: the one name of the family's accounts that begins with it, or, when
                // several do, the one chosen from the family's list opened at them.
                const QStringList begun = report::selection::FamilyAccountNamesBeginningWith(choice.chosenName, typed);
                if (begun.size() == 1) {
                    name = begun.front();
                } else if (begun.size() > 1) {
                    name = report::selection::SelectFamilyAccount(choice.chosenName, typed);
                    if (name.isEmpty()) return false;
                }
            }
            if (!name.isEmpty()) {
                GLOBAL.lActNo = 0;
                GLOBAL.sActName = name.leftJustified(255, QLatin1Char(' '));
                cboRptSel[2]->setEditText(name);
                return true;
            }
            // Else a name with its qualifier ("NAME/QUALIFIER") of the loaded member's.
            QString found = text;
            int silent = -1;
            if (pickers::ResolveAccountText(found, silent) >= 1) {
                cboRptSel[2]->setEditText(GLOBAL.sActName.trimmed());
                return true;
            }
        }
    }
    int mode = 0;
    if (pickers::ResolveAccountText(text, mode) < 1) return false;
    cboRptSel[2]->setEditText(GLOBAL.sActName.trimmed());
    return true;
}

void ReportSelectionDialog::StepAccountInBox(int direction) {
    // Ctrl+Up and Ctrl+Down in the Account box: the previous or next account in display order. A name typed over
    // the current account's is found first and tested before the step moves on; an empty box steps from the
    // current account.
    QString typed = cboRptSel[2]->currentText();
    qsizetype lead = 0;
    while (lead < typed.size() && typed[lead] == QLatin1Char(' ')) ++lead;
    const QString text = app::ActNameCase(typed.mid(lead));
    long position = 0;
    int step = direction;
    if (text.isEmpty()) {
        step = 0;
    } else if (app::RTrimmed(text).compare(app::RTrimmed(GLOBAL.sActName), Qt::CaseInsensitive) != 0) {
        // A name not found steps from where it would stand in the index (the search leaves the current account
        // as it was), so Ctrl+Up and Ctrl+Down go to the names either side of the typed text.
        pickers::FindAccountByName(text, position);
        position = std::labs(position);
        step = 0;
    }
    pickers::StepAccount(step, direction, position);
    cboRptSel[2]->setEditText(app::RTrimmed(GLOBAL.sActName));
    cboRptSel[2]->setFocus();
}

bool ReportSelectionDialog::ResolveChosenPayee() {
    // The box shows "NAME/FOR": the For text follows the first "/".
    QString name = cboRptSel[3]->currentText(), forText;
    if (const qsizetype slash = name.indexOf(QLatin1Char('/')); slash > 0) {
        forText = name.mid(slash + 1);
        name = name.left(slash);
    }
    // The index is read again (another copy may have added payees); the report's kind decides whether a payee,
    // a payor or either is looked for.
    ledger::legacy::payee_index::ReadPayeeIndex();
    int mode = 0;
    if (pickers::ResolvePayeeText(name, forText, PayeeKindOfReport(), mode) < 1) return false;
    cboRptSel[3]->setEditText(app::PayNameAndFor(GLOBAL.sPayName, GLOBAL.sPayFor));
    return true;
}

bool ReportSelectionDialog::CheckReportPreconditions() {
    if (!EnsureFamilyOrEntityChosen()) return false;
    const int group = selectedGroup();
    if (group < 1 || !optRptSel[group]->isEnabled()) {
        platform::ui().messageBox({QStringLiteral("User does not have permission to view this report.") + kCrLf + kCrLf +
                                       QStringLiteral("Request user profile for this user to be changed by Administrator."),
                                   GLOBAL.sTitle, platform::MB_OK, platform::MB_ICONNONE, platform::MB_DEFBUTTON1});
        return false;
    }
    const int p = SelectedReportPosition();
    if (p == 0 || IsHeadingRow(p - 1)) {
        // No report chosen: the first report line (or the one after the heading) is offered, nothing runs.
        if (lstRepSel->count() > 0) {
            lstRepSel->setCurrentRow(ReportRowAt(p == 0 ? 0 : p - 1));
            if (lstRepSel->isEnabled()) lstRepSel->setFocus();
        }
        return false;
    }
    int failed = 0;
    if (group == 6 && p == 1 && cboRptSel[2]->isEnabled()) {
        if (!ResolveChosenAccount()) failed = 2;
    } else if (group == 7 && p >= 1 && p <= 3 && cboRptSel[3]->isEnabled()) {
        if (!ResolveChosenPayee()) failed = 3;
    } else if (group == 5) {
        RefreshJournalAccountBox();
        const int kindIndex = cboRptSel[1]->currentIndex();
        if (kindIndex < 0 || cboRptSel[1]->currentText().isEmpty()) failed = 1;
        else if (kindIndex != 12 && (LoadedJournalKind != kindIndex + 1 || cboRptSel[4]->currentIndex() < 0))
            failed = 4;
    }
    if (failed) {
        FocusSelectionBox(failed);
        show();
        return false;
    }
    if (txtDate[1]->isEnabled()) return ValidateDateRange();
    return true;
}

bool ReportSelectionDialog::ValidateDateRange() {
    QString start = txtDate[1]->text();
    while (start.endsWith(QLatin1Char(' '))) start.chop(1);
    QString end = txtDate[2]->text();
    while (end.endsWith(QLatin1Char(' '))) end.chop(1);
    const bool startOk = app::ParseTypedDate(start);
    txtDate[1]->setText(start);
    if (!startOk) {
        app::SetFocusTxt(txtDate[1]);
        return false;
    }
    const bool endOk = app::ParseTypedDate(end);
    txtDate[2]->setText(end);
    if (!endOk) {
        app::SetFocusTxt(txtDate[2]);
        return false;
    }
    const QString five = QStringLiteral("     ");
    if (!start.trimmed().isEmpty() && end.trimmed().isEmpty()) {
        const int answer = app::YesNoCancelBoxDefNo(QStringLiteral("No End date.") + kCrLf + kCrLf +
                                                            QStringLiteral("Set End date = Start date:") + kCrLf + five +
                                                            start + QStringLiteral("?"));
        if (answer != platform::IDYES) {
            app::SetFocusTxt(txtDate[2]);
            return false;
        }
        end = start;
        txtDate[2]->setText(end);
    } else if (start.trimmed().isEmpty() && !end.trimmed().isEmpty()) {
        const int answer = app::YesNoCancelBoxDefNo(QStringLiteral("End date:") + kCrLf + five + end + kCrLf +
                                                            QStringLiteral("but no Start date.") + kCrLf + kCrLf +
                                                            QStringLiteral("Delete End date?"));
        if (answer != platform::IDYES) {
            app::SetFocusTxt(txtDate[1]);
            return false;
        }
        end.clear();
        txtDate[2]->clear();
    }
    // January's place in the fiscal year: 0 when the year starts in January.
    const int k = (GLOBAL.sCalendar.indexOf(QStringLiteral("Jan")) + 1) / 3;
    int16_t day = 0, month = 0, year = 0, word = 0;
    app::ParseDateText(start, day, month, year, word);
    GLOBAL.ICommon[80] = word;
    if (word != 0) {
        const int fm = fiscalMonthOf(month, k);
        if (fm < GLOBAL.IFromMonth) GLOBAL.IFromMonth = fm;
    }
    app::ParseDateText(end, day, month, year, word);
    GLOBAL.ICommon[81] = word;
    bool result = true;
    // By full dates: the packed words of the years 1945 to 1979 run backwards.
    if (app::DayNumberOfDateWord(GLOBAL.ICommon[81]) < app::DayNumberOfDateWord(GLOBAL.ICommon[80])) {
        const int answer = app::YesNoCancelBoxDefNo(QStringLiteral("End date:") + kCrLf + five + end + kCrLf +
                                                            QStringLiteral("before Start date:") + kCrLf + five + start +
                                                            kCrLf + kCrLf + QStringLiteral("Set End date = Start date?"));
        if (answer == platform::IDYES) {
            GLOBAL.ICommon[81] = GLOBAL.ICommon[80];
            txtDate[2]->setText(start);
        } else {
            app::SetFocusTxt(txtDate[2]);
            result = false;
        }
    }
    if (GLOBAL.ICommon[81] != 0) {
        app::ParseDateText(txtDate[2]->text(), day, month, year, word);
        const int fm = fiscalMonthOf(month, k);
        if (fm > GLOBAL.IToMonth) GLOBAL.IToMonth = fm;
    }
    return result;
}

// ---- keyboard and focus cues --------------------------------------------------------------------------------

void ReportSelectionDialog::RepSelKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape) {
        cmdRptSel_Click(2);
        return;
    }
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (plain && key == Qt::Key_F1) Tag = QStringLiteral("F1");
    else if (plain && key == Qt::Key_F3) Tag = QStringLiteral("F3");
    else if (plain && key == Qt::Key_F4) Tag = QStringLiteral("F4");
    else {
        int shift = 0;
        if (modifiers & Qt::ShiftModifier) shift |= 1;
        if (modifiers & Qt::ControlModifier) shift |= 2;
        if (modifiers & Qt::AltModifier) shift |= 4;
        if (key < 256) app::KeyDownPrintForm(key, shift);
    }
}

void ReportSelectionDialog::RepSelKeyUp() {
    if (Tag.isEmpty()) return;
    // One press, one command: the key is spent once it has acted.
    const QString tag = Tag;
    Tag.clear();
    if (tag == QLatin1String("F1")) {
        app::ShowFormHelp(windowTitle());
        FocusReportListAfterCommand();  // from a command button back to the list; other controls keep the focus
    } else if (tag == QLatin1String("F3")) {
        StartReport(report::run::kModeScreen);
    }
}

void ReportSelectionDialog::AccessKeyPress(QChar key) {
    const QChar upper = key.toUpper();
    Tag.clear();
    for (int i = 1; i <= 17; ++i) {
        QPushButton* b = cmdRptSel[static_cast<size_t>(i)];
        if (b == nullptr || !b->isEnabled() || accessKeyOf(b->text()) != upper) continue;
        if (b->isVisible()) {
            b->setFocus();
            cmdRptSel_Click(i);
        }
        return;
    }
    for (int g = 1; g <= 12; ++g) {
        if (optRptSel[g]->isVisible() && optRptSel[g]->isEnabled() && accessKeyOf(optRptSel[g]->text()) == upper) {
            optRptSel[g]->setFocus();
            return;
        }
    }
    for (int i = 1; i <= 4; ++i) {
        if (accessKeyOf(lblRptSel[i]->text()) != upper) continue;
        if (cboRptSel[i]->isEnabled()) {
            cboRptSel[i]->setFocus();
            return;
        }
    }
}

void ReportSelectionDialog::setFrameCue(QWidget* frame, bool on) {
    if (on) app::GotFocusFra(frame);
    else app::LostFocusFra(frame);
}

bool ReportSelectionDialog::handleKey(QWidget* w, QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool alt = mods & Qt::AltModifier;
    const bool anyModifier = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    auto focusTo = [](QWidget* target) {
        app::SetFocusTxt(target);
        return true;
    };
    for (int g = 1; g <= 12; ++g) {
        if (w != optRptSel[g]) continue;
        if (key == Qt::Key_End) { FocusGroupOption(LastSelectableGroup); return true; }
        if (key == Qt::Key_Home) { FocusGroupOption(FirstSelectableGroup); return true; }
        // Left and Right never move between the options: they go to the report list.
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            if (!e->isAutoRepeat() && lstRepSel->isEnabled()) lstRepSel->setFocus();
            return true;
        }
        RepSelKeyDown(key, mods);
        if (key == Qt::Key_Escape) return true;
        if (!e->text().isEmpty() && e->text()[0].isLetterOrNumber() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            AccessKeyPress(e->text()[0]);
            return true;
        }
        return false;
    }
    if (w == lstRepSel) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            FocusGroupOption(selectedGroup());
            return true;
        }
        RepSelKeyDown(key, mods);
        return key == Qt::Key_Escape;
    }
    for (int i = 1; i <= 2; ++i) {
        if (w != optEntityFamily[i]) continue;
        if (key == Qt::Key_Home) return focusTo(optEntityFamily[1]);
        if (key == Qt::Key_End) return focusTo(optEntityFamily[2]);
        RepSelKeyDown(key, mods);
        return key == Qt::Key_Escape;
    }
    for (int i = 1; i <= 2; ++i) {
        if (w != cboEntityFamily[i]) continue;
        if (cboEntityFamily[i]->view()->isVisible()) ListOpen = true;
        if (key == Qt::Key_Right) return focusTo(cmdRptSel[11]);
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && (ListOpen || anyModifier)) return false;
        if (key == Qt::Key_Up) {
            if (i == 1) focusTo(cmdRptSel[12]);
            else if (optEntityFamily[1]->isEnabled()) focusTo(optEntityFamily[1]);
            return true;
        }
        // Down in a closed box steps to the next name, as in any list box; it never leaves the box for the Entity
        // option, whose focus would switch the choice to an entity.
        if (key == Qt::Key_Down) return false;
        RepSelKeyDown(key, mods);
        return key == Qt::Key_Escape;
    }
    for (int i = 1; i <= 4; ++i) {
        if (w != cboRptSel[i] && !(cboRptSel[i]->lineEdit() && w == cboRptSel[i]->lineEdit())) continue;
        bool consumed = false;
        if (i == 2 && selectedGroup() == 6 && (mods & Qt::ControlModifier) &&
            (key == Qt::Key_Up || key == Qt::Key_Down)) {
            StepAccountInBox(key == Qt::Key_Up ? -1 : 1);
            consumed = true;
        }
        RepSelKeyDown(key, mods);
        return consumed || key == Qt::Key_Escape;
    }
    for (int i = 1; i <= 2; ++i) {
        if (w != txtDate[i]) continue;
        if (key == Qt::Key_Up) return focusTo(cmdRptSel[i == 1 ? 8 : 9]);
        if (key == Qt::Key_Down) return focusTo(i == 1 ? cmdRptSel[9] : cmdRptSel[14]);
        if (key == Qt::Key_Left && alt) return focusTo(cmdRptSel[i == 1 ? 8 : 9]);
        RepSelKeyDown(key, mods);
        if (key == Qt::Key_Escape) return true;
        const QString text = e->text();
        if (text.size() == 1 && text[0].isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            int code = text[0].unicode();
            app::DateBoxKeyFilter(code, txtDate[i]);
            if (code == 0) return true;
            if (code != text[0].unicode()) {
                txtDate[i]->insert(QString(QChar(code)));
                return true;
            }
        }
        return false;
    }
    if (w == cmdRptSel[8]) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) return focusTo(txtDate[1]);
        if (key == Qt::Key_Up) { FocusGroupOption(selectedGroup()); return true; }
        if (key == Qt::Key_Down) return focusTo(cmdRptSel[9]);
    } else if (w == cmdRptSel[9]) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) return focusTo(txtDate[2]);
        if (key == Qt::Key_Up) return focusTo(cmdRptSel[8]);
        if (key == Qt::Key_Down) return focusTo(cmdRptSel[14]);
    }
    for (int i = 1; i <= 17; ++i) {
        if (w != cmdRptSel[static_cast<size_t>(i)]) continue;
        RepSelKeyDown(key, mods);
        if (key == Qt::Key_Escape) return true;
        if (!e->text().isEmpty() && e->text()[0].isLetterOrNumber() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            AccessKeyPress(e->text()[0]);
            return true;
        }
        return false;
    }
    if (w == this) {
        // The dialog's own keys (no control holds the focus): F1 opens the help at once; the function keys that act
        // on their release (F3) are the controls', so here they only go on to the print key like any other key.
        // Esc still hides the dialog, as its Cancel button does.
        if (key == Qt::Key_F1) {
            app::ShowFormHelp(windowTitle());
            return true;
        }
        if (key == Qt::Key_Escape) {
            RepSelKeyDown(key, mods);
            return true;
        }
        int shift = 0;
        if (mods & Qt::ShiftModifier) shift |= 1;
        if (mods & Qt::ControlModifier) shift |= 2;
        if (mods & Qt::AltModifier) shift |= 4;
        if (key < 256) app::KeyDownPrintForm(key, shift);
        return false;
    }
    return false;
}

bool ReportSelectionDialog::eventFilter(QObject* watched, QEvent* event) {
    // A Family/Entity box whose list was dropped down keeps Up and Down for its list until it loses the focus.
    if (event->type() == QEvent::Show)
        for (int i = 1; i <= 2; ++i)
            if (watched == cboEntityFamily[i]->view()) ListOpen = true;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || w->window() != this) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handleKey(w, static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) RepSelKeyUp();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool in = event->type() == QEvent::FocusIn;
        // A choice that gets the focus from a key (Tab, an access key) is scrolled into view. A click gives it the
        // focus where the user sees it: the choices stay put under the pointer, or the line clicked in the report
        // list would move away from it as it is chosen. Nor do they move when the window gets the keyboard back or
        // the focus returns to the list after a command (a date chosen): the frames stay where the user left them.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (in && fraChoices->isAncestorOf(w) && reason != Qt::MouseFocusReason &&
            reason != Qt::ActiveWindowFocusReason && !FocusBackInPlace)
            scrChoices->ensureWidgetVisible(w);
        for (int g = 1; g <= 12; ++g) {
            if (w != optRptSel[g]) continue;
            setFrameCue(optRptSel[g], in);
            setFrameCue(fraExpSel, in);
            if (in) FocusRegion = 2;
        }
        for (int i = 1; i <= 2; ++i) {
            if (w == optEntityFamily[i]) {
                // The two options are one stop of Tab and Shift+Tab, the chosen one: Tab passes over the other
                // without choosing it, and goes from the chosen option on to its box; Shift+Tab stops at the chosen
                // option (its box is where it came from), so that the keys go on backwards past the frame. A click
                // or the access key chooses the option and puts the focus in its box.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
                if (in && tabbed && !optEntityFamily[i]->isChecked()) {
                    focusNextPrevChild(reason == Qt::TabFocusReason);
                    break;
                }
                setFrameCue(optEntityFamily[i], in);
                if (in) FamilyOptionGotFocus(i, reason != Qt::BacktabFocusReason);
            }
            if (w == cboEntityFamily[i]) {
                setFrameCue(fraEntityFamily, in);
                // Its own list taking the focus while it is dropped down is no loss of the focus.
                if (!in && !cboEntityFamily[i]->view()->isVisible()) ListOpen = false;
            }
        }
        for (int i = 1; i <= 4; ++i) {
            if (w != cboRptSel[i]) continue;
            setFrameCue(fraFunction, in);
            setFrameCue(lblRptSel[i], in);
            if (in) SelectionBoxGotFocus(i);
            else if (QLineEdit* edit = cboRptSel[i]->lineEdit()) edit->setCursorPosition(0);
        }
        for (int i = 1; i <= 2; ++i)
            if (w == txtDate[i] && in) txtDate[i]->selectAll();
        for (int i = 1; i <= 17; ++i) {
            if (w != cmdRptSel[static_cast<size_t>(i)]) continue;
            setFrameCue(w, in);
            QWidget* frame = nullptr;
            if (i == 8 || i == 9 || i == 14 || i == 15 || i == 16) frame = fraDate;
            else if (i == 7 || i == 13 || i == 17) frame = fraFunction;
            else if (i == 11) frame = fraEntityFamily;
            if (frame) setFrameCue(frame, in);
        }
        if (w == chkRptSel[1]) setFrameCue(w, in);
        if (w == lstRepSel) {
            setFrameCue(fraExpList, in);
            if (in) {
                FamilyOrEntityChanged();
                // The keys bring the first line in when none is chosen; a click chooses the line it is on, and the
                // first line chosen first would scroll the list under the pointer.
                if (SelectedReportPosition() == 0 && lstRepSel->count() > 0 &&
                    static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
                    lstRepSel->setCurrentRow(ReportRowAt(0));
            }
        }
        break;
    }
    case QEvent::Enter: {
        QList<QWidget*> buttons;
        for (int i = 1; i <= 17; ++i) buttons.append(cmdRptSel[static_cast<size_t>(i)]);
        if (qobject_cast<QPushButton*>(w)) {
            app::UnboldAllButtons(buttons);
            app::MouseMoveCmd(w);
        } else if (qobject_cast<QGroupBox*>(w) || w == fraRepSel || w == fraChoices || w == this) {
            app::UnboldAllButtons(buttons);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        for (int i = 1; i <= 4; ++i)
            if (w == lblRptSel[i]) FocusSelectionBox(i);
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}
