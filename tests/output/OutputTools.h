#pragma once
// Outside programs the writer tests read files back with: the office suite's converter for spreadsheets and
// pdftotext for PDF files. A missing program skips the test, or fails it where the environment says the program
// must be there (ORBISK_TEST_SOFFICE_REQUIRED=1).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "support/Csv.h"
#include <QTemporaryDir>

namespace outputtest {

inline bool ToolsRequired() { return qEnvironmentVariable("ORBISK_TEST_SOFFICE_REQUIRED") == QLatin1String("1"); }

// The program's path, "" when missing (the caller skips or fails by REQUIRE_TOOL).
inline QString Tool(const QString& name) { return QStandardPaths::findExecutable(name); }

#define REQUIRE_TOOL(path, name)                                                          \
    do {                                                                                  \
        if ((path).isEmpty()) {                                                           \
            if (outputtest::ToolsRequired()) FAIL() << name << " is not installed";       \
            GTEST_SKIP() << name << " is not installed";                                  \
        }                                                                                 \
    } while (0)

// The spreadsheet converted to UTF-8 CSV by the office suite (cells as shown); an empty list and a test failure
// when the conversion fails.
inline QList<QStringList> SpreadsheetCells(const QString& soffice, const QString& file) {
    QTemporaryDir work;
    QProcess p;
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                      QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                      QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                      QStringLiteral("--outdir"), work.path(), file});
    if (!p.waitForFinished(180000)) {
        ADD_FAILURE() << "the converter did not finish";
        p.kill();
        return {};
    }
    const QString csv = work.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".csv"));
    QFile f(csv);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no CSV from the converter: " << p.readAllStandardError().toStdString()
                      << p.readAllStandardOutput().toStdString();
        return {};
    }
    return ParseCsv(QString::fromUtf8(f.readAll()));
}

// The text of a PDF file, pages separated by form feeds.
inline QString PdfText(const QString& pdftotext, const QString& file) {
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace outputtest
