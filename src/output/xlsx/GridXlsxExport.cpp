#include "output/xlsx/GridXlsxExport.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <map>
#include <optional>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "output/GridExportCells.h"
#include "output/ReportOutput.h"
#include "platform/DesktopShell.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "platform/RuntimeErrors.h"
#include "report/ReportGridInterface.h"
#include "report/SavedReportFiles.h"

namespace output {

namespace {

constexpr int kXlsxMaxRows = 1048576;
constexpr int kXlsxMaxCols = 16384;

// An amount text and the number format that shows its number as the same text: "1,234.50", "-7.25", "(7.25)",
// ".00", "$1,234", "5.0%", ".0%", "-177.8%".
bool AmountText(const QString& text, double& value, QString& format) {
    static const QRegularExpression amount(
        QStringLiteral(R"(^(-)?(\()?(\$)?((?:\d{1,3}(?:,\d{3})+)|\d+)?(?:\.(\d*))?(%)?(\))?$)"));
    const QRegularExpressionMatch m = amount.match(text);
    if (!m.hasMatch() || (m.captured(4).isEmpty() && m.captured(5).isEmpty())) return false;
    const bool minus = !m.captured(1).isEmpty();
    const bool parens = !m.captured(2).isEmpty();
    const bool dollar = !m.captured(3).isEmpty();
    const bool percent = !m.captured(6).isEmpty();
    if (parens != !m.captured(7).isEmpty() || (minus && parens)) return false;
    const QString digits = m.captured(4);
    const QString decimals = m.captured(5);
    const bool point = m.capturedLength(5) > 0 || text.contains(QLatin1Char('.'));
    if (digits.size() > 15 || decimals.size() > 10) return false;
    if (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) return false;  // "007": a code, not an amount
    if (point && decimals.isEmpty()) return false;                                // "5.": no format writes that
    const bool grouped = digits.contains(QLatin1Char(','));
    value = QString(digits).remove(QLatin1Char(',')).toDouble() +
            (decimals.isEmpty() ? 0.0 : (QStringLiteral("0.") + decimals).toDouble());
    if (minus || parens) value = -value;
    if (percent) value /= 100;
    // "1234.5" and "42" show as written in the General format; everything else has the format that writes it so.
    if (!grouped && !parens && !dollar && !percent && !digits.isEmpty() &&
        (decimals.isEmpty() || !decimals.endsWith(QLatin1Char('0'))) && QString::number(value, 'g', 15) == text) {
        format.clear();
        return true;
    }
    // A number without a digit before the point (".50", ".0%") keeps it so: "#" writes no digit for a zero.
    QString positive = grouped ? QStringLiteral("#,##0") : digits.isEmpty() ? QStringLiteral("#") : QStringLiteral("0");
    if (!decimals.isEmpty()) positive += QLatin1Char('.') + QString(decimals.size(), QLatin1Char('0'));
    if (dollar) positive.prepend(QLatin1Char('$'));
    if (percent) positive += QLatin1Char('%');
    format = parens ? positive + QStringLiteral(";(") + positive + QLatin1Char(')') : positive;
    return true;
}

// The workbook's number format for a column format of the grid ("#,##0", "#,###.00", "#.#%", the named formats):
// the grid's patterns are written in the same signs a workbook's formats use. Empty when the pattern has no
// workbook form (text patterns).
QString WorkbookNumberFormat(const QString& pattern) {
    const QString named = pattern.trimmed().toLower();
    if (named == QLatin1String("general number")) return QStringLiteral("General");
    if (named == QLatin1String("currency")) return QStringLiteral("$#,##0.00;($#,##0.00)");
    if (named == QLatin1String("fixed")) return QStringLiteral("0.00");
    if (named == QLatin1String("standard")) return QStringLiteral("#,##0.00");
    if (named == QLatin1String("percent")) return QStringLiteral("0.00%");
    if (pattern.contains(QLatin1Char('@')) || pattern.contains(QLatin1Char('&'))) return QString();
    if (!pattern.contains(QLatin1Char('0')) && !pattern.contains(QLatin1Char('#'))) return QString();
    return pattern;
}

// A date as the grid shows it, and the workbook's format that shows it in the same form. Years of two digits are
// 1930 to 2029. Dates before March 1900 have no place in a workbook's calendar and stay texts.
bool DateText(const QString& text, QDate& date, QString& format) {
    struct Shape {
        const char* pattern;  // Qt's form, blanks collapsed to one
        const char* sheet;    // the workbook's form
    };
    static const Shape shapes[] = {
        {"d MMM yyyy", "d mmm yyyy"},   {"MMM d yy", "mmm d yy"},     {"MMM d, yyyy", "mmm d, yyyy"},
        {"MM/dd/yyyy", "mm/dd/yyyy"},   {"MM/dd/yy", "mm/dd/yy"},     {"M/d/yyyy", "m/d/yyyy"},
        {"yyyy-MM-dd", "yyyy-mm-dd"},   {"d MMMM yyyy", "d mmmm yyyy"}, {"MMMM d, yyyy", "mmmm d, yyyy"},
    };
    if (text.size() < 6 || text.size() > 20 || !text.at(0).isLetterOrNumber()) return false;
    const QString plain = text.simplified();
    for (const Shape& shape : shapes) {
        const QString pattern = QString::fromLatin1(shape.pattern);
        QDate d = QLocale::c().toDate(plain, pattern);
        if (!d.isValid()) continue;
        if (!pattern.contains(QLatin1String("yyyy")) && d.year() < 1930) d = d.addYears(100);
        if (d < QDate(1900, 3, 1)) return false;
        date = d;
        format = QString::fromLatin1(shape.sheet);
        // Two-digit days the grid pads ("Jan 01 08") keep their zero.
        if (pattern.startsWith(QLatin1String("MMM d ")) && plain.mid(4, 2).startsWith(QLatin1Char('0')))
            format = QStringLiteral("mmm dd yy");
        return true;
    }
    return false;
}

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
    lxw_format* format(const platform::GridCell& cell, const QString& numberFormat) {
        const bool bold = cell.bold(), underline = cell.underline(), italic = cell.italic();
        const QString key = QStringLiteral("%1%2%3%4|%5|%6")
                                .arg(bold)
                                .arg(underline)
                                .arg(italic)
                                .arg(numberFormat, cell.fontName)
                                .arg(cell.fontSize);
        auto found = formats_.find(key);
        if (found != formats_.end()) return found->second;
        if (!bold && !underline && !italic && numberFormat.isEmpty() && cell.fontName.isEmpty() && cell.fontSize <= 0)
            return formats_[key] = nullptr;
        lxw_format* f = workbook_add_format(book_);
        if (!cell.fontName.isEmpty()) format_set_font_name(f, cell.fontName.toUtf8().constData());
        if (cell.fontSize > 0) format_set_font_size(f, cell.fontSize);
        if (bold) format_set_bold(f);
        if (italic) format_set_italic(f);
        if (underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toUtf8().constData());
        return formats_[key] = f;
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
    QTemporaryDir scratch_;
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

QString GridAsExcelText(const platform::ReportGrid& grid, const QString& leadingText) {
    QString text;
    const int last = grid.cols() - 1;
    for (int r = 0; r < grid.rows(); ++r) {
        if (grid.rowHidden(r)) continue;
        for (int c = FirstExportCol(grid); c <= last; ++c) {
            if (!grid.column(c).hidden) {
                text += HandedText(grid, r, c, true);
                if (c != last) text += QLatin1Char('\t');
            }
            if (c == last) text += QStringLiteral("\r\n");
        }
    }
    return leadingText.isEmpty() ? text : leadingText + text;
}

void ExcelPasteText(const QString& text) { platform::TextToClipboard(text); }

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
}  // namespace

namespace {
// A cell the grid shows through its column's number format: its number, and that format in the workbook's signs.
bool ColumnNumber(const platform::ReportGrid& grid, int r, int c, double& value, QString& format) {
    const QString& pattern = grid.column(c).format;
    if (pattern.isEmpty()) return false;
    const std::optional<double> number = platform::ParseNumberText(grid.text(r, c));
    if (!number || platform::Format(*number, pattern) != grid.displayText(r, c)) return false;
    format = WorkbookNumberFormat(pattern);
    if (format.isEmpty()) return false;
    value = *number;
    return true;
}
}  // namespace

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
    // Where each grid row and column lands on the sheet (-1: not handed over), for the formulas.
    std::vector<int> sheetRow(size_t(std::max(grid.rows(), 0)), -1), sheetCol(size_t(std::max(grid.cols(), 0)), -1);
    {
        int sr = row;
        for (int r = 0; r < grid.rows(); ++r)
            if (!grid.rowHidden(r)) sheetRow[size_t(r)] = sr++;
        int sc = 0;
        for (int c = firstCol; c < grid.cols() && sc < kXlsxMaxCols; ++c)
            if (!grid.column(c).hidden) sheetCol[size_t(c)] = sc++;
    }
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
            const QDate dataDate = grid.column(c).dataType == platform::TypeDate && cell.data.typeId() == QMetaType::QString
                                       ? QDate::fromString(cell.data.toString(), Qt::ISODate)
                                       : QDate();
            const bool heading = r < grid.fixedRows();
            QDate date;
            QString dateFormat;
            double value = 0;
            QString numberFormat;
            if (dataDate.isValid() && dataDate >= QDate(1900, 3, 1)) {
                lxw_datetime when{dataDate.year(), dataDate.month(), dataDate.day(), 0, 0, 0};
                QString shown;
                if (!DateText(text.trimmed(), date, shown) || date != dataDate) shown = QStringLiteral("mm/dd/yyyy");
                worksheet_write_datetime(sheet, row, col, &when, book.format(cell, shown));
            } else if (cell.data.typeId() == QMetaType::QString && cell.data.toString() == QLatin1String(platform::kFormulaCellMark) &&
                       text.startsWith(QLatin1Char('=')) && !SheetFormula(text, sheetRow, sheetCol).isEmpty()) {
                worksheet_write_formula(sheet, row, col, SheetFormula(text, sheetRow, sheetCol).toUtf8().constData(),
                                        book.format(cell, QString()));
            } else if (text.trimmed().isEmpty()) {
                // A blank cell stays empty (the grid's blank texts are no value).
            } else if (!heading && ColumnNumber(grid, r, c, value, numberFormat)) {
                worksheet_write_number(sheet, row, col, value, book.format(cell, numberFormat));
            } else if (!heading && DateText(text.trimmed(), date, dateFormat)) {
                lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, col, &when, book.format(cell, dateFormat));
            } else if (!heading && AmountText(text.trimmed(), value, numberFormat)) {
                worksheet_write_number(sheet, row, col, value, book.format(cell, numberFormat));
            } else {
                worksheet_write_string(sheet, row, col, text.toUtf8().constData(), book.format(cell, QString()));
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

QString ReportHeadingLead() {
    QString lead = platform::ParseRtf(GLOBAL.Rpt.HeaderRtf).plainText();
    // The two line breaks set a heading apart from the table; without a heading the table starts on the first row.
    if (lead.isEmpty()) return QString();
    lead.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return lead + QStringLiteral("\r\n\r\n");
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
