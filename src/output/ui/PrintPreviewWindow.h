#pragma once
// The print preview of a report ("frmPreview"): the pages of the print document, paged and zoomed with buttons,
// boxes and keys; from here the Print dialog and the Report Layout dialog. Zoom runs from 10 to 150 % in steps of
// 10 from 50 % up and 5 below; the page box and the zoom box keep their numbers within the document and the
// zoom range. A long document's first page is shown at once: the later pages are laid out a part at a time while
// the window waits for the user ("of ..." until the count is known), and at once when the user goes to one.
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;

namespace platform {
class ReportGrid;
}

namespace output {

class RenderedDocument;
class PreviewPages;

class PrintPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // render: renders the report into the document anew (the Print dialog's selection, after Report Layout).
    PrintPreviewWindow(RenderedDocument& document, platform::ReportGrid& grid, std::function<void()> render,
                       QWidget* parent = nullptr);

    std::array<QPushButton*, 4> cmdPage{};    // 0 first, 1 previous, 2 next, 3 last
    std::array<QPushButton*, 7> cmdZoom{};    // 0 smallest, 1 smaller, 2 larger, 3 largest, 4 50 %, 5 75 %, 6 100 %
    std::array<QLineEdit*, 3> txtPreview{};   // 1 page, 2 zoom
    QLabel* lblPage = nullptr;                // "of n"
    std::array<QPushButton*, 5> cmdPrint{};   // 1 print, 2 layout, 3 close, 4 help
    std::array<QRadioButton*, 5> optView{};   // 1 one page, 2 two pages, 3 multiple pages, 4 page width

    int page() const { return page_; }
    int zoom() const { return zoom_; }
    int zoomStep() const { return step_; }
    int pagesShown() const;

    void UpdateControlBar();
    void UpdatePreviewButtons();
    void SetPreviewPage(int page);   // kept within 1..page count
    void SetZoom(int zoom);          // kept within the smallest and largest zoom; leaves "Page Width"
    // The zoom at which one page fills the width of the view ("Page &Width"), kept within the zoom range.
    int PageWidthZoom() const;
    void ZoomClick(int index);
    void PageClick(int index);
    // The page box (1) or the zoom box (2) applied, with its number kept in range.
    void ApplyBox(int index);
    // The shown page as a picture on the clipboard.
    void CopyPageToClipboard();

    static constexpr int kMinZoom = 10, kMaxZoom = 150;
    // The longest the layout of later pages holds the window at a time, in milliseconds.
    static constexpr int kLayoutSliceMs = 20;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RenderedDocument& document_;
    platform::ReportGrid& grid_;
    std::function<void()> render_;
    PreviewPages* pages_ = nullptr;
    QScrollArea* area_ = nullptr;
    QTimer* layout_ = nullptr;  // lays out the later pages until the count is known
    std::array<QWidget*, 3> frames_{};  // 1 "P&age", 2 "&Zoom": their access keys go to their boxes
    void FocusBox(int index);
    int page_ = 1, zoom_ = 50, step_ = 5, mode_ = 3;
    bool handleKey(QKeyEvent* event);
    bool handleKeyDown(QKeyEvent* event);   // Esc, the page and zoom keys, Ctrl+C, Ctrl+Alt+P
    bool handleKeyPress(QKeyEvent* event);  // the typed access keys, "," and "."
};

}  // namespace output
