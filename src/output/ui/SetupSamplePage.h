#pragma once
// The sample page of the Report Setup/Layout dialog: one page of the chosen paper in the chosen orientation, with
// its margins (as guides when asked), a box around the printable area when the border is on, the page heading at
// the top and the page footing at the bottom (rich text), and between them lines of plain filler text where the
// report's lines would print, as a page of that layout would come out of the printer. Margins below the least margin printers
// reach are drawn at that margin, as they print.
#include <QString>
#include <QStringList>
#include <QWidget>

class SetupSamplePage : public QWidget {
    Q_OBJECT
public:
    explicit SetupSamplePage(QWidget* parent = nullptr);

    // --- the page settings the dialog copies in and out
    int Orientation = 0;  // 0 portrait, 1 landscape
    int PaperSize = 1;    // paper code
    long MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;  // twips
    QString Header, Footer;  // rich text
    int TableBorder = 0;     // 0 none, 7 a box on all sides
    bool ShowMargins = false;

    // The printer the page stands for: its name ("" the system's default), driver and port.
    QString DeviceName() const;
    QString DriverName() const { return QString(); }
    QString Port() const { return QString(); }

    // The paper's width and height in twips in the orientation above.
    int PageWidth() const;
    int PageHeight() const;

    // Blanks the page (a document started and discarded): nothing but the paper shows until the next redraw.
    void Clear();
    // Lays the page out again with the filler lines over the printable area; answers the number of lines that
    // fitted on page 1.
    int Redraw();
    bool isBlank() const { return blank_; }
    int Paragraphs() const { return paragraphs_; }
    // The texts the page shows: the heading's lines, the filler lines and the footing's lines, in order.
    QStringList ShownTexts() const;
    // A margin as it prints: at least the least margin printers reach.
    static long PrintedMargin(long twips);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool blank_ = true;
    int paragraphs_ = 0;
    // Twips taken by the heading and the footing at the page's width between the margins.
    int headingHeight(const QString& rtf) const;
};
