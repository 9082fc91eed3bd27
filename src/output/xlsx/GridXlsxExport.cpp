#include "output/xlsx/GridXlsxExport.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <map>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "output/GridExportCells.h"
#include "output/ReportOutput.h"
#include "output/SheetFormulas.h"
#include "output/WorkbookCells.h"
#include "platform/DesktopShell.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/ScratchFiles.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "platform/RuntimeErrors.h"
#include "report/ReportGridInterface.h"
#include "report/SavedReportFiles.h"

namespace output {

namespace {

constexpr int kXlsxMaxRows = 1048576;
constexpr int kXlsxMaxCols = 16384;

// The workbook is made in a scratch folder and then put in the target's place through the one sound write path:
// the library writes its target in place, so a failed write would otherwise leave a broken file where the old
// one stood.
class Workbook {
public:
    explicit Workbook(const QString& path) : file_(path) {
        if (!file_.open()) file_.raise();  // a target that cannot be written fails before the sheet is filled
        if (!scratch_.isValid())
            throw platform::RuntimeError(platform::kErrPathFileAccess, QStringLiteral("Cannot create ") + path);
        made_ = scratch_.filePath(QStringLiteral("book.xlsx"));
        lxw_workbook_options options{};
        options.constant_memory = LXW_FALSE;
        tmpdir_ = scratch_.path().toUtf8();
        options.tmpdir = tmpdir_.data();
        book_ = workbook_new_opt(made_.toUtf8().constData(), &options);
        if (!book_) throw platform::RuntimeError(platform::kErrPathFileAccess, QStringLiteral("Cannot create ") + path);
        sheet_ = workbook_add_worksheet(book_, "Sheet1");
    }
    ~Workbook() {
        if (book_) workbook_close(book_);
    }
    lxw_worksheet* sheet() const { return sheet_; }
    // The cell's style: its font as the grid shows it, the number format, the grid's alignment of the cell and the
    // lines the grid draws under and over it (a total's single or double underline).
    lxw_format* format(const platform::GridCell& cell, const QString& numberFormat, int alignment = 0,
                       SheetCellLines lines = {}) {
        const bool bold = cell.bold(), underline = cell.underline(), italic = cell.italic();
        const int32_t colour = TextColour(cell.foreColor);
        const QString key = QStringLiteral("%1|").arg(colour) + QStringLiteral("%1%2%3%4|%5|%6|%7%8%9")
                                .arg(bold)
                                .arg(underline)
                                .arg(italic)
                                .arg(numberFormat, cell.fontName)
                                .arg(cell.fontSize)
                                .arg(alignment)
                                .arg(int(lines.bottom))
                                .arg(int(lines.top)) +
                            QStringLiteral("%1%2").arg(int(lines.left)).arg(int(lines.right));
        auto found = formats_.find(key);
        if (found != formats_.end()) return found->second;
        if (!bold && !underline && !italic && numberFormat.isEmpty() && cell.fontName.isEmpty() &&
            cell.fontSize <= 0 && alignment == 0 && !lines.any() && colour < 0)
            return formats_[key] = nullptr;
        lxw_format* f = workbook_add_format(book_);
        if (!cell.fontName.isEmpty()) format_set_font_name(f, cell.fontName.toUtf8().constData());
        if (cell.fontSize > 0) format_set_font_size(f, cell.fontSize);
        if (bold) format_set_bold(f);
        if (colour >= 0) format_set_font_color(f, lxw_color_t(colour));
        if (italic) format_set_italic(f);
        if (underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toUtf8().constData());
        static const uint8_t aligns[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
        if (alignment > 0 && alignment < 4) format_set_align(f, aligns[alignment]);
        const auto border = [](SheetCellLines::Line line) {
            return uint8_t(line == SheetCellLines::Double  ? LXW_BORDER_DOUBLE
                           : line == SheetCellLines::Thick ? LXW_BORDER_THICK
                                                           : LXW_BORDER_THIN);
        };
        if (lines.bottom != SheetCellLines::None) format_set_bottom(f, border(lines.bottom));
        if (lines.top != SheetCellLines::None) format_set_top(f, border(lines.top));
        if (lines.left != SheetCellLines::None) format_set_left(f, border(lines.left));
        if (lines.right != SheetCellLines::None) format_set_right(f, border(lines.right));
        return formats_[key] = f;
    }
    // The text colour a cell was given (Format Cells, a report's own colours), as the workbook writes it (0xRRGGBB),
    // or -1 for the sheet's automatic colour: none given, black, or a colour of the desktop's scheme (which a file
    // cannot follow).
    static int32_t TextColour(int32_t foreColor) {
        if (foreColor == -1 || foreColor == 0 || (static_cast<uint32_t>(foreColor) & 0x80000000u)) return -1;
        const uint32_t bgr = static_cast<uint32_t>(foreColor) & 0xFFFFFFu;
        return static_cast<int32_t>(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
    }
    void close() {
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;
        if (error != LXW_NO_ERROR)
            throw platform::RuntimeError(platform::kErrPathFileAccess, QString::fromUtf8(lxw_strerror(error)));
        QFile made(made_);
        if (!made.open(QIODevice::ReadOnly)) platform::RaiseFileError(made, errno);
        const QByteArray bytes = made.readAll();
        if (made.error() != QFileDevice::NoError) platform::RaiseFileError(made, errno);
        if (!file_.write(bytes) || !file_.commit()) file_.raise();
    }

private:
    platform::FileReplacement file_;
    // Named for the program and process: a folder left by a save killed outright is removed by a later process.
    QTemporaryDir scratch_{platform::ScratchTemplate(QStringLiteral("workbook"))};
    QString made_;
    QByteArray tmpdir_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::map<QString, lxw_format*> formats_;
};

}  // namespace

namespace {
// A cell's text as handed over: line breaks removed, a TAB a blank when asked.
QString HandedText(const platform::ReportGrid& grid, int r, int c, bool tabsAsBlanks) {
    QString text = grid.displayText(r, c);
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    if (tabsAsBlanks) text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}
}  // namespace

namespace {
QString ColumnLetters(int col) {  // 1 = A
    QString letters;
    for (int c = col; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}
int LettersColumn(const QString& letters) {
    int col = 0;
    for (QChar ch : letters) col = col * 26 + (ch.unicode() - u'A' + 1);
    return col;
}
// The formula with its grid references turned into sheet references; empty when one names a cell left out.
QString SheetFormula(const QString& formula, const std::vector<int>& sheetRow, const std::vector<int>& sheetCol) {
    static const QRegularExpression ref(QStringLiteral("\\b([A-Z]{1,3})([0-9]{1,7})\\b"));
    QString out;
    qsizetype at = 0;
    auto it = ref.globalMatch(formula);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int gridCol = LettersColumn(m.captured(1));
        const int gridRow = m.captured(2).toInt() - 1;
        if (gridCol < 0 || gridCol >= int(sheetCol.size()) || gridRow < 0 || gridRow >= int(sheetRow.size()) ||
            sheetCol[size_t(gridCol)] < 0 || sheetRow[size_t(gridRow)] < 0)
            return QString();
        out += formula.mid(at, m.capturedStart() - at);
        out += ColumnLetters(sheetCol[size_t(gridCol)] + 1) + QString::number(sheetRow[size_t(gridRow)] + 1);
        at = m.capturedEnd();
    }
    return out + formula.mid(at);
}
// Where each grid row and column lands on the sheet (-1: not handed over), the grid's first row on sheet row
// firstRow.
struct SheetPlaces {
    std::vector<int> row, col;
};
SheetPlaces PlacesOnSheet(const platform::ReportGrid& grid, int firstRow) {
    SheetPlaces p{std::vector<int>(size_t(std::max(grid.rows(), 0)), -1),
                  std::vector<int>(size_t(std::max(grid.cols(), 0)), -1)};
    int sr = firstRow;
    for (int r = 0; r < grid.rows(); ++r)
        if (!grid.rowHidden(r)) p.row[size_t(r)] = sr++;
    int sc = 0;
    for (int c = FirstExportCol(grid); c < grid.cols() && sc < kXlsxMaxCols; ++c)
        if (!grid.column(c).hidden) p.col[size_t(c)] = sc++;
    return p;
}
// A cell an engine wrote as a formula: its formula in sheet references ("" when it is not one, or names a cell
// left out of the sheet).
QString CellSheetFormula(const platform::ReportGrid& grid, int r, int c, const QString& text, const SheetPlaces& at) {
    const platform::GridCell& cell = grid.cell(r, c);
    if (cell.data.typeId() != QMetaType::QString || cell.data.toString() != QLatin1String(platform::kFormulaCellMark) ||
        !text.startsWith(QLatin1Char('=')))
        return QString();
    return SheetFormula(text, at.row, at.col);
}
// The sheet rows the leading text takes: one a line, a line break at its end adding an empty row.
int LeadingRows(const QString& leadingText) {
    if (leadingText.isEmpty()) return 0;
    QString lead = leadingText;
    lead.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (lead.endsWith(QLatin1Char('\n'))) lead.chop(1);
    return int(lead.count(QLatin1Char('\n'))) + 1;
}
}  // namespace

QString GridAsExcelText(const platform::ReportGrid& grid, const QString& leadingText) {
    QString text;
    const int last = grid.cols() - 1;
    // A formula names the cells where the rows land when the text is pasted at the sheet's first cell: below the
    // leading text's lines.
    const SheetPlaces at = PlacesOnSheet(grid, LeadingRows(leadingText));
    for (int r = 0; r < grid.rows(); ++r) {
        if (grid.rowHidden(r)) continue;
        for (int c = FirstExportCol(grid); c <= last; ++c) {
            if (!grid.column(c).hidden) {
                const QString handed = HandedText(grid, r, c, true);
                const QString formula = CellSheetFormula(grid, r, c, handed, at);
                text += formula.isEmpty() ? handed : formula;
                if (c != last) text += QLatin1Char('\t');
            }
            if (c == last) text += QStringLiteral("\r\n");
        }
    }
    return leadingText.isEmpty() ? text : leadingText + text;
}

void ExcelPasteText(const QString& text) { platform::TextToClipboard(text); }

void SaveGridAsXlsx(const platform::ReportGrid& grid, const QString& path, const QString& leadingText,
                    bool tabsAsBlanks) {
    Workbook book(path);
    lxw_worksheet* sheet = book.sheet();
    int row = 0;
    if (!leadingText.isEmpty()) {
        QString lead = leadingText;
        lead.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (lead.endsWith(QLatin1Char('\n'))) lead.chop(1);
        for (const QString& line : lead.split(QLatin1Char('\n'))) {
            if (!line.isEmpty()) worksheet_write_string(sheet, row, 0, line.toUtf8().constData(), nullptr);
            ++row;
        }
    }
    const int firstCol = FirstExportCol(grid);
    // Where each grid row and column lands on the sheet, for the formulas.
    const SheetPlaces at = PlacesOnSheet(grid, row);
    int col = 0;
    for (int c = firstCol; c < grid.cols() && col < kXlsxMaxCols; ++c) {
        if (grid.column(c).hidden) continue;
        const double width = (grid.colWidth(c) / 15.0) / 7.0;  // twips to the width of a digit
        worksheet_set_column(sheet, col, col, width, nullptr);
        ++col;
    }
    for (int r = 0; r < grid.rows(); ++r) {
        if (grid.rowHidden(r)) continue;
        if (row >= kXlsxMaxRows)
            throw platform::RuntimeError(platform::kErrOverflow,
                                         QStringLiteral("The report has more rows than a workbook holds"));
        col = 0;
        for (int c = firstCol; c < grid.cols() && col < kXlsxMaxCols; ++c) {
            if (grid.column(c).hidden) continue;
            const platform::GridCell& cell = grid.cell(r, c);
            const QString text = HandedText(grid, r, c, tabsAsBlanks);
            const int alignment = WorkbookAlignment(grid, r, c);
            const SheetCellLines lines = WorkbookCellLines(grid, r, c);
            // A formula goes in live with the value it gives stored beside it (a program that shows the stored
            // value without recalculating shows the same figure), or with the error it gives.
            if (const QString formula = CellSheetFormula(grid, r, c, text, at); !formula.isEmpty()) {
                const FormulaResult result = GridFormulaValue(grid, text);
                lxw_format* style = book.format(cell, QString(), alignment, lines);
                if (result.value) {
                    worksheet_write_formula_num(sheet, row, col, formula.toUtf8().constData(), style, *result.value);
                    ++col;
                    continue;
                }
                if (!result.error.isEmpty()) {
                    worksheet_write_formula_str(sheet, row, col, formula.toUtf8().constData(), style,
                                                result.error.toUtf8().constData());
                    ++col;
                    continue;
                }
                // A formula of no form the program knows the value of stays its text.
            }
            const SheetCellValue value = WorkbookCellValue(grid, r, c, text);
            lxw_format* style = book.format(cell, value.format, alignment, lines);
            switch (value.kind) {
            case SheetCellKind::Empty:
                // A blank cell holds nothing, but keeps the line the grid draws under it.
                if (lines.any()) worksheet_write_blank(sheet, row, col, style);
                break;
            case SheetCellKind::Number: worksheet_write_number(sheet, row, col, value.number, style); break;
            case SheetCellKind::Date: {
                lxw_datetime when{value.date.year(), value.date.month(), value.date.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, col, &when, style);
                break;
            }
            case SheetCellKind::Text:
                worksheet_write_string(sheet, row, col, value.text.toUtf8().constData(), style);
                break;
            }
            ++col;
        }
        ++row;
    }
    book.close();
}

QString NoSpreadsheetProgramText(const QString& path) {
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("The workbook could not be opened:") + crLf + QDir::toNativeSeparators(path) + crLf + crLf +
           QStringLiteral("No program is set up on this system to open .") + QFileInfo(path).suffix().toLower() +
           QStringLiteral(" files.") + crLf + QStringLiteral("The file is kept there: open it with a spreadsheet program.");
}

QString ExportGridToExcel(const platform::ReportGrid& grid, const QString& leadingText) {
    QString path;
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(), QStringLiteral("Exporting to Excel"));
    });
    runner.step([&] { ExcelPasteText(GridAsExcelText(grid, leadingText)); });
    if (!runner.step([&] {
            QTemporaryFile file(QDir::tempPath() + QStringLiteral("/orbisk-report-XXXXXX.xlsx"));
            file.setAutoRemove(false);
            if (!file.open())
                throw platform::RuntimeError(platform::kErrPathFileAccess, file.errorString());
            path = file.fileName();
            file.close();
            SaveGridAsXlsx(grid, path, leadingText, true);
        })) {
        if (!path.isEmpty()) QFile::remove(path);
        return QString();
    }
    // The workbook opens in the desktop's program for its kind of file; without one it stays where it was written
    // and the user is told where, to open it with a program of their own.
    runner.step([&] {
        if (!platform::OpenWithDesktop(QUrl::fromLocalFile(path))) app::WarnBox(NoSpreadsheetProgramText(path));
    });
    return path;
}

QString ExportReportToExcel() { return ExportGridToExcel(report::Grid(), ReportHeadingLead()); }

namespace {
void InstallWorkbookReportWriter() {
    GLOBAL.Rpt.ExportReport = [previous = GLOBAL.Rpt.ExportReport](const QString& fileName, int format) {
        if (format == report::FormatXlsx) return SaveGridAsXlsx(report::Grid(), fileName, ReportHeadingLead());
        if (!previous)
            throw platform::RuntimeError(platform::kErrInvalidCall,
                                         QStringLiteral("No writer for this kind of file is installed"));
        previous(fileName, format);
    };
}
}  // namespace

void InstallWorkbookWriter() { AddReportWriters(&InstallWorkbookReportWriter); }

}  // namespace output
