#include "output/ui/ReportPrintDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <utility>
#include <vector>

#include "app/Help.h"
#include "app/ui/HelpKey.h"
#include "app/CommonArea.h"
#include "app/Progress.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/DocumentPrinting.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"
#include "report/GridPreparation.h"

namespace output {

namespace {

const QString kCaption = QStringLiteral("Print");

// n sheets of paper drawn one behind the other, each a little lower and to the right.
QPixmap CopiesPicture(int n) {
    constexpr int kSheetW = 12, kSheetH = 15, kShift = 4;
    QPixmap picture(kSheetW + 2 * kShift + 1, kSheetH + 2 * kShift + 1);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (int i = 0; i < n; ++i) {
        const QRect sheet(i * kShift, i * kShift, kSheetW, kSheetH);
        painter.fillRect(sheet, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(sheet);
    }
    return picture;
}
constexpr int kMaxCopies = 999;

long RoundedNumber(const QString& text) { return std::lround(platform::Val(text)); }

// The step keys of a number box: Alt+Up, and "+" "." "=" ">" raise it by one; Alt+Down, and "," "-" "<" "_"
// lower it. 0 for any other key.
int StepOfKey(const QKeyEvent* e) {
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    if (mods == Qt::AltModifier && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down))
        return e->key() == Qt::Key_Up ? 1 : -1;
    if (mods & (Qt::AltModifier | Qt::ControlModifier)) return 0;
    const QString typed = e->text();
    if (typed.size() != 1) return 0;
    if (QStringLiteral("+.=>").contains(typed)) return 1;
    if (QStringLiteral(",-<_").contains(typed)) return -1;
    return 0;
}

// Puts back every row height and column width of the grid, whatever way the selection print is left.
class GridExtentKeeper {
public:
    explicit GridExtentKeeper(platform::ReportGrid& grid) : grid_(grid) {
        for (int r = 0; r < grid.rows(); ++r) heights_.push_back(grid.row(r).height);
        for (int c = 0; c < grid.cols(); ++c) widths_.push_back(grid.column(c).width);
    }
    ~GridExtentKeeper() {
        try {
            const bool redraw = grid_.redraw();
            grid_.setRedraw(false);
            for (int r = 1; r < grid_.rows() && r < int(heights_.size()); ++r)
                if (grid_.row(r).height != heights_[r]) grid_.setRowHeight(r, heights_[r]);
            for (int c = 1; c < grid_.cols() && c < int(widths_.size()); ++c)
                if (grid_.column(c).width != widths_[c]) grid_.setColWidth(c, widths_[c]);
            grid_.setRedraw(redraw);
        } catch (...) {
        }
    }

private:
    platform::ReportGrid& grid_;
    std::vector<int> heights_, widths_;
};

}  // namespace

namespace {
// A spinner beside its box: the box's height and a narrow width, so that the bar shows its two arrows and no
// track (a bar of a layout's row stretches to a scroll bar's length beside the box). The box keeps the focus.
void SizeAsSpinner(QScrollBar* bar, const QWidget* box) {
    bar->setFixedSize(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar), box->sizeHint().height());
    bar->setFocusPolicy(Qt::NoFocus);
}

PrinterSource& Source() {
    static PrinterSource source;
    return source;
}
SystemPrinters AskSystem() {
    if (Source()) return Source()();
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}
}  // namespace

PrinterSource SetPrinterSource(PrinterSource source) { return std::exchange(Source(), std::move(source)); }

QStringList PrinterDevices() {
    const QString file = platform::ui().printFile();
    if (!file.isEmpty()) return {file};
    QStringList devices;
    for (const QString& name : AskSystem().names)
        if (name != QLatin1String("Rendering Subsystem")) devices << name;
    return devices;
}

QString DefaultPrinterDevice() {
    const QString file = platform::ui().printFile();
    if (!file.isEmpty()) return file;
    return AskSystem().defaultName;
}

ReportPrintDialog::ReportPrintDialog(RenderedDocument& document, platform::ReportGrid& grid,
                                     std::function<void()> render, QWidget* parent)
    : QDialog(parent), document_(document), grid_(grid), render_(std::move(render)) {
    setObjectName(QStringLiteral("frmReportPrint"));
    setWindowTitle(kCaption);
    app::InstallHelpKey(this);  // F1: the help on the caption
    setProperty("BorderStyle", 3);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog: its controls' size, never dragged

    auto* fraPrintWhat = new QGroupBox(QStringLiteral("Print Range"), this);
    fraPrintWhat->setObjectName(QStringLiteral("fraPrintWhat"));
    auto* range = new QGridLayout(fraPrintWhat);
    const char* whatCaptions[] = {"", "&All", "Pag&e(s)", "Se&lection"};
    for (int i = 1; i <= 3; ++i) {
        optPrintWhat[i] = new QRadioButton(QString::fromLatin1(whatCaptions[i]), fraPrintWhat);
        optPrintWhat[i]->setObjectName(QStringLiteral("optPrintWhat%1").arg(i));
        range->addWidget(optPrintWhat[i], i - 1, 0);
    }
    lblPages = new QLabel(QStringLiteral("Pages"), fraPrintWhat);
    lblPages->setObjectName(QStringLiteral("lblPages0"));
    range->addWidget(lblPages, 0, 1, 1, 3);
    const char* pageCaptions[] = {"", "&From:", "&To:"};
    for (int i = 1; i <= 2; ++i) {
        auto* label = new QLabel(QString::fromLatin1(pageCaptions[i]), fraPrintWhat);
        txtPages[i] = new QLineEdit(i == 1 ? QStringLiteral("1") : QString(), fraPrintWhat);
        txtPages[i]->setObjectName(QStringLiteral("txtPages%1").arg(i));
        txtPages[i]->setMaxLength(5);
        txtPages[i]->setValidator(new QIntValidator(0, 99999, txtPages[i]));
        txtPages[i]->installEventFilter(this);
        label->setBuddy(txtPages[i]);
        vsbPages[i] = new QScrollBar(Qt::Vertical, fraPrintWhat);
        vsbPages[i]->setObjectName(QStringLiteral("vsbPages%1").arg(i));
        SizeAsSpinner(vsbPages[i], txtPages[i]);
        range->addWidget(label, i, 1);
        range->addWidget(txtPages[i], i, 2);
        range->addWidget(vsbPages[i], i, 3);
        // The bars run over negated numbers, so that up raises the page.
        connect(vsbPages[i], &QScrollBar::valueChanged, this, [this, i](int value) {
            txtPages[i]->setText(QString::number(-value));
            optPrintWhat[2]->setChecked(true);
        });
        // A number below 1 becomes 1; a box emptied to type a new page stays empty meanwhile, so that the page
        // typed next is not put after a "1" (the copies box, with a number typed whole, takes "1" at once).
        connect(txtPages[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (!text.isEmpty() && RoundedNumber(text) < 1) txtPages[i]->setText(QStringLiteral("1"));
            optPrintWhat[2]->setChecked(true);
        });
        // The spinner follows every text of the box, typed or set by the dialog (the page count at load, the
        // last page after "Use number of pages?"), so that its first click steps from the page the box shows.
        connect(txtPages[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            QSignalBlocker block(vsbPages[i]);
            vsbPages[i]->setValue(-int(RoundedNumber(text)));
        });
    }
    layout->addWidget(fraPrintWhat);

    auto* fraCopies = new QGroupBox(QStringLiteral("Copies"), this);
    fraCopies->setObjectName(QStringLiteral("fraCopies"));
    auto* copies = new QGridLayout(fraCopies);
    auto* lblCopies = new QLabel(QStringLiteral("Number of &Copies:"), fraCopies);
    txtCopies = new QLineEdit(QStringLiteral("1"), fraCopies);
    txtCopies->setObjectName(QStringLiteral("txtCopies"));
    txtCopies->setMaxLength(3);
    txtCopies->setValidator(new QIntValidator(0, kMaxCopies, txtCopies));
    lblCopies->setBuddy(txtCopies);
    txtCopies->installEventFilter(this);
    vsbCopies = new QScrollBar(Qt::Vertical, fraCopies);
    vsbCopies->setObjectName(QStringLiteral("vsbCopies"));
    vsbCopies->setRange(-kMaxCopies, -1);
    vsbCopies->setValue(-1);
    SizeAsSpinner(vsbCopies, txtCopies);
    copies->addWidget(lblCopies, 0, 0);
    copies->addWidget(txtCopies, 0, 1);
    copies->addWidget(vsbCopies, 0, 2);
    auto* copyOptions = new QHBoxLayout;
    for (int i = 1; i <= 3; ++i) {
        optCopies[i] = new QRadioButton(QStringLiteral("&%1").arg(i), fraCopies);
        optCopies[i]->setObjectName(QStringLiteral("optCopies%1").arg(i));
        copyOptions->addWidget(optCopies[i]);
        // A picture of i sheets, one behind the other; a click on it chooses its number as the option does.
        imgCopies[i] = new QLabel(fraCopies);
        imgCopies[i]->setObjectName(QStringLiteral("imgCopies%1").arg(i));
        imgCopies[i]->setPixmap(CopiesPicture(i));
        imgCopies[i]->installEventFilter(this);
        copyOptions->addWidget(imgCopies[i]);
        connect(optCopies[i], &QRadioButton::clicked, this, [this, i] { txtCopies->setText(QString::number(i)); });
    }
    optCopies[1]->setChecked(true);
    copies->addLayout(copyOptions, 1, 0, 1, 3);
    connect(vsbCopies, &QScrollBar::valueChanged, this,
            [this](int value) { txtCopies->setText(QString::number(-value)); });
    connect(txtCopies, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (RoundedNumber(text) < 1) txtCopies->setText(QStringLiteral("1"));
    });
    connect(txtCopies, &QLineEdit::textChanged, this, [this](const QString& text) {
        const long n = RoundedNumber(text);
        {
            QSignalBlocker block(vsbCopies);
            vsbCopies->setValue(-int(std::clamp(n, 1L, long(kMaxCopies))));
        }
        // A number from 1 to 3 chooses its option; any other leaves all three unchosen.
        for (int i = 1; i <= 3; ++i) optCopies[i]->setAutoExclusive(false);
        for (int i = 1; i <= 3; ++i) optCopies[i]->setChecked(n == i);
        for (int i = 1; i <= 3; ++i) optCopies[i]->setAutoExclusive(true);
    });
    layout->addWidget(fraCopies);

    auto* fraPrinter = new QGroupBox(QStringLiteral("Printe&r"), this);
    fraPrinter->setObjectName(QStringLiteral("fraPrinter"));
    auto* printer = new QVBoxLayout(fraPrinter);
    cboDevice = new QComboBox(fraPrinter);
    cboDevice->setObjectName(QStringLiteral("cboDevice"));
    cboDevice->setToolTip(QStringLiteral("Select Printer"));
    lblPrinter = new QLabel(fraPrinter);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    printer->addWidget(cboDevice);
    printer->addWidget(lblPrinter);
    connect(cboDevice, &QComboBox::activated, this, [this](int index) {
        const QString name = cboDevice->itemText(index);
        if (name == document_.Device) return;
        // The orientation and paper stay as they were when the device changes.
        const int orientation = document_.Orientation, paper = document_.PaperSize;
        document_.Device = name;
        document_.Orientation = orientation;
        document_.PaperSize = paper;
    });
    layout->addWidget(fraPrinter);

    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"", "&Help", "Cancel", "&Print", "Print &Setup...", "Layo&ut..."};
    for (int i : {3, 2, 1, 4, 5}) {
        cmdPrint[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdPrint[i]->setObjectName(QStringLiteral("cmdPrint%1").arg(i));
        buttons->addWidget(cmdPrint[i]);
    }
    cmdPrint[3]->setDefault(true);
    layout->addLayout(buttons);
    connect(cmdPrint[2], &QPushButton::clicked, this, [this] { hide(); reject(); });
    connect(cmdPrint[3], &QPushButton::clicked, this, [this] {
        platform::StepRunner runner(
            [](const platform::RuntimeError& e) {
                platform::ui().setWaitCursor(false);
                return platform::StandardErrorText(e.number(), e.description(), QStringLiteral("during Print"));
            });
        bool done = false;
        runner.step([&] { done = PrintReportPages(); });
        if (done) accept();
    });
    connect(cmdPrint[1], &QPushButton::clicked, this, [this] {
        app::ShowHelp(windowTitle());
    });
    connect(cmdPrint[5], &QPushButton::clicked, this, [this] {
        if (GLOBAL.Rpt.ShowReportSetup) GLOBAL.Rpt.ShowReportSetup(QStringLiteral("Report Layout"));
        LoadFromDocument();
    });
    connect(cmdPrint[4], &QPushButton::clicked, this, [this] {
        ShowPrinterSetup(document_, this);
        LoadFromDocument();
    });
    LoadFromDocument();
    app::InstallFocusCues(this);
    // A page box with the focus shows the cue on its label and on the "Print Range" frame too.
    app::InstallLabelAndFrameCues(this);
    // The command buttons show the focus cue even where the program's cue is switched off: the dialog's one
    // action must stay easy to find.
    for (int i = 1; i <= 5; ++i) cmdPrint[i]->installEventFilter(this);
    // The dialog opens where it was last left (centred the first time) and keeps that place however it closes.
    adjustSize();  // its designed size is what its controls need
    LoadFormSize(kCaption, this, false, true);
    connect(this, &QDialog::finished, this, [this] { SaveFormPlacement(kCaption, this); });
}

void ReportPrintDialog::LoadFromDocument() {
    const int count = document_.PageCount();
    for (int i = 1; i <= 2; ++i) {
        QSignalBlocker block(vsbPages[i]);
        vsbPages[i]->setRange(-std::max(1, count), -1);
    }
    txtPages[1]->setText(QStringLiteral("1"));
    txtPages[2]->setText(QString::number(std::max(1, count)));
    for (int i = 1; i <= 2; ++i) {  // the same text as before changes nothing, so the spinners are set here too
        QSignalBlocker block(vsbPages[i]);
        vsbPages[i]->setValue(-int(RoundedNumber(txtPages[i]->text())));
    }
    optPrintWhat[1]->setChecked(true);
    lblPages->setText(QString::number(count) + QStringLiteral(" Pages"));
    // Asking the system for its printers may take a while: pending events first, the hourglass meanwhile.
    platform::ui().processEvents();
    platform::ui().setWaitCursor(true);
    bool printers = true;
    if (cboDevice->count() == 0) {
        cboDevice->addItems(PrinterDevices());
        printers = cboDevice->count() > 0;
        // A new list starts on the system's default printer, not on whichever the system happens to list first: a
        // report's document names no printer until the user chooses one, and then means the default.
        const int home = cboDevice->findText(DefaultPrinterDevice());
        if (home >= 0) cboDevice->setCurrentIndex(home);
        // A PDF file, whatever printers the machine has (none at all too).
        if (platform::ui().printFile().isEmpty()) cboDevice->addItem(kPrintToFile);
    } else {
        printers = cboDevice->count() > 1 || cboDevice->itemText(0) != kPrintToFile;
    }
    if (cboDevice->count() > 0) {
        const int at = document_.Device.isEmpty() ? -1 : cboDevice->findText(document_.Device);
        if (at >= 0) cboDevice->setCurrentIndex(at);
        else document_.Device = cboDevice->currentText();
    }
    platform::ui().setWaitCursor(false);
    if (!printers) lblPrinter->setText(QStringLiteral("No printer setup.\nAdd a printer."));
    if (cboDevice->count() == 0) {
        cmdPrint[3]->setEnabled(false);
    } else if (!printers) {
        cmdPrint[3]->setEnabled(true);
    } else {
        lblPrinter->clear();
        cmdPrint[3]->setEnabled(true);
    }
}

void ReportPrintDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    UpdateSelectionChoice();
}

void ReportPrintDialog::keyPressEvent(QKeyEvent* event) {
    // The dialog's, its options' and its buttons' keys: Ctrl+Alt+P prints the dialog's picture.
    if (app::KeyDownPrintForm(event, this)) return;
    QDialog::keyPressEvent(event);
}

void ReportPrintDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) UpdateSelectionChoice();
}

bool ReportPrintDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        for (int i = 1; i <= 5; ++i)
            if (watched == cmdPrint[i]) {
                if (event->type() == QEvent::FocusIn) app::MouseMoveCmd(cmdPrint[i]);
                else app::UnboldAllButtons({cmdPrint[i]});
                return QDialog::eventFilter(watched, event);
            }
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 1; i <= 3; ++i)
            if (watched == imgCopies[i]) {
                if (imgCopies[i]->isEnabled()) txtCopies->setText(QString::number(i));
                return true;
            }
    if (event->type() == QEvent::KeyPress && watched == txtCopies) {
        // The step keys step the copies, never below one nor past the box's three digits.
        if (const int step = StepOfKey(static_cast<QKeyEvent*>(event))) {
            const long copies = std::clamp(RoundedNumber(txtCopies->text()) + step, 1L, long(kMaxCopies));
            txtCopies->setText(QString::number(copies));
            txtCopies->selectAll();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == txtPages[1] || watched == txtPages[2])) {
        auto* e = static_cast<QKeyEvent*>(event);
        const int i = watched == txtPages[1] ? 1 : 2;
        const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
        if (const int step = StepOfKey(e)) {
            // The step keys step the page number, its spinner following, and choose "Pag&e(s)".
            const long page = std::max(1L, RoundedNumber(txtPages[i]->text()) + step);
            txtPages[i]->setText(QString::number(page));
            txtPages[i]->selectAll();
            {
                QSignalBlocker block(vsbPages[i]);
                vsbPages[i]->setValue(-int(page));
            }
            optPrintWhat[2]->setChecked(true);
            return true;
        }
        if (e->key() == Qt::Key_Up && mods == Qt::NoModifier) {
            if (i == 2) txtPages[1]->setFocus();
            return true;
        }
        if (e->key() == Qt::Key_Down && mods == Qt::NoModifier) {
            if (i == 1) txtPages[2]->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && (watched == txtPages[1] || watched == txtPages[2])) {
        optPrintWhat[2]->setChecked(true);
        auto* box = static_cast<QLineEdit*>(watched);
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPrintDialog::UpdateSelectionChoice() {
    // "Se&lection" only with more than one cell selected.
    const bool range = grid_.currentRow() >= 0 && grid_.currentCol() >= 0 &&
                       (grid_.rowSel() != grid_.currentRow() || grid_.colSel() != grid_.currentCol());
    optPrintWhat[3]->setEnabled(range);
    if (!range && optPrintWhat[3]->isChecked()) optPrintWhat[1]->setChecked(true);
}

void ReportPrintDialog::closeEvent(QCloseEvent* event) {
    SaveFormPlacement(kCaption, this);
    QDialog::closeEvent(event);
}

bool ReportPrintDialog::askPageEnd(int& page, int which) {
    const int count = document_.PageCount();
    if (page <= count) return true;
    const QString text = (which == 1 ? QStringLiteral("From page (") : QStringLiteral("To page (")) +
                         txtPages[which]->text() + QStringLiteral(") is greater than the number of pages(") +
                         QString::number(count) + QStringLiteral(")\r\n\r\nUse number of pages?");
    if (platform::ui().messageBox({text, GLOBAL.sTitle, platform::MB_YESNOCANCEL, platform::MB_ICONQUESTION}) !=
        platform::IDYES) {
        txtPages[which]->setFocus();
        txtPages[which]->selectAll();
        return false;
    }
    page = count;
    txtPages[which]->setText(QString::number(count));
    return true;
}

bool ReportPrintDialog::PrintReportPages() {
    // A copies count that is no number, or below 1, prints one copy; more than the box takes prints 999.
    const int copies = int(std::clamp(RoundedNumber(txtCopies->text()), 1L, long(kMaxCopies)));
    // The job is named by the report window's caption.
    document_.DocName = parentWidget() ? parentWidget()->window()->windowTitle() : GLOBAL.Rpt.ReportCaption;
    // The file entry: the PDF file is asked for now; none chosen prints nothing and the dialog stays.
    outputFile_.clear();
    if (cboDevice->currentText() == kPrintToFile) {
        QString suggested = document_.DocName;
        for (const QChar c : QStringLiteral("\\/:*?\"<>|")) suggested.replace(c, QLatin1Char(' '));
        outputFile_ = platform::ui().chooseSaveFile(kPrintToFile, suggested.trimmed() + QStringLiteral(".pdf"),
                                                    QStringLiteral("PDF files *.pdf|*.pdf"));
        if (outputFile_.isEmpty()) return false;
        if (!outputFile_.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) outputFile_ += QStringLiteral(".pdf");
    }
    if (optPrintWhat[3]->isChecked() && optPrintWhat[3]->isEnabled()) {
        printSelection(copies);
    } else if (optPrintWhat[2]->isChecked()) {
        int from = int(RoundedNumber(txtPages[1]->text()));
        int to = int(RoundedNumber(txtPages[2]->text()));
        if (!askPageEnd(from, 1)) return false;
        if (!askPageEnd(to, 2)) return false;
        // Pages below the first are the first.
        from = std::max(1, from);
        to = std::max(1, to);
        if (to < from) to = from;
        printPages(from, to, copies);
    } else {
        printPages(1, document_.PageCount(), copies);
    }
    hide();
    return true;
}

void ReportPrintDialog::printPages(int from, int to, int copies) {
    if (document_.PageCount() < 1) return;
    // Each page's text in the status bar and in a progress window whose Cancel stops the job after that page.
    const int pages = std::max(0, std::min(to, document_.PageCount()) - std::max(1, from) + 1) * std::max(0, copies);
    int done = 0;
    bool cancelled = false;
    app::ShowProgress(QStringLiteral("Printing"), document_.DocName, QString());
    // A print that fails closes the progress window before its box (the caller's) names the printer or the file.
    auto closeProgress = qScopeGuard([&cancelled] {
        if (!cancelled) app::CloseProgress();  // a cancelled window is closed already
    });
    PrintDocumentPages(
        document_, from, to, copies,
        [&](const QString& text) {
            report::SetStatusText(text);
            auto percent = static_cast<int16_t>(pages > 0 ? done++ * 100 / pages : 0);
            app::UpdateProgress(text, percent, cancelled);
            return !cancelled;
        },
        outputFile_);
}

void ReportPrintDialog::printSelection(int copies) {
    const int row1 = std::min(grid_.currentRow(), grid_.rowSel()), row2 = std::max(grid_.currentRow(), grid_.rowSel());
    const int col1 = std::min(grid_.currentCol(), grid_.colSel()), col2 = std::max(grid_.currentCol(), grid_.colSel());
    {
        GridExtentKeeper keeper(grid_);
        grid_.setRedraw(false);
        for (int r = 1; r < grid_.rows(); ++r)
            if (r < row1 || r > row2) grid_.setRowHeight(r, 0);
        for (int c = 1; c < grid_.cols(); ++c)
            if (c < col1 || c > col2) grid_.setColWidth(c, 0);
        grid_.setRedraw(true);
        if (render_) render_();
        printPages(1, document_.PageCount(), copies);
    }
    // The document is the preview's too: laid out again from the whole grid, so that the preview and a later print
    // of all pages show every row and column, not the selection.
    if (render_) render_();
}

}  // namespace output
