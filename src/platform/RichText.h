#pragma once
// A small rich-text (RTF) reader and writer for report headings and footers: the subset they use. Writer: a
// document header with one font, its size, bold and italic, around a body of control words and text. Reader:
// paragraphs (\par) with their alignment (\ql \qc \qr \qj, reset by \pard), runs with \b \i \ul \ulnone \fs \cf
// \f, the font and colour tables, the escapes \\ \{ \} \'hh (windows-1252) and \uN (with its skipped fallback
// character), \tab, \line; groups { } keep their character formats; destinations (\*, \fonttbl, \colortbl,
// \stylesheet, \info, \pict) are skipped. Everything else is ignored.
#include <QList>
#include <QString>

#include "platform/Colour.h"

namespace platform {

struct RtfFont {
    QString name = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    RgbColour colour;  // invalid = automatic (no colour table)
};

// Text made safe for an RTF body: "\" "{" "}" escaped, characters outside ASCII as \uN? (surrogate pairs each),
// line breaks as \line.
QString RtfEscape(const QString& text);

// A complete rich-text document in the given font around body.
QString BuildRtfText(const QString& body, const RtfFont& font);

struct RtfRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 12;      // points
    QString fontName;
    RgbColour colour;         // invalid = automatic
    bool operator==(const RtfRun&) const = default;
};

struct RtfParagraph {
    int alignment = 0;     // 0 left, 1 centre, 2 right, 3 justified
    QList<RtfRun> runs;
    QString text() const;
};

struct RtfDocument {
    QList<RtfParagraph> paragraphs;
    // The text with paragraphs separated by "\n" (a final paragraph mark adds no empty line).
    QString plainText() const;
};

// Reads a document (or a bare body). Never fails: what it cannot read is left out.
RtfDocument ParseRtf(const QString& rtf);
// Writes a document: font and colour tables from the runs, one \pard per paragraph.
QString WriteRtf(const RtfDocument& document);
// HTML for a QTextDocument (display, print and PDF).
QString RtfToHtml(const RtfDocument& document);
// The number of text lines of a box: 1 plus the line breaks of its plain text, 0 when empty. Counted in the parsed
// text rather than the raw CR LF pairs: a stored box's rich text may break its source lines anywhere, and only its
// \par and \line breaks are lines the reader sees.
int CountTextLines(const QString& rtf);

}  // namespace platform
