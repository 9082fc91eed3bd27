/*
 * Checks what the file error box says and what each answer to it leads to. Answers are queued on
 * the environment's UI before the call, one for each box, and the boxes shown are read back
 * afterwards. Retry gives the caller a carriage return; Cancel first asks about leaving, where No
 * brings the error box back and Yes ends the program.
 */
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "app/ErrorTexts.h"
#include "db/FileErrorBox.h"
#include "platform/ProgramEnd.h"

using namespace db;

namespace {

class FileErrorBox : public testing::Test {
protected:
    void SetUp() override {
        GLOBAL.sTitle = "Orbisk";
        GLOBAL.sEsc = QString(QChar(27));
    }
    dbtest::DbEnvironment env;
};

TEST_F(FileErrorBox, RetryReturnsCarriageReturn) {
    env.ui().addAnswers({"Retry"});
    QString answer;
    ShowFileError(53, 12, {}, answer);
    EXPECT_EQ(answer, QString(QChar(13)));
    ASSERT_EQ(env.ui().shown().size(), 1);
    const auto& box = env.ui().shown()[0];
    EXPECT_EQ(box.text, app::RunTimeErrorText(53) + "\r\nIn line  12");
    EXPECT_EQ(box.title, "Orbisk");
    EXPECT_EQ(box.buttons, QStringList({"Retry", "Cancel"}));
    EXPECT_EQ(box.icon, platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(box.defaultButton, "Retry");
}

TEST_F(FileErrorBox, LineZeroShowsTheErrorTextAlone) {
    EXPECT_EQ(FileErrorText(53, 0), app::RunTimeErrorText(53));
}

// A damaged value of the books is named below the error's text: its column and what it holds.
TEST_F(FileErrorBox, TheFailuresOwnWordsFollowTheErrorText) {
    EXPECT_EQ(FileErrorText(13, 0, "Type mismatch: d_Amount holds \"abc\""),
              app::RunTimeErrorText(13) + "Type mismatch: d_Amount holds \"abc\"\r\n");
    // With both parts present, the line end after the words and the one that opens the line number
    // leave an empty line between them.
    EXPECT_EQ(FileErrorText(13, 2, "d"), app::RunTimeErrorText(13) + "d\r\n\r\nIn line  2");
}

TEST_F(FileErrorBox, CancelAsksAndNoShowsTheBoxAgain) {
    // Cancel answers the error box, No the question and Retry the error box shown again, hence
    // three boxes.
    env.ui().addAnswers({"Cancel", "No", "Retry"});
    QString answer;
    ShowFileError(70, 0, {}, answer);
    EXPECT_EQ(answer, QString(QChar(13)));
    ASSERT_EQ(env.ui().shown().size(), 3);
    EXPECT_EQ(env.ui().shown()[1].text, "Return to Windows?");
    EXPECT_EQ(env.ui().shown()[1].title, "Orbisk");
    EXPECT_EQ(env.ui().shown()[2].text, env.ui().shown()[0].text);
}

TEST_F(FileErrorBox, CancelThenYesEndsTheProgram) {
    env.ui().addAnswers({"Cancel", "Yes"});
    QString answer;
    bool returned = false;
    // RunUntilEnd turns the program's end into an exit code, so the test can go on and see that
    // ShowFileError did not return.
    const int code = platform::RunUntilEnd([&] {
        ShowFileError(70, 3, {}, answer);
        returned = true;
    });
    EXPECT_EQ(code, platform::kFailureExitCode);
    EXPECT_FALSE(returned);
}

}  // namespace
