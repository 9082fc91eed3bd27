/*
 * Checks the layout and results of option boxes, plus the month and status pickers built on them,
 * masked key entry and twips conversions. A ScopedScriptedUi takes a list of answers and hands
 * them out in the order boxes appear, so the script must match the sequence of calls. Afterwards
 * the recorded boxes in shown() reveal what the user would have seen. Position and size arguments
 * are both input and output, which is why tests reset or copy them between calls.
 */
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/OptionBox.h"
#include "app/TaxCodes.h"
#include "support/ScriptedUi.h"

using namespace app;

namespace {
// Names are padded to 12 characters, so the name at index i starts at i * 12. The list starts with
// April, making April month 1 and March month 12.
const QString kMonths = QStringLiteral(
    "April       May         June        July        August      September   October     November    "
    "December    January     February    March       ");
}

TEST(BoxRows, PlacesAndClampsTheRows) {
    struct Case {
        int16_t rows, minRows, extra, top, bottom;
        int16_t wantTop, wantBottom, wantHeight;
    };
    // In these cases the height is rows + extra + 2 and also bottom - top + 1: 12 + 2 + 2 = 16,
    // and screen rows 6 to 21 are 16 rows. A top and bottom of 0 ask for centring.
    const Case cases[] = {
        {12, 12, 2, 0, 0, 6, 21, 16},   // centred
        {21, 21, 2, 0, 0, 0, 24, 25},   // too high: bottom capped at 24, top pulled up to 0
        {3, 1, 3, 1, 0, 2, 9, 8},       // top raised to 2
        {10, 1, 3, 4, 30, 4, 18, 15},   // bottom lowered to what the rows need
    };
    for (const Case& c : cases) {
        int16_t rows = c.rows, minRows = c.minRows, extra = c.extra, top = c.top, bottom = c.bottom, height = 0;
        app::BoxRows(rows, minRows, extra, top, bottom, height);
        EXPECT_EQ(top, c.wantTop) << c.rows;
        EXPECT_EQ(bottom, c.wantBottom) << c.rows;
        EXPECT_EQ(height, c.wantHeight) << c.rows;
    }
}

TEST(OptionBoxColumns, ClampsWidthAndKeepsTheBoxOnScreen) {
    // 19 is widened to the minimum of 30, and a left of 0 centres the box on 80 columns: (80 - 30)
    // / 2 = 25, ending at 25 + 30 - 1 = 54.
    int16_t width = 19, left = 0, right = 0;
    OptionBoxColumns(width, left, right);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(left, 25);
    EXPECT_EQ(right, 54);
    width = 90, left = 1;
    OptionBoxColumns(width, left, right);
    EXPECT_EQ(width, 76);
    EXPECT_EQ(left, 2);  // raised to 2; 80 - 76 leaves room for it
}

TEST(ShowOptionBox, MonthsAreLaidOutAndKeyed) {
    ScopedScriptedUi ui({"may"});
    // Element 0 holds the box title, and its key is a filler that keeps both vectors in step;
    // options start at 1.
    std::vector<QString> captions{"Month"};
    std::vector<int16_t> keys{0};
    for (int i = 0; i < 12; ++i) {
        captions.push_back(kMonths.mid(i * 12, 12).trimmed());
        keys.push_back(static_cast<int16_t>(app::MonthHotkeyPosition(captions.back())));
    }
    keys[12] = 3;  // March keyed on its third letter
    int selected = 0, width = 19, top = 0, left = 0;
    // The returned number counts from 1, so May, second after April, gives 2. The script's "may"
    // matches despite the capital and the hotkey mark.
    EXPECT_EQ(ShowOptionBox(captions, keys, 12, selected, width, top, left, true), 2);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(left, 25);
    EXPECT_EQ(top, 6);
    ASSERT_EQ(ui->shown().size(), 1);
    const auto& box = ui->shown()[0];
    EXPECT_EQ(box.kind, "option");
    EXPECT_EQ(box.title, "Month");
    EXPECT_EQ(box.buttons.size(), 12);
    // The recorded buttons count from 0 and leave out the title. The ampersand stands before the
    // hotkey letter, here the third.
    EXPECT_EQ(box.buttons[1], "Ma&y");
    EXPECT_EQ(box.buttons[11], "Ma&rch");
    EXPECT_EQ(box.answer, "May");
}

TEST(ShowOptionBox, TwentyOneOptionsButNotTwentyTwo) {
    std::vector<QString> captions{"Pick"};
    std::vector<int16_t> keys{0};
    for (int i = 1; i <= 22; ++i) {
        captions.push_back(QStringLiteral("Item %1").arg(i));
        keys.push_back(0);
    }
    // "21" picks an option by number; "default" answers the message box that replaces the option
    // box for 22 entries.
    ScopedScriptedUi ui({"21", "default"});
    int selected = 1, width = 0, top = 0, left = 0;
    EXPECT_EQ(ShowOptionBox(captions, keys, 21, selected, width, top, left, true), 21);
    // The first call wrote its layout into these variables, so they are cleared to ask for a fresh
    // one.
    width = top = left = 0;
    EXPECT_EQ(ShowOptionBox(captions, keys, 22, selected, width, top, left, true), 0);
    EXPECT_EQ(width, 30);  // laid out before the count is refused
    EXPECT_EQ(left, 25);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[1].kind, "box");
    EXPECT_EQ(ui->shown()[1].text, "Max Opt Buttons Exceeded");
    EXPECT_EQ(ui->shown()[1].buttons, QStringList{"OK"});
    EXPECT_EQ(ui->shown()[1].icon, platform::MB_ICONNONE);
}

TEST(ChooseFromMonthList, ConfirmSetsTheMonthCancelKeepsIt) {
    ResetCommonArea();
    // SelectMonthBox takes no list of names, so the common area must hold them before it is
    // called.
    GLOBAL.sMonthNames = kMonths;
    ScopedScriptedUi ui({"July", "escape"});
    int16_t month = 3;
    EXPECT_TRUE(app::ChooseFromMonthList(month, kMonths, 7, 40));
    // July is the fourth name from April.
    EXPECT_EQ(month, 4);
    const auto& box = ui->shown()[0];
    EXPECT_EQ(box.title, "Month");
    EXPECT_EQ(box.buttons[1].trimmed(), "Ma&y");
    EXPECT_EQ(box.buttons[2].trimmed(), "J&une");
    EXPECT_EQ(box.defaultButton.trimmed(), "J&une");  // month 3 preselected
    app::SelectMonthBox(month);
    // Escape leaves the month chosen by the first call.
    EXPECT_EQ(month, 4);
    EXPECT_EQ(ui->shown()[1].code, 0);
}

TEST(TaxCodeStatus, TheStatusPickerUsesTheOptionBox) {
    ResetCommonArea();
    app::links() = app::Links{};
    int saved = 0;
    // The callback refers to a local variable, so the links must be cleared again before this test
    // returns.
    app::links().setEntityOption = [&saved](int, int, long value) { saved = static_cast<int>(value); };
    ScopedScriptedUi ui({"Void"});
    int choice = 1, position = 3;
    EXPECT_EQ(app::SelectTransStatus(choice, position, 0, 0), 1);
    EXPECT_EQ(choice, 8);
    EXPECT_EQ(saved, position);
    EXPECT_EQ(ui->shown()[0].title, "Select Status");
    app::links() = app::Links{};
}

TEST(MaskedKey, KeepsTheTrueTextInTheTag) {
    QString tag;
    // The key is changed in place to the asterisk to display, while the capitalised letter goes
    // into the tag. The last argument is the caret position.
    int key = 'a';
    app::MaskedKey(key, tag, 0);
    EXPECT_EQ(key, '*');
    key = 'b';
    app::MaskedKey(key, tag, 1);
    // Backspace with the caret at 2 removes the B before it, turning AB into A.
    key = 8;
    app::MaskedKey(key, tag, 2);
    EXPECT_EQ(tag, "A");
    tag = "WXYZ";
    key = 'q';
    app::MaskedKey(key, tag, 2);
    EXPECT_EQ(tag, "WXQ");  // the part right of the caret goes
    // Code 46 removes the character at the caret, so W goes and XQ remains.
    key = 46;
    app::MaskedKey(key, tag, 0);
    EXPECT_EQ(tag, "XQ");
    // A blank leaves the tag unchanged.
    key = 32;
    app::MaskedKey(key, tag, 0);
    EXPECT_EQ(tag, "XQ");
}

TEST(TwipsConversions, InchesAndPoints) {
    // An inch has 1440 twips and a point has 20: 2160 / 1440 = 1.5 and 240 / 20 = 12.
    EXPECT_FLOAT_EQ(app::TwipsToInches(2160), 1.5f);
    EXPECT_FLOAT_EQ(app::TwipsToPoints(240), 12.0f);
    EXPECT_EQ(app::InchesToTwips(1.5f), 2160);
    EXPECT_EQ(app::InchesToTwips(0.5f), 720);
}

TEST(ShowOptionBox, ScriptedRecordsRoundTripThroughTheLog) {
    ScopedScriptedUi ui({"bogus"});
    int selected = 2, width = 0, top = 0, left = 0;
    EXPECT_EQ(ShowOptionBox({"Status", "One", "Two"}, {0, 1, 1}, 2, selected, width, top, left, true), 2);
    const platform::ShownBox& box = ui->shown()[0];
    EXPECT_FALSE(box.error.isEmpty());  // an answer that names no option is reported; the preset stands
    const auto back = platform::ScriptedUiService::parseLogLine(platform::ScriptedUiService::logLine(box));
    // Stops here if parsing failed, since the next line dereferences the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, box);
}
