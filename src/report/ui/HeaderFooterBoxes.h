#pragma once
// The report window's header and footer boxes as rich text: the box's document written back as the heading or
// footer rich text (so printing, preview, export and saved reports take the user's edits), and the colour picker
// the Text Color command opens.
#include <QColor>
#include <QString>
#include <functional>

class QTextDocument;

namespace report {

// The document as rich text: one paragraph per block with its alignment, one run per fragment with its font,
// size, bold, italic, underline and colour.
QString DocumentToRtf(const QTextDocument& document);
// The reverse: the rich text's paragraphs and runs into the document (blanks kept as they stand).
void RtfIntoDocument(QTextDocument& document, const QString& rtf);

}  // namespace report
