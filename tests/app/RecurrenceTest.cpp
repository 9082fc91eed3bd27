// Recurrence frequencies, their checks, and the key filters of numeric entry boxes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include "app/Recurrence.h"
#include "support/ScriptedUi.h"

namespace {
// The key filters report a refused key by a beep and not by a box, so the beeps have to be
// counted.
class BeepCounter : public platform::ScriptedUiService {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// Installs a fresh BeepCounter for each test. The scope_ member takes ownership, so ui_ is a plain
// pointer that is valid only as long as scope_ lives.
class Recurrence : public ::testing::Test {
protected:
    Recurrence() {
        auto service = std::make_unique<BeepCounter>();
        // Must be taken before the move below, which leaves service empty.
        ui_ = service.get();
        scope_ = std::make_unique<ScopedUi>(std::move(service));
        // Fixes the language and the decimal sign, so the results do not depend on the machine's
        // settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    BeepCounter& ui() { return *ui_; }

private:
    BeepCounter* ui_;
    std::unique_ptr<ScopedUi> scope_;
};
}  // namespace

TEST_F(Recurrence, FrequencyTexts) {
    // The texts shown here are padded with blanks to 11 characters. The padding matters for the
    // way back: " EOM       " leads to 6, whereas the bare "EOM" below leads to 4.
    EXPECT_EQ(app::HowOftenText(6), " EOM       ");
    EXPECT_EQ(app::HowOftenText(0), " irreg     ");
    EXPECT_EQ(app::HowOftenText(7), " year(s)   ");
    for (int code = 0; code <= 7; ++code) EXPECT_EQ(app::HowOftenCode(app::HowOftenText(code)), code);
    EXPECT_EQ(app::HowOftenCode("EOM"), 4);  // found first inside "15th/EOM"
    for (int code : {1, 2, 5, 6, 7}) EXPECT_TRUE(app::HowOftenTakesCount(code));
    for (int code : {0, 3, 4}) EXPECT_FALSE(app::HowOftenTakesCount(code));
}

TEST_F(Recurrence, CountsAreChecked) {
    // The member after is the count once the check has run, since CheckHowOftenCount may change
    // it; ending is null when no box is expected.
    struct Case { int code, count; bool valid; int after; const char* ending; };
    // The upper limit depends on the code: 128 is refused for 7, which stops at 127, but passes
    // for 5, which goes up to 255. A refused count is left as it was. Code 3 takes no count, so
    // its 0 is not refused but set to 1.
    const Case cases[] = {
        {7, 128, false, 128, "must be between 1 and 127 years!"},
        {7, 127, true, 127, nullptr},
        {5, 128, true, 128, nullptr},
        {5, 256, false, 256, "must be between 1 and 255!"},
        {2, 0, false, 0, "must be between 1 and 255!"},
        {3, 0, true, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.count));
        ui().clearShown();
        int count = c.count;
        EXPECT_EQ(app::CheckHowOftenCount(c.code, count), c.valid);
        EXPECT_EQ(count, c.after);
        if (c.ending == nullptr) {
            EXPECT_TRUE(ui().shown().isEmpty());
        } else {
            ASSERT_EQ(ui().shown().size(), 1);
            // The number carries one blank of its own in the place of a sign, so 128 follows six
            // blanks in all.
            EXPECT_EQ(ui().shown()[0].text,
                      "How Often:\r\n     " + QString::number(c.count).prepend(' ') + "\r\n" + c.ending);
        }
    }
}

TEST_F(Recurrence, NextDueDates) {
    struct Case { const char* date; int code; bool valid; const char* message; };
    // Code 4 accepts the 15th or the last day, 6 the last day and 3 the 1st or 15th, while 5 takes
    // the 2nd without complaint. The last day depends on the year: Feb 28 passes in 23 but not in
    // 24 or 00, where the month has 29 days.
    const Case cases[] = {
        {"Apr 30 23", 4, true, nullptr},
        {"Apr 15 23", 4, true, nullptr},
        {"Apr 29 23", 4, false, "Next Due Date:\r\n     Apr 29 23\r\nis not 15th or end of month( 30)!"},
        {"Feb 28 24", 6, false, "Next Due Date:\r\n     Feb 28 24\r\nis not end of month( 29)!"},
        {"Feb 28 00", 6, false, "Next Due Date:\r\n     Feb 28 00\r\nis not end of month( 29)!"},
        {"Feb 28 23", 6, true, nullptr},
        {"Mar 15 23", 3, true, nullptr},
        {"Mar  2 23", 3, false, "Next Due Date:\r\n     Mar  2 23\r\nis not 1st or 15th!"},
        {"Mar  2 23", 5, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        ui().clearShown();
        EXPECT_EQ(app::CheckNextDueDate(QLatin1String(c.date), c.code), c.valid);
        if (c.message == nullptr) {
            EXPECT_TRUE(ui().shown().isEmpty());
        } else {
            ASSERT_EQ(ui().shown().size(), 1);
            EXPECT_EQ(ui().shown()[0].text, QLatin1String(c.message));
        }
    }
    // Year 0 counts as a leap year, as 2000 was, which is why Feb 28 00 is refused above.
    EXPECT_EQ(app::DaysInMonth(2, 0), 29);
    EXPECT_EQ(app::DaysInMonth(2, 23), 28);
    EXPECT_EQ(app::DaysInMonth(9, 23), 30);
    EXPECT_EQ(app::DaysInMonth(12, 23), 31);
}

TEST_F(Recurrence, WindowOptionsAndCountBoxes) {
    app::HowOftenControls window;
    // The vectors own the widgets and the window struct gets bare pointers, so the vectors must
    // live as long as it is used.
    std::vector<std::unique_ptr<QRadioButton>> options;
    std::vector<std::unique_ptr<QLineEdit>> boxes;
    for (int i = 0; i < 8; ++i) {
        options.push_back(std::make_unique<QRadioButton>());
        boxes.push_back(std::make_unique<QLineEdit>());
        window.optHowOften[i] = options.back().get();
        window.txtHowOften[i] = boxes.back().get();
    }
    options[5]->setChecked(true);
    boxes[5]->setText("3");
    // Start values that no option gives, so the checks show that both were written.
    int code = -1, count = -1;
    app::ReadHowOften(window, code, count);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(app::CheckHowOftenBox(5, window));

    // The buttons have no common parent, so Qt does not uncheck option 5. With both checked,
    // ReadHowOften reports 4.
    options[4]->setChecked(true);  // 15th/EOM takes no count
    // The 9 is ignored: ReadHowOften gives a count of 1 for a code that takes none.
    boxes[4]->setText("9");
    app::ReadHowOften(window, code, count);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(count, 1);

    boxes[7]->setText("200");
    // The box is checked by its index, although option 7 is not the checked one.
    EXPECT_FALSE(app::CheckHowOftenBox(7, window));
    ASSERT_EQ(ui().shown().size(), 1);
    EXPECT_TRUE(ui().shown()[0].text.endsWith("must be between 1 and 127 years!"));
}

TEST_F(Recurrence, WholeNumberBoxKeys) {
    QLineEdit box;
    box.setText("100");
    box.selectAll();
    int key = '7';
    // The limit is 3 and "100" fills it, so the selection alone decides whether the digit passes.
    // The filter works through key: left as it is the key is typed, set to 0 it is swallowed.
    app::NumericBoxKeyFilter(key, &box, 3);
    EXPECT_EQ(key, '7');  // all selected: typing replaces the text
    EXPECT_EQ(ui().beeps, 0);
    box.deselect();
    app::NumericBoxKeyFilter(key, &box, 3);
    EXPECT_EQ(key, 0);  // full and not selected
    EXPECT_EQ(ui().beeps, 1);

    struct Step { const char* before; int key; const char* after; };
    // Plus, point, equals and greater-than step up by 1; minus, comma, less-than and underscore
    // step down. The number at the start of the text counts, so "12abc" becomes 11, and an empty
    // box counts as 0. A fraction is kept: 2.5 becomes 3.5.
    const Step steps[] = {{"99", '+', "100"}, {"5", '.', "6"},  {"5", '=', "6"}, {"5", '>', "6"},
                          {"5", '-', "4"},    {"5", ',', "4"},  {"5", '<', "4"}, {"5", '_', "4"},
                          {"0", '-', "-1"},   {"", '+', "1"},   {"2.5", '+', "3.5"}, {"12abc", '-', "11"}};
    for (const Step& s : steps) {
        box.setText(QLatin1String(s.before));
        key = s.key;
        app::NumericBoxKeyFilter(key, &box, 2);  // steps ignore the maximum length
        EXPECT_EQ(key, 0);
        EXPECT_EQ(box.text(), QLatin1String(s.after)) << s.before << " " << char(s.key);
        // The new value is left selected, so a digit typed next replaces it, even in a full box.
        EXPECT_EQ(box.selectedText(), box.text());
    }
    for (int passed : {3, 8, 22, 32}) {
        key = passed;
        app::NumericBoxKeyFilter(key, &box, 2);
        EXPECT_EQ(key, passed);
    }
    key = 27;
    app::NumericBoxKeyFilter(key, &box, 2);
    EXPECT_EQ(key, 0);
    // Read after the call with key 27, so a beep from that key cannot disturb the count for the
    // letter.
    const int beeps = ui().beeps;
    key = 'a';
    app::NumericBoxKeyFilter(key, &box, 9);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(ui().beeps, beeps + 1);
    key = '0';
    app::DigitKeyOnly(key);
    EXPECT_EQ(key, '0');
}

TEST_F(Recurrence, DecimalBoxKeys) {
    QLineEdit box;
    box.setText("1.5");
    int key = '+';
    app::DecimalBoxKeyFilter(key, &box, 9, 0.25f);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box.text(), "1.75");
    key = '_';
    app::DecimalBoxKeyFilter(key, &box, 9, 0.5f);
    EXPECT_EQ(box.text(), "1.25");
    // Steps no single holds exactly show as the single's digits.
    for (const auto& [from, step, up, shown] : {std::tuple{"1", 0.1f, true, "1.1"}, {"0.3", 0.1f, false, "0.2"},
                                               {"12.35", 0.05f, true, "12.4"}}) {
        // As a double, the single 0.1 is about 0.1000000015, so adding it to 1 at full precision
        // would show a long tail of digits instead of "1.1".
        box.setText(from);
        key = up ? '+' : '-';
        app::DecimalBoxKeyFilter(key, &box, 9, step);
        EXPECT_EQ(box.text(), shown) << from;
    }
    box.setText("1.25");
    key = '.';
    app::DecimalBoxKeyFilter(key, &box, 9, 0.5f);
    EXPECT_EQ(key, '.');  // the decimal point is typed, not a step
    key = '>';
    app::DecimalBoxKeyFilter(key, &box, 9, 0.5f);
    EXPECT_EQ(key, 0);  // not a step key here: refused like any non-digit
    EXPECT_EQ(box.text(), "1.25");
}

TEST_F(Recurrence, AltArrowsStep) {
    int keyCode = 38;
    // Turns the arrow into the sign the key filter steps on. Setting keyCode to 0 keeps the box
    // from acting on the arrow as well.
    EXPECT_EQ(app::NumericBoxKeyDown(keyCode, 4), '+');
    EXPECT_EQ(keyCode, 0);
    keyCode = 40;
    EXPECT_EQ(app::NumericBoxKeyDown(keyCode, 4), '-');
    keyCode = 38;
    EXPECT_EQ(app::NumericBoxKeyDown(keyCode, 5), 0);  // Alt+Shift: not exactly Alt
    // Left unchanged, so the box still handles the key in its usual way.
    EXPECT_EQ(keyCode, 38);
}
