// The entity password prompt: the masked box, its checks and answers, and that the typed text is never recorded.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/CommonArea.h"
#include "families/EntityServices.h"
#include "platform/ui/QtUiService.h"
#include "support/ScriptedUi.h"

namespace {

// Runs the prompt against scripted answers. The outcome comes back through the mode: unchanged
// when an entry is taken, the sEsc character on cancel.
TEST(EntityPasswordPrompt, ChecksTheEntryAndAnswersThroughTheMode) {
    const QString expected = "ABC     ";
    const QString esc(QChar(27));
    // One scripted dialogue: the answers are used up in order by password prompts and warning
    // boxes alike, so an "OK" here closes a warning.
    struct Case {
        const char* name;
        QStringList answers;
        QString modeIn;
        QString modeOut;
        QString entered;
        QStringList warnings;
    };
    // Accepted entries come back trimmed, in upper case and padded to eight: " abc " becomes "ABC"
    // plus five blanks, which equals the expected password. With "New " as mode, the entry is not
    // compared with it.
    const QList<Case> cases = {
        {"lower case matches", {"text:abc"}, "", "", "ABC     ", {}},
        {"blanks are refused, then a match", {"text:   ", "OK", "text: abc "}, "", "", "ABC     ",
         {"Password cannot be blank!"}},
        {"a wrong one is refused, then cancel", {"text:abd", "OK", "cancel"}, "", esc, "",
         {"Password was not accepted!"}},
        {"ten characters are cut to eight", {"text:abcdefghij", "OK", "OK", "cancel"}, "", esc, "",
         {"Password can be maximum of 8 characters.\r\n\r\nOnly the first 8 characters will be used.",
          "Password was not accepted!"}},
        {"a new password is taken as typed", {"text:tulip42"}, "New ", "New ", "TULIP42 ", {}},
    };
    for (const Case& c : cases) {
        ScopedScriptedUi ui(c.answers);
        QTemporaryDir dir;
        ui->setLogFile(dir.filePath("ui.log"));
        // The prompt reports a cancel with this global, so it is set before the call.
        GLOBAL.sEsc = esc;
        QString entered, mode = c.modeIn;
        families::PromptEntityPassword(expected, entered, mode);
        EXPECT_EQ(mode, c.modeOut) << c.name;
        EXPECT_EQ(entered, c.entered) << c.name;
        QStringList warnings;
        int prompts = 0;
        for (const platform::ShownBox& box : ui->shown()) {
            if (box.kind == "password") {
                ++prompts;
                EXPECT_EQ(box.text, "Pass&word:") << c.name;
                EXPECT_EQ(box.title, (c.modeIn + "Password").trimmed()) << c.name;  // "New Password" for a new one
                EXPECT_TRUE(box.answer == "OK" || box.answer == "Cancel") << c.name;
            } else {
                warnings << box.text;
            }
        }
        // Each answer belongs to one box: the ten-character case shows two prompts and two
        // warnings for its four answers.
        EXPECT_EQ(prompts + warnings.size(), c.answers.size()) << c.name;
        EXPECT_EQ(warnings, c.warnings) << c.name;
        EXPECT_TRUE(ui->failures().isEmpty()) << c.name;
        // Nothing typed reaches the log of boxes.
        QFile log(dir.filePath("ui.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << c.name;
        // Upper case on both sides, so an entry logged either as typed or as converted is found.
        const QString logged = QString::fromUtf8(log.readAll()).toUpper();
        // mid(5) drops the "text:" prefix. Blank entries are skipped because any text contains the
        // empty string.
        for (const QString& a : c.answers)
            if (a.startsWith("text:") && !a.mid(5).trimmed().isEmpty()) {
                EXPECT_FALSE(logged.contains(a.mid(5).trimmed().toUpper())) << c.name << logged.toStdString();
            }
    }
    // No password (eight "_"): nothing is asked.
    ScopedScriptedUi ui;
    // A non-empty mode to start with, so that the check below proves it was cleared.
    QString entered, mode = "x";
    families::PromptEntityPassword(QString(8, '_'), entered, mode);
    EXPECT_TRUE(mode.isEmpty());
    EXPECT_EQ(entered, QString(8, '_'));
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST(EntityPasswordPrompt, TheQtBoxMasksItsFieldAndLimitsItsLength) {
    platform::QtUiService service;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    int maxLength = 0;
    // Set up before passwordBox is called, because that call does not return until its dialog
    // closes. The echo mode and length are copied out, to be checked after the dialog has gone.
    WhenModal([&](QWidget* modal) {
        auto* field = modal->findChild<QLineEdit*>("txtPassword");
        ASSERT_NE(field, nullptr);
        echo = field->echoMode();
        maxLength = field->maxLength();
        field->setText("secret99");
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QString typed;
    EXPECT_TRUE(service.passwordBox("Pass&word:", "Password", 8, typed));
    EXPECT_EQ(typed, "secret99");
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(maxLength, 8);
    // typed still holds "secret99" here, so the last check shows that a cancel empties it.
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(service.passwordBox("Pass&word:", "Password", 8, typed));
    EXPECT_TRUE(typed.isEmpty());
}

}  // namespace
