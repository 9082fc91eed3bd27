#include "output/gui/GridPdfExport.h"

#include <QBuffer>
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

double VisibleWidthTwips(const platform::ReportGrid& grid) {
    double width = 0;
    for (int c = FirstExportCol(grid); c < grid.cols(); ++c)
        if (!IsColumnHidden(grid, c)) width += grid.colWidth(c);
    return width;
}

}  // namespace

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
    const auto inches = [perUnit](const QString& text) {
        return std::max(kLeastMarginTwips / 1440.0, platform::Val(text) * perUnit);
    };
    return QPageLayout(QPageSize(id), QPageLayout::Portrait,
                       QMarginsF(inches(left), inches(top), inches(right), inches(bottom)), QPageLayout::Inch);
}

ReportPrintSettings& ReportPrinterControl() {
    static ReportPrintSettings settings;
    return settings;
}

QPageLayout::Orientation PrintOrientation(const ReportPrintSettings& settings, const QPageLayout& layout) {
    if (settings.orientation == 2) return QPageLayout::Landscape;
    if (settings.grid && settings.pageFlags[1] && settings.pageFlags[3]) {
        QPageLayout portrait = layout;
        portrait.setOrientation(QPageLayout::Portrait);
        const double pageTwips = portrait.paintRect(QPageLayout::Inch).width() * kTwipsPerInch;
        if (VisibleWidthTwips(*settings.grid) > pageTwips) return QPageLayout::Landscape;
    }
    return QPageLayout::Portrait;
}

void RenderSettings(const ReportPrintSettings& settings, RenderedDocument& document) {
    QPageLayout layout = settings.page;
    layout.setOrientation(PrintOrientation(settings, layout));
    document.setPageLayout(layout);
    document.Header = settings.headerRtf;
    document.Footer = settings.footerRtf;
    document.Border = settings.printFlags[1];
    document.StartDoc();
    if (settings.grid) {
        const double room = document.PageWidth() - document.MarginLeft - document.MarginRight;
        const double width = VisibleWidthTwips(*settings.grid);
        const int left = settings.pageFlags[0] && width < room ? int((room - width) / 2) : 0;
        document.RenderControl(*settings.grid, settings.printFlags[0], settings.printFlags[2], left);
    }
    document.EndDoc();
}

void WriteReportPdf(const ReportPrintSettings& settings, const QString& path, const PdfTexts& texts) {
    if (!settings.grid)
        throw platform::RuntimeError(platform::kErrInvalidCall, QStringLiteral("No report has been prepared for printing"));
    RenderedDocument document;
    RenderSettings(settings, document);
    WriteReportPdf(document, path, texts);
}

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
    writer.setPageLayout(document.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        throw platform::RuntimeError(platform::kErrPathFileAccess, QStringLiteral("Cannot write ") + path);
    document.PaintPages(painter, writer, 1, document.PageCount());
    painter.end();
    if (!file.write(pdf.data()) || !file.commit()) file.raise();
}

void CopyPictureToClipboard(const QImage& picture) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        app->clipboard()->clear();
        app->clipboard()->setImage(picture);
    }
}

namespace {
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

bool CreateReportPdf(const ReportPrintSettings& settings, const QString& fileName, const PdfTexts& texts) {
    return CreatePdfInSteps(fileName, texts, [&](const PdfTexts& info) { WriteReportPdf(settings, fileName, info); });
}

bool CreateReportPdf(const RenderedDocument& document, const QString& fileName, const PdfTexts& texts) {
    return CreatePdfInSteps(fileName, texts, [&](const PdfTexts& info) { WriteReportPdf(document, fileName, info); });
}

}  // namespace output
