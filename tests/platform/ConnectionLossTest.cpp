// A lost connection to the books met by work the user did not ask for (a window's refresh tick, its lists read again
// as it is activated): no box then, the steps after it give up without theirs, and the user's next command that meets
// the loss tells it, once. The statement that fails here stands in for the executor's on a connection that is gone.
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "platform/ConnectionLoss.h"
#include "platform/ErrorBox.h"
#include "platform/SqlDialect.h"
#include "support/ScriptedUi.h"

using namespace platform;

namespace {

const QString kLost = QStringLiteral("Lost connection to the books' server (books):\r\nServer has gone away");

// A statement on the lost connection, as the executor runs it: the loss is told (when it is to be told), and the
// statement fails.
void lostStatement() {
    TellConnectionLost(kLost);
    throw RuntimeError(kErrCommand, QStringLiteral("Server has gone away"));
}

// A reader of the record set that statement left closed.
void closedRecordSet() {
    throw RuntimeError(kErrNotOpen, QStringLiteral("Operation is not allowed when the object is closed."));
}

class BackgroundWorkLoss : public testing::Test {
protected:
    void SetUp() override {
        ResetCommonArea();
        ConnectionRegained();
    }
    void TearDown() override { ConnectionRegained(); }
    QStringList texts() const {
        QStringList out;
        for (const ShownBox& box : scripted->shown()) out << box.text;
        return out;
    }
    ScopedScriptedUi scripted;
};

TEST_F(BackgroundWorkLoss, ALossTheWorkMeetsIsToldByTheNextCommandOnce) {
    {
        const BackgroundWork tick;
        StepRunner load = StepRunner::withContext(QStringLiteral("while loading data from family file"));
        EXPECT_FALSE(load.step(lostStatement));
        EXPECT_TRUE(load.aborted());
        // Another routine of the same work meets the loss, and then the record set it left: no box for either.
        StepRunner other = StepRunner::withContext(QStringLiteral("while load entity data from family file"));
        EXPECT_FALSE(other.step(lostStatement));
        StepRunner reader = StepRunner::withContext(QStringLiteral("while load year data for Entity: Alder"));
        EXPECT_FALSE(reader.step(closedRecordSet));
        EXPECT_TRUE(ConnectionLossTold());
    }
    EXPECT_EQ(texts(), QStringList());
    EXPECT_FALSE(ConnectionLossTold());

    // The user's next command meets the loss: one box, and the steps failing after it none.
    StepRunner command = StepRunner::withContext(QStringLiteral("while saving entity family file"));
    EXPECT_FALSE(command.step(lostStatement));
    StepRunner next = StepRunner::withContext(QStringLiteral("while loading data from family file"));
    EXPECT_FALSE(next.step(lostStatement));
    StepRunner reader = StepRunner::withContext(QStringLiteral("while load year data for Entity: Alder"));
    EXPECT_FALSE(reader.step(closedRecordSet));
    EXPECT_EQ(texts(), QStringList({kLost}));
}

// A loss the user was told of stays told in the work that follows (no box, the work gives up quietly); once a new
// connection is open, a loss the work meets is again left to the next command, which tells it.
TEST_F(BackgroundWorkLoss, ALossToldBeforeStaysToldAndANewConnectionStartsAnew) {
    StepRunner command = StepRunner::withContext(QStringLiteral("while saving entity family file"));
    EXPECT_FALSE(command.step(lostStatement));
    {
        const BackgroundWork tick;
        EXPECT_TRUE(ConnectionLossTold());
        StepRunner load = StepRunner::withContext(QStringLiteral("while loading data from family file"));
        EXPECT_FALSE(load.step(lostStatement));
    }
    EXPECT_TRUE(ConnectionLossTold());
    EXPECT_EQ(texts().size(), 1);

    ConnectionRegained();
    {
        const BackgroundWork tick;
        EXPECT_FALSE(ConnectionLossTold());
        StepRunner load = StepRunner::withContext(QStringLiteral("while loading data from family file"));
        EXPECT_FALSE(load.step(lostStatement));
    }
    EXPECT_EQ(texts().size(), 1);
    StepRunner again = StepRunner::withContext(QStringLiteral("while saving entity family file"));
    EXPECT_FALSE(again.step(lostStatement));
    EXPECT_EQ(texts(), QStringList({kLost, kLost}));
}

// Work the user did not ask for that fails otherwise than on a lost connection still says so: only the loss waits.
TEST_F(BackgroundWorkLoss, OtherFailuresOfTheWorkAreStillTold) {
    const BackgroundWork tick;
    StepRunner load = StepRunner::withContext(QStringLiteral("while loading data from family file"));
    EXPECT_FALSE(load.step([] { throw RuntimeError(13, QStringLiteral("Type mismatch")); }));
    EXPECT_EQ(texts(), QStringList({StandardErrorText(13, QStringLiteral("Type mismatch"),
                                                      QStringLiteral("while loading data from family file"))}));
}

}  // namespace
