#include "output/ui/FormatCellsDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "app/ui/ColourChoice.h"
#include "app/ui/HelpKey.h"
#include "app/Help.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/FocusCues.h"
#include "output/ReportSetup.h"
#include "output/ui/ReportFontSample.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace {
QColor toQColor(int32_t c) {
    if (static_cast<uint32_t>(c) & 0x80000000u) return QColor(0xF0, 0xF0, 0xF0);  // the heading cells' face
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
int32_t fromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
}  // namespace

FormatCellsDialog::FormatCellsDialog(const QString& tag, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFmtCells"));
    setWindowTitle(QStringLiteral("Format Cells"));
    if (tag == QLatin1String("Column Header")) {
        mode = output::TargetHeadingRow;
        setWindowTitle(QStringLiteral("Format Column Header"));
    } else if (tag != QLatin1String("Cells")) {
        app::PlainBox(QStringLiteral("Invalid tag for Format Cells"));
    }
    build();
    app::InstallHelpKey(this);  // F1: the help on the caption
    // The heading row takes the grid's heading colour, never a colour of its own.
    if (mode == output::TargetHeadingRow) cmdBackColor->setEnabled(false);
    ShowFormat(output::ReadSelectionFormat(report::Grid(), mode));
}

FormatCellsDialog::FormatCellsDialog(int part, QLabel* sample, const QString& frameCaption, QWidget* parent)
    : QDialog(parent), mode(output::TargetSetupFont), setupPart(part), setupSample_(sample) {
    setObjectName(QStringLiteral("frmFmtCells"));
    setWindowTitle(QStringLiteral("Set ") + frameCaption);
    build();
    app::InstallHelpKey(this);  // F1: the help on the caption
    // A font has no alignment or underline: the two lists and their labels are off.
    auto* form = qobject_cast<QFormLayout*>(layout());
    for (QWidget* list : {static_cast<QWidget*>(cboAlignment), static_cast<QWidget*>(cboUnderline)}) {
        list->setEnabled(false);
        if (QWidget* label = form ? form->labelForField(list) : nullptr) label->setEnabled(false);
    }
    if (part != 0) cmdBackColor->setEnabled(false);
    const output::ReportFont font = GetSetupFont(sample);
    output::SelectionFormat f;
    f.fontName = font.name;
    f.bold = font.bold;
    f.italic = font.italic;
    f.size = font.size;
    f.foreColor = static_cast<int32_t>(font.foreColor);
    f.backColor = static_cast<int32_t>(font.backColor);
    f.sample = QStringLiteral("AaBbCcYyZz");
    ShowFormat(f);
}

void FormatCellsDialog::build() {
    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetMinimumSize);  // a stored placement never squeezes the boxes' texts
    cboFont = new QComboBox(this);
    // The fonts reports print in: the system's fonts, which the printer draws with too. They come from the font
    // database in one call, with nothing to wait for, so no progress window or counting label flashes past here.
    output::LoadPrinterFonts(2, nullptr);
    QStringList families = output::PrinterFontNames;
    families.sort(Qt::CaseInsensitive);
    // The names are already collected: adding them to the list cannot fail, so there is no step to retry or
    // skip and no error box here (a font the printer lacks is simply not among them).
    app::PleaseWaitOn();
    for (const QString& family : families) cboFont->addItem(family, family);
    app::PleaseWaitOff();
    cboStyle = new QComboBox(this);
    // The plain style is spelt "Regular", as every font dialog spells it.
    cboStyle->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                        QStringLiteral("Bold Italic")});
    txtSize = new QComboBox(this);
    txtSize->setEditable(true);
    txtSize->setInsertPolicy(QComboBox::NoInsert);
    txtSize->addItems(FontSizes());
    txtSize->lineEdit()->setValidator(new QIntValidator(0, 999, txtSize));  // at most 3 digits
    // What is typed stays as typed: no completion from the list (a typed 1 is 1 point, never the list's 10).
    txtSize->setCompleter(nullptr);
    txtSize->setCurrentIndex(-1);
    cboAlignment = new QComboBox(this);
    cboAlignment->addItems({QStringLiteral("(As is)"), QStringLiteral("Left"), QStringLiteral("Center"),
                            QStringLiteral("Right")});
    cboUnderline = new QComboBox(this);
    cboUnderline->addItems({QStringLiteral("(As is)"), QStringLiteral("None"), QStringLiteral("Single")});
    lblSample = new QLabel(this);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAutoFillBackground(true);
    lblSample->setMinimumHeight(40);
    form->addRow(QStringLiteral("&Font:"), cboFont);
    form->addRow(QStringLiteral("F&ont Style:"), cboStyle);
    form->addRow(QStringLiteral("&Size:"), txtSize);
    form->addRow(QStringLiteral("Alig&nment:"), cboAlignment);
    form->addRow(QStringLiteral("&Underline:"), cboUnderline);
    auto* fraSample = new QGroupBox(QStringLiteral("Sample"), this);
    fraSample->setObjectName(QStringLiteral("fraSample"));
    auto* sampleLayout = new QVBoxLayout(fraSample);
    sampleLayout->addWidget(lblSample);
    form->addRow(fraSample);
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
    // The names the scripted UI addresses: the buttons 1 Apply, 2 OK, 3 Cancel, 4 Help, 5 and 6 the colours; the
    // lists 1 font, 2 style, 3 size, 4 alignment, 5 underline.
    const std::pair<QPushButton*, int> commands[] = {{cmdApply, 1}, {cmdOK, 2},       {cmdCancel, 3},
                                                     {cmdHelp, 4},  {cmdTextColor, 5}, {cmdBackColor, 6}};
    for (const auto& [button, index] : commands) button->setObjectName(QStringLiteral("cmdFmtCells%1").arg(index));
    const std::tuple<QComboBox*, int, const char*> lists[] = {{cboFont, 1, "Set Font Name"},
                                                              {cboStyle, 2, "Set Font Style"},
                                                              {txtSize, 3, "Set Font Size"},
                                                              // spelt right, as the other tips are
                                                              {cboAlignment, 4, "Set Alignment"},
                                                              {cboUnderline, 5, "Set Underline"}};
    for (const auto& [list, index, tip] : lists) {
        list->setObjectName(QStringLiteral("lstFmtCells%1").arg(index));
        list->setToolTip(QString::fromLatin1(tip));
    }
    cmdOK->setDefault(true);
    for (QPushButton* b : {cmdApply, cmdOK, cmdCancel, cmdHelp}) buttons->addWidget(b);
    form->addRow(buttons);
    for (QComboBox* box : {cboFont, cboStyle, cboAlignment, cboUnderline})
        connect(box, &QComboBox::currentIndexChanged, this, &FormatCellsDialog::refreshSample);
    connect(txtSize, &QComboBox::currentTextChanged, this, &FormatCellsDialog::refreshSample);
    connect(cmdTextColor, &QPushButton::clicked, this, [this] {
        const QColor c = app::ChooseColour(toQColor(textColor), this);
        if (!c.isValid()) return;
        textColor = fromQColor(c);
        textColorPicked = true;
        refreshSample();
    });
    connect(cmdBackColor, &QPushButton::clicked, this, [this] {
        const QColor c = app::ChooseColour(toQColor(backColor), this);
        if (!c.isValid()) return;
        backColor = fromQColor(c);
        backColorPicked = true;
        refreshSample();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        ApplyToGrid();
        accept();
    });
    connect(cmdApply, &QPushButton::clicked, this, &FormatCellsDialog::ApplyToGrid);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
    connect(this, &QDialog::finished, this, [this] { SaveFormPlacement(QStringLiteral("Format Cells"), this); });
    app::InstallFocusCues(this);
    // Placed once its controls are made: its designed size is what they need.
    adjustSize();
    LoadFormSize(QStringLiteral("Format Cells"), this, false, true);
}

void FormatCellsDialog::ShowFormat(const output::SelectionFormat& f) {
    // A name the cells do not share leaves the list without a choice.
    selectFont(f.fontName);
    cboStyle->setCurrentIndex(f.style());
    txtSize->setCurrentText(f.size > 0 ? QString::number(f.size) : QString());
    cboUnderline->setCurrentIndex(f.underline);
    cboAlignment->setCurrentIndex(f.alignment);
    textColor = f.foreColor;
    backColor = f.backColor;
    textColorPicked = backColorPicked = false;
    lblSample->setText(f.sample);
    refreshSample();
    shown_ = ListChoices();
}

void FormatCellsDialog::selectFont(const QString& name) {
    if (name.isEmpty()) {
        cboFont->setCurrentIndex(-1);
        return;
    }
    int at = cboFont->findData(name, Qt::UserRole, Qt::MatchFixedString);
    if (at < 0) {
        // A font the system lacks is drawn in another family: the entry says which.
        cboFont->insertItem(0, ShownFontName(name), name);
        at = 0;
    }
    cboFont->setCurrentIndex(at);
}

QStringList FormatCellsDialog::FontSizes() {
    QStringList sizes;
    for (int s = 6; s <= 12; ++s) sizes << QString::number(s);
    for (int s = 14; s <= 28; s += 2) sizes << QString::number(s);
    for (int s = 36; s <= 72; s += 12) sizes << QString::number(s);
    return sizes;
}

int FormatCellsDialog::ChosenSize() const {
    const int size = txtSize->currentText().trimmed().toInt();
    return size > 0 ? size : 0;
}

QString FormatCellsDialog::ChosenFontName() const {
    return cboFont->currentIndex() >= 0 ? cboFont->currentData().toString() : QString();
}

void FormatCellsDialog::refreshSample() {
    QFont font = lblSample->font();
    if (cboFont->currentIndex() >= 0) font.setFamily(ChosenFontName());
    const int style = cboStyle->currentIndex();
    if (style >= 0) {
        font.setBold(style >= 2);
        font.setItalic(style == 1 || style == 3);
    }
    if (ChosenSize() > 0 && ChosenSize() < 100) font.setPointSize(ChosenSize());  // a larger one is applied, not shown
    if (cboUnderline->currentIndex() > 0) font.setUnderline(cboUnderline->currentIndex() == 2);
    lblSample->setFont(font);
    const int align = cboAlignment->currentIndex();
    if (align > 0) lblSample->setAlignment((align == 1 ? Qt::AlignLeft : align == 2 ? Qt::AlignHCenter : Qt::AlignRight) |
                                           Qt::AlignVCenter);
    QPalette p = lblSample->palette();
    p.setColor(QPalette::WindowText, toQColor(textColor));
    p.setColor(QPalette::Window, toQColor(backColor));
    lblSample->setPalette(p);
}

output::CellFormatChoice FormatCellsDialog::ListChoices() const {
    output::CellFormatChoice c;
    c.fontName = ChosenFontName();
    c.style = static_cast<output::StyleChoice>(cboStyle->currentIndex());
    c.size = ChosenSize();
    c.underline = static_cast<output::UnderlineChoice>(std::max(0, cboUnderline->currentIndex()));
    c.alignment = static_cast<output::AlignChoice>(std::max(0, cboAlignment->currentIndex()));
    return c;
}

output::CellFormatChoice FormatCellsDialog::Choice() const {
    // A list left as the dialog showed it changes nothing: a number aligned by the grid's general rule stays so when
    // only its size was changed, and a cell following the grid's font keeps following it.
    output::CellFormatChoice c = ListChoices();
    if (c.fontName == shown_.fontName) c.fontName.clear();
    if (c.style == shown_.style) c.style = output::StyleNone;
    if (c.size == shown_.size) c.size = 0;
    if (c.underline == shown_.underline) c.underline = output::UnderlineAsIs;
    if (c.alignment == shown_.alignment) c.alignment = output::AlignAsIs;
    c.foreChosen = textColorPicked;
    c.foreColor = textColor;
    c.backChosen = backColorPicked;
    c.backColor = backColor;
    return c;
}

void FormatCellsDialog::ApplyToGrid() {
    const output::CellFormatChoice c = Choice();
    shown_ = ListChoices();  // what Apply wrote is what the cells now hold
    if (mode != output::TargetSetupFont) {
        output::ApplyCellFormat(report::Grid(), mode, c);
        return;
    }
    // A setup font takes what was chosen and keeps the rest (an empty size keeps the size).
    output::ReportFont font = GetSetupFont(setupSample_);
    if (!c.fontName.isEmpty()) font.name = c.fontName;
    if (c.style != output::StyleNone) {
        font.bold = c.style == output::StyleBold || c.style == output::StyleBoldItalic;
        font.italic = c.style == output::StyleItalic || c.style == output::StyleBoldItalic;
    }
    if (c.size > 0) font.size = c.size;
    if (c.foreChosen) font.foreColor = c.foreColor;
    if (c.backChosen) font.backColor = c.backColor;
    ShowSetupFont(setupSample_, font);
}
