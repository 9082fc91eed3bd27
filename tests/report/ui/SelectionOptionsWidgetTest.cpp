// "&Options..." of the report selection dialog over the sample books, driven by scripted actions: the options
// dialog of the selected group opens modally, OK writes the entity's option word, and the report list of groups 1
// and 2 is filled again afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "platform/ConnectionLoss.h"
#include "generator/ProgramFolder.h"
#include "platform/ui/ScriptedActions.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/ui/ReportSelectionDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

class SelectionOptions : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterEngine(1, [](report::RunContext&) {});
        report::RegisterReportNames(1, [this](int n) {
            ++namesAsked;
            return QStringLiteral("Income no. %1").arg(n);
        });
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        report::RegisterEngine(1, {});
        report::RegisterReportNames(1, {});
    }
    ReportSelectionDialog* open() {
        ReportSelectionDialog* d = ReportSelectionDialog::load();
        d->show();
        d->activateWindow();
        QApplication::processEvents();
        d->Form_Activate();
        d->optEntityFamily[2]->setFocus();
        QApplication::processEvents();
        d->cboEntityFamily[2]->setCurrentIndex(d->cboEntityFamily[2]->findText(QStringLiteral("Hollis & Mae Tarrow")));
        d->EntityFamilyItemClicked(2);
        return d;
    }
    int16_t word(int column) {
        int16_t w = 0;
        db::entity::GetEntityOption(int16_t(GLOBAL.IEntityNo), column, w);
        return w;
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    int namesAsked = 0;
};

}  // namespace

TEST_F(SelectionOptions, OptionsOpensTheGroupsDialogAndRefillsTheList) {
    ReportSelectionDialog* d = open();
    d->SetGroup(1);
    const int16_t before = word(52);
    const int asked = namesAsked;
    platform::StartScriptedActions(QStringLiteral("click cmdRptSel4\nwaitfor frmRptIncOptions\nclick chkRptIncOpt1\n"
                                                  "click cmdRptIncOpt2\n"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QApplication::activeModalWidget() == nullptr && namesAsked > asked;
        },
        10000));
    EXPECT_EQ(word(52), int16_t(before ^ 4));  // "&Group Names" toggled
    EXPECT_EQ(GLOBAL.ICommon[27], word(52));
    EXPECT_GT(d->lstRepSel->count(), 0);

    // Group 9 has no options dialog; group 10's comes with its index commands.
    d->SetGroup(9);
    d->cmdRptSel_Click(4);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(ui->shown().isEmpty());
    d->SetGroup(10);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        seen = dialog && dialog->objectName() == QLatin1String("frmRptROIOptions");
        if (dialog) dialog->close();
    });
    d->cmdRptSel_Click(4);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(ui->shown().isEmpty());
}

namespace {
void runOk(const QString& sql) {
    db::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    ASSERT_EQ(error, 0) << sql.toStdString();
}

// Notes the income options dialog being shown, however briefly it stays open: its scripted OK may close it before
// a polling timer would ever see it.
class DialogShownWatch : public QObject {
public:
    bool shown = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmRptIncOptions")) shown = true;
        return false;
    }
};

// The income dialog's OK with "&Group Names" (column 52) and "Category &Subtotals" (column 53) toggled; true once the
// dialog has been shown and is closed.
bool toggleTwoWordsAndOk() {
    DialogShownWatch watch;
    qApp->installEventFilter(&watch);
    bool& shown = watch.shown;
    platform::StartScriptedActions(QStringLiteral("click cmdRptSel4\nwaitfor frmRptIncOptions\nclick chkRptIncOpt1\n"
                                                  "click chkRptIncOpt4\nclick cmdRptIncOpt2\n"));
    return QTest::qWaitFor([&shown] { return shown && QApplication::activeModalWidget() == nullptr; }, 10000);
}
}  // namespace

// OK writes the dialog's four words (columns 52 to 55) together: a write refused at the second word leaves the first
// as it was too, and the box says so.
TEST_F(SelectionOptions, OkWritesTheDialogsWordsAllOrNone) {
    ReportSelectionDialog* d = open();
    d->SetGroup(1);
    const int16_t before52 = word(52), before53 = word(53);
    runOk("CREATE TRIGGER RefuseSecondWord BEFORE UPDATE OF Rpt_Opt_ISBS2 ON Entity BEGIN "
          "SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(toggleTwoWordsAndOk());
    EXPECT_EQ(word(52), before52);
    EXPECT_EQ(word(53), before53);
    ASSERT_EQ(ui->shown().size(), 1);
    const QString box = ui->shown().front().text;
    EXPECT_TRUE(box.contains("None of these options was saved.")) << box.toStdString();
    ui->clearShown();

    runOk("DROP TRIGGER RefuseSecondWord");
    ASSERT_TRUE(toggleTwoWordsAndOk());
    EXPECT_EQ(word(52), int16_t(before52 ^ 4));  // the dialog opens on the words of the books
    EXPECT_EQ(word(53), int16_t(before53 ^ 1));
    EXPECT_TRUE(ui->shown().isEmpty());
}

// Books that turn read-only while the program runs (here a session that may only read): the first
// OK says once that the books cannot be written and what is not kept, without an Abort/Retry/Ignore box; the next OK
// says nothing more. The options stay in use.
TEST_F(SelectionOptions, BooksThatMayOnlyBeReadAreToldOnce) {
    ReportSelectionDialog* d = open();
    d->SetGroup(1);
    const int16_t before52 = word(52);
    struct Case {
        const char* name;
        std::function<bool()> refuse, allow;
    };
    const Case cases[] = {
        {"query only", [] { return runOk("PRAGMA query_only = ON"), true; },
         [] { return runOk("PRAGMA query_only = OFF"), true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ForgetBooksReadOnly();
        ASSERT_TRUE(c.refuse());
        const bool closed = toggleTwoWordsAndOk();
        const QList<platform::ShownBox> first = ui->shown();
        ui->clearShown();
        const bool closedAgain = toggleTwoWordsAndOk();
        const QList<platform::ShownBox> second = ui->shown();
        ui->clearShown();
        c.allow();
        ASSERT_TRUE(closed && closedAgain);
        ASSERT_EQ(first.size(), 1);
        EXPECT_TRUE(first[0].text.startsWith("The books can be read but not written")) << first[0].text.toStdString();
        EXPECT_TRUE(first[0].text.contains("report options, families")) << first[0].text.toStdString();
        EXPECT_FALSE(first[0].buttons.contains("Abort"));
        EXPECT_TRUE(second.isEmpty()) << (second.isEmpty() ? "" : second[0].text.toStdString());
        EXPECT_EQ(GLOBAL.ICommon[27], int16_t(before52 ^ 4));  // in use for this session
        EXPECT_EQ(word(52), before52);
    }
    platform::ForgetBooksReadOnly();
}

namespace {
// chattr on a path ("+i" or "-i"): the immutable mark, which even root cannot write past. Empty when it worked, else
// why not.
QString Chattr(const QString& flag, const QString& path) {
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {flag, path});
    if (!chattr.waitForFinished(10000)) return QStringLiteral("chattr did not run: ") + chattr.errorString();
    if (chattr.exitStatus() != QProcess::NormalExit || chattr.exitCode() != 0)
        return QString::fromLocal8Bit(chattr.readAllStandardError()).trimmed();
    return {};
}
// Takes the mark off again however the test ends (the temporary folder can then be removed).
struct ImmutableMark {
    QString path;
    ~ImmutableMark() {
        if (!path.isEmpty()) Chattr(QStringLiteral("-i"), path);
    }
};
}  // namespace

// The books file, or its folder, made immutable while the program has the books open: the first OK of the options
// says once that the books cannot be written, and the refused write leaves the books readable: a report run after it
// is complete, without a box (before, the write failed half-way and left its journal behind, and every later read
// failed with "disk I/O error"). The file's case and the folder's case, each with the report of the sample household.
TEST_F(SelectionOptions, BooksMadeImmutableAreToldOnceAndReportsStillRun) {
    report::RegisterBuiltInEngines();
    ReportSelectionDialog* d = open();
    d->SetGroup(1);
    const QString file = folders.inHome(books::kSampleBooksFile);
    for (const QString& path : {file, folders.home()}) {
        SCOPED_TRACE(path.toStdString());
        platform::ForgetBooksReadOnly();
        ImmutableMark mark;
        if (const QString why = Chattr(QStringLiteral("+i"), path); !why.isEmpty())
            GTEST_SKIP() << "chattr +i is not available here (" << why.toStdString() << ")";
        mark.path = path;
        ASSERT_TRUE(toggleTwoWordsAndOk());
        QList<platform::ShownBox> boxes = ui->shown();
        ui->clearShown();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].text.startsWith("The books can be read but not written")) << boxes[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));

        report::run::RunChoice choice;
        choice.group = 1;
        choice.listPosition = 1;
        choice.reportNo = 4;
        choice.entityChosen = true;
        choice.chosenName = QStringLiteral("Hollis & Mae Tarrow");
        GLOBAL.ICommon[107] = 12;
        GLOBAL.ICommon[108] = 2008;
        GLOBAL.ICommon[109] = 2008;
        EXPECT_TRUE(report::run::RunSelectedReport(report::run::kModeScreen, choice, {}));
        boxes = ui->shown();
        ui->clearShown();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).text.toStdString();
        EXPECT_GT(report::Grid().rows(), 2);
    }
    platform::ForgetBooksReadOnly();
    for (int g = 2; g <= 12; ++g) {
        report::RegisterEngine(g, {});
        report::RegisterReportNames(g, {});
    }
}
