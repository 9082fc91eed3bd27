// The range dialogs driven by their keys, year boxes and spinners, as a user would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <array>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QApplication>
#include <QWindow>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/PeriodRanges.h"
#include "app/ui/MonthYearDialog.h"
#include "app/ui/MonthRangeDialog.h"
#include "app/ui/PeriodRangeDialog.h"
#include "app/ui/RangeDialog.h"
#include "app/ui/YearRangeDialog.h"
#include "output/ui/ReplaceDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "DialogTestHelpers.h"

namespace {

QString JanuaryNames() {
    GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2023";
    QString names;
    app::SetPeriodNames(names);
    return names;
}

// Keys typed into the window as the keyboard gives them (access keys and the window's shortcuts included), one
// after the other with no pause between them: nothing the window does later (a timer, a delayed click) runs in
// between. "Alt+R", "Ctrl+A", "Enter" or the characters of a text ("2007").
void TypeAhead(QWidget* window, const QStringList& keys) {
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    for (const QString& key : keys) {
        if (key == QLatin1String("Enter")) {
            QTest::keyClick(handle, Qt::Key_Return);
        } else if (key.startsWith(QLatin1String("Alt+")) || key.startsWith(QLatin1String("Ctrl+"))) {
            const Qt::KeyboardModifier modifier =
                key.startsWith(QLatin1String("Alt+")) ? Qt::AltModifier : Qt::ControlModifier;
            QTest::keyClick(handle, key.back().toLower().toLatin1(), modifier);
        } else {
            for (QChar c : key) QTest::keyClick(handle, c.toLatin1());
        }
    }
}

void Spin(QScrollBar* bar, bool upArrow) {
    bar->triggerAction(upArrow ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

}  // namespace

TEST(PeriodRangeKeys, LettersHomeEndArrowsYearKeysAndF3) {
    TempFolders folders;
    ScopedScriptedUi ui;
    RecordedHelp help(folders, {"periodrange.htm"});
    const QString names = JanuaryNames();
    std::vector<std::pair<int, int>> steps;  // chosen From and To after each step
    QStringList years;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<PeriodRangeDialog*>(modal);
        ASSERT_NE(d, nullptr);
        auto chosen = [&] { steps.emplace_back(d->ChosenMonth(1), d->ChosenMonth(2)); };
        PressKey(d->cmdPeriodRange[1], Qt::Key_R, "r");  // the From list's chosen month takes the focus
        EXPECT_EQ(d->focusWidget(), d->optMthFrom[3]);
        PressKey(d->optMthFrom[3], Qt::Key_End);  // From December: To follows the active From list
        chosen();
        PressKey(d->optMthFrom[12], Qt::Key_Home);  // From January
        chosen();
        PressKey(d->optMthFrom[1], Qt::Key_T, "t");  // into the To list
        PressKey(d->optMthTo[12], Qt::Key_M, "m");   // To March by its access letter
        chosen();
        PressKey(d->optMthTo[3], Qt::Key_Left);  // across to the From list's chosen option
        EXPECT_EQ(d->focusWidget(), d->optMthFrom[1]);
        EXPECT_EQ(d->activeList, 1);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(d->optMthFrom[1], &repeat);  // a repeat is swallowed
        EXPECT_EQ(d->activeList, 1);
        chosen();

        PressKey(d->cboYear[1], Qt::Key_Plus, "+");  // 2024
        years << d->cboYear[1]->currentText();
        PressKey(d->cboYear[1], Qt::Key_X, "x");  // refused
        years << d->cboYear[1]->currentText();
        Spin(d->vsbYear[1], false);  // down arrow: a year earlier
        years << d->cboYear[1]->currentText();
        Spin(d->vsbYear[1], true);  // up arrow: a year later
        years << d->cboYear[1]->currentText();
        PressKey(d->cboYear[2], Qt::Key_Minus, "-");  // 2022
        years << d->cboYear[2]->currentText();
        PressKey(d->cboYear[2], Qt::Key_Escape);  // back to the year the dialog opened with
        years << d->cboYear[2]->currentText();
        EXPECT_TRUE(d->isVisible());

        PressKey(d->cmdPeriodRange[2], Qt::Key_H, "h");
        PressKey(d->optMthFrom[1], Qt::Key_F1);
        PressKey(d->cmdPeriodRange[3], Qt::Key_F3);  // 2024 after 2023: refused
        EXPECT_TRUE(d->isVisible());
        Spin(d->vsbYear[1], false);  // 2023 again
        PressKey(d->cmdPeriodRange[3], Qt::Key_K, "k");
    });
    int fromMonth = 3, fromYear = 2023, toMonth = 8, toYear = 2023;
    EXPECT_TRUE(app::ShowPeriodRangeDialog(fromMonth, fromYear, toMonth, toYear, names));
    const std::vector<std::pair<int, int>> expected{{12, 12}, {1, 12}, {1, 3}, {1, 3}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(years, QStringList({"2024", "2024", "2023", "2024", "2022", "2023"}));
    EXPECT_EQ(help.opened(), QStringList({"periodrange.htm", "periodrange.htm"}));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text, "From Year:\r\n2024\r\nis after To Year:\r\n2023");
    EXPECT_EQ(fromMonth, 1);
    EXPECT_EQ(toMonth, 3);
    EXPECT_EQ(fromYear, 2023);
    EXPECT_EQ(toYear, 2023);
}

TEST(YearRangeKeys, SpinnerStopsAtTheEndsAndEscapeWithoutChangesCancels) {
    TempFolders folders;
    ScopedScriptedUi ui;
    QStringList seen;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<YearRangeDialog*>(modal);
        ASSERT_NE(d, nullptr);
        Spin(d->vsbYear[2], true);  // up arrow on 2049: nothing later
        seen << d->cboYear[2]->currentText();
        Spin(d->vsbYear[1], false);  // down arrow on 1950: nothing earlier
        seen << d->cboYear[1]->currentText();
        PressKey(d->cmdYearRange[1], Qt::Key_T, "t");
        seen << (d->focusWidget() == d->cboYear[2] || d->focusWidget() == d->cboYear[2]->lineEdit() ? "to box"
                                                                                                    : "elsewhere");
        d->cboYear[2]->lineEdit()->setText("199");
        PressKey(d->cboYear[2], Qt::Key_9, "9");
        PressKey(d->cboYear[2], Qt::Key_9, "9");  // a fifth digit is refused
        seen << d->cboYear[2]->currentText();
        PressKey(d->cboYear[2], Qt::Key_Escape);  // changed: the opening text comes back
        seen << d->cboYear[2]->currentText();
        PressKey(d->cboYear[2], Qt::Key_Escape);  // unchanged: the dialog is cancelled
    });
    int fromYear = 1950, toYear = 2049;
    EXPECT_FALSE(app::ChooseYearRange(fromYear, toYear));
    EXPECT_EQ(seen, QStringList({"2049", "1950", "to box", "1999", "2049"}));
    EXPECT_EQ(fromYear, 1950);
    EXPECT_EQ(toYear, 2049);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST(MonthYearKeys, HomeEndLettersAndADoubleClickConfirm) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString names = JanuaryNames();
    QList<int> months;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<MonthYearDialog*>(modal);
        ASSERT_NE(d, nullptr);
        PressKey(d->optMth[5], Qt::Key_End);
        months << d->ChosenMonth();
        PressKey(d->optMth[12], Qt::Key_Home);
        months << d->ChosenMonth();
        PressKey(d->optMth[1], Qt::Key_Y, "y");  // Ma&y
        months << d->ChosenMonth();
        PressKey(d->optMth[5], Qt::Key_R, "r");
        EXPECT_TRUE(d->focusWidget() == d->cboYear[1] || d->focusWidget() == d->cboYear[1]->lineEdit());
        PressKey(d->cboYear[1], Qt::Key_Greater, ">");  // 2002
        QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(d->optMth[7], &press);
    });
    int month = 3, fromYear = 2001, toYear = 2003;
    EXPECT_TRUE(app::ChooseMonthYear(month, fromYear, toYear, names));
    EXPECT_EQ(months, QList<int>({12, 1, 5}));
    EXPECT_EQ(month, 7);
    EXPECT_EQ(fromYear, 2002);
    EXPECT_EQ(toYear, 2003);
}

TEST(MonthRangeKeys, ArrowsCrossListsAndF3ConfirmsInOrder) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString names = JanuaryNames();
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<MonthRangeDialog*>(modal);
        ASSERT_NE(d, nullptr);
        PressKey(d->optMthFrom[4], Qt::Key_Right);  // To list active, its chosen month focused
        EXPECT_EQ(d->focusWidget(), d->optMthTo[9]);
        PressKey(d->optMthTo[9], Qt::Key_A, "a");  // To April, not before From
        EXPECT_EQ(d->ChosenMonth(1), 4);
        PressKey(d->optMthTo[4], Qt::Key_F, "f");  // To February: From follows again
        PressKey(d->optMthTo[2], Qt::Key_F3);
    });
    int fromMonth = 4, toMonth = 9;
    EXPECT_TRUE(app::ChooseMonthRange(fromMonth, toMonth, names));
    EXPECT_EQ(fromMonth, 2);
    EXPECT_EQ(toMonth, 2);
}

// Keys typed ahead are taken in the order typed: an access key's option or check box is chosen before the Enter
// typed right after it confirms the dialog (the button's own click would come a tenth of a second later, after the
// dialog had closed without it).
TEST(TypedAhead, AccessKeysAreTakenBeforeTheKeysTypedAfterThem) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString names = JanuaryNames();
    // Month & Year: Alt+R, Ctrl+A, "2007", Alt+T, Ctrl+A, "2007", Alt+U (June), Enter.
    WhenModal([](QWidget* modal) {
        modal->activateWindow();
        QApplication::setActiveWindow(modal);
        TypeAhead(modal, {"Alt+R", "Ctrl+A", "2007", "Alt+T", "Ctrl+A", "2007", "Alt+U", "Enter"});
    });
    int month = 12, fromYear = 2006, toYear = 2008;
    EXPECT_TRUE(app::ChooseMonthYear(month, fromYear, toYear, names));
    EXPECT_EQ(month, 6);
    EXPECT_EQ(fromYear, 2007);
    EXPECT_EQ(toYear, 2007);

    // Replace: "Match &case" by Alt+C, then Enter (Find Next) at once.
    ReplaceDialog replace;
    replace.cboFind->setEditText(QStringLiteral("Oak"));
    WhenModal([](QWidget* modal) {
        modal->activateWindow();
        QApplication::setActiveWindow(modal);
        TypeAhead(modal, {"Alt+C", "Enter"});
    });
    replace.exec();
    EXPECT_EQ(replace.answerTag, "Find");
    EXPECT_TRUE(replace.chkMatchCase->isChecked());

    // A box entered from the keyboard has its text selected at once: the keys typed after Alt+N, read in two
    // batches with the program running in between, all land in the box ("40", not the "0" that would replace a
    // "4" selected late).
    ReplaceDialog again;
    again.cboFind->setEditText(QStringLiteral("Oak"));
    WhenModal([](QWidget* modal) {
        modal->activateWindow();
        QApplication::setActiveWindow(modal);
        TypeAhead(modal, {"Alt+C", "Alt+N", "4"});
        QApplication::processEvents();
        TypeAhead(modal, {"0", "Enter"});
    });
    again.exec();
    EXPECT_EQ(again.answerTag, "Find");
    EXPECT_EQ(again.cboFind->currentText(), "40");
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST(RangeDialogTexts, CaptionsAccessKeysAndDefaultButtons) {
    TempFolders folders;
    const QString names = JanuaryNames();
    PeriodRangeDialog period(names);
    MonthRangeDialog months(names);
    MonthYearDialog monthYear(names);
    YearRangeDialog years;
    struct Case {
        QDialog* dialog;
        QString caption;
        std::array<QPushButton*, 4> buttons;
        QStringList labels;  // frames or year labels
    };
    const Case cases[] = {
        {&period, "Period Range", period.cmdPeriodRange, {period.fraMthFrom->title(), period.fraMthTo->title(),
                                                          period.lblYear[1]->text()}},
        {&months, "Month Range", months.cmdMthRange, {months.fraMthFrom->title(), months.fraMthTo->title()}},
        {&monthYear, "Month & Year", monthYear.cmdMonthYear, {monthYear.lblYear[1]->text(), monthYear.lblYear[2]->text()}},
        {&years, "Year Range", years.cmdYearRange, {years.lblYear[1]->text(), years.lblYear[2]->text()}},
    };
    const QList<QStringList> labels = {{"F&rom:", "&To:", "Y&ear:"}, {"F&rom:", "&To:"},
                                       {"F&rom Year:", "&To Year:"}, {"F&rom Year:", "&To Year:"}};
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.dialog->windowTitle(), c.caption);
        EXPECT_EQ(c.buttons[1]->text(), "O&K");
        EXPECT_EQ(c.buttons[2]->text(), "Cancel");
        EXPECT_EQ(c.buttons[3]->text(), "&Help");
        EXPECT_TRUE(c.buttons[1]->isDefault()) << c.caption.toStdString();
        EXPECT_EQ(c.labels, labels[i]);
    }
    // The month options carry the access letters of the month names, May on its third letter.
    EXPECT_EQ(period.optMthFrom[5]->text(), "Ma&y");
    EXPECT_TRUE(period.optMthTo[1]->text().startsWith("&J"));
    EXPECT_TRUE(period.optMthFrom[13]->isHidden());
    // The year lists run from 2049 down to 1950.
    EXPECT_EQ(years.cboYear[1]->count(), 100);
    EXPECT_EQ(years.cboYear[1]->itemText(0), "2049");
    EXPECT_EQ(years.cboYear[1]->itemText(99), "1950");
}

TEST(YearRangeKeys, LeavingAYearBoxChecksIt) {
    TempFolders folders;
    ScopedScriptedUi ui;
    QStringList seen;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<YearRangeDialog*>(modal);
        ASSERT_NE(d, nullptr);
        d->activateWindow();
        d->cboYear[1]->setFocus();
        QApplication::processEvents();
        d->cboYear[1]->lineEdit()->setText("75");
        d->cboYear[2]->setFocus();  // leaving: 75 is 1975
        QApplication::processEvents();
        seen << d->cboYear[1]->currentText();
        d->cboYear[2]->lineEdit()->setText("2050");
        d->cmdYearRange[1]->setFocus();  // leaving an invalid year: the box, and the focus comes back
        QApplication::processEvents();
        seen << (d->focusWidget() == d->cboYear[2] || d->focusWidget() == d->cboYear[2]->lineEdit() ? "back" : "gone");
        d->cboYear[2]->lineEdit()->setText("1980");
        d->cmdYearRange[1]->click();
    });
    int fromYear = 2000, toYear = 2001;
    EXPECT_TRUE(app::ChooseYearRange(fromYear, toYear));
    EXPECT_EQ(seen, QStringList({"1975", "back"}));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text, "Invalid year:\r\n2050");
    EXPECT_EQ(fromYear, 1975);
    EXPECT_EQ(toYear, 1980);
}

// A year typed into a year box with its text selected replaces it, digit by digit, and is the year the dialog
// gives: in every dialog with year boxes, From 2006 over 2008 and To 2007 over 2008 (Enter in the To box confirms),
// and a two-digit year typed and left is read 19xx or 20xx.
TEST(YearBoxTyping, ATypedYearIsTheYearTaken) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString names = JanuaryNames();
    auto typeInto = [](QComboBox* box, const char* typed) {
        box->setFocus(Qt::TabFocusReason);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, QLatin1String(typed));
    };
    struct Case {
        const char* dialog;
        const char* fromTyped;
        const char* toTyped;
        int fromYear, toYear;
    };
    const Case cases[] = {{"period", "2006", "2007", 2006, 2007}, {"monthyear", "2006", "2007", 2006, 2007},
                          {"yearrange", "2006", "2007", 2006, 2007}, {"yearrange", "97", "05", 1997, 2005},
                          {"monthyear", "1950", "2049", 1950, 2049}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.fromTyped + " " + c.toTyped);
        QStringList shown;
        WhenModal([&](QWidget* modal) {
            auto* d = qobject_cast<RangeDialog*>(modal);
            ASSERT_NE(d, nullptr);
            d->activateWindow();
            typeInto(d->cboYear[1], c.fromTyped);
            shown << d->cboYear[1]->currentText();
            typeInto(d->cboYear[2], c.toTyped);
            shown << d->cboYear[2]->currentText();
            QTest::keyClick(d->cboYear[2], Qt::Key_Return);
            QApplication::processEvents();
            if (d->isVisible()) d->reject();  // Enter did not confirm: the expectations below fail
        });
        int fromMonth = 1, toMonth = 12, month = 12, fromYear = 2008, toYear = 2008;
        const QString dialog = QLatin1String(c.dialog);
        const bool confirmed = dialog == "period"      ? app::ShowPeriodRangeDialog(fromMonth, fromYear, toMonth,
                                                                                    toYear, names)
                               : dialog == "monthyear" ? app::ChooseMonthYear(month, fromYear, toYear, names)
                                                       : app::ChooseYearRange(fromYear, toYear);
        EXPECT_EQ(shown, QStringList({QLatin1String(c.fromTyped), QLatin1String(c.toTyped)}));
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(fromYear, c.fromYear);
        EXPECT_EQ(toYear, c.toYear);
        EXPECT_TRUE(ui->shown().isEmpty());
        ui->clearShown();
    }
}
