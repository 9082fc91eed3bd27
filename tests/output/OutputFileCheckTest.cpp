// The check before an output file is written over: missing and empty files go ahead without a question; a file
// with content asks Append or Replace (Replace deletes it first); a file that cannot be read shows the file-write
// error box, whose Retry checks again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "output/OutputFileCheck.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using output::ConfirmOutputFile;

TEST(OutputFileCheck, AsksOnlyAboutAFileWithContent) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString path = folders.inHome("out.txt");
    EXPECT_TRUE(ConfirmOutputFile(path));
    TempFolders::write(path, "");
    EXPECT_TRUE(ConfirmOutputFile(path));
    EXPECT_TRUE(ui->shown().isEmpty());

    const struct {
        const char* answer;
        bool goAhead, kept;
    } cases[] = {{"Append", true, true}, {"Replace", true, false}, {"Cancel", false, true}};
    for (const auto& c : cases) {
        TempFolders::write(path, "lines");
        ui->addAnswers({c.answer});
        EXPECT_EQ(ConfirmOutputFile(path), c.goAhead) << c.answer;
        EXPECT_EQ(QFile::exists(path), c.kept) << c.answer;
        ASSERT_FALSE(ui->shown().isEmpty());
        EXPECT_EQ(ui->shown().last().text, "File:\r\n     " + path + "\r\nalready exists. \r\nAppend?");
    }

    // A folder in the file's place cannot be read: the error box; Retry checks again, Cancel gives up.
    const QString blocked = folders.inHome("blocked.txt");
    ASSERT_TRUE(QDir().mkpath(blocked));
    const qsizetype before = ui->shown().size();
    ui->addAnswers({"Retry", "Cancel"});
    EXPECT_FALSE(ConfirmOutputFile(blocked));
    EXPECT_EQ(ui->shown().size(), before + 2);
    EXPECT_TRUE(ui->shown().last().text.startsWith("Error writing file:")) << ui->shown().last().text.toStdString();
}
