// The simple print window: a plain text printed with a three-part header and footer on every page, long lines
// broken between words, nothing printed for an empty text, and a cleared header and footer gone from the next
// document.
#include <gtest/gtest.h>

#include <QFile>

#include "OutputTools.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/SimplePrintWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

TEST(SimplePrintWindow, PrintsTheTextWithHeaderAndFooterOnEveryPage) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString out = folders.inHome("update.pdf");
    ui->setPrintFile(out);
    output::SimplePrintWindow window;

    EXPECT_EQ(window.PrintData("", "notes.txt"), 0);
    EXPECT_FALSE(QFile::exists(out));

    QStringList lines;
    for (int i = 1; i <= 120; ++i) lines << QStringLiteral("Change %1 of the update").arg(i);
    QString longLine;
    for (int i = 1; i <= 60; ++i) longLine += QStringLiteral("word%1 ").arg(i);
    lines << longLine.trimmed();
    window.SetHeader("Latest Software Update Information for Orbisk");
    window.SetFooter("Printed: 13 Dec 2026||Page %d");
    const int pages = window.PrintData(lines.join("\r\n"), "notes.txt");
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(window.document().Border);
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    const QStringList text = outputtest::PdfText(pdftotext, out).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(text.size(), pages);
    for (int i = 0; i < pages; ++i) {
        EXPECT_TRUE(text[i].contains("Latest Software Update Information for Orbisk")) << i;
        EXPECT_TRUE(text[i].contains("Printed: 13 Dec 2026")) << i;
        EXPECT_TRUE(text[i].contains(QStringLiteral("Page %1").arg(i + 1))) << i;
    }
    const QString all = text.join(' ');
    EXPECT_TRUE(all.contains("Change 120 of the update"));
    EXPECT_TRUE(all.contains("word1 ") && all.contains("word60"));  // the long line is broken, not cut

    // Cleared: the next document has neither.
    window.ClearHeaderFooter();
    QFile::remove(out);
    window.PrintData("One line", "notes.txt");
    EXPECT_TRUE(window.document().Header.isEmpty());
    const QString plain = outputtest::PdfText(pdftotext, out);
    EXPECT_TRUE(plain.contains("One line"));
    EXPECT_FALSE(plain.contains("Latest Software"));
}
