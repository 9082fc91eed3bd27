/*
 * Drives the option box, the security type picker and the tab stepper through real Qt widgets,
 * checking what they show and what their callers get back. Opening a dialog blocks, so a dialog
 * test hands its key presses and clicks to WhenModal first and only then makes the opening call.
 * The callback copies widget state into the test's locals while the dialog is up. Months and
 * selections travel through arguments, whereas the type code is held by the application between
 * SetSelTypeCode and GetSelTypeCode.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/OptionBox.h"
#include "app/SecurityTypes.h"
#include "app/ui/StepTab.h"
#include "app/ui/OptionBoxDialog.h"
#include "app/ui/SelectTypeDialog.h"
#include "platform/ui/QtUiService.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace platform;

namespace {
// Each name is padded with spaces to 12 characters, 144 in all, so month m starts at (m - 1) * 12:
// May, month 5, at 48.
const QString kMonths = QStringLiteral(
    "January     February    March       April       May         June        July        August      "
    "September   October     November    December    ");

// Runs the month picker on the real dialog; act drives it. Returns the month afterwards.
int16_t PickMonth(int16_t month, std::function<void(OptionBoxDialog&)> act, bool* confirmed = nullptr) {
    ScopedUi qt(std::make_unique<QtUiService>());
    WhenModal([act](QWidget* modal) {
        auto* dialog = qobject_cast<OptionBoxDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    // Blocks until the callback above has closed the dialog. month is this function's own copy, so
    // the value returned is the starting month with any confirmed choice applied.
    const bool ok = app::ChooseFromMonthList(month, kMonths, 7, 40);
    if (confirmed) *confirmed = ok;
    return month;
}
}  // namespace

TEST(OptionBoxDialog, MonthBoxShowsTwelveKeyedOptions) {
    TempFolders folders;
    QStringList texts;
    int visible = 0;
    QString ok, cancel, help, title;
    bool okDefault = false;
    int checked = 0;
    const int16_t month = PickMonth(6, [&](OptionBoxDialog& d) {
        title = d.windowTitle();
        for (auto* option : d.optButton) {
            if (!option->isHidden()) ++visible;
            texts << option->text().trimmed();
        }
        // Options count from 1 for the caller but from 0 in optButton: June, month 6, is found at
        // index 5. checked stays 0 if none is set.
        for (int i = 0; i < 21; ++i)
            if (d.optButton[i]->isChecked()) checked = i + 1;
        ok = d.cmdOptionBox[1]->text();
        cancel = d.cmdOptionBox[2]->text();
        help = d.cmdOptionBox[3]->text();
        okDefault = d.cmdOptionBox[1]->isDefault();
        PressKey(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(month, 6);  // Escape leaves the month alone
    EXPECT_EQ(title, "Month");
    EXPECT_EQ(visible, 12);
    EXPECT_EQ(texts[4], "Ma&y");
    EXPECT_EQ(texts[5], "J&une");
    EXPECT_EQ(texts[0], "&January");
    EXPECT_EQ(checked, 6);
    EXPECT_EQ(ok, "O&K");
    EXPECT_EQ(cancel, "Cancel");
    EXPECT_EQ(help, "&Help");
    EXPECT_TRUE(okDefault);
}

TEST(OptionBoxDialog, KeysAndClicksChooseTheMonth) {
    TempFolders folders;
    struct Case {
        const char* name;
        std::function<void(OptionBoxDialog&)> act;
        int16_t expected;
        bool confirmed;
    };
    // Each case starts from March (3). The two that give up press d beforehand, so getting 3 back
    // shows that a choice made in the dialog is dropped unless it is confirmed.
    const Case cases[] = {
        {"letter then Enter", [](OptionBoxDialog& d) { PressKey(&d, Qt::Key_Y, "y"); PressKey(&d, Qt::Key_Return); }, 5, true},
        {"letter then F3", [](OptionBoxDialog& d) { PressKey(&d, Qt::Key_G, "g"); PressKey(&d, Qt::Key_F3); }, 8, true},
        {"End then OK click", [](OptionBoxDialog& d) { PressKey(&d, Qt::Key_End); d.cmdOptionBox[1]->click(); }, 12, true},
        {"Home then OK click", [](OptionBoxDialog& d) { PressKey(&d, Qt::Key_Home); d.cmdOptionBox[1]->click(); }, 1, true},
        {"Cancel click", [](OptionBoxDialog& d) { PressKey(&d, Qt::Key_D, "d"); d.cmdOptionBox[2]->click(); }, 3, false},
        {"title-bar close", [](OptionBoxDialog& d) { PressKey(&d, Qt::Key_D, "d"); d.close(); }, 3, false},
        {"double-click", [](OptionBoxDialog& d) {
             // click() cannot produce a double-click, so the event is built by hand. It goes to
             // index 9, the tenth option, hence October (10) with no OK press.
             QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
             QApplication::sendEvent(d.optButton[9], &dbl);
         }, 10, true},
    };
    for (const Case& c : cases) {
        bool confirmed = false;
        EXPECT_EQ(PickMonth(3, c.act, &confirmed), c.expected) << c.name;
        EXPECT_EQ(confirmed, c.confirmed) << c.name;
    }
}

TEST(OptionBoxDialog, DisplayOnlyBoxGreysOptionsAndOk) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<QtUiService>());
    // These start as the opposite of what is expected, so the test fails if the callback never
    // runs.
    bool optionEnabled = true, okEnabled = true, presetChecked = false;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<OptionBoxDialog*>(modal);
        optionEnabled = d->optButton[0]->isEnabled();
        okEnabled = d->cmdOptionBox[1]->isEnabled();
        presetChecked = d->optButton[1]->isChecked();
        PressKey(d, Qt::Key_F3);  // OK is disabled: nothing happens
        EXPECT_TRUE(d->isVisible());
        d->cmdOptionBox[2]->click();
    });
    int selected = 2, width = 0, top = 0, left = 0;
    // selected counts from 1, so 2 presets optButton[1]. The final false greys the options and OK;
    // the callback leaves by Cancel and the call returns 0.
    EXPECT_EQ(app::ShowOptionBox({"Status", "One", "Two", "Three"}, {0, 1, 1, 1}, 3, selected, width, top,
                                         left, false),
              0);
    EXPECT_FALSE(optionEnabled);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(presetChecked);
}

TEST(OptionBoxDialog, PlacementIsSavedUnderTheCaption) {
    TempFolders folders;
    // A saved size does not replace the laid-out one: 30 columns + 240 twips by 17 rows.
    TempFolders::write(folders.windows() + "/QXWIN.INI", "[Month]\r\nWidth=9000\r\nHeight=7500\r\n");
    QSize size;
    PickMonth(1, [&size](OptionBoxDialog& d) {
        size = d.size();
        d.cmdOptionBox[1]->click();
    });
    // At 15 twips to the pixel this is 3840 / 15 = 256 by 4080 / 15 = 272, well away from the 600
    // by 500 that the saved 9000 by 7500 would give.
    EXPECT_EQ(size, QSize((30 * 120 + 240) / 15, 17 * 240 / 15));
    QFile ini(folders.windows() + "/QXWIN.INI");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    EXPECT_TRUE(text.contains("[Month]")) << text.toStdString();
}

TEST(SelectTypeDialog, IssuerIssueAndAttributeMakeTheCode) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<QtUiService>());
    app::SetSelTypeCode("AC");
    QString code, desc, codeAfterNone, firstIssuer, secondIssuer, listEntry, frame1;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<SelectTypeDialog*>(modal);
        ASSERT_NE(d, nullptr);
        firstIssuer = d->opt1[1]->text();
        secondIssuer = d->opt1[2]->text();
        listEntry = d->lst3->item(14)->text();
        frame1 = d->fra1->title();
        PressKey(d->opt1[2], Qt::Key_M, "m");
        PressKey(d->opt1[6], Qt::Key_2, "2");
        PressKey(d, Qt::Key_B, "b");
        // Row 0 adds no attribute letter, so the code is just issuer and issue, MB; row 14 appends
        // Q and gives MBQ.
        d->lst3->setCurrentRow(0);
        codeAfterNone = d->lblCode->text();
        d->lst3->setCurrentRow(14);  // Q - Zero coupon
        code = d->lblCode->text();
        desc = d->lblDesc->text();
        PressKey(d->cmdSelectType[2], Qt::Key_K, "k");
    });
    EXPECT_TRUE(app::ShowSelectType());
    EXPECT_EQ(firstIssuer, "Other");
    EXPECT_EQ(secondIssuer, "&A - U.S. Corporation");
    EXPECT_EQ(listEntry, "Q - Zero coupon");
    EXPECT_EQ(frame1, "&1 Issuer");
    EXPECT_EQ(codeAfterNone, "MB");
    EXPECT_EQ(code, "MBQ");
    EXPECT_EQ(desc, "Municipal Bond Zero coupon");
    EXPECT_EQ(app::GetSelTypeCode(), "MBQ");
}

TEST(SelectTypeDialog, PreselectsAndCancelKeepsTheCode) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<QtUiService>());
    app::SetSelTypeCode("GBQ");
    QString shown, afterArrow;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<SelectTypeDialog*>(modal);
        shown = d->lblCode->text() + "|" + d->lblDesc->text();
        PressKey(d->opt1[4], Qt::Key_Right);  // to the checked issue option
        PressKey(d, Qt::Key_End);             // the last issue option: Index
        // Only the middle letter has moved, B to X: issuer G and attribute Q are kept. Escape then
        // abandons GXQ, and the stored code is still GBQ.
        afterArrow = d->lblCode->text();
        PressKey(d->opt2[13], Qt::Key_Escape);
    });
    EXPECT_FALSE(app::ShowSelectType());
    EXPECT_EQ(shown, "GBQ|U.S. Government Bond Zero coupon");
    EXPECT_EQ(afterArrow, "GXQ");
    EXPECT_EQ(app::GetSelTypeCode(), "GBQ");
}

TEST(StepTab, WrapsAtBothEnds) {
    QTabWidget tabs;
    // The first tab added becomes current, so stepping starts at index 0: -1 wraps to 2, +1 wraps
    // back to 0, and +1 again goes to 1. addTab gives each page to tabs, which deletes it.
    for (const char* name : {"a", "b", "c"}) tabs.addTab(new QWidget, name);
    app::StepTab(&tabs, -1);
    EXPECT_EQ(tabs.currentIndex(), 2);
    app::StepTab(&tabs, 1);
    EXPECT_EQ(tabs.currentIndex(), 0);
    app::StepTab(&tabs, 1);
    EXPECT_EQ(tabs.currentIndex(), 1);
}
