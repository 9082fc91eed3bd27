/*
 * Turns a report grid, or a document already rendered from one, into a PDF file, and holds the
 * print settings that decide its page. Settings pass through RenderSettings, which picks the
 * orientation and lays the grid out in a RenderedDocument; from there both routes share one
 * writer, which paints the pages into memory, appends the document information and replaces the
 * target file. The WriteReportPdf pair raises its errors, while the CreateReportPdf pair runs the
 * same work through a StepRunner and gives back a bool. A picture can also be put on the
 * clipboard.
 */
#include "output/gui/GridPdfExport.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "output/GridExportCells.h"
#include "output/gui/RenderedDocument.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "platform/RuntimeErrors.h"

namespace output {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// Adds up the columns from the first exported one on, leaving out hidden ones, so the sum can be
// compared with a page width in twips.
double VisibleWidthTwips(const platform::ReportGrid& grid) {
    double width = 0;
    for (int c = FirstExportCol(grid); c < grid.cols(); ++c)
        if (!IsColumnHidden(grid, c)) width += grid.colWidth(c);
    return width;
}

}  // namespace

// The paper is matched by how its name starts, so "Letter 8.5 x 11" finds Letter; the first match
// in the table wins and an unknown name stays Letter. The result is portrait, as PrintOrientation
// decides the orientation later.
QPageLayout PageLayoutOfPrintOptions(const QString& paperSize, int marginUnit, const QString& top,
                                     const QString& left, const QString& right, const QString& bottom) {
    static const struct {
        const char* start;
        QPageSize::PageSizeId id;
    } papers[] = {{"Letter", QPageSize::Letter}, {"Tabloid", QPageSize::Tabloid}, {"Ledger", QPageSize::Ledger},
                  {"Legal", QPageSize::Legal},   {"Statement", QPageSize::Statement},
                  {"Executive", QPageSize::Executive}, {"A3", QPageSize::A3}, {"A4", QPageSize::A4},
                  {"A5", QPageSize::A5},         {"B4", QPageSize::B4}, {"B5", QPageSize::JisB5}};
    QPageSize::PageSizeId id = QPageSize::Letter;
    for (const auto& p : papers)
        if (paperSize.startsWith(QLatin1String(p.start))) {
            id = p.id;
            break;
        }
    const double perUnit = marginUnit == 2 ? 1 / 2.54 : 1.0;  // centimetres or inches
    // With unit 2, "2.54" becomes 1 inch. A blank or zero margin is raised to the least margin, so
    // no side falls below it.
    const auto inches = [perUnit](const QString& text) {
        return std::max(kLeastMarginTwips / 1440.0, platform::Val(text) * perUnit);
    };
    // QMarginsF takes left, top, right, bottom, an order unlike this function's own top, left,
    // right, bottom.
    return QPageLayout(QPageSize(id), QPageLayout::Portrait,
                       QMarginsF(inches(left), inches(top), inches(right), inches(bottom)), QPageLayout::Inch);
}

// One settings object for the whole program, made at the first call; callers get a reference, so
// what one changes the next one sees.
ReportPrintSettings& ReportPrinterControl() {
    static ReportPrintSettings settings;
    return settings;
}

// Orientation 2 forces landscape. Otherwise the page turns only when there is a grid, page flags 1
// and 3 are both set and the columns are wider than the portrait page between its margins.
QPageLayout::Orientation PrintOrientation(const ReportPrintSettings& settings, const QPageLayout& layout) {
    if (settings.orientation == 2) return QPageLayout::Landscape;
    if (settings.grid && settings.pageFlags[1] && settings.pageFlags[3]) {
        // Measured on a portrait copy, so the answer does not depend on how the given layout is
        // turned. Letter with 1 inch margins leaves 6.5 inches, 9360 twips: columns of 9360 stay
        // portrait, 9361 turn the page.
        QPageLayout portrait = layout;
        portrait.setOrientation(QPageLayout::Portrait);
        const double pageTwips = portrait.paintRect(QPageLayout::Inch).width() * kTwipsPerInch;
        if (VisibleWidthTwips(*settings.grid) > pageTwips) return QPageLayout::Landscape;
    }
    return QPageLayout::Portrait;
}

void RenderSettings(const ReportPrintSettings& settings, RenderedDocument& document) {
    QPageLayout layout = settings.page;
    // Replaces whatever orientation the settings' page carried; the room for centring below is
    // then that of the turned page.
    layout.setOrientation(PrintOrientation(settings, layout));
    document.setPageLayout(layout);
    document.Header = settings.headerRtf;
    document.Footer = settings.footerRtf;
    document.Border = settings.printFlags[1];
    document.StartDoc();
    if (settings.grid) {
        const double room = document.PageWidth() - document.MarginLeft - document.MarginRight;
        const double width = VisibleWidthTwips(*settings.grid);
        // Half the spare room goes to the left: room 9360 and width 7360 indent the grid by 1000
        // twips. A grid as wide as the room or wider starts at 0, so the indent cannot turn
        // negative.
        const int left = settings.pageFlags[0] && width < room ? int((room - width) / 2) : 0;
        document.RenderControl(*settings.grid, settings.printFlags[0], settings.printFlags[2], left);
    }
    document.EndDoc();
}

// Checks for the grid before rendering, because RenderSettings accepts settings without one and
// would go on to an empty document.
void WriteReportPdf(const ReportPrintSettings& settings, const QString& path, const PdfTexts& texts) {
    if (!settings.grid)
        throw platform::RuntimeError(platform::kErrInvalidCall, QStringLiteral("No report has been prepared for printing"));
    RenderedDocument document;
    RenderSettings(settings, document);
    WriteReportPdf(document, path, texts);
}

namespace {

// A text string of the document information: UTF-16 with its byte order mark, in hex, so that any character and
// any parenthesis or backslash of a name stands as it is.
QByteArray PdfTextString(const QString& text) {
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        // High byte first, as the FE FF mark announces: "A" comes out as <FEFF0041>. A character
        // beyond 16 bits is two QChars and goes out as its surrogate pair.
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

// The PDF writer keeps a document's title and creator in the document information, the author, subject and
// keywords only in the metadata stream, which many readers (pdfinfo among them) do not read. An update appended to
// the file gives the information all five: the writer's dictionary with the three added, a new cross-reference
// section for it and a trailer that points back to the writer's. The file as written stays as it was before the
// update (nothing is moved); a file whose trailer is not found is left alone.
QByteArray WithDocumentInformation(const QByteArray& pdf, const PdfTexts& texts) {
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    // A missing startxref gives -1, which is below any trailer position, so this one test covers
    // it as well.
    if (trailerAt < 0 || startAt < trailerAt) return pdf;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    const auto match = [&trailer](const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern)).match(trailer);
    };
    const QRegularExpressionMatch size = match("/Size\\s+(\\d+)");
    const QRegularExpressionMatch root = match("/Root\\s+(\\d+\\s+\\d+\\s+R)");
    const QRegularExpressionMatch info = match("/Info\\s+(\\d+)\\s+(\\d+)\\s+R");
    const QRegularExpressionMatch previous =
        QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(QString::fromLatin1(pdf.mid(startAt, 64)));
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch()) return pdf;
    // The writer's dictionary, when it has one: its entries stay (title, creator, producer, dates).
    QByteArray entries;
    if (info.hasMatch()) {
        const QByteArray head = info.captured(1).toLatin1() + ' ' + info.captured(2).toLatin1() + " obj";
        // The line break before the number keeps object "5 0 obj" from being found inside "15 0
        // obj".
        const qsizetype objAt = pdf.indexOf("\n" + head);
        const qsizetype open = objAt < 0 ? -1 : pdf.indexOf("<<", objAt);
        const qsizetype close = open < 0 ? -1 : pdf.indexOf(">>", open);
        if (close > open) entries = pdf.mid(open + 2, close - open - 2).trimmed();
    }
    // /Size is one more than the highest object number, so it is itself the first free number:
    // with /Size 12 the new object is 12 and the new trailer says 13.
    const qlonglong number = size.captured(1).toLongLong();
    QByteArray out = pdf;
    if (!out.endsWith('\n')) out += '\n';
    // Taken before the object is appended, since the cross-reference entry needs the byte where
    // the object starts.
    const qsizetype objectAt = out.size();
    out += QByteArray::number(number) + " 0 obj\n<<\n";
    // The writer's entries already carry title and creator; they are written from the texts only
    // when no entries were found, so neither key stands twice.
    if (!entries.isEmpty()) out += entries + '\n';
    else out += "/Title " + PdfTextString(texts.title) + "\n/Creator " + PdfTextString(texts.creator) + '\n';
    out += "/Author " + PdfTextString(texts.author) + "\n/Subject " + PdfTextString(texts.subject) +
           "\n/Keywords " + PdfTextString(texts.keywords) + "\n>>\nendobj\n";
    const qsizetype xrefAt = out.size();
    // A cross-reference entry must be exactly 20 bytes, hence the ten padded digits and the blank
    // before the line break: offset 48213 gives "0000048213 00000 n ".
    out += "xref\n" + QByteArray::number(number) + " 1\n" +
           QByteArray::number(qlonglong(objectAt)).rightJustified(10, '0') + " 00000 n \n";
    // /Prev leads readers to the earlier section for all other objects, and /Info now names the
    // new dictionary in place of the writer's.
    out += "trailer\n<<\n/Size " + QByteArray::number(number + 1) + "\n/Root " + root.captured(1).toLatin1() +
           "\n/Info " + QByteArray::number(number) + " 0 R\n/Prev " + previous.captured(1).toLatin1() + "\n";
    const QRegularExpressionMatch id = match("(/ID\\s*\\[[^\\]]*\\])");
    if (id.hasMatch()) out += id.captured(1).toLatin1() + '\n';
    out += ">>\nstartxref\n" + QByteArray::number(qlonglong(xrefAt)) + "\n%%EOF\n";
    return out;
}

}  // namespace

void WriteReportPdf(const RenderedDocument& document, const QString& path, const PdfTexts& texts) {
    if (!document.grid())
        throw platform::RuntimeError(platform::kErrInvalidCall, QStringLiteral("No report has been prepared for printing"));
    // The new file is opened first (a file that cannot be written fails before the pages are drawn), the pages are
    // drawn in memory, and the file takes the old one's place only once every byte reached it.
    platform::FileReplacement file(path);
    if (!file.open()) file.raise();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(600);
    writer.setTitle(texts.title);
    writer.setCreator(texts.creator);
    const auto xml = [](const QString& s) { return s.toHtmlEscaped().toUtf8(); };
    // The names cross here: dc:creator holds the author, while the creator text goes into
    // xmp:CreatorTool. The texts are escaped because a bare "&" or "<" would break the XML.
    writer.setDocumentXmpMetadata(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
        "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + xml(texts.title) + "</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>" + xml(texts.author) + "</rdf:li></rdf:Seq></dc:creator>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" + xml(texts.subject) +
        "</rdf:li></rdf:Alt></dc:description>\n"
        "<pdf:Keywords>" + xml(texts.keywords) + "</pdf:Keywords>\n"
        "<xmp:CreatorTool>" + xml(texts.creator) + "</xmp:CreatorTool>\n"
        "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>");
    // The pages were laid out for this page layout, so the writer takes it over before painting
    // begins.
    writer.setPageLayout(document.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        throw platform::RuntimeError(platform::kErrPathFileAccess, QStringLiteral("Cannot write ") + path);
    document.PaintPages(painter, writer, 1, document.PageCount());
    // Ending the painter makes the writer finish the file with its cross-reference table and
    // trailer; read earlier, the buffer would lack the trailer WithDocumentInformation looks for.
    painter.end();
    // The commit is tried only after a complete write; a failure of either raises.
    if (!file.write(WithDocumentInformation(pdf.data(), texts)) || !file.commit()) file.raise();
}

void CopyPictureToClipboard(const QImage& picture) {
    // Without a GUI application there is no clipboard, so the cast gives null and the call does
    // nothing.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        app->clipboard()->clear();
        app->clipboard()->setImage(picture);
    }
}

namespace {
// The texts are gathered one step at a time and the writing is the last step, whose result alone
// is returned. The handler words an error with the file name it happened for.
bool CreatePdfInSteps(const QString& fileName, const PdfTexts& texts,
                      const std::function<void(const PdfTexts&)>& write) {
    platform::StepRunner runner([&fileName](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("While creating PDF for:\r\n") + fileName);
    });
    PdfTexts info;
    runner.step([&] { info.title = texts.title; });
    runner.step([&] { info.creator = texts.creator; });
    runner.step([&] { info.author = texts.author; });
    runner.step([&] { info.subject = texts.subject; });
    runner.step([&] { info.keywords = texts.keywords; });
    return runner.step([&] { write(info); });
}
}  // namespace

// The grid check runs inside the write step, so a missing grid is raised within the runner like
// any other error of the writing.
bool CreateReportPdf(const ReportPrintSettings& settings, const QString& fileName, const PdfTexts& texts) {
    return CreatePdfInSteps(fileName, texts, [&](const PdfTexts& info) { WriteReportPdf(settings, fileName, info); });
}

// Takes the document as it was rendered; no settings are read and nothing is laid out again.
bool CreateReportPdf(const RenderedDocument& document, const QString& fileName, const PdfTexts& texts) {
    return CreatePdfInSteps(fileName, texts, [&](const PdfTexts& info) { WriteReportPdf(document, fileName, info); });
}

}  // namespace output
