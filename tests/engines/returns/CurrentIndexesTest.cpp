// The current indexes of a family or entity and the Change Indexes command.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "app/CommonArea.h"
#include "engines/returns/CurrentIndexes.h"
#include "report/ReportSettingsFile.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace returns;

namespace {

const QByteArray kIndexFile =
    "[Index]\nIndex1=M500\nIndex2=MAGG\nIndex3=OLD\n[Default]\nIndex1=MAGG\nIndex2=M500\n"
    "[M500]\nDesc=Market 500\nStart=2006.1\n[MAGG]\nDesc=Aggregate Bonds\n[OLD]\nDesc=Old Index\nStart=1990.1\n";

struct Folders {
    TempFolders folders;
    Folders() {
        // The entity chosen (its option with its name): the settings file is "Tarrow Trust.opt".
        GLOBAL.Rpt.optFamily = false;
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.EntityBoxText = QStringLiteral("Tarrow Trust");
        TempFolders::write(folders.inHome(QStringLiteral("qxroi.ini")), kIndexFile);
    }
    QByteArray settings() const { return TempFolders::read(report::ReportSettingsFile()); }
};

QStringList load() {
    QStringList list;
    int count = -1;
    LoadCurrentIndexes(list, count, nMaxCurrentIndexes);
    EXPECT_EQ(count, list.size());
    return list;
}

}  // namespace

TEST(CurrentIndexes, DefaultsUntilChosenThenTheChoiceClosedUp) {
    Folders f;
    EXPECT_EQ(load(), QStringList({"MAGG", "M500"}));  // a new entity: the file's defaults
    TempFolders::write(report::ReportSettingsFile(),
                       "[ZIV:Current Indexes]\nSelection=Y\nIndex2=OLD\nIndex5=M500\n");
    EXPECT_EQ(load(), QStringList({"OLD", "M500"}));

    ScopedScriptedUi ui;
    SaveCurrentIndexes({"M500", "MAGG", "OLD"}, 10);
    const QByteArray text = f.settings();
    EXPECT_TRUE(text.contains("Index3=OLD")) << text.constData();
    EXPECT_TRUE(text.contains("Index5=\n") || text.contains("Index5=\r\n")) << text.constData();  // the old 5th goes
    EXPECT_EQ(load(), QStringList({"M500", "MAGG", "OLD"}));
}

TEST(CurrentIndexes, StartMonthsAndDescriptions) {
    EXPECT_EQ(IndexStartMonthText(QStringLiteral("1990.1"), QStringLiteral("mmmm yyyy")), QStringLiteral("January 1990"));
    EXPECT_EQ(IndexStartMonthText(QStringLiteral("2008.2"), QStringLiteral("mm/dd/yyyy")), QStringLiteral("02/29/2008"));
    EXPECT_EQ(IndexStartMonthText(QString(), QStringLiteral("mmmm yyyy")), QString());
    // Two entries of one description: the first wins, so a benchmark index comes before a blend of that name.
    EXPECT_EQ(FindSymbolOfDescription({"A", "Same", "Same"}, {"a", "bench", "blend"}, 3, QStringLiteral("Same")),
              QStringLiteral("bench"));
    EXPECT_EQ(FindSymbolOfDescription({"A"}, {"a"}, 1, QStringLiteral("None")), QString());
}

TEST(CurrentIndexes, ChangeIndexesSavesTheChosenSymbols) {
    Folders f;
    TempFolders::write(f.folders.inHome(QStringLiteral("userroi.ini")),
                       "[Blended Indexes]\nMaxIndex=2\nBlendedIndex1=Mix\nBlendedIndex2=Market 500\n");
    ScopedScriptedUi ui({QStringLiteral("ok:Old Index|Mix|Market 500")});
    ChangeRoiIndexes();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Change Indexes"));
    EXPECT_EQ(load(), QStringList({"OLD", "Mix", "M500"}));  // "Market 500" is the benchmark's description first

    ScopedScriptedUi cancel({QStringLiteral("cancel")});
    ChangeRoiIndexes();
    EXPECT_EQ(load(), QStringList({"OLD", "Mix", "M500"}));
}

TEST(CurrentIndexes, ChangeIndexesWithoutTheIndexFileSaysSo) {
    Folders f;
    TempFolders::write(f.folders.inHome(QStringLiteral("qxroi.ini")), "");
    ScopedScriptedUi ui;
    ChangeRoiIndexes();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("QX ZIV Index file\r\n")));
    EXPECT_TRUE(ui->shown()[0].text.endsWith(QStringLiteral("does not exist.\r\n\r\nReinstall ") + GLOBAL.sTitle));
    EXPECT_TRUE(f.settings().isEmpty());
}

// With neither a family nor an entity chosen there is nobody to keep the indexes for: nothing is offered, no file
// named ".opt" is written, and the caller is told to have one chosen first.
TEST(CurrentIndexes, ChangeIndexesWithNeitherFamilyNorEntityChosenAsksForOneFirst) {
    Folders f;
    GLOBAL.Rpt.EntityBoxText.clear();
    GLOBAL.Rpt.FamilyBoxText.clear();
    ScopedScriptedUi ui({QStringLiteral("ok:Old Index")});
    EXPECT_FALSE(ChangeRoiIndexes());
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_FALSE(QFileInfo::exists(report::ReportSettingsFile()));
    EXPECT_TRUE(QDir(QFileInfo(report::ReportSettingsFile()).path()).entryList({QStringLiteral("*.opt")}, QDir::Files).isEmpty());
}
