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
#include <QXmlStreamReader>

#include <map>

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

// The spreadsheet converted to an .xlsx workbook by the office suite (its reading of the file, written out again),
// in the folder given; "" and a test failure when the conversion fails.
inline QString ConvertedToXlsx(const QString& soffice, const QString& file, const QString& folder) {
    QProcess p;
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                      QStringLiteral("-env:UserInstallation=file://") + QDir(folder).filePath(QStringLiteral("profile")),
                      QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), folder, file});
    if (!p.waitForFinished(180000)) {
        ADD_FAILURE() << "the converter did not finish";
        p.kill();
        return {};
    }
    const QString xlsx = QDir(folder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".xlsx"));
    if (!QFile::exists(xlsx)) {
        ADD_FAILURE() << "no workbook from the converter: " << p.readAllStandardError().toStdString();
        return {};
    }
    return xlsx;
}

// One cell of a workbook's first sheet as the file holds it: a text ("s": its text), a number ("n": the number as
// written, a date is a number of days since 30 December 1899) or a formula ("f"), and the number format of its
// style ("General" when it has none), the style's borders under and over the cell ("thin", "double"; "" none) and
// its horizontal alignment ("" the general one).
struct SheetCell {
    QString kind;
    QString value;
    QString format;
    QString bottom;
    QString top;
    QString align;
};
// The look of a cell style of the workbook.
struct SheetStyle {
    QString format = QStringLiteral("General");
    QString bottom;
    QString top;
    QString align;
};

// The part of the workbook (a zip) named inside it, "" when it cannot be read.
inline QByteArray WorkbookPart(const QString& unzip, const QString& file, const QString& part) {
    QProcess p;
    p.start(unzip, {QStringLiteral("-p"), file, part});
    if (!p.waitForFinished(60000)) return {};
    return p.readAllStandardOutput();
}

// The cells of the workbook's first sheet by their names ("A1"), read from the sheet's XML with its shared strings
// and the number formats of its styles.
inline std::map<QString, SheetCell> WorkbookCells(const QString& unzip, const QString& file) {
    QStringList strings;
    {
        QXmlStreamReader x(WorkbookPart(unzip, file, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inItem = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) inItem = true, current.clear();
            else if (x.isStartElement() && x.name() == QLatin1String("t") && inItem) current += x.readElementText();
            else if (x.isEndElement() && x.name() == QLatin1String("si")) inItem = false, strings << current;
        }
    }
    std::map<int, QString> numberFormats = {{0, "General"},   {1, "0"},        {2, "0.00"},   {3, "#,##0"},
                                            {4, "#,##0.00"},  {9, "0%"},       {10, "0.00%"}, {14, "m/d/yy"},
                                            {15, "d-mmm-yy"}, {16, "d-mmm"},   {17, "mmm-yy"}};
    std::vector<SheetStyle> styles;
    {
        struct Border {
            QString bottom, top;
        };
        std::vector<Border> borders;
        QXmlStreamReader x(WorkbookPart(unzip, file, QStringLiteral("xl/styles.xml")));
        bool inCellXfs = false, inBorders = false;
        while (!x.atEnd()) {
            x.readNext();
            const auto attr = [&x](const char* name) { return x.attributes().value(QLatin1String(name)).toString(); };
            if (x.isStartElement() && x.name() == QLatin1String("numFmt")) {
                numberFormats[attr("numFmtId").toInt()] = attr("formatCode");
            } else if (x.isStartElement() && x.name() == QLatin1String("borders")) {
                inBorders = true;
            } else if (x.isEndElement() && x.name() == QLatin1String("borders")) {
                inBorders = false;
            } else if (inBorders && x.isStartElement() && x.name() == QLatin1String("border")) {
                borders.emplace_back();
            } else if (inBorders && x.isStartElement() && !borders.empty() &&
                       (x.name() == QLatin1String("bottom") || x.name() == QLatin1String("top"))) {
                (x.name() == QLatin1String("bottom") ? borders.back().bottom : borders.back().top) = attr("style");
            } else if (x.isStartElement() && x.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            } else if (x.isStartElement() && inCellXfs && x.name() == QLatin1String("xf")) {
                SheetStyle style;
                style.format = numberFormats[attr("numFmtId").toInt()];
                const size_t border = size_t(attr("borderId").toInt());
                if (border < borders.size()) style.bottom = borders[border].bottom, style.top = borders[border].top;
                styles.push_back(style);
            } else if (x.isStartElement() && inCellXfs && x.name() == QLatin1String("alignment") && !styles.empty()) {
                styles.back().align = attr("horizontal");
            }
        }
    }
    std::map<QString, SheetCell> cells;
    QXmlStreamReader x(WorkbookPart(unzip, file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    SheetCell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            const QString type = x.attributes().value(QLatin1String("t")).toString();
            const int style = x.attributes().value(QLatin1String("s")).toInt();
            const SheetStyle look = size_t(style) < styles.size() ? styles[size_t(style)] : SheetStyle{};
            cell = SheetCell{type == QLatin1String("s") || type == QLatin1String("str") ? QStringLiteral("s")
                                                                                          : QStringLiteral("n"),
                             QString(), look.format, look.bottom, look.top, look.align};
        } else if (x.isStartElement() && x.name() == QLatin1String("f")) {
            cell.kind = QStringLiteral("f");
            cell.value = x.readElementText();
        } else if (x.isStartElement() && x.name() == QLatin1String("v") && cell.kind != QLatin1String("f")) {
            const QString v = x.readElementText();
            cell.value = cell.kind == QLatin1String("s") ? strings.value(v.toInt()) : v;
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            cells[ref] = cell;
        }
    }
    return cells;
}

// The text of a PDF file, pages separated by form feeds.
inline QString PdfText(const QString& pdftotext, const QString& file) {
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace outputtest
