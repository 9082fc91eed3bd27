#include "output/ui/PrintPreviewWindow.h"

#include <QResizeEvent>

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/ui/AccessKeysAtOnce.h"
#include "app/Help.h"
#include "app/ui/HelpKey.h"
#include "app/CommonArea.h"
#include "app/ui/FlowLayout.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/WindowHelpers.h"
#include "output/GridTools.h"
#include "output/gui/GridPdfExport.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/ReportPrintDialog.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace output {

namespace {
const QString kCaption = QStringLiteral("Print Preview");
constexpr int kGap = 12;  // pixels around and between pages
}  // namespace

// The view options and the view modes: one page 1 <-> 3, two pages 2 <-> 2, multiple pages 3 <-> 1, page width
// 4 <-> 4.
int ViewModeOfOption(int option) { return option == 1 ? 3 : option == 3 ? 1 : option; }
int OptionOfViewMode(int mode) { return ViewModeOfOption(mode); }

// The pages shown side by side at the window's zoom.
class PreviewPages : public QWidget {
public:
    PreviewPages(const RenderedDocument& document, QWidget* parent) : QWidget(parent), document_(document) {}
    int first = 1, count = 1, zoom = 50;
    double dpi() const { return logicalDpiX() * zoom / 100.0; }
    QSize pageSize() const {
        return QSize(int(document_.PageWidth() / 1440.0 * dpi()), int(document_.PageHeight() / 1440.0 * dpi()));
    }
    void relayout() {
        const QSize p = pageSize();
        document_.HasPage(first + count - 1);  // the pages shown laid out
        const int shown = std::max(1, std::min(count, document_.PagesLaidOut() - first + 1));
        setFixedSize(kGap + shown * (p.width() + kGap), p.height() + 2 * kGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QSize p = pageSize();
        for (int i = 0; i < count && document_.HasPage(first + i); ++i) {
            const QPoint at(kGap + i * (p.width() + kGap), kGap);
            painter.fillRect(QRect(at, p), Qt::white);
            painter.save();
            painter.translate(at);
            painter.setClipRect(QRect(QPoint(0, 0), p));
            document_.PaintPageAt(painter, first + i, dpi());
            painter.restore();
        }
    }

private:
    const RenderedDocument& document_;
};

PrintPreviewWindow::PrintPreviewWindow(RenderedDocument& document, platform::ReportGrid& grid,
                                       std::function<void()> render, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document), grid_(grid), render_(std::move(render)) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(kCaption);
    app::InstallHelpKey(this);  // F1: the help on the caption
    auto* layout = new QVBoxLayout(this);
    // The frames and commands above the pages stand in one row on a wide screen and wrap onto more rows on a narrow
    // one (a small screen, a large scale), so that the window is never wider than the screen.
    auto* fraBar = new QWidget(this);
    fraBar->setObjectName(QStringLiteral("fraBar"));
    auto* bar = new app::FlowLayout(fraBar);
    bar->setContentsMargins(0, 0, 0, 0);

    auto* fraPage = new QGroupBox(QStringLiteral("P&age"), this);
    fraPage->setObjectName(QStringLiteral("fraPage"));
    auto* pageRow = new QHBoxLayout(fraPage);
    const char* pageCaptions[] = {"|<", "&<", "&>", ">|"};
    const char* pageTips[] = {"1st Page", "Previous Page", "Next Page", "Last Page"};
    for (int i = 0; i < 4; ++i) {
        cmdPage[i] = new QPushButton(QString::fromLatin1(pageCaptions[i]), fraPage);
        cmdPage[i]->setObjectName(QStringLiteral("cmdPage%1").arg(i));
        cmdPage[i]->setToolTip(QString::fromLatin1(pageTips[i]));
        app::NarrowButtonToCaption(cmdPage[i]);
        connect(cmdPage[i], &QPushButton::clicked, this, [this, i] { PageClick(i); });
    }
    const char* boxTips[] = {"", "Enter page number to preview", "Enter zoom % for preview"};
    for (int i = 1; i <= 2; ++i) {
        txtPreview[i] = new QLineEdit(this);
        txtPreview[i]->setObjectName(QStringLiteral("txtPreview%1").arg(i));
        txtPreview[i]->setMaxLength(3);
        txtPreview[i]->setToolTip(QString::fromLatin1(boxTips[i]));
        txtPreview[i]->setFixedWidth(48);
        txtPreview[i]->installEventFilter(this);
        connect(txtPreview[i], &QLineEdit::returnPressed, this, [this, i] { ApplyBox(i); });
    }
    lblPage = new QLabel(QStringLiteral("of 999"), fraPage);
    lblPage->setObjectName(QStringLiteral("lblPage1"));
    pageRow->addWidget(cmdPage[0]);
    pageRow->addWidget(cmdPage[1]);
    pageRow->addWidget(txtPreview[1]);
    pageRow->addWidget(lblPage);
    pageRow->addWidget(cmdPage[2]);
    pageRow->addWidget(cmdPage[3]);
    bar->addWidget(fraPage);
    frames_[1] = fraPage;
    fraPage->installEventFilter(this);

    auto* fraZoom = new QGroupBox(QStringLiteral("&Zoom"), this);
    fraZoom->setObjectName(QStringLiteral("fraZoom"));
    auto* zoomRow = new QHBoxLayout(fraZoom);
    const char* zoomCaptions[] = {"|<", "<", ">", ">|", "&50%", "&75%", "&100%"};
    const char* zoomTips[] = {"Smallest Zoom", "Zoom Smaller", "Zoom Larger", "Largest Zoom", "", "", ""};
    for (int i = 0; i < 7; ++i) {
        cmdZoom[i] = new QPushButton(QString::fromLatin1(zoomCaptions[i]), fraZoom);
        cmdZoom[i]->setObjectName(QStringLiteral("cmdZoom%1").arg(i));
        if (*zoomTips[i]) cmdZoom[i]->setToolTip(QString::fromLatin1(zoomTips[i]));
        app::NarrowButtonToCaption(cmdZoom[i]);
        connect(cmdZoom[i], &QPushButton::clicked, this, [this, i] { ZoomClick(i); });
    }
    zoomRow->addWidget(cmdZoom[0]);
    zoomRow->addWidget(cmdZoom[1]);
    zoomRow->addWidget(txtPreview[2]);
    for (int i = 2; i < 7; ++i) zoomRow->addWidget(cmdZoom[i]);
    bar->addWidget(fraZoom);
    frames_[2] = fraZoom;
    fraZoom->installEventFilter(this);

    auto* fraView = new QGroupBox(this);
    fraView->setObjectName(QStringLiteral("fraView"));
    auto* viewRow = new QVBoxLayout(fraView);
    // Top to bottom: one page, page width, two pages, multiple pages; each option sets its view mode.
    const struct {
        int index;
        const char* caption;
    } views[] = {{1, "&One Page"}, {4, "Page &Width"}, {2, "&Two Pages"}, {3, "&Multiple Pages"}};
    for (const auto& v : views) {
        const int i = v.index;
        optView[i] = new QRadioButton(QString::fromLatin1(v.caption), fraView);
        optView[i]->setObjectName(QStringLiteral("optView%1").arg(i));
        viewRow->addWidget(optView[i]);
        optView[i]->installEventFilter(this);
        connect(optView[i], &QRadioButton::clicked, this, [this, i] {
            mode_ = ViewModeOfOption(i);
            UpdateControlBar();
        });
    }
    optView[1]->setChecked(true);
    bar->addWidget(fraView);

    const char* commandCaptions[] = {"", "&Print...", "Layo&ut...", "&Close", "&Help"};
    auto* fraCommands = new QWidget(this);
    fraCommands->setObjectName(QStringLiteral("fraCommands"));
    auto* commands = new QVBoxLayout(fraCommands);
    commands->setContentsMargins(0, 0, 0, 0);
    for (int i : {2, 1, 3, 4}) {
        cmdPrint[i] = new QPushButton(QString::fromLatin1(commandCaptions[i]), fraCommands);
        cmdPrint[i]->setObjectName(QStringLiteral("cmdPrint%1").arg(i));
        commands->addWidget(cmdPrint[i]);
    }
    cmdPrint[3]->setToolTip(QStringLiteral("Exit"));
    bar->addWidget(fraCommands);
    layout->addWidget(fraBar);

    connect(cmdPrint[1], &QPushButton::clicked, this, [this] {
        ReportPrintDialog dialog(document_, grid_, render_, this);
        LoadFormSize(dialog.windowTitle(), &dialog, false, true);
        dialog.exec();
        UpdateControlBar();
    });
    connect(cmdPrint[2], &QPushButton::clicked, this, [this] {
        if (GLOBAL.Rpt.ShowReportSetup) GLOBAL.Rpt.ShowReportSetup(QStringLiteral("Report Layout"));
        SetPreviewPage(page_);
        // The layout dialog belongs to the report window, which the window manager brings to the front when the
        // dialog closes: the preview, where the user went to the layout from, comes back in front of it.
        raise();
        activateWindow();
    });
    connect(cmdPrint[3], &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPrint[4], &QPushButton::clicked, this, [this] {
        app::ShowHelp(windowTitle());
    });

    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("vp"));
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pages_ = new PreviewPages(document_, area_);
    area_->setWidget(pages_);
    area_->installEventFilter(this);
    layout->addWidget(area_, 1);
    app::InstallFocusCues(this);
    // The page and zoom boxes and the buttons beside them show the cue on their frame's caption too.
    app::InstallLabelAndFrameCues(this);
    // The pages after those shown are laid out a part at a time between the user's input, until the count is known.
    layout_ = new QTimer(this);
    layout_->setInterval(0);
    connect(layout_, &QTimer::timeout, this, [this] {
        if (!document_.LayOutMore(kLayoutSliceMs)) return;
        layout_->stop();
        UpdateControlBar();
    });
    UpdateControlBar();
}

int PrintPreviewWindow::pagesShown() const {
    switch (mode_) {
    case 1: return 4;
    case 2: return 2;
    default: return 1;
    }
}

int PrintPreviewWindow::PageWidthZoom() const {
    const double pageInches = document_.PageWidth() / 1440.0;
    const int room = area_->viewport()->width() - 2 * kGap;
    if (pageInches <= 0 || room <= 0) return zoom_;
    return std::clamp(int(room * 100.0 / (pageInches * pages_->logicalDpiX())), int(kMinZoom), int(kMaxZoom));
}

void PrintPreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (mode_ == 4) UpdateControlBar();  // the page keeps the view's width
}

void PrintPreviewWindow::UpdateControlBar() {
    document_.HasPage(page_);
    page_ = std::clamp(page_, 1, std::max(1, document_.PagesLaidOut()));
    if (mode_ == 4) zoom_ = PageWidthZoom();
    // The page box takes a number as long as the last page's (three digits at the least; seven while the count is
    // not known, enough for a grid's most rows).
    const bool known = document_.PageCountKnown();
    txtPreview[1]->setMaxLength(known ? std::max(3, int(QString::number(document_.PagesLaidOut()).size())) : 7);
    txtPreview[1]->setText(QString::number(page_));
    lblPage->setText(QStringLiteral("of ") +
                     (known ? QString::number(document_.PagesLaidOut()) : QStringLiteral("...")));
    if (!known && layout_ && !layout_->isActive()) layout_->start();
    txtPreview[2]->setText(QString::number(zoom_));
    UpdatePreviewButtons();
    if (QRadioButton* option = optView[OptionOfViewMode(mode_)]; option && !option->isChecked()) option->setChecked(true);
    pages_->first = page_;
    pages_->count = pagesShown();
    pages_->zoom = zoom_;
    pages_->relayout();
}

void PrintPreviewWindow::UpdatePreviewButtons() {
    // Pages not laid out yet are pages after this one.
    const bool later = page_ < document_.PagesLaidOut() || !document_.PageCountKnown();
    cmdPage[0]->setEnabled(page_ > 1);
    cmdPage[1]->setEnabled(page_ > 1);
    cmdPage[2]->setEnabled(later);
    cmdPage[3]->setEnabled(later);
    cmdZoom[0]->setEnabled(zoom_ > kMinZoom);
    cmdZoom[1]->setEnabled(zoom_ > kMinZoom);
    cmdZoom[2]->setEnabled(zoom_ < kMaxZoom);
    cmdZoom[3]->setEnabled(zoom_ < kMaxZoom);
    cmdZoom[4]->setEnabled(zoom_ != 50);
    cmdZoom[5]->setEnabled(zoom_ != 75);
    cmdZoom[6]->setEnabled(zoom_ != 100);
    step_ = zoom_ >= 50 ? 10 : 5;
}

void PrintPreviewWindow::SetPreviewPage(int page) {
    document_.HasPage(page);  // laid out up to it, or to the last page
    page_ = std::clamp(page, 1, std::max(1, document_.PagesLaidOut()));
    UpdateControlBar();
}

void PrintPreviewWindow::SetZoom(int zoom) {
    if (mode_ == 4) mode_ = 3;  // a zoom of its own shows one page at that zoom
    zoom_ = std::clamp(zoom, int(kMinZoom), int(kMaxZoom));
    UpdateControlBar();
}

void PrintPreviewWindow::ZoomClick(int index) {
    const int zooms[] = {kMinZoom, zoom_ - step_, zoom_ + step_, kMaxZoom, 50, 75, 100};
    if (index >= 0 && index < 7) SetZoom(zooms[index]);
}

void PrintPreviewWindow::PageClick(int index) {
    switch (index) {
    case 0: SetPreviewPage(1); break;
    case 1: SetPreviewPage(page_ - pagesShown()); break;
    case 2: SetPreviewPage(page_ + pagesShown()); break;
    case 3:
        platform::ui().setWaitCursor(!document_.PageCountKnown());  // every page laid out to find the last
        SetPreviewPage(document_.PageCount());
        platform::ui().setWaitCursor(false);
        break;
    default: break;
    }
}

void PrintPreviewWindow::ApplyBox(int index) {
    const int value = int(std::lround(platform::Val(txtPreview[index]->text())));
    if (index == 1) SetPreviewPage(value);
    else SetZoom(value);
    txtPreview[index]->selectAll();
}

void PrintPreviewWindow::CopyPageToClipboard() {
    const double dpi = 96.0;
    QImage image(int(document_.PageWidth() / 1440.0 * dpi), int(document_.PageHeight() / 1440.0 * dpi),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        document_.PaintPageAt(painter, page_, dpi);
    }
    CopyPictureToClipboard(image);
    platform::ui().messageBox({QStringLiteral("Copied page to clipboard as a graphic"), GLOBAL.sTitle,
                               platform::MB_OK, platform::MB_ICONINFORMATION});
}

bool PrintPreviewWindow::handleKey(QKeyEvent* e) { return handleKeyDown(e) || handleKeyPress(e); }

bool PrintPreviewWindow::handleKeyDown(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_PageUp: ctrl ? PageClick(0) : PageClick(1); return true;
    case Qt::Key_PageDown: ctrl ? PageClick(3) : PageClick(2); return true;
    case Qt::Key_Home:
        if (!ctrl) break;
        PageClick(0);
        return true;
    case Qt::Key_End:
        if (!ctrl) break;
        PageClick(3);
        return true;
    case Qt::Key_C:
        if (!ctrl) break;
        CopyPageToClipboard();
        return true;
    case Qt::Key_0:
        if (!keypad) break;
        PageClick(1);
        return true;
    case Qt::Key_Plus:
        if (!keypad) break;
        ZoomClick(ctrl ? 3 : 2);
        return true;
    case Qt::Key_Minus:
        if (!keypad) break;
        ZoomClick(ctrl ? 0 : 1);
        return true;
    default: break;
    }
    return app::KeyDownPrintForm(e, this);  // Ctrl+Alt+P prints the window
}

bool PrintPreviewWindow::handleKeyPress(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString text = e->text().toUpper();
    if (text.size() != 1) return false;
    const QChar k = text[0];
    const struct {
        char key;
        QAbstractButton* button;
    } access[] = {{'P', cmdPrint[1]}, {'U', cmdPrint[2]}, {'C', cmdPrint[3]}, {'H', cmdPrint[4]},
                  {'>', cmdPage[2]},  {'<', cmdPage[1]},  {'5', cmdZoom[4]},  {'7', cmdZoom[5]},
                  {'1', cmdZoom[6]},  {'O', optView[1]},  {'T', optView[2]},  {'M', optView[3]},
                  {'W', optView[4]}};
    // The frames' keys go to their boxes: every other access key of this window works without Alt, so the page
    // and zoom frames' keys (A, Z) do too, and a page or a zoom can be typed straight away.
    if (k == QLatin1Char('A') || k == QLatin1Char('Z')) {
        FocusBox(k == QLatin1Char('A') ? 1 : 2);
        return true;
    }
    for (const auto& a : access) {
        if (k != QLatin1Char(a.key)) continue;
        if (!a.button->isEnabled()) return true;
        a.button->setFocus();
        a.button->click();
        return true;
    }
    if (k == QLatin1Char(',')) {
        PageClick(1);
        return true;
    }
    if (k == QLatin1Char('.')) {
        PageClick(2);
        return true;
    }
    return false;
}

void PrintPreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event)) QWidget::keyPressEvent(event);
}

void PrintPreviewWindow::FocusBox(int index) {
    txtPreview[index]->setFocus(Qt::ShortcutFocusReason);
    txtPreview[index]->selectAll();
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // A frame's access key (Alt+A, Alt+Z) goes to the frame's box, where a page or a zoom is typed: the frame
    // would give it to its first button, which is disabled at the first page or the smallest zoom.
    for (int i = 1; i <= 2; ++i)
        if (watched == frames_[i] && event->type() == QEvent::Shortcut) {
            FocusBox(i);
            return true;
        }
    for (int i = 1; i <= 2; ++i) {
        if (watched != txtPreview[i]) continue;
        // Entering a box selects its number; leaving it takes the number typed, as Enter does.
        if (event->type() == QEvent::FocusIn) app::SelectAllOnEntry(txtPreview[i], event);
        if (event->type() == QEvent::FocusOut &&
            std::lround(platform::Val(txtPreview[i]->text())) != (i == 1 ? page_ : zoom_))
            ApplyBox(i);
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    for (int i = 1; i <= 2; ++i) {
        if (watched != txtPreview[i]) continue;
        // Keypad plus and minus step the box's own number (a page, or a zoom step); Enter applies it.
        const bool plus = e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal;
        const bool minus = e->key() == Qt::Key_Minus || e->key() == Qt::Key_Underscore;
        if (plus || minus) {
            const int step = i == 1 ? 1 : step_;
            const long value = std::lround(platform::Val(txtPreview[i]->text())) + (plus ? step : -step);
            txtPreview[i]->setText(QString::number(value));
            ApplyBox(i);
            return true;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            ApplyBox(i);
            return true;
        }
        // Typing stays with the box, the keypad's digits too: keypad 0 types a 0 here rather than going back a
        // page, or no page or zoom with a 0 in it could be typed on the keypad.
        if (e->text().size() == 1 && e->text()[0].isDigit()) return false;
        if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Left ||
            e->key() == Qt::Key_Right || e->key() == Qt::Key_Tab)
            return false;
        // The window's keys (Esc, the page keys, Ctrl+C...) work here too; a character the box does not take
        // is dropped rather than read as a command's letter.
        if (handleKeyDown(e)) return true;
        return !e->text().isEmpty() && e->text()[0].isPrint();
    }
    if (watched == area_) return handleKey(e);
    // Home and End in the view options go to the top and bottom option ("One Page", "Multiple Pages").
    const bool plain = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End) &&
        std::find(optView.begin() + 1, optView.end(), watched) != optView.end()) {
        QRadioButton* target = optView[e->key() == Qt::Key_Home ? 1 : 3];
        if (target->isEnabled()) target->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PrintPreviewWindow::closeEvent(QCloseEvent* event) {
    SaveFormPlacement(kCaption, this);
    QWidget::closeEvent(event);
}

}  // namespace output
