// The engines read a step's report fields only through the run context the report run hands them: the report
// number, the program number of its kind, the settings words, the options, the chart index and the chart-selection
// switch. This walks the engines' sources and names every line that reads or sets one of them in the common area
// instead (any of the selection dialog's report choices, GLOBAL.Rpt), or decodes an option from the common area's
// words.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// A line without its // comment.
QString CodeOf(const QString& line) {
    const qsizetype at = line.indexOf(QStringLiteral("//"));
    return at < 0 ? line : line.left(at);
}

QStringList CommonAreaReportReads(const QString& folder) {
    static const QRegularExpression read(QStringLiteral(
        R"(GLOBAL\s*\.\s*(JTITLE|JPGM|ICommon|Rpt\s*\.\s*\w+|lCOAIdx\w*|ICOAIdx\w*|lActIdx)\b|)"
        R"(\b(IsReportOptionOn|ReportOptionChoice|ReportPercentDecimals)\s*\(\s*(\d|k\w+\s*,|group\b|g\b))"));
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << path + QStringLiteral(": cannot be read");
            continue;
        }
        QTextStream in(&file);
        int n = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++n;
            if (read.match(CodeOf(line)).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(path.mid(folder.size() + 1)).arg(n).arg(line.trimmed());
        }
    }
    return found;
}

TEST(EngineSources, ReadTheReportFieldsOnlyThroughTheRunContext) {
    const QString engines = QStringLiteral(ORBISK_SOURCE_DIR "/src/engines");
    ASSERT_TRUE(QDir(engines).exists());
    const QStringList found = CommonAreaReportReads(engines);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// The pattern itself: what it must find and what it must let pass.
TEST(EngineSources, ThePatternFindsTheCommonAreasReportFields) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("Engine.cpp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("int a = GLOBAL.JTITLE;\n"
               "long b = GLOBAL.lCOAIdxRec[i];\n"
               "int c = GLOBAL.ICommon[80];\n"
               "bool d = output::IsReportOptionOn(4, \"Cents\");\n"
               "bool e = output::IsReportOptionOn(kIncome, key);\n"
               "// GLOBAL.JTITLE in a comment\n"
               "int f = r.ctx.JTITLE;\n"
               "bool g = output::IsReportOptionOn(*words_, group, key);\n"
               "int h = GLOBAL.IPeriod;\n"
               "if (GLOBAL.Rpt.UseCOASelection && i > 0) return;\n"
               "GLOBAL . JPGM = 60;\n"
               "bool k = r.ctx.UseCOASelection || ctx.JPGM == 53;\n"
               "QString l = GLOBAL.Rpt.ReportCaption;\n"
               "int m = GLOBAL.JPGMX;\n");
    file.close();
    const QStringList found = CommonAreaReportReads(dir.path());
    ASSERT_EQ(found.size(), 8) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found[4].startsWith(QStringLiteral("Engine.cpp:5:")));
    EXPECT_TRUE(found[5].startsWith(QStringLiteral("Engine.cpp:10:")));
    EXPECT_TRUE(found[6].startsWith(QStringLiteral("Engine.cpp:11:")));
    EXPECT_TRUE(found[7].startsWith(QStringLiteral("Engine.cpp:13:")));
}

}  // namespace
