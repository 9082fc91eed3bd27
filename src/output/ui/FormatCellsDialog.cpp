#include "output/ui/FormatCellsDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>

#include "app/Help.h"
#include "app/MessageBoxes.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportSettingsFile.h"

namespace {
QColor toQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t fromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
}  // namespace

FormatCellsDialog::FormatCellsDialog(const QString& tag, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFmtCells"));
    setWindowTitle(QStringLiteral("Format Cells"));
    if (tag == QLatin1String("Column Header")) {
        mode = 2;
        setWindowTitle(QStringLiteral("Format Column Header"));
    } else if (tag != QLatin1String("Cells")) {
        app::PlainBox(QStringLiteral("Invalid tag for Format Cells"));
    }
    const auto& g = report::Grid();
    const platform::GridFont& font = g.font();
    auto* form = new QFormLayout(this);
    cboFont = new QFontComboBox(this);
    cboFont->setCurrentFont(QFont(font.name));
    cboStyle = new QComboBox(this);
    cboStyle->addItems({QStringLiteral("Reqular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                        QStringLiteral("Bold Italic")});
    txtSize = new QSpinBox(this);
    txtSize->setRange(1, 999);
    txtSize->setValue(static_cast<int>(font.size + 0.5));
    cboAlignment = new QComboBox(this);
    cboAlignment->addItems({QStringLiteral("(As is)"), QStringLiteral("Left"), QStringLiteral("Center"),
                            QStringLiteral("Right")});
    cboUnderline = new QComboBox(this);
    cboUnderline->addItems({QStringLiteral("(As is)"), QStringLiteral("None"), QStringLiteral("Single")});
    if (g.currentRow() >= 0 && g.currentCol() >= 0) {
        const platform::GridCell& cell = g.cell(g.currentRow(), g.currentCol());
        cboStyle->setCurrentIndex((cell.bold() ? 2 : 0) + (cell.italic() || font.italic ? 1 : 0));
        textColor = cell.foreColor >= 0 ? cell.foreColor : font.foreColor;
        backColor = cell.backColor >= 0 ? cell.backColor : font.backColor;
    }
    form->addRow(QStringLiteral("&Font:"), cboFont);
    form->addRow(QStringLiteral("F&ont Style:"), cboStyle);
    form->addRow(QStringLiteral("&Size:"), txtSize);
    form->addRow(QStringLiteral("Alig&nment:"), cboAlignment);
    form->addRow(QStringLiteral("&Underline:"), cboUnderline);
    auto* colours = new QHBoxLayout();
    cmdTextColor = new QPushButton(QStringLiteral("&Text Color..."), this);
    cmdBackColor = new QPushButton(QStringLiteral("&Background Color..."), this);
    colours->addWidget(cmdTextColor);
    colours->addWidget(cmdBackColor);
    form->addRow(QStringLiteral("Color:"), colours);
    auto* buttons = new QHBoxLayout();
    cmdOK = new QPushButton(QStringLiteral("O&K"), this);
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdOK->setDefault(true);
    for (QPushButton* b : {cmdOK, cmdApply, cmdCancel, cmdHelp}) buttons->addWidget(b);
    form->addRow(buttons);
    connect(cmdTextColor, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(toQColor(textColor), this);
        if (!c.isValid()) return;
        textColor = fromQColor(c);
        textColorPicked = true;
    });
    connect(cmdBackColor, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(toQColor(backColor), this);
        if (!c.isValid()) return;
        backColor = fromQColor(c);
        backColorPicked = true;
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        ApplyToGrid();
        accept();
    });
    connect(cmdApply, &QPushButton::clicked, this, &FormatCellsDialog::ApplyToGrid);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
}

void FormatCellsDialog::ApplyToGrid() {
    auto& g = report::Grid();
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    const int style = cboStyle->currentIndex();
    const bool bold = style >= 2;
    const bool italic = style == 1 || style == 3;
    const int alignIndex = cboAlignment->currentIndex();
    const int alignment = alignIndex == 1 ? 1 : alignIndex == 2 ? 3 : alignIndex == 3 ? 7 : -1;
    const int underline = cboUnderline->currentIndex();  // 0 as is, 1 none, 2 single
    const bool picks[2] = {textColorPicked, backColorPicked};
    const int32_t fore = textColor, back = backColor;
    g.setRedraw(false);
    g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(), [&](platform::GridCell& c) {
        if (bold) c.flags |= 1;
        else c.flags &= static_cast<uint8_t>(~1);
        if (italic) c.flags |= 4;
        else c.flags &= static_cast<uint8_t>(~4);
        if (alignment >= 0) c.alignment = static_cast<int8_t>(alignment);
        if (underline == 1) c.flags &= static_cast<uint8_t>(~2);
        if (underline == 2) c.flags |= 2;
        if (picks[0]) c.foreColor = fore;
        if (picks[1]) c.backColor = back;
    });
    const int r1 = std::min(g.currentRow(), g.rowSel()), r2 = std::max(g.currentRow(), g.rowSel());
    const int c1 = std::min(g.currentCol(), g.colSel()), c2 = std::max(g.currentCol(), g.colSel());
    const bool wholeGrid = mode == 1 && r1 <= 1 && r2 == g.rows() - 1 && c1 <= 1 && c2 == g.cols() - 1;
    if (wholeGrid) {
        // Font name, size and italic belong to the grid: the body font of the report.
        platform::GridFont font = g.font();
        font.name = cboFont->currentFont().family();
        font.size = txtSize->value();
        font.bold = bold;
        font.italic = italic;
        if (picks[0]) font.foreColor = fore;
        if (picks[1]) font.backColor = back;
        g.setFont(font);
    }
    g.setRedraw(true);
    if (wholeGrid) report::WriteBodyFont();
}
