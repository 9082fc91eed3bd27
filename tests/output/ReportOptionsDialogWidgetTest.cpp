// The eight report option dialogs on real books (an SQLite file), offscreen: what a new entity shows, what OK
// writes into the Entity row, the investment question, the keys without Alt, and a user denied the group's right,
// who saves by no path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QMouseEvent>
#include <QSqlQuery>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/WindowCaptions.h"
#include "app/ui/ScreenGeometry.h"
#include "db/SqlExecutor.h"
#include "output/ui/ReportOptionsDialog.h"
#include "platform/ui/ScriptedActions.h"
#include "support/BooksOnBackend.h"
#include "support/MariaDb.h"
#include "support/ScriptedUi.h"
#include "support/UncutTexts.h"
#include "users/UserProfiles.h"

namespace {

class OptionDialogs : public testing::TestWithParam<platform::Backend> {
protected:
    void SetUp() override {
        if (books.backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*books.maria());
        ASSERT_TRUE(books.ok()) << books.error().toStdString();
        GLOBAL.IEntityNo = 1;
    }
    void TearDown() override {
        users::ClearFunctionRights();
        users::SetCurrentUser(QString(), 0);
        SetTestMode(false);
    }

    // A column of entity 1 as the books hold it.
    int stored(const QString& column) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Entity WHERE Entity_No = 1"), rs,
                       error, true);
        EXPECT_EQ(error, 0);
        if (!rs || rs->eof()) return -99999;
        return rs->Field(column).toInt();
    }
    void store(const QString& column, int value) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QStringLiteral("UPDATE Entity SET ") + column + QStringLiteral(" = ") + QString::number(value) +
                           QStringLiteral(" WHERE Entity_No = 1"),
                       rs, error, false);
        ASSERT_EQ(error, 0);
    }
    // Opens the group's dialog modally and plays the script's lines in it.
    void playModal(int group, const QString& script) {
        platform::StartScriptedActions(script);
        ReportOptionsDialog::ShowReportOptions(group);
    }
    // A dialog shown without a modal loop, for the key tests.
    std::unique_ptr<ReportOptionsDialog> open(int group) {
        auto d = std::make_unique<ReportOptionsDialog>(group);
        d->Form_Load();
        d->show();
        d->activateWindow();
        QApplication::processEvents();
        return d;
    }

    testsupport::BooksOnBackend books{GetParam(), [](QSqlDatabase db) {
                                          QSqlQuery q(db);
                                          q.exec("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (1, 'New Books')");
                                      }};
};

QStringList checkedBoxes(const ReportOptionsDialog& d) {
    QStringList out;
    for (const auto& [index, box] : d.chk)
        if (box->isChecked()) out << box->text();
    return out;
}

}  // namespace

TEST_P(OptionDialogs, NewEntityIncomeOptionsAndOkKeepTheBalanceBits) {
    QStringList seen;
    {
        auto d = open(1);
        seen = checkedBoxes(*d);
        for (const auto& group : d->opt)
            for (const auto& [index, button] : group)
                if (button->isChecked()) seen << button->text();
        seen << d->cboPercent->currentText();
    }
    playModal(1, QStringLiteral("waitfor frmRptIncOptions\nclick chkRptIncOpt1\nclick cmdRptIncOpt2"));
    EXPECT_EQ(seen, QStringList({"&Accounts", "Currenc&y Symbols($)", "Commas (&,)", "Analysis Re&ports",
                                 "C&umulative Subtotals", "Indent Names (12 Month)", "Sections &from COA",
                                 "Account Qualifier (&/)", "&Variance", "&Budget", "&Expense", "&Monthly",
                                 "0 (x%)"}));
    EXPECT_EQ(stored("Rpt_Opt_ISBS"), 4);
    EXPECT_EQ(stored("Rpt_Opt_ISBS2"), 0);
    EXPECT_EQ(stored("Rpt_Opt_IS_PercentNo"), 0);
    playModal(2, QStringLiteral("waitfor frmRptBalOptions\nclick cmdRptBalOpt2"));
    EXPECT_EQ(stored("Rpt_Opt_ISBS"), 4);
    EXPECT_EQ(GLOBAL.ICommon[27], 4);
}

TEST_P(OptionDialogs, SortWordsTaxAndPercentFrom) {
    playModal(5, QStringLiteral("waitfor frmRptTransEntryOptions\nclick optRptTEOpt3\nclick optRptTEOpt24\n"
                                "click cmdRptTEOpt1"));
    EXPECT_EQ(stored("Rpt_Sort_Trans_Entry"), 50);
    for (int word : {85, 0}) {
        store(QStringLiteral("Rpt_Sort_Trans_Entry"), word);
        auto d = open(5);
        EXPECT_TRUE(d->opt[0][1]->isChecked()) << word;
        EXPECT_TRUE(d->opt[1][1]->isChecked()) << word;
    }
    store(QStringLiteral("Rpt_Opt_Tax"), 32);
    playModal(3, QStringLiteral("waitfor frmRptTaxOptions\nclick cmdRptTaxOpt1"));
    EXPECT_EQ(stored("Rpt_Opt_Tax"), 0);
    playModal(4, QStringLiteral("waitfor frmRptInvOptions\nclick chkRptInvOpt1\nclick optPercentFrom4\n"
                                "click cmdRptInvOpt1"));
    EXPECT_EQ(stored("Rpt_Opt_Inv") & 768, 768);
    EXPECT_EQ(stored("Rpt_Opt_Inv") & 1, 1);
}

TEST_P(OptionDialogs, InvestmentOkWithoutASaleBoxAsksAndYesChecksUnrealized) {
    books.ui().addAnswers({"No", "Yes"});
    playModal(4, QStringLiteral("waitfor frmRptInvOptions\nclick cmdRptInvOpt1\nclick cmdRptInvOpt1"));
    const auto& shown = books.ui().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, "One of the following must be selected:\r\n   [ ] Unrealized\r\n   [ ] Sold This Year\r\n"
                             "   [ ] Sold Prior Years\r\n\r\nSelect  [x] Unrealized?");
    EXPECT_EQ(shown[0].icon, platform::MB_ICONNONE);
    EXPECT_EQ(shown[0].buttons, QStringList({"Yes", "No", "Cancel"}));
    EXPECT_EQ(stored("Rpt_Opt_Inv"), 1);
    EXPECT_EQ(stored("Rpt_Opt_Inv2"), 0);
}

TEST_P(OptionDialogs, ReportTitlesChosenThenCancelAreKept) {
    books.ui().addAnswers({"STATEMENT OF OPERATIONS"});
    playModal(1, QStringLiteral("waitfor frmRptIncOptions\nclick chkRptIncOpt1\nclick cmdRptIncOpt1\n"
                                "click cmdRptIncOpt3"));
    ASSERT_EQ(books.ui().shown().size(), 1);
    EXPECT_EQ(books.ui().shown()[0].answer.trimmed(), "STATEMENT OF OPERATIONS");
    EXPECT_EQ(stored("Rpt_Opt_IS_Titles"), 5);  // the sixth entry (the first is the normal titles), stored at once
    EXPECT_EQ(stored("Rpt_Opt_ISBS"), 0);       // Cancel wrote no option
}

TEST_P(OptionDialogs, ADeniedUserSavesByNoPath) {
    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), 303, true);
    store(QStringLiteral("Rpt_Opt_Tax"), 32);
    auto d = open(3);
    EXPECT_FALSE(d->okButton()->isEnabled());
    for (const auto& [index, box] : d->chk) EXPECT_FALSE(box->isEnabled()) << index;
    for (const auto& group : d->opt)
        for (const auto& [index, button] : group) EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(d->cmd[2]->isEnabled());
    EXPECT_TRUE(d->cmd[3]->isEnabled());
    d->okButton()->click();
    PressKey(d.get(), Qt::Key_Return, QStringLiteral("\r"));  // Enter where no button has the focus: OK's
    PressKey(d->cmd[3], Qt::Key_F3);
    PressKey(d->cmd[3], Qt::Key_K, QStringLiteral("k"));
    d->SaveOptions();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(stored("Rpt_Opt_Tax"), 32);
    PressKey(d->cmd[2], Qt::Key_Return, QStringLiteral("\r"));  // Enter on Cancel still cancels
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stored("Rpt_Opt_Tax"), 32);
    // Another group's right is not touched.
    playModal(8, QStringLiteral("waitfor frmRptCOAOptions\nclick cmdRptCoaOpt1"));
    EXPECT_EQ(stored("Rpt_Opt_COA"), 0);
    EXPECT_EQ(stored("Rpt_Opt_Tax"), 32);
}

// Enter on a command button is that button's click; on any other control it is OK's.
TEST_P(OptionDialogs, EnterOnAButtonIsThatButtonElsewhereOk) {
    {
        auto d = open(8);
        d->chk[1]->setChecked(false);  // "&Group Names": an inverted bit, stored as 1
        d->cmd[2]->setFocus();
        PressKey(d->cmd[2], Qt::Key_Return, QStringLiteral("\r"));  // Cancel
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(stored("Rpt_Opt_COA"), 0);
    }
    {
        auto d = open(8);
        d->chk[1]->setChecked(false);
        d->chk[2]->setFocus();
        PressKey(d->chk[2], Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(stored("Rpt_Opt_COA"), 1);
    }
}

// A denied user finds every option group closed, the balance sheets' time period and the combined portfolio's
// order among them, and OK with them.
TEST_P(OptionDialogs, ADeniedUserFindsEveryOptionGroupClosed) {
    users::SetCurrentUser(QStringLiteral("ann"), 1);
    for (const auto& [group, right] : {std::pair{2, 302}, std::pair{4, 304}, std::pair{1, 301}}) {
        users::SetFunctionDenied(users::CurrentUserChangeColumn(), right, true);
        auto d = open(group);
        EXPECT_FALSE(d->okButton()->isEnabled()) << group;
        for (const auto& buttons : d->opt)
            for (const auto& [index, button] : buttons)
                EXPECT_FALSE(button->isEnabled()) << group << " " << button->objectName().toStdString();
        for (const auto& [index, box] : d->chk) EXPECT_FALSE(box->isEnabled()) << group << " " << index;
        EXPECT_TRUE(d->cmd[group <= 2 ? 3 : 2]->isEnabled()) << group;  // Cancel
    }
}

TEST_P(OptionDialogs, LettersDigitsHomeEndAndTheKey3) {
    GLOBAL.FocusCueOn = true;
    auto inc = open(1);
    QCheckBox* commas = inc->chk[9];
    commas->setFocus();
    QApplication::processEvents();
    // The focus cue: the control and its frame bold, the frame's other controls not.
    EXPECT_TRUE(commas->font().bold());
    EXPECT_TRUE(inc->fraPrint->font().bold());
    EXPECT_FALSE(inc->chk[1]->font().bold());
    inc->opt[2][6]->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(inc->fraPrint->font().bold());
    EXPECT_TRUE(inc->fraOpt[2]->font().bold());
    EXPECT_FALSE(inc->opt[2][7]->font().bold());
    commas->setFocus();
    QApplication::processEvents();
    PressKey(commas, Qt::Key_3, QStringLiteral("3"), Qt::KeypadModifier);  // the numeric pad's 3: another key
    EXPECT_FALSE(inc->chk[13]->isChecked());
    PressKey(commas, Qt::Key_3, QStringLiteral("3"));
    EXPECT_TRUE(inc->chk[13]->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), inc->chk[13]);
    PressKey(inc->chk[13], Qt::Key_G, QStringLiteral("g"));
    EXPECT_TRUE(inc->chk[1]->isChecked());
    PressKey(inc->opt[0][3], Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), inc->opt[0][1]);
    PressKey(inc->opt[1][4], Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), inc->opt[1][5]);
    // The hover cue of a button goes when the mouse moves over the background.
    app::MouseMoveCmd(inc->cmd[3]);
    EXPECT_TRUE(inc->cmd[3]->font().bold());
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(inc.get(), &move);
    EXPECT_FALSE(inc->cmd[3]->font().bold());
    inc->reject();

    auto bal = open(2);
    PressKey(bal->chk[1], Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), bal->chk[14]);
    bal->opt[0][2]->setChecked(true);
    bal->opt[1][2]->setChecked(true);
    PressKey(bal->chk[14], Qt::Key_E, QStringLiteral("e"));
    EXPECT_TRUE(bal->opt[0][1]->isChecked());   // the summary group's "Print D&etail"
    EXPECT_FALSE(bal->opt[1][1]->isChecked());  // never the detail group's
    bal->reject();

    // "Sort for Combined Portfolio" shows no focus cue.
    auto inv = open(4);
    inv->opt[3][2]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), inv->opt[3][2]);
    EXPECT_FALSE(inv->opt[3][2]->font().bold());
    EXPECT_FALSE(inv->fraOpt[3]->font().bold());
    inv->opt[0][1]->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(inv->opt[0][1]->font().bold());
    inv->reject();

    SetTestMode(false);
    {
        // The consolidating master boxes: test mode only; out of sight, their letters change nothing.
        auto hidden = open(8);
        EXPECT_FALSE(hidden->fraMaster->isVisible());
        PressKey(hidden->chk[1], Qt::Key_D, QStringLiteral("d"));
        EXPECT_FALSE(hidden->chk[9]->isChecked());
        PressKey(hidden->chk[1], Qt::Key_C, QStringLiteral("c"));
        EXPECT_TRUE(hidden->chk[7]->isChecked());
        PressKey(hidden->chk[1], Qt::Key_F, QStringLiteral("f"));
        EXPECT_TRUE(hidden->chk[10]->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), hidden->chk[10]);
        hidden->reject();
    }
    SetTestMode(true);
    auto coa = open(8);
    EXPECT_TRUE(coa->fraMaster->isVisible());
    PressKey(coa->chk[1], Qt::Key_D, QStringLiteral("d"));
    EXPECT_TRUE(coa->chk[9]->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), coa->chk[9]);
    const bool before = coa->chk[1]->isChecked();
    PressKey(coa->chk[1], Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(coa->chk[1]->isChecked(), before);
    coa->reject();

    auto tba = open(6);
    PressKey(tba->chk[3], Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), tba->chk[10]);
    PressKey(tba->chk[3], Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), tba->chk[9]);
    tba->reject();
}

INSTANTIATE_TEST_SUITE_P(Backends, OptionDialogs, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? std::string("MariaDb")
                                                                           : std::string("Sqlite");
                         });


// Every group's dialog opens within a screen too small for its options (800 x 500, as 1600 x 1000 at scale 2): the
// options scroll and the command buttons stay in view. On a large screen none scrolls.
TEST_P(OptionDialogs, EveryGroupsDialogOpensWithinASmallScreenWithItsCommandsInView) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    for (const QRect screen : {QRect(0, 0, 1600, 1000), QRect(0, 0, 800, 500)}) {
        ScreenGeometry::SetMonitorLayout({screen});
        for (int g : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
            SCOPED_TRACE(testing::Message() << "group " << g << " on " << screen.width());
            auto d = open(g);
            d->show();
            QApplication::processEvents();
            EXPECT_TRUE(screen.contains(QRect(d->pos(), d->size() + app::WindowFrameSize(d.get()))))
                << d->x() << "," << d->y() << " " << d->width() << "x" << d->height();
            if (screen.width() > 800) { EXPECT_EQ(d->findChild<QScrollArea*>("scrFittedContent"), nullptr); }
            for (size_t i = 1; i < d->cmd.size(); ++i) {
                QPushButton* button = d->cmd[i];
                SCOPED_TRACE(button->text().toStdString());
                EXPECT_TRUE(d->rect().contains(QRect(button->mapTo(d.get(), QPoint(0, 0)), button->size())));
                EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
            }
        }
    }
}

// On a screen too narrow for a dialog's columns side by side (800 x 500, the 1600 x 1000 screen at scale 2; the
// return dialog's three columns are wider), its texts still show whole: the right-hand column goes below the others
// rather than into a scroll area that scrolls sideways ("Decimal places for Percentages (%):" cut at the edge).
TEST_P(OptionDialogs, OnANarrowScreenEveryGroupsTextsShowWhole) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    const QRect screen(0, 0, 800, 500);
    ScreenGeometry::SetMonitorLayout({screen});
    for (int g : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
        SCOPED_TRACE(testing::Message() << "group " << g);
        auto d = open(g);
        EXPECT_LE(d->width() + app::WindowFrameSize(d.get()).width(), screen.width());
        if (auto* area = d->findChild<QScrollArea*>("scrFittedContent")) {
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        }
        EXPECT_EQ(CutTexts(d.get()).join(QLatin1Char('\n')).toStdString(), "");
    }
}

// Every group's dialog is wide enough for its title bar to show its caption whole ("Trans by Payee Report Options"
// was cut to "Trans by Paye...port Options"), its fixed size notwithstanding.
TEST_P(OptionDialogs, EveryGroupsCaptionShowsWhole) {
    for (int g : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
        auto d = open(g);
        d->show();
        QApplication::processEvents();
        SCOPED_TRACE(d->windowTitle().toStdString());
        const QRect area = app::AvailableAreaFor(d.get());
        const int wanted = std::min(app::CaptionBarWidth(d.get(), d->windowTitle()),
                                    area.width() - app::WindowFrameSize(d.get()).width());
        EXPECT_GE(d->width(), wanted);
    }
}
