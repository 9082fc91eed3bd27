/*
 * Checks RTF text both ways: a body wrapped by BuildRtfText, or a hand-written document, goes
 * through ParseRtf, and the resulting paragraphs and runs are compared with what went in. One case
 * also sends a parsed document through WriteRtf and back. Paragraph counts are asserted before
 * indexing, so a wrong count ends the test instead of reading past the list.
 */
#include <gtest/gtest.h>

#include "platform/RichText.h"

using namespace platform;

TEST(RichText, NamesWithControlCharactersAndAccentsReadBackEqual) {
    const QString names[] = {QStringLiteral("A{B}\\C"), QStringLiteral("Zoë & Jürgen Ōtsuka"),
                             QStringLiteral("Hollis & Mae Tarrow"), QStringLiteral("\\par {\\b bold}"),
                             QStringLiteral("€ 😀 ÿ")};
    for (const QString& name : names) {
        // Only the name is escaped; \qc and \par must stay control words. The space after each one
        // ends the word and is not text.
        const QString rtf = BuildRtfText(QStringLiteral("\\qc ") + RtfEscape(name) + QStringLiteral("\\par "),
                                         RtfFont{QStringLiteral("Times {New} Roman"), 11, true, false, platform::RgbColour()});
        // Accents, the euro sign and both UTF-16 halves of the emoji must therefore be written as
        // ASCII escapes.
        for (const QChar ch : rtf) EXPECT_LT(ch.unicode(), 0x80) << rtf.toStdString();
        const RtfDocument doc = ParseRtf(rtf);
        ASSERT_EQ(doc.paragraphs.size(), 1) << rtf.toStdString();
        EXPECT_EQ(doc.paragraphs[0].text(), name);
        EXPECT_EQ(doc.paragraphs[0].alignment, 1);
        EXPECT_TRUE(doc.paragraphs[0].runs[0].bold);
        EXPECT_EQ(doc.paragraphs[0].runs[0].size, 11);
        EXPECT_EQ(doc.paragraphs[0].runs[0].fontName, "Times {New} Roman");
    }
    EXPECT_EQ(RtfEscape("A{B}\\C"), "A\\{B\\}\\\\C");
}

TEST(RichText, HeadingAndFooterBodies) {
    const QString heading = BuildRtfText(QStringLiteral("\\qr 12/12/2026\\par \\qc Hollis\\par \\qc Balance Sheet\\par "),
                                         RtfFont{});
    const RtfDocument doc = ParseRtf(heading);
    ASSERT_EQ(doc.paragraphs.size(), 3);
    // Alignment reads 0 for left, 1 for centred and 2 for right.
    EXPECT_EQ(doc.paragraphs[0].alignment, 2);
    EXPECT_EQ(doc.paragraphs[1].alignment, 1);
    EXPECT_EQ(doc.plainText(), "12/12/2026\nHollis\nBalance Sheet");
    EXPECT_EQ(CountTextLines(heading), 3);
    EXPECT_EQ(CountTextLines(BuildRtfText(QString(), RtfFont{})), 0);

    // One space stands before \qc and two after it; the first of those two ends the control word,
    // so two leading spaces remain in the text.
    const RtfDocument footer = ParseRtf(BuildRtfText(QStringLiteral(" \\qc  Page %d \\par "), RtfFont{}));
    ASSERT_EQ(footer.paragraphs.size(), 1);
    EXPECT_EQ(footer.paragraphs[0].text(), "  Page %d ");
}

TEST(RichText, ReadsTheUsualSubset) {
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Writer;}\\viewkind4\\uc1"
        "\\pard\\qc\\f1\\fs24\\b Bold \\b0\\i it\\i0  \\ul under\\ulnone  \\cf1 red\\cf0\\par\n"
        "\\pard caf\\'e9 \\u8364? {\\b grouped} plain\\tab x\\par}");
    const RtfDocument doc = ParseRtf(rtf);
    ASSERT_EQ(doc.paragraphs.size(), 2);
    const RtfParagraph& p = doc.paragraphs[0];
    EXPECT_EQ(p.alignment, 1);
    EXPECT_EQ(p.text(), "Bold it under red");
    EXPECT_TRUE(p.runs[0].bold);
    EXPECT_EQ(p.runs[0].fontName, "Times New Roman");
    EXPECT_EQ(p.runs[0].size, 12);
    EXPECT_TRUE(p.runs[1].italic);
    EXPECT_EQ(p.runs.last().colour, platform::RgbColour(255, 0, 0));
    // \pard resets the centring left by the first paragraph.
    EXPECT_EQ(doc.paragraphs[1].alignment, 0);
    EXPECT_EQ(doc.paragraphs[1].text(), QStringLiteral("café € grouped plain\tx"));
    EXPECT_FALSE(doc.paragraphs[1].runs.last().bold);  // the group's bold ended with it

    // What the writer writes reads back to the same document.
    const RtfDocument again = ParseRtf(WriteRtf(doc));
    ASSERT_EQ(again.paragraphs.size(), doc.paragraphs.size());
    for (int i = 0; i < doc.paragraphs.size(); ++i) {
        EXPECT_EQ(again.paragraphs[i].alignment, doc.paragraphs[i].alignment);
        EXPECT_EQ(again.paragraphs[i].runs, doc.paragraphs[i].runs);
    }
}
