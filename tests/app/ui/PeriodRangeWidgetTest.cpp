/*
 * Checks the dialogs that pick months, years and ranges of them, along with the helpers that
 * normalise, order, count and caption those values. Tests that need month names set
 * GLOBAL.sCalendar first, because SetPeriodNames builds the names from it, and call
 * ResetCommonArea at the end since GLOBAL outlives the test. The dialogs take months and years by
 * reference, as both the opening choice and the answer. Refusals are read back from ui->shown(),
 * so an empty list there means that nothing was refused.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/PeriodRanges.h"
#include "app/ui/PeriodRangeDialog.h"
#include "app/ui/MonthYearDialog.h"
#include "app/ui/MonthRangeDialog.h"
#include "app/ui/YearRangeDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

TEST(PeriodRange, DecemberToJanuaryInOneAprilYearIsRefusedUntilTheYearsDiffer) {
    TempFolders folders;
    ScopedScriptedUi ui;
    // Three letters a month in the order of the business year, then the year. Months are numbered
    // by their place in this list, so here 9 is December and 10 is January.
    GLOBAL.sCalendar = "AprMayJunJulAugSepOctNovDecJanFebMar2023";
    QString names;
    app::SetPeriodNames(names);
    bool stayedOpen = false;
    QString thirteenth;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<PeriodRangeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        thirteenth = dialog->optMthFrom[13]->isHidden() ? "hidden" : "shown";
        dialog->cmdPeriodRange[1]->click();  // O&K
        stayedOpen = dialog->isVisible();
        // 75 is read as 1975. With different years the month order no longer matters, so the
        // second OK goes through.
        dialog->cboYear[1]->lineEdit()->setText("75");
        dialog->cmdPeriodRange[1]->click();
    });
    // 9 comes before 10 in the list, yet within the single year 2023 December falls after January,
    // which is why the first OK is refused.
    int fromMonth = 9, fromYear = 2023, toMonth = 10, toYear = 2023;
    EXPECT_TRUE(app::ShowPeriodRangeDialog(fromMonth, fromYear, toMonth, toYear, names));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(thirteenth, "hidden");
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text, "From month is after To month for the same year.");
    EXPECT_EQ(fromMonth, 9);
    EXPECT_EQ(fromYear, 1975);
    EXPECT_EQ(toMonth, 10);
    EXPECT_EQ(toYear, 2023);
    ResetCommonArea();
}

// From and To share their months' access keys: Alt and a month's letter chooses that month in the list in use,
// where Qt only moved the focus between the two lists. To January while From is December (one year) moves From to
// January, and the note under the lists says so; the next choice in order clears it.
TEST(PeriodRange, AccessKeysChooseInTheListInUseAndAMovedFromIsNamed) {
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2023";
    QString names;
    app::SetPeriodNames(names);
    QStringList seen;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<PeriodRangeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the keys below would
        // go to the dialog instead of the focused option.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Builds the key from the letter after the ampersand: Ma&y gives Y, 24 places after A, so
        // Key_A + 24. It goes to the focused widget and not to option, so the dialog has to work
        // out which list is meant.
        const auto altKey = [dialog](QRadioButton* option) {
            const QString text = option->text();
            const QChar letter = text.at(text.indexOf(u'&') + 1).toUpper();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                            Qt::Key(Qt::Key_A + (letter.unicode() - u'A')), Qt::AltModifier);
        };
        const auto state = [dialog] {
            return QStringLiteral("%1-%2 %3").arg(dialog->ChosenMonth(1)).arg(dialog->ChosenMonth(2)).arg(
                dialog->lblRangeNote->text());
        };
        dialog->optMthTo[12]->setFocus();
        // Both lists start at 12. To 1 would precede From 12, so From drops to 1 and the note
        // appears; To 3 then fits after From 1, so From stays and the note is cleared.
        altKey(dialog->optMthTo[1]);  // January
        seen << state();
        altKey(dialog->optMthTo[3]);  // March, in the To list still
        seen << state();
        dialog->optMthFrom[1]->setFocus();
        altKey(dialog->optMthFrom[2]);  // February, now in From
        seen << state();
        dialog->cmdPeriodRange[1]->click();
    });
    int fromMonth = 12, fromYear = 2023, toMonth = 12, toYear = 2023;
    EXPECT_TRUE(app::ShowPeriodRangeDialog(fromMonth, fromYear, toMonth, toYear, names));
    EXPECT_EQ(seen, (QStringList{"1-1 From moved to January: within one year From cannot come after To.", "1-3 ",
                                 "2-3 "}));
    EXPECT_EQ(fromMonth, 2);
    EXPECT_EQ(toMonth, 3);
    EXPECT_TRUE(ui->shown().isEmpty());
    ResetCommonArea();
}

TEST(PeriodRange, YearTextsOrdersAndCounts) {
    struct Case {
        QString in;
        bool valid;
        QString out;
    };
    // Accepted years run from 1950 to 2049. Short years get a century: 49 becomes 2049 and 75
    // becomes 1975. Leading zeros do not count, so 007 is 7 and then 2007. A refused text is left
    // as typed.
    for (const Case& c : {Case{"75", true, "1975"}, Case{"5", true, "2005"}, Case{"49", true, "2049"},
                          Case{"2050", false, "2050"}, Case{"1949", false, "1949"},
                          Case{"075", true, "1975"}, Case{"0075", true, "1975"}, Case{"007", true, "2007"}}) {
        QString text = c.in;
        EXPECT_EQ(app::NormalYearText(text), c.valid) << c.in.toStdString();
        EXPECT_EQ(text, c.out);
    }
    const QString april = "AprMayJunJulAugSepOctNovDecJanFebMar2023";
    // Order follows the calendar and not the place in the list: February is 11 and May is 2, yet
    // this is in order.
    EXPECT_TRUE(app::IsCalendarOrderOK(11, 2, april));   // Feb to May
    EXPECT_FALSE(app::IsCalendarOrderOK(9, 10, april));  // Dec to Jan
    EXPECT_EQ(app::MonthsInRange(11, 2022, 2, 2023), 4);
    EXPECT_EQ(app::CountMonthsInRange(11, 2022, 2, 2023), 4);
    // With no month 13 to stop at, the count ends with the last month of the end year: 12 here,
    // and 2 + 12 = 14 when it starts at month 11 of 2022.
    EXPECT_EQ(app::CountMonthsInRange(1, 2023, 13, 2023), 12);  // an end month the walk never meets
    EXPECT_EQ(app::CountMonthsInRange(11, 2022, 13, 2023), 14);
    EXPECT_TRUE(app::InPeriodRange(1, 2023, 11, 2022, 2, 2023));
    EXPECT_FALSE(app::InPeriodRange(3, 2023, 11, 2022, 2, 2023));
}

// Stored months outside the lists (never set, or damaged) open on the first month; O&K never gives month 0.
TEST(PeriodRange, AMonthOutsideTheListsOpensOnTheFirstMonth) {
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2023";
    QString names;
    app::SetPeriodNames(names);
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<PeriodRangeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->cmdPeriodRange[1]->click();
    });
    // 0 and 14 lie on either side of the lists' range. The years differ, so opening both lists at
    // month 1 raises no order message.
    int fromMonth = 0, fromYear = 2023, toMonth = 14, toYear = 2024;
    EXPECT_TRUE(app::ShowPeriodRangeDialog(fromMonth, fromYear, toMonth, toYear, names));
    EXPECT_EQ(fromMonth, 1);
    EXPECT_EQ(toMonth, 1);
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<MonthYearDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->cmdMonthYear[1]->click();
    });
    int month = -3;
    EXPECT_TRUE(app::ChooseMonthYear(month, fromYear, toYear, names));
    EXPECT_EQ(month, 1);
    EXPECT_TRUE(ui->shown().isEmpty());
    ResetCommonArea();
}

TEST(YearRange, YearsInTheWrongOrderKeepTheDialogOpen) {
    TempFolders folders;
    ScopedScriptedUi ui;
    bool stayedOpen = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<YearRangeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->cmdYearRange[1]->click();
        stayedOpen = dialog->isVisible();
        // 25 is read as 2025, which puts To after From 2024, so this OK is accepted.
        dialog->cboYear[2]->lineEdit()->setText("25");
        dialog->cmdYearRange[1]->click();
    });
    int fromYear = 2024, toYear = 2023;
    EXPECT_TRUE(app::ChooseYearRange(fromYear, toYear));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text, "From Year:\r\n2024\r\nis after To Year:\r\n2023");
    EXPECT_EQ(fromYear, 2024);
    EXPECT_EQ(toYear, 2025);
    EXPECT_EQ(app::YearRangeCaption(1999, 2000), "&Year Range (99 - 00)...");
}

TEST(MonthRange, ChoosingToBeforeFromMovesFromAndOkNeverFails) {
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2023";
    QString names;
    app::SetPeriodNames(names);
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<MonthRangeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // From follows To down to 3, so the range is not reversed and OK has nothing to refuse.
        dialog->optMthTo[3]->click();  // To March while From is June
        dialog->cmdMthRange[1]->click();
    });
    int fromMonth = 6, toMonth = 12;
    EXPECT_TRUE(app::ChooseMonthRange(fromMonth, toMonth, names));
    EXPECT_EQ(fromMonth, 3);
    EXPECT_EQ(toMonth, 3);
    EXPECT_TRUE(ui->shown().isEmpty());
    // Month 0 is captioned as the first month, Jan.
    EXPECT_EQ(app::MonthRangeCaption(names, 0, 12), "&Month Range (Jan-Dec)...");
    ResetCommonArea();
}

TEST(PeriodRange, CaptionsAndTheReportDateLine) {
    ResetCommonArea();
    GLOBAL.sCalendar = "AprMayJunJulAugSepOctNovDecJanFebMar2023";
    QString names;
    app::SetPeriodNames(names);
    // Month numbers become names through the April calendar: 1 is Apr, 12 is Mar. The years are
    // printed as passed, last two digits only.
    EXPECT_EQ(app::PeriodRangeCaption(names, 1, 2023, 12, 2024), "Period R&ange (Apr 23 - Mar 24)...");
    EXPECT_EQ(app::MonthYearCaption(names, 9, 2021, 2023), "&Month && Year (Dec 21 - 23)...");
    // Packed date: years since 1980 times 512, month times 32, plus the day. 1980 + 19 = 1999, and
    // the whole is 9728 + 32 + 5 = 9765.
    const int16_t jan5 = int16_t(19 * 512 + 1 * 32 + 5);  // 5 January 1999
    GLOBAL.ICommon[81] = jan5;
    // With only ICommon[81] set the line is empty. Once both entries hold the same day, that day
    // is printed once, its number padded to two places.
    EXPECT_EQ(app::DateRangeText(), "");
    GLOBAL.ICommon[80] = jan5;
    EXPECT_EQ(app::DateRangeText(), "For: Jan  5 99");
    ResetCommonArea();
}

TEST(MonthYear, InvalidYearIsRefusedAndAMonthIsReturned) {
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2023";
    QString names;
    app::SetPeriodNames(names);
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<MonthYearDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // 2050 is outside the accepted years, so the first OK reports it and leaves the dialog
        // open for the corrections that follow; 5 becomes 2005.
        dialog->cboYear[2]->lineEdit()->setText("2050");
        dialog->cmdMonthYear[1]->click();
        dialog->cboYear[2]->lineEdit()->setText("5");
        dialog->optMth[12]->click();
        dialog->cmdMonthYear[1]->click();
    });
    int month = 3, fromYear = 2001, toYear = 2003;
    EXPECT_TRUE(app::ChooseMonthYear(month, fromYear, toYear, names));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text, "Invalid year:\r\n2050");
    EXPECT_EQ(month, 12);
    EXPECT_EQ(fromYear, 2001);
    EXPECT_EQ(toYear, 2005);
    ResetCommonArea();
}
// Each dialog opens at its designed size (or the least size its controls need, where that is more), not at the
// toolkit's default window size, and its fixed border keeps the user from resizing it.
TEST(RangeDialogs, OpenAtTheDesignedSizeAndStayFixed) {
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2023";
    // Static, so that the lambdas below can use it without a capture.
    static QString names;
    app::SetPeriodNames(names);
    struct Case {
        const char* name;
        QSize designedTwips;
        std::function<void()> open;
    } cases[] = {
        {"frmMthRange", {4170, 4155}, [] { int f = 1, t = 12; app::ChooseMonthRange(f, t, names); }},
        {"frmPeriodRange", {4170, 4680},
         [] { int fm = 1, fy = 2023, tm = 12, ty = 2023; app::ShowPeriodRangeDialog(fm, fy, tm, ty, names); }},
        {"frmMonthYear", {3360, 5040},
         [] { int m = 1, fy = 2022, ty = 2023; app::ChooseMonthYear(m, fy, ty, names); }},
        {"frmYearRange", {3360, 1905}, [] { int fy = 2022, ty = 2023; app::ChooseYearRange(fy, ty); }},
    };
    for (const Case& c : cases) {
        QSize shown, least, most, hint;
        QString name;
        WhenModal([&](QWidget* modal) {
            name = modal->objectName();
            shown = modal->size();
            least = modal->minimumSize();
            most = modal->maximumSize();
            hint = modal->minimumSizeHint();
            static_cast<QDialog*>(modal)->reject();
        });
        c.open();
        EXPECT_EQ(name, c.name);
        // 15 twips make a pixel: 4170 by 4155 is 278 by 277. expandedTo takes the larger width and
        // the larger height separately, so the hint may win in one direction only.
        EXPECT_EQ(shown, (c.designedTwips / 15).expandedTo(hint)) << c.name;
        EXPECT_EQ(least, most) << c.name;
    }
    ResetCommonArea();
}
