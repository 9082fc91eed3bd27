/*
 * Edits the page settings of reports in one dialog with two modes, told apart by the window
 * caption: "Report Layout" works on the heading and footing of the current report, "Report Setup"
 * on the stored flags and fonts. At the first show the shared settings in GLOBAL.Rpt.Print go into
 * a sample page and the controls; after that a changed control updates the sample page, and
 * UpdateSetupPreview redraws it. OK asks about Smart Print, writes the controls back to the shared
 * settings, has the report rendered anew and saves as the "Apply Settings to" options say.
 * SetupLoading and EditorsLoaded hold back the change handlers while controls are filled, so they
 * must be set before a loading step touches a control. The user's right is tested first, because
 * the enabling methods read SetupEditable.
 */
#include "output/ui/ReportSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/ui/ColourChoice.h"
#include "app/ui/AccessKeysAtOnce.h"
#include "app/CommonArea.h"
#include "app/ErrorTexts.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/Recurrence.h"
#include "app/ui/DialogScreenFit.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/HelpKey.h"
#include "app/ui/StepTab.h"
#include "output/PageLayoutSettings.h"
#include "output/gui/RenderedDocument.h"
#include "output/ReportSetup.h"
#include "output/ui/ColumnDialogs.h"
#include "output/ui/FormatCellsDialog.h"
#include "output/ui/ReportFontSample.h"
#include "output/ui/SetupSamplePage.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportServices.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportTotals.h"
#include "report/ui/HeaderFooterBoxes.h"
#include "users/UserProfiles.h"

namespace {

// Both captions double as the mode switch: several methods compare windowTitle() with them, and a
// title that equals neither leads to the "Invalid caption" message. The layout caption is besides
// the name under which the placement of both modes is stored.
const QString kSetupCaption = QStringLiteral("Report Setup");
const QString kLayoutCaption = QStringLiteral("Report Layout");

// A font list that loads the printer's fonts only when it is dropped down.
class FontList : public QComboBox {
public:
    explicit FontList(QWidget* parent) : QComboBox(parent) {}
    // May stay empty; when set, it runs at each opening of the list, not just the first, so the
    // callee has to notice by itself that the list is filled already.
    std::function<void()> beforeDropDown;
    // The hook runs before the base class opens the popup, so that entries added by it are there
    // when the popup is sized and shown.
    void showPopup() override {
        if (beforeDropDown) beforeDropDown();
        QComboBox::showPopup();
    }
};

// The parent owns the new box through Qt's parent link, so nothing here deletes it.
QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Names a numbered control and hands the same pointer back with its own type, so that making,
// naming and storing fit in one expression. Example: "optOrient" with index 1 gives the object
// name "optOrient_1".
template <typename W>
W* named(W* widget, const QString& name, int index) {
    widget->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    return widget;
}

// A doubled "&&" stands for a visible ampersand, so it is parked as character 1 while the single
// marks are removed and then comes back as one "&". "All reports && sa&ve settings" becomes "All
// reports & save settings"; without the parking the visible ampersand would be lost too.
QString withoutAccessKeys(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Box 3 top, 1 left, 4 bottom, 2 right: the sample page's margin of a box.
long& MarginOf(SetupSamplePage* vp, int i) {
    // Answers a reference, so MarginChanged can write the margin through it. A number outside 1 to
    // 3 lands on the bottom margin, which is why callers keep i between 1 and 4.
    switch (i) {
    case 1: return vp->MarginLeft;
    case 2: return vp->MarginRight;
    case 3: return vp->MarginTop;
    default: return vp->MarginBottom;
    }
}

// The position is the tool's number throughout the class: index into ImgTool, case in
// EditorToolCommand and image in EditorKeyDown. 0 to 2 are character styles, 3 to 5 alignments, 6
// to 9 editing commands; an entry moved here has to move in all those places and in the captions
// below.
const char* const kToolTips[10] = {"Bold the Selected Text",  "Italicize the Selected Text", "Underline the Selected Text",
                                   "Align Text to the Left",  "Center Text",                 "Align Text to the Right",
                                   "Cut",                      "Copy",                        "Paste",
                                   "Undo"};
const char* const kToolTexts[10] = {"B", "I", "U", "L", "C", "R", "Cut", "Copy", "Paste", "Undo"};

}  // namespace

// Makes the controls and settles rights and enabled states, but reads no report settings: these
// wait for the first show, when LoadSetupFromReport runs. Between the two, ShowReportSetup can
// preset the flags and fonts.
ReportSetupDialog::ReportSetupDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRepSetup"));
    setWindowTitle(caption);
    SetupLoading = true;  // no redraw while the controls are made
    // Made ahead of build(), which puts the sample page into the layout and whose orientation
    // handler reads vp as soon as the first option is checked.
    vp = new SetupSamplePage(this);
    build();
    // From here on a toggled control redraws the sample page, as the unit option checked further
    // down may do.
    SetupLoading = false;
    // Load: placement shared by both modes, the rights, the toolbar released, tab 0, the fitting options, the
    // scroll bars' starting positions, the unit of the report window.
    LoadFormSize(kLayoutCaption, this, false, true);
    app::InstallHelpKey(this);  // F1: the page of the mode the caption names, as the Help button
    // Has to come before ApplyTabState and EnableFitOptions: both read the SetupEditable it sets,
    // and would otherwise enable controls the user has no right to.
    ApplySetupRights();
    // setChecked raises no clicked signal, so releasing the images runs none of their commands.
    for (auto& images : ImgTool)
        for (QToolButton* image : images) image->setChecked(false);
    // Tab 0 has been the current one since it was added, so this raises no currentChanged; the tab
    // state is therefore set by a call of its own below.
    tabPageSetup->setCurrentIndex(0);
    // The first tab's state is the full one of a tab change: the other tabs' controls start disabled too, so that
    // their access keys cannot reach hidden controls before any tab was chosen.
    ApplyTabState(0);
    // The three boxes depend on the rights as well as on the Smart Print option, so this too waits
    // until the rights are known.
    EnableFitOptions();
    // MarginScrolled learns the direction of a step by comparing with these remembered values.
    for (int i = 1; i <= 4; ++i) scrollTag_[size_t(i)] = vsbMargin[size_t(i)]->value();
    // A stored unit other than 2 counts as inches, the same reading LoadSetupFromReport uses for
    // the margins.
    optUnit[GLOBAL.Rpt.Print.MarginUnit == 2 ? 2 : 1]->setChecked(true);
    chkReportSetup[6]->setText(QStringLiteral("Entit&y Family Name"));
    InstallFocusCues();
    // Within the screen: on one too small for the controls they scroll, OK and Cancel stay in view.
    app::FitDialogToScreen(this, layCommands_);
}

// Fills cues_, the map from a watched control to the widgets that turn bold while it has the
// focus, and sets this dialog as event filter on each of them. eventFilter does the actual
// switching.
void ReportSetupDialog::InstallFocusCues() {
    auto cue = [this](QWidget* control, QList<QWidget*> bold) {
        // The arrays are numbered as the controls are, often from 1, so their unused slots hold
        // null and are passed over here.
        if (!control) return;
        cues_[control] = std::move(bold);
        // Margin boxes, font lists and editors got this filter already when they were built. Qt
        // moves a filter installed twice rather than adding it again, so their events still arrive
        // once.
        control->installEventFilter(this);
    };
    for (QPushButton* b : cmdPrint) cue(b, {b});
    // Both buttons of a font light up the frame around them as well, so the user sees which of the
    // fonts the focus belongs to.
    for (int part = 0; part <= 2; ++part)
        for (QPushButton* b : {cmdSetFont[size_t(part)], cmdResetFont[size_t(part)]}) cue(b, {b, fraFont[size_t(part)]});
    for (QRadioButton* o : optOrient) cue(o, {o, fraOrient});
    for (QRadioButton* o : optAlign) cue(o, {o, fraAlign});
    for (QRadioButton* o : optSmartPrint) cue(o, {o, fraSmartPrint});
    for (QRadioButton* o : optUnit) cue(o, {o, fraUnit});
    for (QRadioButton* o : optApplyLayout) cue(o, {o, fraApplyLayout});
    for (QRadioButton* o : optApplyMargins) cue(o, {o, fraApplyMargins});
    for (QCheckBox* c : chkSmartPrint) cue(c, {c, fraSmartPrint});
    // The chkPrint numbers are spread over two frames: 1, 2, 3 and 5 sit in "Special Formatting",
    // 4 and 6 in "Advanced". A box put into the wrong list would light up the other frame's
    // caption.
    for (int i : {1, 2, 3, 5}) cue(chkPrint[size_t(i)], {chkPrint[size_t(i)], fraPrint});
    for (int i : {4, 6}) cue(chkPrint[size_t(i)], {chkPrint[size_t(i)], fraAdvanced});
    cue(chkMargins, {chkMargins});
    for (QCheckBox* c : chkReportSetup) cue(c, {c});
    cue(cboPaperSize, {fraPaperSize});
    // A margin box has two cues, the common frame and its own label, whereas the paper list above
    // has just its frame to show.
    for (int i = 1; i <= 4; ++i) cue(txtMargin[size_t(i)], {fraMargin, lblMargin[size_t(i)]});
    for (int e = 0; e < 2; ++e) {
        cue(cboFont[size_t(e)], {lblFont[size_t(e)]});
        cue(cboFontSize[size_t(e)], {lblFontSize[size_t(e)]});
        cue(rtfHeaderFooter[size_t(e)], {lblText[size_t(e)]});
    }
    // The hover cue: the buttons are watched already; the mouse over the background, the tabs or the sample page
    // clears it.
    setMouseTracking(true);
    // These two cover most of the dialog and take the mouse themselves, so their Enter events
    // stand in for a move over the background.
    tabPageSetup->installEventFilter(this);
    vp->installEventFilter(this);
}

// Takes the bold off the command and font buttons whatever put it there: a button that is bold
// because it has the focus turns plain as well when the mouse moves.
void ReportSetupDialog::ClearButtonBold() {
    auto plain = [](QPushButton* b) {
        if (!b) return;
        QFont f = b->font();
        // Leaves before setFont when there is nothing to change. This runs at each mouse move, and
        // setting a font makes Qt lay out and repaint the button.
        if (!f.bold()) return;
        f.setBold(false);
        b->setFont(f);
    };
    for (QPushButton* b : cmdPrint) plain(b);
    for (QPushButton* b : cmdSetFont) plain(b);
    for (QPushButton* b : cmdResetFont) plain(b);
}

void ReportSetupDialog::mouseMoveEvent(QMouseEvent* event) {
    ClearButtonBold();
    QDialog::mouseMoveEvent(event);
}

ReportSetupDialog::~ReportSetupDialog() = default;

// False for the layout caption and for an unknown one alike, so code that needs the layout mode
// compares with kLayoutCaption instead of negating this.
bool ReportSetupDialog::isSetupMode() const { return windowTitle() == kSetupCaption; }

// Builds the tabs first and connects the command buttons last, because seven of the ten buttons
// are made by the tab builders.
void ReportSetupDialog::build() {
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    // Stretch 3 here against 2 for the sample page shares the width about three fifths to two
    // fifths when the dialog is resized.
    top->addLayout(left, 3);
    tabPageSetup = new QTabWidget(this);
    tabPageSetup->setObjectName(QStringLiteral("tabPageSetup"));
    // The order of the four tabs is fixed by ApplyTabState, which knows them by position: 0
    // layout, 1 margins, 2 header, 3 footer.
    tabPageSetup->addTab(buildLayoutTab(), QStringLiteral("Layo&ut"));
    tabPageSetup->addTab(buildMarginsTab(), QStringLiteral("&Margins"));
    tabPageSetup->addTab(buildEditorTab(0), QStringLiteral("Hea&der"));
    tabPageSetup->addTab(buildEditorTab(1), QStringLiteral("F&ooter"));
    left->addWidget(tabPageSetup);
    // Connected after the last tab is in. Adding the first tab makes it current and raises this
    // signal, and ApplyTabState would then reach for margin and editor controls that do not exist
    // yet.
    connect(tabPageSetup, &QTabWidget::currentChanged, this, [this](int tab) { ApplyTabState(tab); });

    auto* buttons = new QHBoxLayout();
    layCommands_ = buttons;
    buttons->addStretch();
    // The number is the command number cmdPrint_Click switches on, not the place in the row: OK is
    // 3 although it stands first.
    const std::pair<int, const char*> bottom[] = {{3, "O&K"}, {2, "Cancel"}, {1, "&Help"}};
    for (const auto& [index, text] : bottom) {
        cmdPrint[size_t(index)] = named(new QPushButton(QString::fromLatin1(text), this), QStringLiteral("cmdPrint"), index);
        buttons->addWidget(cmdPrint[size_t(index)]);
    }
    cmdPrint[3]->setDefault(true);
    left->addLayout(buttons);

    top->addWidget(vp, 2);

    // Each lambda takes its own copy of i, so every button reports its own number. The loop ends
    // at 10, the highest number cmdPrint_Click knows.
    for (int i = 1; i <= 10; ++i)
        if (cmdPrint[size_t(i)])
            connect(cmdPrint[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPrint_Click(i); });
}

// Fills two columns of option frames and sets starting choices, which stand until
// LoadSetupFromReport replaces them at the first show. The returned page belongs to the tab
// widget.
QWidget* ReportSetupDialog::buildLayoutTab() {
    auto* page = new QWidget(tabPageSetup);
    auto* grid = new QGridLayout(page);
    auto* leftColumn = new QVBoxLayout();
    auto* rightColumn = new QVBoxLayout();
    grid->addLayout(leftColumn, 0, 0);
    grid->addLayout(rightColumn, 0, 1);

    fraOrient = frame(QStringLiteral("fraOrient"), QStringLiteral("Orientation"), page);
    auto* orient = new QGridLayout(fraOrient);
    const char* orientCaptions[] = {"&Portrait", "&Landscape"};
    for (int i = 0; i < 2; ++i) {
        optOrient[size_t(i)] = named(new QRadioButton(QString::fromLatin1(orientCaptions[i]), fraOrient),
                                     QStringLiteral("optOrient"), i);
        imgOrient[size_t(i)] = named(new QLabel(fraOrient), QStringLiteral("imgOrient"), i);
        imgOrient[size_t(i)]->setFixedSize(i == 0 ? QSize(22, 28) : QSize(28, 22));
        imgOrient[size_t(i)]->setFrameShape(QFrame::Box);
        orient->addWidget(optOrient[size_t(i)], i, 0);
        // Both pictures go into the same cell, spanning the two option rows. UpdateSetupPreview
        // keeps one of them visible, the one of the current orientation.
        orient->addWidget(imgOrient[size_t(i)], 0, 1, 2, 1, Qt::AlignCenter);
        connect(optOrient[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change toggles both options, so the one going off is ignored. The second test ends
            // the circle with UpdateSetupPreview, which itself checks the option of
            // vp->Orientation. Choosing Landscape with vp at 0: Portrait reports off and returns,
            // Landscape reports on, sets 1 and redraws once.
            if (!on || vp->Orientation == i) return;
            vp->Clear();
            vp->Orientation = i;
            UpdateSetupPreview();
        });
    }
    optOrient[0]->setChecked(true);
    leftColumn->addWidget(fraOrient);

    fraSmartPrint = frame(QStringLiteral("fraSmartPrint"), QStringLiteral("Fit Report on Page"), page);
    auto* fit = new QVBoxLayout(fraSmartPrint);
    optSmartPrint[1] = named(new QRadioButton(QStringLiteral("Print with s&ystem defaults"), fraSmartPrint),
                             QStringLiteral("optSmartPrint"), 1);
    optSmartPrint[2] = named(new QRadioButton(QStringLiteral("Use &Smart Print to fit"), fraSmartPrint),
                             QStringLiteral("optSmartPrint"), 2);
    // Checked before the signals are connected below, so the three boxes can be made first without
    // EnableFitOptions running in between.
    optSmartPrint[2]->setChecked(true);
    fit->addWidget(optSmartPrint[1]);
    fit->addWidget(optSmartPrint[2]);
    const char* fitCaptions[] = {"", "Reduce Column &Width", "Change to L&andscape", "Reduce &Font Size"};
    for (int i = 1; i <= 3; ++i) {
        chkSmartPrint[size_t(i)] = named(new QCheckBox(QString::fromLatin1(fitCaptions[i]), fraSmartPrint),
                                         QStringLiteral("chkSmartPrint"), i);
        chkSmartPrint[size_t(i)]->setChecked(true);
        chkSmartPrint[size_t(i)]->setContentsMargins(18, 0, 0, 0);
        fit->addWidget(chkSmartPrint[size_t(i)]);
    }
    // Choosing one option toggles the other as well, so EnableFitOptions can run twice for one
    // click. It reads the state afresh each time, and the last call stands.
    for (int i = 1; i <= 2; ++i)
        connect(optSmartPrint[size_t(i)], &QRadioButton::toggled, this, [this] { EnableFitOptions(); });
    leftColumn->addWidget(fraSmartPrint);

    fraAdvanced = frame(QStringLiteral("fraAdvanced"), QStringLiteral("Advanced"), page);
    auto* advanced = new QVBoxLayout(fraAdvanced);
    chkPrint[4] = named(new QCheckBox(QStringLiteral("Move Amoun&ts"), fraAdvanced), QStringLiteral("chkPrint"), 4);
    chkPrint[4]->setToolTip(QStringLiteral("Use When Right Most Digit is Missing"));
    chkPrint[6] = named(new QCheckBox(QStringLiteral("&Initialize Body Font"), fraAdvanced), QStringLiteral("chkPrint"), 6);
    chkPrint[6]->setToolTip(QStringLiteral("Use When Body of Report is Missing or Distorted"));
    // Hidden, yet part of the round trip: loading fills the box from BodyFont and OK writes it
    // back, so a stored value survives. "Reset to Default" clears it unseen.
    chkPrint[6]->setVisible(false);
    advanced->addWidget(chkPrint[4]);
    advanced->addWidget(chkPrint[6]);
    leftColumn->addWidget(fraAdvanced);
    // Number 9 resets this tab and number 10 the Margins tab; both buttons carry the same caption.
    cmdPrint[9] = named(new QPushButton(QStringLiteral("Reset to Default"), page), QStringLiteral("cmdPrint"), 9);
    leftColumn->addWidget(cmdPrint[9]);
    leftColumn->addStretch();

    fraAlign = frame(QStringLiteral("fraAlign"), QStringLiteral("Alignment"), page);
    auto* align = new QVBoxLayout(fraAlign);
    optAlign[1] = named(new QRadioButton(QStringLiteral("C&entered"), fraAlign), QStringLiteral("optAlign"), 1);
    optAlign[2] = named(new QRadioButton(QStringLiteral("Left-&Justified"), fraAlign), QStringLiteral("optAlign"), 2);
    optAlign[1]->setChecked(true);
    align->addWidget(optAlign[1]);
    align->addWidget(optAlign[2]);
    rightColumn->addWidget(fraAlign);

    fraPrint = frame(QStringLiteral("fraPrint"), QStringLiteral("Special Formatting"), page);
    auto* special = new QVBoxLayout(fraPrint);
    // Listed in the order shown, with the chkPrint number in front: Word Wrap stands third but is
    // number 5. Loading, resetting and applying go by the number, so rows can be reordered freely.
    const std::tuple<int, const char*, const char*> printBoxes[] = {
        {1, "&Grid Lines", "Print Grid Lines "},
        {2, "&Border", "Print Border Line Around Outside"},
        {5, "Word Wrap", "Wrap Words to Next Line or Truncate"},
        {3, "Merged Colum&ns", "Do Not Repeat Identical Captions"}};
    for (const auto& [index, text, tip] : printBoxes) {
        chkPrint[size_t(index)] = named(new QCheckBox(QString::fromLatin1(text), fraPrint), QStringLiteral("chkPrint"), index);
        chkPrint[size_t(index)]->setToolTip(QString::fromLatin1(tip));
        special->addWidget(chkPrint[size_t(index)]);
    }
    // Checked ahead of the connection made further down, so this raises no redraw.
    chkPrint[3]->setChecked(true);
    cmdPrint[6] = named(new QPushButton(QStringLiteral("Set Merged &Columns"), fraPrint), QStringLiteral("cmdPrint"), 6);
    cmdPrint[6]->setToolTip(QStringLiteral("Set Columns to Merge"));
    special->addWidget(cmdPrint[6]);
    rightColumn->addWidget(fraPrint);
    // By now the Advanced frame has made 4 and 6 and this frame the other four, so none of the six
    // is null. Of their states UpdateSetupPreview itself reads number 2, the border.
    for (int i = 1; i <= 6; ++i)
        connect(chkPrint[size_t(i)], &QCheckBox::toggled, this, [this] { UpdateSetupPreview(); });

    fraApplyLayout = frame(QStringLiteral("fraApplyLayout"), QStringLiteral("Apply Settings to"), page);
    auto* apply = new QVBoxLayout(fraApplyLayout);
    // Shown in the order 1, 3, 2. The number decides what OK saves: 1 nothing, 3 this report, 2
    // all reports; ApplyReportSetup tests the options by these numbers.
    const std::pair<int, const char*> applyLayout[] = {
        {1, "Only this &report && do not save"}, {3, "Save only for this report"}, {2, "All reports && sa&ve settings"}};
    for (const auto& [index, text] : applyLayout) {
        optApplyLayout[size_t(index)] = named(new QRadioButton(QString::fromLatin1(text), fraApplyLayout),
                                              QStringLiteral("optApplyLayout"), index);
        apply->addWidget(optApplyLayout[size_t(index)]);
    }
    optApplyLayout[1]->setChecked(true);
    rightColumn->addWidget(fraApplyLayout);
    rightColumn->addStretch();
    return page;
}

// Builds the margin boxes, the paper list, the unit options and the second "Apply Settings to"
// frame, whose choice is independent of the one on the Layout tab.
QWidget* ReportSetupDialog::buildMarginsTab() {
    auto* page = new QWidget(tabPageSetup);
    auto* column = new QVBoxLayout(page);

    fraMargin = frame(QStringLiteral("fraMargin"), QStringLiteral("Margins"), page);
    auto* margins = new QGridLayout(fraMargin);
    // Top at the top centre, left and right at the sides, bottom at the bottom centre.
    const std::tuple<int, const char*, int, int> places[] = {
        {3, "&Top", 0, 1}, {1, "&Left", 1, 0}, {2, "&Right", 1, 2}, {4, "&Bottom", 2, 1}};
    for (const auto& [i, text, row, col] : places) {
        auto* cell = new QHBoxLayout();
        lblMargin[size_t(i)] = named(new QLabel(QString::fromLatin1(text), fraMargin), QStringLiteral("lblMargin"), i);
        txtMargin[size_t(i)] = named(new QLineEdit(fraMargin), QStringLiteral("txtMargin"), i);
        txtMargin[size_t(i)]->setMaximumWidth(70);
        lblMargin[size_t(i)]->setBuddy(txtMargin[size_t(i)]);
        // A QLabel takes the focus to its buddy on the access key but not on a mouse click, hence
        // the filter.
        lblMargin[size_t(i)]->installEventFilter(this);  // a click goes to the box
        vsbMargin[size_t(i)] = named(new QScrollBar(Qt::Vertical, fraMargin), QStringLiteral("vsbMargin"), i);
        // The value of the bar is no margin, just a counter whose direction is looked at. Starting
        // at 0 in the middle of a wide range leaves room for thousands of steps either way.
        vsbMargin[size_t(i)]->setRange(-32767, 32767);
        vsbMargin[size_t(i)]->setValue(0);
        vsbMargin[size_t(i)]->setFixedHeight(txtMargin[size_t(i)]->sizeHint().height());
        cell->addWidget(lblMargin[size_t(i)]);
        cell->addWidget(txtMargin[size_t(i)]);
        cell->addWidget(vsbMargin[size_t(i)]);
        margins->addLayout(cell, row, col);
        txtMargin[size_t(i)]->installEventFilter(this);
        // The number is copied with "i = i" because a name from a structured binding cannot be
        // captured directly before C++20. Connecting after setValue keeps the starting value from
        // counting as a step.
        connect(vsbMargin[size_t(i)], &QScrollBar::valueChanged, this, [this, i = i](int v) { MarginScrolled(i, v); });
    }
    column->addWidget(fraMargin);

    auto* row = new QHBoxLayout();
    fraPaperSize = frame(QStringLiteral("fraPaperSize"), QStringLiteral("&Paper Size"), page);
    auto* paper = new QVBoxLayout(fraPaperSize);
    cboPaperSize = new QComboBox(fraPaperSize);
    cboPaperSize->setObjectName(QStringLiteral("cboPaperSize"));
    cboPaperSize->setToolTip(QStringLiteral("Set size for paper such as letter, legal, A4, etc."));
    paper->addWidget(cboPaperSize);
    connect(cboPaperSize, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means that no paper stands chosen, so there is nothing to look up.
        if (index < 0) return;
        const int code = report::PaperSizeCode(cboPaperSize->itemText(index));
        // The paper the sample page has already needs no redraw. This is the usual case at
        // loading, where vp has its PaperSize before SelectPaper picks the same paper in the list.
        if (vp->PaperSize == code) return;
        vp->Clear();
        vp->PaperSize = code;
        UpdateSetupPreview();
    });
    row->addWidget(fraPaperSize);

    fraUnit = frame(QStringLiteral("fraUnit"), QStringLiteral("U&nit"), page);
    auto* unit = new QVBoxLayout(fraUnit);
    optUnit[1] = named(new QRadioButton(QStringLiteral("&Inches"), fraUnit), QStringLiteral("optUnit"), 1);
    optUnit[2] = named(new QRadioButton(QStringLiteral("&Centimeters"), fraUnit), QStringLiteral("optUnit"), 2);
    optUnit[1]->setChecked(true);
    unit->addWidget(optUnit[1]);
    unit->addWidget(optUnit[2]);
    // A change of unit toggles both options; acting on the one that goes on gives a single redraw.
    // The margins themselves are kept in twips, so just the texts change.
    for (int i = 1; i <= 2; ++i)
        connect(optUnit[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on) UpdateSetupPreview();
        });
    row->addWidget(fraUnit);
    column->addLayout(row);

    chkMargins = new QCheckBox(QStringLiteral("&Show Margins"), page);
    chkMargins->setObjectName(QStringLiteral("chkMargins_1"));
    // Affects the sample page alone: the state is not among the values ApplyReportSetup writes
    // back.
    connect(chkMargins, &QCheckBox::toggled, this, [this] { UpdateSetupPreview(); });
    column->addWidget(chkMargins);

    fraApplyMargins = frame(QStringLiteral("fraApplyMargins"), QStringLiteral("Apply Settings to"), page);
    auto* apply = new QVBoxLayout(fraApplyMargins);
    const std::pair<int, const char*> applyMargins[] = {
        {1, "Only this report && do not sav&e"}, {3, "Save only for this report"}, {2, "All reports && sa&ve settings"}};
    for (const auto& [index, text] : applyMargins) {
        optApplyMargins[size_t(index)] = named(new QRadioButton(QString::fromLatin1(text), fraApplyMargins),
                                               QStringLiteral("optApplyMargins"), index);
        apply->addWidget(optApplyMargins[size_t(index)]);
    }
    optApplyMargins[1]->setChecked(true);
    column->addWidget(fraApplyMargins);
    cmdPrint[10] = named(new QPushButton(QStringLiteral("Reset to Default"), page), QStringLiteral("cmdPrint"), 10);
    column->addWidget(cmdPrint[10]);
    column->addStretch();
    return page;
}

// Makes one page for the heading (e = 0) or the footing (e = 1), with the rich text editor and the
// setup part both on it. ShowHeaderPart later shows the one that fits the mode. As e indexes the
// arrays, other values are not allowed.
QWidget* ReportSetupDialog::buildEditorTab(int e) {
    const auto ue = size_t(e);
    auto* page = new QWidget(tabPageSetup);
    auto* column = new QVBoxLayout(page);

    // The editor part ("Report Layout").
    fraReportLayout[ue] = named(new QGroupBox(page), QStringLiteral("fraReportLayout"), e);
    fraReportLayout[ue]->setFlat(true);
    auto* editor = new QGridLayout(fraReportLayout[ue]);
    lblFont[ue] = named(new QLabel(e == 0 ? QStringLiteral("Header &Font:") : QStringLiteral("Footer &Font:"),
                                   fraReportLayout[ue]),
                        QStringLiteral("lblFont"), e);
    auto* fontList = new FontList(fraReportLayout[ue]);
    cboFont[ue] = named(static_cast<QComboBox*>(fontList), QStringLiteral("cboFont"), e);
    cboFont[ue]->setEditable(true);
    // A typed name must not become an entry: EnsureFontList takes the list as complete when its
    // count equals the number of printer fonts, and an extra entry would make it fill the list
    // again.
    cboFont[ue]->setInsertPolicy(QComboBox::NoInsert);
    cboFont[ue]->setToolTip(QStringLiteral("Font Name"));
    // The list starts empty, because reading the printer's fonts takes time; they are fetched when
    // the user first drops the list down.
    fontList->beforeDropDown = [this, e] { EnsureFontList(e); };
    lblFont[ue]->setBuddy(cboFont[ue]);
    lblFontSize[ue] = named(new QLabel(QStringLiteral("Font &Size:"), fraReportLayout[ue]), QStringLiteral("lblFontSize"), e);
    cboFontSize[ue] = named(new QComboBox(fraReportLayout[ue]), QStringLiteral("cboFontSize"), e);
    cboFontSize[ue]->setEditable(true);
    cboFontSize[ue]->setInsertPolicy(QComboBox::NoInsert);
    cboFontSize[ue]->setToolTip(QStringLiteral("Font Size"));
    lblFontSize[ue]->setBuddy(cboFontSize[ue]);
    lblFontSize[ue]->installEventFilter(this);  // a click moves the size list on by one
    editor->addWidget(lblFont[ue], 0, 0);
    editor->addWidget(cboFont[ue], 0, 1);
    editor->addWidget(lblFontSize[ue], 0, 2);
    editor->addWidget(cboFontSize[ue], 0, 3);
    // The font's name takes the row's room, so that a name with the font the screen shows it in ("Arial (Liberation
    // Sans)") reads whole; the size box is as wide as a size needs. (Both boxes were as wide as their empty lists made
    // them, and the name showed cut to its last characters.)
    for (QComboBox* box : {cboFont[ue], cboFontSize[ue]})
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboFont[ue]->setMinimumContentsLength(16);
    cboFontSize[ue]->setMinimumContentsLength(3);
    editor->setColumnStretch(1, 1);

    auto* toolbar = new QHBoxLayout();
    const QString imageName = e == 0 ? QStringLiteral("ImgHeader") : QStringLiteral("ImgFooter");
    // The numbers are tool numbers in the order shown: editing commands, then styles, then
    // alignments; -1 leaves a gap between the groups.
    for (int i : {6, 7, 8, 9, -1, 0, 1, 2, -1, 3, 4, 5}) {
        if (i < 0) {
            toolbar->addSpacing(10);
            continue;
        }
        auto* image = named(new QToolButton(fraReportLayout[ue]), imageName, i);
        image->setText(QString::fromLatin1(kToolTexts[i]));
        image->setToolTip(QString::fromLatin1(kToolTips[i]));
        // A checkable button changes its state before it raises clicked, so EditorToolCommand
        // finds the new state and need not keep one of its own.
        image->setCheckable(true);
        image->setChecked(true);  // the design state: pressed (released at load)
        // Taking no focus leaves it in the editor during a click, so the selection the command
        // works on stays the active one.
        image->setFocusPolicy(Qt::NoFocus);
        if (i == 0) image->setStyleSheet(QStringLiteral("font-weight: bold"));
        if (i == 1) image->setStyleSheet(QStringLiteral("font-style: italic"));
        if (i == 2) image->setStyleSheet(QStringLiteral("text-decoration: underline"));
        ImgTool[ue][size_t(i)] = image;
        toolbar->addWidget(image);
        // Connected to clicked, not toggled: EditorSelChange sets the images to match the text at
        // the cursor, and with toggled that would run the commands and change the text.
        connect(image, &QToolButton::clicked, this, [this, e, i] { EditorToolButton(e, i); });
    }
    toolbar->addStretch();
    editor->addLayout(toolbar, 1, 0, 1, 4);

    // Two pairs of neighbouring numbers, so that cmdPrint_Click gets the editor back by
    // subtraction: 4 and 5 less 4, 7 and 8 less 7 give 0 for the heading and 1 for the footing.
    const int selectAll = e == 0 ? 4 : 5, colour = e == 0 ? 7 : 8;
    cmdPrint[size_t(selectAll)] =
        named(new QPushButton(QStringLiteral("Select &All"), fraReportLayout[ue]), QStringLiteral("cmdPrint"), selectAll);
    cmdPrint[size_t(selectAll)]->setToolTip(e == 0 ? QStringLiteral("Select all Header Text")
                                                   : QStringLiteral("Select all Footer Text"));
    cmdPrint[size_t(colour)] =
        named(new QPushButton(QStringLiteral("Text &Color..."), fraReportLayout[ue]), QStringLiteral("cmdPrint"), colour);
    cmdPrint[size_t(colour)]->setToolTip(e == 0 ? QStringLiteral("Set Color for Header Text")
                                                : QStringLiteral("Set Color for Footer Text"));
    lblText[ue] = named(new QLabel(e == 0 ? QStringLiteral("Header &Text:") : QStringLiteral("Footer &Text:"),
                                   fraReportLayout[ue]),
                        QStringLiteral("lblText"), e);
    auto* textRow = new QHBoxLayout();
    textRow->addWidget(lblText[ue]);
    textRow->addStretch();
    textRow->addWidget(cmdPrint[size_t(selectAll)]);
    textRow->addWidget(cmdPrint[size_t(colour)]);
    editor->addLayout(textRow, 2, 0, 1, 4);
    rtfHeaderFooter[ue] = named(new QTextEdit(fraReportLayout[ue]), QStringLiteral("rtfHeaderFooter"), e);
    rtfHeaderFooter[ue]->setAcceptRichText(false);  // pasted text comes in plain; formatting is done here
    lblText[ue]->setBuddy(rtfHeaderFooter[ue]);
    rtfHeaderFooter[ue]->installEventFilter(this);
    editor->addWidget(rtfHeaderFooter[ue], 3, 0, 1, 4);
    column->addWidget(fraReportLayout[ue]);

    connect(rtfHeaderFooter[ue], &QTextEdit::textChanged, this, [this, e] {
        // Loading a text into the editor raises this signal too. The guard keeps such a load from
        // replacing the sample page's rich text with the editor's rewritten form of it.
        if (!EditorsLoaded) return;
        (e == 0 ? vp->Header : vp->Footer) = report::DocumentToRtf(*rtfHeaderFooter[size_t(e)]->document());
        // An edit reaches the sample page and no further; the report's own heading and footing
        // change on OK.
        UpdateSetupPreview();
    });
    // One signal covers a cursor that moves without a selection, the other a selection that
    // changes; a change raising both just shows the same state twice.
    connect(rtfHeaderFooter[ue], &QTextEdit::cursorPositionChanged, this, [this, e] { EditorSelChange(e); });
    connect(rtfHeaderFooter[ue], &QTextEdit::selectionChanged, this, [this, e] { EditorSelChange(e); });
    connect(cboFont[ue], &QComboBox::activated, this, [this, e] {
        // activated comes from a choice by the user, not from the setEditText calls of
        // EditorSelChange. Choosing the font that was there on entry is no change and leaves the
        // text alone.
        if (cboFont[size_t(e)]->currentText() != FontOnEntry) ApplyEditorFontName(e);
    });
    cboFont[ue]->installEventFilter(this);
    connect(cboFontSize[ue], &QComboBox::activated, this, [this, e] { ApplyEditorFontSize(e); });
    // A typed size is applied with each keystroke: "12" gives size 1 and then 12. textEdited is
    // not raised when EditorSelChange sets the text, so showing a size does not apply it.
    connect(cboFontSize[ue]->lineEdit(), &QLineEdit::textEdited, this, [this, e] { ApplyEditorFontSize(e); });

    // Cut, Copy, Paste and Undo are single actions without a lasting state. Their image stays
    // pressed for a tenth of a second as feedback; EditorToolButton puts its number into "tag" and
    // starts the timer.
    Timer1[ue] = new QTimer(this);
    Timer1[ue]->setSingleShot(true);
    Timer1[ue]->setInterval(100);
    connect(Timer1[ue], &QTimer::timeout, this, [this, e] {
        // The Cut, Copy, Paste or Undo image pressed a moment ago goes back up.
        const int i = Timer1[size_t(e)]->property("tag").toInt();
        if (i >= 0 && i <= 9) ImgTool[size_t(e)][size_t(i)]->setChecked(false);
    });

    // The setup part ("Report Setup"): the flags and the fonts.
    fraReportSetup[ue] = named(new QGroupBox(QStringLiteral("Print"), page), QStringLiteral("fraReportSetup"), e);
    auto* setup = new QHBoxLayout(fraReportSetup[ue]);
    auto* flags = new QVBoxLayout();
    setup->addLayout(flags);
    // The number is the position in the flag array of ReportSetupFlags and SaveReportSetup. The
    // two tabs together make boxes 1 to 10, and PresetReportSetup and ApplyReportSetup run through
    // all ten without a null test, so each number needs its box.
    const std::vector<std::pair<int, const char*>> boxes =
        e == 0 ? std::vector<std::pair<int, const char*>>{{5, "D&ate"}, {2, "&Time"}, {6, "Entit&y Family Name"},
                                                          {10, "&Qualifier"}, {1, "&Form Feed Beginning of Report"},
                                                          {3, "Confirm Before &Printing"},
                                                          {4, "Pa&ge Breaks at End of Page"}}
               : std::vector<std::pair<int, const char*>>{
                     {7, "&Footnotes"}, {8, "M&essage at Bottom of Reports"}, {9, "Page &Numbers"}};
    for (const auto& [flag, text] : boxes) {
        auto* box = named(new QCheckBox(QString::fromLatin1(text), fraReportSetup[ue]), QStringLiteral("chkReportSetup"), flag);
        chkReportSetup[size_t(flag)] = box;
        flags->addWidget(box);
        // Form feed, confirm before printing and page breaks belong to other programs of the suite: kept, not shown.
        if (flag == 1 || flag == 3 || flag == 4) box->setVisible(false);
    }
    flags->addStretch();
    auto* fonts = new QVBoxLayout();
    setup->addLayout(fonts);
    // Parts are numbered 0 body, 1 header, 2 footer. The Header tab holds two of them, header
    // above body, and the Footer tab the third.
    for (int part : e == 0 ? std::vector<int>{1, 0} : std::vector<int>{2}) {
        const auto up = size_t(part);
        const char* captions[] = {"Body Font", "Header Font", "Footer Font"};
        fraFont[up] = named(new QGroupBox(QString::fromLatin1(captions[part]), fraReportSetup[ue]), QStringLiteral("fraFont"), part);
        auto* box = new QGridLayout(fraFont[up]);
        // The label is more than a sample: ShowSetupFont puts a font on it and GetSetupFont reads
        // it back on OK, so it holds the chosen font while the dialog is open.
        lblDefaultFont[up] = named(new QLabel(fraFont[up]), QStringLiteral("lblDefaultFont"), part);
        lblDefaultFont[up]->setAutoFillBackground(true);
        lblDefaultFont[up]->setMinimumWidth(180);
        // A caption wider than the box ("Arial (Liberation Sans), 11, Bold" in the header's own large bold font)
        // goes on to a second line rather than being cut.
        lblDefaultFont[up]->setWordWrap(true);
        lblLoadingFont[up] = named(new QLabel(QStringLiteral("Loading"), fraFont[up]), QStringLiteral("lblLoadingFont"), part);
        QFont bold = lblLoadingFont[up]->font();
        bold.setBold(true);
        lblLoadingFont[up]->setFont(bold);
        // Body and header font share a tab, so their buttons need different access keys: N and S
        // for the body, F and R for the header.
        cmdSetFont[up] = named(new QPushButton(part == 0 ? QStringLiteral("Set Fo&nt...") : QStringLiteral("Set &Font..."),
                                               fraFont[up]),
                               QStringLiteral("cmdSetFont"), part);
        cmdResetFont[up] = named(new QPushButton(part == 0 ? QStringLiteral("Re&set to Default")
                                                           : QStringLiteral("&Reset to Default"),
                                                 fraFont[up]),
                                 QStringLiteral("cmdResetFont"), part);
        box->addWidget(lblDefaultFont[up], 0, 0, 1, 2);
        box->addWidget(lblLoadingFont[up], 1, 0, 1, 2);
        box->addWidget(cmdSetFont[up], 2, 0);
        box->addWidget(cmdResetFont[up], 2, 1);
        fonts->addWidget(fraFont[up]);
        connect(cmdSetFont[up], &QPushButton::clicked, this, [this, part] { SetReportFontDialog(part); });
        // Puts the default font on the label and nothing more; it is stored with the other fonts
        // on OK, and Cancel drops it.
        connect(cmdResetFont[up], &QPushButton::clicked, this,
                [this, part] { ShowSetupFont(lblDefaultFont[size_t(part)], output::DefaultReportFont(part)); });
    }
    fonts->addStretch();
    column->addWidget(fraReportSetup[ue]);
    return page;
}

// --- load and activation

void ReportSetupDialog::ApplySetupRights() {
    // The group chosen in the report window comes first, asked through a callback that may not be
    // set. An answer of 0, or no callback, falls back on CurrentReportGroup.
    int group = GLOBAL.Rpt.SelectedReportGroup ? GLOBAL.Rpt.SelectedReportGroup() : 0;
    if (group == 0) group = GLOBAL.Rpt.CurrentReportGroup;
    // With no report group chosen at all there is no group right to test.
    const int right = group != 0 ? report::GroupRightNumber(group) : 0;
    // Kept for the life of the dialog: the methods that enable controls later combine their own
    // condition with it, so they do not undo the locking below.
    SetupEditable = !users::IsFunctionDenied(users::CurrentUserChangeColumn(), right);
    if (SetupEditable) return;
    // OK is among the disabled buttons, so nothing can be applied. Help (1), Cancel (2) and the
    // two Select All buttons (4 and 5) are left out of the list.
    for (int i : {3, 6, 7, 8, 9, 10}) cmdPrint[size_t(i)]->setEnabled(false);
    for (int part = 0; part <= 2; ++part) {
        cmdSetFont[size_t(part)]->setEnabled(false);
        cmdResetFont[size_t(part)]->setEnabled(false);
        lblDefaultFont[size_t(part)]->setEnabled(false);
    }
    // Searches the whole dialog, which catches the boxes of both modes and the hidden ones without
    // naming each.
    for (QCheckBox* box : findChildren<QCheckBox*>()) box->setEnabled(false);
    for (QRadioButton* option : findChildren<QRadioButton*>()) option->setEnabled(false);
    for (auto& images : ImgTool)
        for (QToolButton* image : images) image->setEnabled(false);
    for (int i = 1; i <= 4; ++i) {
        txtMargin[size_t(i)]->setEnabled(false);
        vsbMargin[size_t(i)]->setEnabled(false);
    }
    cboPaperSize->setEnabled(false);
    fraMargin->setEnabled(false);
    fraUnit->setEnabled(false);
    for (int e = 0; e < 2; ++e) {
        cboFont[size_t(e)]->setEnabled(false);
        cboFontSize[size_t(e)]->setEnabled(false);
        QTextEdit* editor = rtfHeaderFooter[size_t(e)];
        // EditorKeyDown asks for this read-only state before it runs a formatting key. The grey
        // base colour shows the user that the text cannot be edited.
        editor->setReadOnly(true);
        QPalette grey = editor->palette();
        grey.setColor(QPalette::Base, palette().color(QPalette::Midlight));
        editor->setPalette(grey);
    }
}

// Shows the editor or the setup part of one tab according to the caption; with an unknown caption
// both stay as they are.
void ReportSetupDialog::ShowHeaderPart(int e, bool enabled, bool visible) {
    const auto ue = size_t(e);
    const QString caption = windowTitle();
    if (caption == kLayoutCaption) {
        fraReportLayout[ue]->setVisible(visible);
        fraReportLayout[ue]->setEnabled(enabled);
        fraReportSetup[ue]->setVisible(false);
    } else if (caption == kSetupCaption) {
        fraReportLayout[ue]->setVisible(false);
        fraReportLayout[ue]->setEnabled(false);
        // The enabled argument is not used for the setup part: without the right its boxes,
        // buttons and labels have been disabled one by one in ApplySetupRights.
        fraReportSetup[ue]->setVisible(visible);
    }
}

// Sets the state of all four tabs from the number of the one in front, so it can be called for any
// tab at any time and does not depend on which was shown before.
void ReportSetupDialog::ApplyTabState(int tab) {
    if (tab < 0 || tab > 3) {
        platform::ui().messageBox({QStringLiteral("Invalid tab ") + QString::number(tab), GLOBAL.sTitle,
                                   platform::MB_OK, platform::MB_ICONINFORMATION});
        return;
    }
    // Both conditions include the right, so changing tabs cannot enable anything for a user who
    // may not edit. With tab 1 in front, for example, layout is false and margins equals
    // SetupEditable.
    const bool layout = tab == 0 && SetupEditable, margins = tab == 1 && SetupEditable;
    // The casts give the braced list one element type; a list of frames and check boxes mixed
    // would not be deduced.
    for (QWidget* w : {static_cast<QWidget*>(fraPrint), static_cast<QWidget*>(fraAdvanced),
                       static_cast<QWidget*>(fraAlign), static_cast<QWidget*>(fraSmartPrint),
                       static_cast<QWidget*>(fraOrient), static_cast<QWidget*>(fraApplyLayout)})
        w->setEnabled(layout);
    for (QWidget* w : {static_cast<QWidget*>(fraMargin), static_cast<QWidget*>(fraUnit),
                       static_cast<QWidget*>(chkMargins), static_cast<QWidget*>(fraApplyMargins)})
        w->setEnabled(margins);
    // Visible follows the tab alone and enabled also the right, so a user without it still sees
    // the text.
    ShowHeaderPart(0, tab == 2 && SetupEditable, tab == 2);
    ShowHeaderPart(1, tab == 3 && SetupEditable, tab == 3);
}

void ReportSetupDialog::EnableFitOptions() {
    if (!chkSmartPrint[3]) return;  // still being made
    // The boxes refine Smart Print, so they are usable only while it is chosen. Their checks are
    // kept when it is not, and ConfirmSetupOK looks at them just when it is.
    const bool on = optSmartPrint[2]->isChecked() && SetupEditable;
    for (int i = 1; i <= 3; ++i) chkSmartPrint[size_t(i)]->setEnabled(on);
}

// Sets the two "Apply Settings to" frames for the mode. It runs at each load after the rights have
// been settled.
void ReportSetupDialog::InitApplyOptions() {
    const QString caption = windowTitle();
    if (caption == kLayoutCaption) {
        optApplyLayout[1]->setChecked(true);
        optApplyMargins[1]->setChecked(true);
        // Enabled with SetupEditable rather than true, since ApplySetupRights has already run and
        // would otherwise be undone here.
        for (int i : {1, 3}) {
            optApplyLayout[size_t(i)]->setEnabled(SetupEditable);
            optApplyMargins[size_t(i)]->setEnabled(SetupEditable);
        }
        cmdPrint[6]->setEnabled(SetupEditable);
    } else if (caption == kSetupCaption) {
        // Setup mode has no single report to save for: the choice is fixed on 2, which OK turns
        // into ApplyAllReports, and the other two options are disabled.
        optApplyLayout[2]->setChecked(true);
        optApplyMargins[2]->setChecked(true);
        for (int i : {1, 3}) {
            optApplyLayout[size_t(i)]->setEnabled(false);
            optApplyMargins[size_t(i)]->setEnabled(false);
        }
        cmdPrint[6]->setEnabled(false);
        for (QLabel* label : lblLoadingFont) label->setText(QString());
    } else {
        platform::ui().messageBox({QStringLiteral("Invalid caption for Report Setup/Layout ") + caption, GLOBAL.sTitle,
                                   platform::MB_OK, platform::MB_ICONINFORMATION});
    }
}

// Loads at the first show only. A dialog hidden and shown again keeps what the user has entered.
void ReportSetupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // Taken once the dialog is placed and before the user can touch it; done() compares with it to
    // see whether the dialog was moved or sized.
    placed_ = QRect(pos(), size());
    LoadSetupFromReport();
}

// Abort in a loading error leaves the loading (the dialog opens with what was read), as every Abort of the program
// leaves its routine rather than ending the program.
void ReportSetupDialog::LoadSetupFromReport() {
    // Runs the loading as separate steps, so that after an error in one of them the user can
    // ignore it and still get the rest. The order matters: sample page first, then the controls
    // that are compared with it.
    const QString caption = windowTitle();
    platform::StepRunner runner(
        [caption](const platform::RuntimeError& e) {
            return QStringLiteral("Error loading ") + caption + QStringLiteral("\r\n") +
                   app::RunTimeErrorText(int16_t(e.number()));
        },
        platform::StepRunner::Default::Ignore);
    // A const reference, so loading cannot change the shared settings by way of p.
    const report::PrintOptions& p = GLOBAL.Rpt.Print;
    // Dozens of controls change in the steps below; with this set UpdateSetupPreview returns at
    // once and the page is drawn a single time at the end.
    SetupLoading = true;
    runner.step([&] { InitApplyOptions(); });
    // The page of the report's print settings into the sample page. The print document takes its page from these
    // same settings each time the report is rendered into it, so they are the document's page as it stands.
    runner.step([&] {
        // Brought to exactly 0 or 1, because the value serves as index into optOrient and is
        // compared with the option numbers.
        vp->Orientation = p.Orientation != 0 ? 1 : 0;
        const int unit = p.MarginUnit == 2 ? 2 : 1;
        // A margin no settings file gave takes the margin a missing key stands for.
        auto margin = [unit](const QString& text, const char* missing) {
            // The substitutes are in inches, so they are read with unit 1 whatever the report
            // uses. "1.2" gives 1728 twips; read as centimetres it would shrink to about 680.
            return output::MarginTextToTwips(text.isEmpty() ? QString::fromLatin1(missing) : text,
                                             text.isEmpty() ? 1 : unit);
        };
        vp->MarginTop = margin(p.MarginTop, "1.2");
        vp->MarginRight = margin(p.MarginRight, "0");
        vp->MarginBottom = margin(p.MarginBottom, ".8");
        vp->MarginLeft = margin(p.MarginLeft, "0");
        vp->Header = GLOBAL.Rpt.HeaderRtf;
        vp->Footer = GLOBAL.Rpt.FooterRtf;
        // The border is 7 when on and 0 when off, and the check box is set further down by
        // comparing with 7; both places and UpdateSetupPreview have to use the same number.
        vp->TableBorder = p.Border != 0 ? 7 : 0;
        vp->PaperSize = report::PaperSizeCode(p.PaperSize);
        for (int i = 1; i <= 4; ++i)
            txtMargin[size_t(i)]->setText(output::TwipsToMarginText(MarginOf(vp, i), unit));
    });
    runner.step([&] {
        // vp->Orientation has its value already, so the option's handler finds nothing to change.
        optOrient[size_t(vp->Orientation)]->setChecked(true);
        optAlign[p.Centered ? 1 : 2]->setChecked(true);
        optSmartPrint[p.SmartPrint ? 2 : 1]->setChecked(true);
        chkPrint[1]->setChecked(p.GridLines != 0);
        chkPrint[3]->setChecked(p.Merged != 0);
        chkPrint[4]->setChecked(p.MoveAmt != 0);
        chkPrint[5]->setChecked(p.WordWrap != 0);
        chkPrint[6]->setChecked(p.BodyFont != 0);
        chkSmartPrint[1]->setChecked(p.ReduceColWidth != 0);
        chkSmartPrint[2]->setChecked(p.ChgLandscape != 0);
        chkSmartPrint[3]->setChecked(p.ReduceFontSize != 0);
        chkPrint[2]->setChecked(vp->TableBorder == 7);
    });
    // The heading and footing into the editors.
    {
        // While this is off, the text signals of the editors leave vp->Header and vp->Footer
        // alone.
        EditorsLoaded = false;
        platform::StepRunner editors(
            [](const platform::RuntimeError& e) {
                return QStringLiteral("Error setting up Header/footer \r\n") +
                       app::RunTimeErrorText(int16_t(e.number()));
            },
            platform::StepRunner::Default::Ignore);
        // One step per editor: Ignore on a heading that cannot be read still loads the footing, and the sample
        // page follows the editors from then on; only Abort leaves them apart from it.
        for (int e = 0; e < 2; ++e) {
            editors.step([&] {
                QTextEdit* editor = rtfHeaderFooter[size_t(e)];
                report::RtfIntoDocument(*editor->document(), e == 0 ? vp->Header : vp->Footer);
                // Filling a document marks it as modified. OK writes back just the modified ones,
                // so without this reset an untouched heading would be replaced by a converted
                // copy.
                editor->document()->setModified(false);
                // With the cursor at the start, the font and size boxes show the format the text
                // begins with.
                editor->moveCursor(QTextCursor::Start);
            });
        }
        // After an abort this stays off, so typing no longer reaches the sample page. OK does not
        // depend on it, as it reads the documents themselves.
        EditorsLoaded = !editors.aborted();
    }
    runner.step([&] {
        for (int e = 0; e < 2; ++e) {
            QComboBox* sizes = cboFontSize[size_t(e)];
            sizes->clear();
            for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 60, 72})
                sizes->addItem(QString::number(size));
            // No size stands chosen by the filling: the box shows the size at the cursor, or nothing when the text
            // there has none of its own.
            sizes->setCurrentIndex(-1);
            // Clearing the size list emptied its edit field too, so the format at the cursor has
            // to be shown again.
            EditorSelChange(e);
        }
    });
    // The list has to be filled before SelectPaper can find a name in it.
    runner.step([&] { LoadPaperList(); });
    runner.step([&] { SelectPaper(p.PaperSize); });
    // Switched off before the last step, which would otherwise return without drawing.
    SetupLoading = false;
    runner.step([&] { UpdateSetupPreview(); });
}

// Walks through the paper codes in rising order, so the list is ordered by code, not by name;
// SelectPaper and ResetMargins take its first entry as the fallback.
void ReportSetupDialog::LoadPaperList() {
    // The first item added to an empty list becomes the current one by itself. Without the blocker
    // that would set the sample page to the first paper before the report's own is looked up.
    const QSignalBlocker quiet(cboPaperSize);
    cboPaperSize->clear();
    // The papers the printer offers; a printer that names none (or none at all) offers every named paper.
    const QList<QPageSize> offered = QPrinterInfo::defaultPrinter().supportedPageSizes();
    for (int code = 1; code <= 256; ++code) {
        const QString name = report::PaperSizeName(code);
        if (name.isEmpty()) continue;
        // Starts as true when the printer names no papers, so every code that has a name gets in;
        // otherwise a code needs a match among the offered sizes.
        bool supported = offered.isEmpty();
        for (const QPageSize& size : offered)
            if (output::PaperCodeOf(size) == code) supported = true;
        if (supported) cboPaperSize->addItem(name);
    }
    // No entry stands chosen yet: the paper chosen next, the first one included, is applied to the sample page.
    cboPaperSize->setCurrentIndex(-1);
}

// Chooses a paper by name. An empty name, or one the printer does not offer, falls to the first
// entry; the signal raised by the choice then sets the sample page. OK stores whatever paper the
// list shows, so the fallback becomes the setting. An empty list is left alone.
void ReportSetupDialog::SelectPaper(const QString& name) {
    int found = name.isEmpty() ? -1 : cboPaperSize->findText(name, Qt::MatchExactly);
    if (found < 0 && cboPaperSize->count() > 0) found = 0;
    if (found >= 0) cboPaperSize->setCurrentIndex(found);
}

// Brings the sample page and the margin boxes in line with each other and redraws. Orientation and
// margins go from the page to the controls, border and margin lines from the controls to the page,
// so a handler for the former has to change vp before it calls this.
void ReportSetupDialog::UpdateSetupPreview() {
    if (SetupLoading) return;
    optOrient[size_t(vp->Orientation)]->setChecked(true);
    // The two pictures share one cell, so exactly one is shown at a time.
    for (int i = 0; i < 2; ++i) imgOrient[size_t(i)]->setVisible(i == vp->Orientation);
    vp->TableBorder = chkPrint[2]->isChecked() ? 7 : 0;
    vp->ShowMargins = chkMargins->isChecked();
    const int unit = optUnit[1]->isChecked() ? 1 : optUnit[2]->isChecked() ? 2 : 0;
    for (int i : {3, 1, 4, 2}) {
        const QString shown = output::TwipsToMarginText(MarginOf(vp, i), unit);
        // The text is written just where it differs, because setText moves the cursor to the end.
        // When the unit changes, 1440 twips shown as 1 inch become 2.54 centimetres with the
        // margin itself unchanged.
        if (txtMargin[size_t(i)]->text() != shown) txtMargin[size_t(i)]->setText(shown);
    }
    vp->Redraw();
}

// Reads a margin box into the sample page. Typing alone does not come here: it runs on leaving the
// box, after a step and from the reset.
void ReportSetupDialog::MarginChanged(int i) {
    // No such margin: the page is just drawn again.
    if (i < 1 || i > 4) {
        UpdateSetupPreview();
        return;
    }
    const int unit = optUnit[1]->isChecked() ? 1 : optUnit[2]->isChecked() ? 2 : 0;
    const long twips = output::MarginTextToTwips(txtMargin[size_t(i)]->text(), unit);
    long& margin = MarginOf(vp, i);
    // Compared in twips, so a text that is written differently but means the same margin causes no
    // redraw, and also keeps its form in the box.
    if (margin == twips) return;
    margin = twips;
    UpdateSetupPreview();
}

// Used where the program has put a bare number into the box; the text then gets its unit mark back
// even if the margin is the same.
void ReportSetupDialog::ApplyMarginAndShow(int i) {
    MarginChanged(i);
    // A step that left the margin as it was still shows the box in its unit ("0" becomes 0 and the inch mark).
    const int unit = optUnit[1]->isChecked() ? 1 : optUnit[2]->isChecked() ? 2 : 0;
    if (txtMargin[size_t(i)]->text() != output::TwipsToMarginText(MarginOf(vp, i), unit)) UpdateSetupPreview();
}

// Turns a move of the scroll bar into a step of a tenth in the unit shown. How far the bar moved
// does not matter, just the direction.
void ReportSetupDialog::MarginScrolled(int i, int value) {
    const auto ui = size_t(i);
    // The upper arrow lowers the bar's value, so a falling value means a larger margin. From a
    // remembered 0 the upper arrow gives -1, the step is 0.1 and a margin of 1.2 becomes 1.3.
    const double step = value < scrollTag_[ui] ? 0.1 : -0.1;
    // Rounded to hundredths, so that repeated steps of 0.1, which has no exact binary form, do not
    // pile up into a long row of decimals.
    const double number = std::round((platform::Val(txtMargin[ui]->text()) + step) * 100.0) / 100.0;
    txtMargin[ui]->setText(platform::CStrNum(number).trimmed());
    // The next step is measured from here; without this, stepping back would still count as a step
    // in the first direction.
    scrollTag_[ui] = value;
    ApplyMarginAndShow(i);
}

// Sets the controls of the Layout tab and stores nothing: the defaults reach the report with OK,
// and Cancel drops them.
void ReportSetupDialog::ResetLayoutDefaults() {
    chkPrint[1]->setChecked(false);
    chkPrint[2]->setChecked(false);
    chkPrint[5]->setChecked(true);
    chkPrint[3]->setChecked(true);
    chkPrint[4]->setChecked(false);
    chkPrint[6]->setChecked(false);
    optAlign[1]->setChecked(true);
    optSmartPrint[2]->setChecked(true);
    for (int i = 1; i <= 3; ++i) chkSmartPrint[size_t(i)]->setChecked(true);
    optOrient[0]->setChecked(true);
    // Called outright because an option that was checked already raises no signal, and the boxes
    // should be right in that case too.
    EnableFitOptions();
    UpdateSetupPreview();
}

void ReportSetupDialog::ResetMargins() {
    // The unit comes first: the texts below are in inches and MarginChanged reads them in the unit
    // chosen at that moment.
    optUnit[1]->setChecked(true);
    // The same margins a report without stored ones gets in LoadSetupFromReport.
    const std::pair<int, const char*> defaults[] = {{3, "1.2\""}, {1, "0\""}, {2, "0\""}, {4, "0.8\""}};
    for (const auto& [i, text] : defaults) {
        // Text and margin are set one box at a time. MarginChanged ends in UpdateSetupPreview,
        // which rewrites every box from the sample page; if all four texts were set first, the
        // first call would overwrite the other three with the old margins.
        txtMargin[size_t(i)]->setText(QString::fromLatin1(text));
        MarginChanged(i);
    }
    if (cboPaperSize->count() > 0) cboPaperSize->setCurrentIndex(0);
}

// --- keys

void ReportSetupDialog::keyPressEvent(QKeyEvent* event) {
    // Masked to the three keys that matter, so that the keypad flag does not make a plain key look
    // like a combination.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp) {
        // Page Down steps one tab on and Page Up one back, with or without Ctrl. With Shift or Alt
        // the key is used up without any effect.
        if (!(mods & (Qt::ShiftModifier | Qt::AltModifier)))
            app::StepTab(tabPageSetup, event->key() == Qt::Key_PageDown ? 1 : -1);
        return;
    }
    if (app::KeyDownPrintForm(event, this)) return;
    // Leaves Escape and Enter to QDialog, which rejects the dialog or presses the default button.
    QDialog::keyPressEvent(event);
}

// The hover and focus parts at the top just look at the event and let it go on, so a margin box
// gets its bold caption and its own handling from the same focus event. The later parts may answer
// true, and the control then does not see the event.
bool ReportSetupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        auto isHoverButton = [this](QObject* o) {
            auto in = [o](const auto& buttons) { return std::find(buttons.begin(), buttons.end(), o) != buttons.end(); };
            return o && (in(cmdPrint) || in(cmdSetFont) || in(cmdResetFont));
        };
        if (isHoverButton(watched)) {
            // The button left before may still be bold, so all are cleared before the new one is
            // marked.
            ClearButtonBold();
            app::MouseMoveCmd(static_cast<QWidget*>(watched));
        } else if (watched == tabPageSetup || watched == vp) {
            ClearButtonBold();
        }
    }
    // Focus cues: the control's caption, its frame or its label bold while it has the focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (const auto it = cues_.find(watched); it != cues_.end()) {
            const bool in = event->type() == QEvent::FocusIn;
            for (QWidget* w : it->second) {
                // The buttons in cmdPrint are told apart from the font buttons here; the others,
                // and all frames and labels, go through the common focus routines.
                if (qobject_cast<QPushButton*>(w) && cmdPrint.end() != std::find(cmdPrint.begin(), cmdPrint.end(), w)) {
                    QFont f = w->font();  // the dialog's own buttons show it whatever the switch says
                    f.setBold(in);
                    w->setFont(f);
                } else if (in) {
                    app::GotFocusCmd(w);
                } else {
                    app::LostFocusCmd(w);
                }
            }
        }
    }
    // A click on a margin's label goes to its box.
    for (int i = 1; i <= 4; ++i)
        if (watched == lblMargin[size_t(i)] && event->type() == QEvent::MouseButtonRelease) {
            // A locked box, as for a user without the right, does not get the focus, but the click
            // is used up all the same.
            if (txtMargin[size_t(i)]->isEnabled()) txtMargin[size_t(i)]->setFocus();
            return true;
        }
    // Page Up and Page Down in the font and size lists step the tabs, as on every other control (the paper list
    // keeps them for its own list).
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool lists = std::find(cboFont.begin(), cboFont.end(), watched) != cboFont.end() ||
                           std::find(cboFontSize.begin(), cboFontSize.end(), watched) != cboFontSize.end();
        if (lists && (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp)) {
            // Handed straight to the dialog; the list would otherwise take the key to page through
            // its own entries.
            keyPressEvent(key);
            return true;
        }
    }
    for (int i = 1; i <= 4; ++i) {
        if (watched != txtMargin[size_t(i)]) continue;
        if (event->type() == QEvent::FocusIn) {
            app::SelectAllOnEntry(txtMargin[size_t(i)], event);
        } else if (event->type() == QEvent::FocusOut) {
            // A typed margin takes effect here, when the box is left, so half-typed numbers do not
            // move the sample page.
            MarginChanged(i);
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Two stages in a fixed order: first steps, arrows and dialog keys, and if these do
            // not take the key, the filter for typed characters.
            return MarginKeyDown(i, key) || MarginKeyPress(i, key);
        }
        // Focus events go on to the box, which needs them for its cursor and selection.
        return false;
    }
    for (int e = 0; e < 2; ++e) {
        if (watched == rtfHeaderFooter[size_t(e)] && event->type() == QEvent::KeyPress)
            return EditorKeyDown(e, static_cast<QKeyEvent*>(event));
        if (watched == lblFontSize[size_t(e)] && event->type() == QEvent::MouseButtonRelease) {
            QComboBox* sizes = cboFontSize[size_t(e)];
            // From no choice (-1) a click goes to the first size, 8; at the last one it stays,
            // without starting over.
            if (sizes->isEnabled() && sizes->currentIndex() < sizes->count() - 1) {
                sizes->setCurrentIndex(sizes->currentIndex() + 1);
                // setCurrentIndex does not raise activated, so the size has to be applied by hand.
                ApplyEditorFontSize(e);
            }
            return true;
        }
        if (watched == cboFont[size_t(e)]) {
            if (event->type() == QEvent::FocusIn) {
                // Remembered for two comparisons: the choice of a font in the list, and the check
                // on leaving whether the sample page has to follow.
                FontOnEntry = cboFont[size_t(e)]->currentText();
            } else if (event->type() == QEvent::FocusOut && cboFont[size_t(e)]->currentText() != FontOnEntry &&
                       EditorsLoaded) {
                (e == 0 ? vp->Header : vp->Footer) = report::DocumentToRtf(*rtfHeaderFooter[size_t(e)]->document());
                UpdateSetupPreview();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles a margin box's non-typing keys. True means the key is used up; false passes it on to
// MarginKeyPress.
bool ReportSetupDialog::MarginKeyDown(int i, QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    // Builds the modifier mask NumericBoxKeyDown expects: 1 Shift, 2 Ctrl, 4 Alt, added up, so
    // Ctrl+Shift is 3.
    int shift = 0;
    if (mods & Qt::ShiftModifier) shift |= 1;
    if (mods & Qt::ControlModifier) shift |= 2;
    if (mods & Qt::AltModifier) shift |= 4;
    int keyCode = event->key() == Qt::Key_Up ? 38 : event->key() == Qt::Key_Down ? 40 : 0;
    if (keyCode == 0) {
        // The dialog's own keys come before the box reads the key as typing: the page keys step the tabs and
        // Ctrl+Alt+P prints the dialog.
        if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
            keyPressEvent(event);
            return true;
        }
        // A key that is no dialog key gives false here and goes on to be filtered as typing.
        return app::KeyDownPrintForm(event, this);
    }
    // NumericBoxKeyDown answers 0 when the arrow is no step. Otherwise its code goes through the
    // same filter as typed keys, which changes the number in the box.
    if (const int step = app::NumericBoxKeyDown(keyCode, shift); step != 0) {
        int key = step;
        app::DecimalBoxKeyFilter(key, txtMargin[size_t(i)], 4, 0.1f);
        // A step down from 0 would go below it, so the box is set back to 0 before the margin is
        // taken over.
        if (platform::Val(txtMargin[size_t(i)]->text()) < 0) txtMargin[size_t(i)]->setText(QStringLiteral("0"));
        ApplyMarginAndShow(i);
        return true;
    }
    if (shift != 0) return true;  // Up or Down with a modifier does nothing
    // Left and right go up to the top and down to the bottom; top goes down to left, bottom up to left.
    static const int up[5] = {0, 3, 3, 0, 1}, down[5] = {0, 4, 4, 1, 0};
    const int to = keyCode == 38 ? up[i] : down[i];
    if (to != 0 && txtMargin[size_t(to)]->isEnabled()) txtMargin[size_t(to)]->setFocus();
    return true;
}

bool ReportSetupDialog::MarginKeyPress(int i, QKeyEvent* event) {
    const QString text = event->text();
    // Keys that give no single character, such as Home or Delete, are left to the box. Enter and
    // Tab do have one, but belong to the dialog: the default button and the next control.
    if (text.size() != 1 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Tab)
        return false;
    // Letters are compared in upper case. The filter takes the code by reference and sets it to 0
    // when it has dealt with the key or refuses it.
    int key = text.at(0).toUpper().unicode();
    QLineEdit* box = txtMargin[size_t(i)];
    app::DecimalBoxKeyFilter(key, box, 4, 0.1f);
    if (platform::Val(box->text()) < 0) box->setText(QStringLiteral("0"));
    if (key == 0) {
        // Step keys, Escape and refused keys: the margin is applied at once, as on leaving the box.
        ApplyMarginAndShow(i);
        return true;
    }
    // An accepted character is typed by the box itself from the original event, not from the
    // upper-case code.
    return false;
}

bool ReportSetupDialog::EditorKeyDown(int e, QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    // Exactly Ctrl: with Shift or Alt added, the key is ordinary input for the editor.
    if (mods != Qt::ControlModifier) return false;
    int image = -1;
    switch (event->key()) {
    case Qt::Key_A: SelectAllEditorText(e); return true;
    case Qt::Key_B: image = 0; break;
    case Qt::Key_I: image = 1; break;
    case Qt::Key_U: image = 2; break;
    case Qt::Key_L: image = 3; break;
    case Qt::Key_E: image = 4; break;
    case Qt::Key_R: image = 5; break;
    // Includes Ctrl+C, X, V and Z, which the text editor handles by itself.
    default: return false;
    }
    // The key is used up without any effect when the text may not be changed. Ctrl+A was answered
    // before this, as it changes nothing.
    if (rtfHeaderFooter[size_t(e)]->isReadOnly()) return true;
    // Goes by way of the button, so the image toggles and the command, the redraw and the focus
    // follow as with a mouse click.
    ImgTool[size_t(e)][size_t(image)]->click();
    return true;
}

// --- the editors

void ReportSetupDialog::EditorToolButton(int e, int i) {
    // The click has toggled the image already: "pressed" is its new state.
    if (i >= 6 && i <= 9) {
        // The number has to be in place before the timer starts, as its handler reads which image
        // to release from there.
        Timer1[size_t(e)]->setProperty("tag", i);
        Timer1[size_t(e)]->start();
    }
    // The command changes the text first, so the redraw that follows shows the result.
    EditorToolCommand(e, i);
    UpdateSetupPreview();
    QTextEdit* editor = rtfHeaderFooter[size_t(e)];
    // The focus returns to the text, so typing can go on after a toolbar click; an editor on a
    // hidden tab or a disabled one does not get it.
    if (editor->isVisible() && editor->isEnabled()) editor->setFocus();
}

// Applies a tool according to the state its image has after the click, so the same button turns a
// style on and off.
void ReportSetupDialog::EditorToolCommand(int e, int i) {
    QTextEdit* editor = rtfHeaderFooter[size_t(e)];
    // Matters for the styles and for centre and right; the other commands do the same whichever
    // way the image went.
    const bool pressed = ImgTool[size_t(e)][size_t(i)]->isChecked();
    QTextCharFormat format;
    switch (i) {
    case 0:
        format.setFontWeight(pressed ? QFont::Bold : QFont::Normal);
        // Merging changes the one property set in format and keeps font, size and colour. With no
        // selection it holds for the text typed next.
        editor->mergeCurrentCharFormat(format);
        break;
    case 1:
        format.setFontItalic(pressed);
        editor->mergeCurrentCharFormat(format);
        break;
    case 2:
        format.setFontUnderline(pressed);
        editor->mergeCurrentCharFormat(format);
        break;
    // Left ignores the image's state, since there is nothing to fall back on. AlignAbsolute means
    // the left side of the page even for text written from right to left.
    case 3: editor->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    // Releasing the image means back to left, here and for right alignment.
    case 4: editor->setAlignment(pressed ? Qt::AlignHCenter : (Qt::AlignLeft | Qt::AlignAbsolute)); break;
    case 5: editor->setAlignment(pressed ? (Qt::AlignRight | Qt::AlignAbsolute) : (Qt::AlignLeft | Qt::AlignAbsolute)); break;
    case 6: editor->cut(); break;
    case 7: editor->copy(); break;
    case 8: editor->paste(); break;
    case 9: editor->undo(); break;
    default: break;
    }
    // The three act as a group of which one is pressed. Clicking Left while it is pressed would
    // release it; reading the alignment back from the text presses it again and releases the
    // others.
    if (i >= 3 && i <= 5) ShowAlignmentButtons(e);
}

namespace {
// The character formats of the selection (of the character before the cursor when nothing is selected).
QList<QTextCharFormat> SelectionFormats(QTextEdit* editor) {
    const QTextCursor cursor = editor->textCursor();
    if (!cursor.hasSelection()) return {editor->currentCharFormat()};
    QList<QTextCharFormat> formats;
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    // Goes paragraph by paragraph, as formats are stored in fragments inside each text block.
    for (QTextBlock block = editor->document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Skips fragments that merely touch the selection. For a selection from 5 to 10, one
            // covering 0 to 5 ends where it starts and one beginning at 10 lies behind it; neither
            // counts.
            if (f.position() + f.length() <= start || f.position() >= end) continue;
            formats << f.charFormat();
        }
    // A selection of nothing but empty paragraphs has no fragments. The list is filled all the
    // same, because EditorSelChange calls first() on it without a test.
    if (formats.isEmpty()) formats << editor->currentCharFormat();
    return formats;
}
}  // namespace

// Makes the font and size boxes and the toolbar follow the text at the cursor. The setters used
// raise neither activated, textEdited nor clicked, the signals the commands hang on, so showing a
// format does not apply it.
void ReportSetupDialog::EditorSelChange(int e) {
    QTextEdit* editor = rtfHeaderFooter[size_t(e)];
    const QList<QTextCharFormat> formats = SelectionFormats(editor);
    // Compares one property of each format with that of the first; a single format is the same as
    // itself, so it counts as uniform.
    auto same = [&](auto get) {
        for (const QTextCharFormat& f : formats)
            if (get(f) != get(formats.first())) return false;
        return true;
    };
    auto family = [](const QTextCharFormat& f) {
        const QStringList families = f.fontFamilies().toStringList();
        return families.isEmpty() ? QString() : families.first();
    };
    const QString name = family(formats.first());
    // A selection in several fonts, or a text that names none, leaves the box as it was.
    if (same(family) && !name.isEmpty()) cboFont[size_t(e)]->setEditText(ShownFontName(name));
    auto size = [](const QTextCharFormat& f) { return f.fontPointSize(); };
    // The size is 0 when the format has none of its own, and is not shown then. Fractions are
    // rounded for the box: 10.5 shows as 11.
    if (same(size) && formats.first().fontPointSize() >= 1)
        cboFontSize[size_t(e)]->setEditText(QString::number(std::lround(formats.first().fontPointSize())));
    auto bold = [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; };
    auto italic = [](const QTextCharFormat& f) { return f.fontItalic(); };
    auto underline = [](const QTextCharFormat& f) { return f.fontUnderline(); };
    // A mixed selection shows the image released.
    ImgTool[size_t(e)][0]->setChecked(same(bold) && bold(formats.first()));
    ImgTool[size_t(e)][1]->setChecked(same(italic) && italic(formats.first()));
    ImgTool[size_t(e)][2]->setChecked(same(underline) && underline(formats.first()));
    ShowAlignmentButtons(e);
}

// Presses the image of the alignment the selected paragraphs have in common, or none when they
// differ.
void ReportSetupDialog::ShowAlignmentButtons(int e) {
    QTextEdit* editor = rtfHeaderFooter[size_t(e)];
    for (int i = 3; i <= 5; ++i) ImgTool[size_t(e)][size_t(i)]->setChecked(false);
    const QTextCursor cursor = editor->textCursor();
    QTextBlock block = editor->document()->findBlock(cursor.selectionStart());
    const QTextBlock last = editor->document()->findBlock(cursor.selectionEnd());
    auto kind = [](const QTextBlock& b) {
        const Qt::Alignment a = b.blockFormat().alignment();
        // Whatever is neither centred nor right counts as left, justified text too. The result is
        // the tool number of the image.
        return (a & Qt::AlignHCenter) ? 4 : (a & Qt::AlignRight) ? 5 : 3;
    };
    const int first = kind(block);
    for (; block.isValid(); block = block.next()) {
        if (kind(block) != first) return;  // mixed: none pressed
        // The last paragraph is tested before the loop ends, so it counts. A selection that
        // includes a paragraph's end mark ends at the start of the next one, and that one is
        // tested as well.
        if (block == last) break;
    }
    ImgTool[size_t(e)][size_t(first)]->setChecked(true);
}

void ReportSetupDialog::SelectAllEditorText(int e) {
    QTextEdit* editor = rtfHeaderFooter[size_t(e)];
    // Without this the focus would be asked for a locked text.
    if (!editor->isEnabled()) return;
    editor->setFocus();
    editor->selectAll();
}

void ReportSetupDialog::ApplyEditorFontName(int e) {
    // The list may show a name with the screen's substitute behind it, so the plain name is taken
    // out. It is read before anything is selected: selecting the text runs EditorSelChange, which
    // may put the old font back into the box.
    const QString name = FontNameOfShown(cboFont[size_t(e)]->currentText());
    if (name.isEmpty()) return;
    QTextEdit* editor = rtfHeaderFooter[size_t(e)];
    // With nothing selected a font is meant for the whole text, unlike a size, which then holds
    // for the text typed next.
    if (!editor->textCursor().hasSelection()) SelectAllEditorText(e);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    editor->mergeCurrentCharFormat(format);
    // The font just given is the one the list now stands on: choosing the earlier one again gives that one back.
    FontOnEntry = cboFont[size_t(e)]->currentText();
}

void ReportSetupDialog::ApplyEditorFontSize(int e) {
    // Taken as whole points: 10.5 becomes 11.
    const long size = std::lround(platform::Val(cboFontSize[size_t(e)]->currentText()));
    // A field that is empty or holds no number gives 0 and changes nothing, which also covers the
    // moment when the user has cleared it to type a new size.
    if (size <= 0) return;
    QTextCharFormat format;
    format.setFontPointSize(double(size));
    rtfHeaderFooter[size_t(e)]->mergeCurrentCharFormat(format);
}

// Fills a font list just before it opens. The fonts are loaded once for both editors, and the
// second list is copied from the first where that is complete.
void ReportSetupDialog::EnsureFontList(int e) {
    QComboBox* list = cboFont[size_t(e)];
    QComboBox* other = cboFont[size_t(1 - e)];
    // The label shows the loading progress and gets its own caption back afterwards.
    const QString caption = lblFont[size_t(e)]->text();
    output::LoadPrinterFonts(1, [this, e](const QString& step) { lblFont[size_t(e)]->setText(step); });
    lblFont[size_t(e)]->setText(caption);
    // The count tells whether the list is up to date. The test for more than 0 keeps an empty list
    // from passing as complete when no fonts were found.
    if (list->count() == output::PrinterFontCount && list->count() > 0) return;
    // Clearing the list empties the edit field too, so the font shown is kept and put back at the
    // end.
    const QString text = list->currentText();
    list->clear();
    if (other->count() == output::PrinterFontCount && other->count() > 0) {
        for (int i = 0; i < other->count(); ++i) list->addItem(other->itemText(i));
    } else {
        platform::ui().setWaitCursor(true);
        // Sorts a copy, so the shared list keeps its order.
        QStringList names = output::PrinterFontNames;
        names.sort(Qt::CaseInsensitive);
        list->addItems(names);
        platform::ui().setWaitCursor(false);
    }
    list->setEditText(text);
}

// Opens the font dialog for one part and hands it the label that holds the part's font.
void ReportSetupDialog::SetReportFontDialog(int part) {
    cmdSetFont[size_t(part)]->setFocus();
    // The two tags stand while the dialog is open. The part number goes on the first label
    // whichever part is meant, so it has one fixed place.
    setProperty("tag", QStringLiteral("Default"));
    lblLoadingFont[0]->setProperty("tag", part);
    {
        FormatCellsDialog dialog(part, lblDefaultFont[size_t(part)], fraFont[size_t(part)]->title(), this);
        dialog.exec();
    }
    setProperty("tag", QString());
    // Clears the "Loading" text of the part once its dialog is closed.
    lblLoadingFont[size_t(part)]->setText(QString());
}

// Fills the setup mode's own controls from the stored setup word and fonts. LoadSetupFromReport
// does not touch these, so calling this before the dialog is shown is enough.
void ReportSetupDialog::PresetReportSetup() {
    std::array<int, 11> flags{};
    // Flag n goes to place n, from 1 to 10; place 0 is unused.
    output::ReportSetupFlags(output::ReportSetupWord, flags);
    for (int n = 1; n <= 10; ++n) chkReportSetup[size_t(n)]->setChecked(flags[size_t(n)] == 1);
    for (int part = 0; part <= 2; ++part)
        ShowSetupFont(lblDefaultFont[size_t(part)], output::ReadReportFont(part));
}

// --- commands

void ReportSetupDialog::cmdPrint_Click(int index) {
    switch (index) {
    // The caption picks the help page, so each mode has its own.
    case 1: app::ShowHelp(windowTitle()); break;
    case 2: reject(); break;
    case 3: {
        const QString caption = windowTitle();
        platform::StepRunner runner([caption](const platform::RuntimeError& e) {
            return QStringLiteral("Error during OK on ") + caption + QStringLiteral("\r\n") +
                   app::RunTimeErrorText(int16_t(e.number()));
        }, platform::StepRunner::Default::Ignore);
        // The Smart Print question comes before anything is applied, the merged columns included: a dialog left
        // open by its answer leaves the report's grid as it was, never merged on screen.
        bool proceed = false;
        runner.step([&] { proceed = ConfirmSetupOK(); });
        // Still false if the question itself failed with an error, so the dialog then stays open
        // and nothing is applied.
        if (!proceed) return;
        runner.step([&] { ApplyReportSetup(); });
        // Abort leaves the dialog open with nothing more done; the program goes on.
        if (!runner.aborted()) accept();
        break;
    }
    case 4:
    case 5: SelectAllEditorText(index - 4); break;
    case 6: {
        // The merged columns have a dialog of their own; it works apart from the settings that OK
        // collects here.
        MergeColumnsDialog dialog(this);
        dialog.exec();
        break;
    }
    case 7:
    case 8: {
        const int e = index - 7;
        QTextEdit* editor = rtfHeaderFooter[size_t(e)];
        QColor colour = editor->currentCharFormat().foreground().color();
        // A replacement for the colour dialog is used when one is set. Both ways change colour in
        // place and answer whether a choice was made; an invalid colour from the dialog means it
        // was cancelled.
        const bool chosen = PickColor ? PickColor(colour) : [&] {
            const QColor c = app::ChooseColour(colour, this);
            if (c.isValid()) colour = c;
            return c.isValid();
        }();
        if (!chosen) break;
        QTextCharFormat format;
        format.setForeground(colour);
        // Colours the selection, or the text typed next when there is none.
        editor->mergeCurrentCharFormat(format);
        break;
    }
    case 9: ResetLayoutDefaults(); break;
    case 10: ResetMargins(); break;
    default: break;
    }
}

// Answers whether OK may go on. It changes nothing but the tab and the focus, which point the user
// to the option in question.
bool ReportSetupDialog::ConfirmSetupOK() {
    const bool noBoxes = !chkSmartPrint[1]->isChecked() && !chkSmartPrint[2]->isChecked() &&
                         !chkSmartPrint[3]->isChecked();
    // The question is needed in one case: Smart Print chosen with none of its three measures
    // checked.
    if (!optSmartPrint[2]->isChecked() || !noBoxes) return true;
    // The tab has to be in front before the option can take the focus.
    tabPageSetup->setCurrentIndex(0);
    optSmartPrint[2]->setFocus();
    const QString text = withoutAccessKeys(optSmartPrint[2]->text()) +
                         QStringLiteral(" is selected.\r\nBut none of the items under it.\r\n\r\nContinue without it?");
    // No and Cancel mean the same here: the dialog stays open.
    return platform::ui().messageBox({text, GLOBAL.sTitle, platform::MB_YESNOCANCEL, platform::MB_ICONQUESTION}) ==
           platform::IDYES;
}

// Writes the controls to the shared settings, has the report rendered with them and saves them.
// The order matters: rendering needs the new settings, and merging is switched on before it and
// off after it.
void ReportSetupDialog::ApplyReportSetup() {
    report::PrintOptions& p = GLOBAL.Rpt.Print;
    const bool merged = chkPrint[3]->isChecked();
    // The merged columns are shown in the grid just for the rendering, which takes over the grid
    // as it stands.
    if (merged) report::ShowMergedColumns(true);
    // The page: orientation ("0" portrait, "1" landscape), heading and footing.
    p.Orientation = optOrient[1]->isChecked() ? 1 : 0;
    // Heading and footing can be edited in layout mode alone; in setup mode their editors are
    // hidden.
    if (windowTitle() == kLayoutCaption) {
        bool changed = false;
        for (int e = 0; e < 2; ++e) {
            QTextDocument* doc = rtfHeaderFooter[size_t(e)]->document();
            // Only an edited text is written back, so the report's own rich text stays exactly as it was otherwise.
            if (!doc->isModified()) continue;
            (e == 0 ? GLOBAL.Rpt.HeaderRtf : GLOBAL.Rpt.FooterRtf) = report::DocumentToRtf(*doc);
            changed = true;
        }
        // Told once after both texts are in place, not once for each.
        if (changed && GLOBAL.Rpt.HeadFootChanged) GLOBAL.Rpt.HeadFootChanged();
    }
    // The report window's stored settings.
    p.GridLines = chkPrint[1]->isChecked() ? 1 : 0;
    p.Border = chkPrint[2]->isChecked() ? 1 : 0;
    p.Merged = merged ? 1 : 0;
    p.MoveAmt = chkPrint[4]->isChecked() ? 1 : 0;
    p.WordWrap = chkPrint[5]->isChecked() ? 1 : 0;
    p.BodyFont = chkPrint[6]->isChecked() ? 1 : 0;
    p.Centered = optAlign[1]->isChecked();
    p.SmartPrint = optSmartPrint[2]->isChecked();
    p.ReduceColWidth = chkSmartPrint[1]->isChecked() ? 1 : 0;
    p.ChgLandscape = chkSmartPrint[2]->isChecked() ? 1 : 0;
    p.ReduceFontSize = chkSmartPrint[3]->isChecked() ? 1 : 0;
    // Margins are stored as the text in the box together with the unit below. Loading reads the
    // two as a pair, so one must not be stored without the other.
    p.MarginLeft = txtMargin[1]->text().trimmed();
    p.MarginRight = txtMargin[2]->text().trimmed();
    p.MarginTop = txtMargin[3]->text().trimmed();
    p.MarginBottom = txtMargin[4]->text().trimmed();
    p.MarginUnit = optUnit[2]->isChecked() ? 2 : 1;
    p.PaperSize = cboPaperSize->currentText();
    // The report rendered anew into the print document (a report must be on screen for it).
    platform::ReportGrid& grid = report::Grid();
    // Setup can be opened without a report on screen: a grid with no rows beyond its fixed heading
    // rows is not rendered. With 2 rows of which 2 are fixed, setup mode skips this; layout mode
    // renders in any case.
    if (GLOBAL.Rpt.PrepareReportForPrinter && (windowTitle() == kLayoutCaption || grid.rows() > grid.fixedRows()))
        GLOBAL.Rpt.PrepareReportForPrinter();
    grid.setWordWrap(p.WordWrap != 0);
    if (merged) report::ShowMergedColumns(false);  // the screen shows the columns unmerged
    // Saved as chosen in the two "Apply Settings to" frames.
    auto target = [](const std::array<QRadioButton*, 4>& options) {
        // Option 1, and the case that none is checked, end in "no save": the settings then hold
        // for the running program without being written.
        return options[2]->isChecked() ? output::ApplyAllReports
               : options[3]->isChecked() ? output::ApplyThisReport
                                         : output::ApplyNoSave;
    };
    // Two separate saves, first the layout values, then the margins (true), so one can be kept for
    // all reports while the other is not saved at all.
    output::SavePageSettings(target(optApplyLayout), false, p);
    output::SavePageSettings(target(optApplyMargins), true, p);
    if (isSetupMode()) {
        std::array<int, 11> flags{};
        // The hidden boxes are included, so the flags they carry go back as they were read.
        for (int n = 1; n <= 10; ++n) flags[size_t(n)] = chkReportSetup[size_t(n)]->isChecked() ? 1 : 0;
        std::array<output::ReportFont, 3> fonts;
        // The fonts come from the labels, where the font dialog and the reset buttons have left
        // them.
        for (int part = 0; part <= 2; ++part) fonts[size_t(part)] = GetSetupFont(lblDefaultFont[size_t(part)]);
        output::SaveReportSetup(flags, fonts);
    } else if (windowTitle() != kLayoutCaption) {
        platform::ui().messageBox({QStringLiteral("Invalid caption for Report Setup/Layout ") + windowTitle(),
                                   GLOBAL.sTitle, platform::MB_OK, platform::MB_ICONINFORMATION});
    }
}

// OK, Cancel and closing the window all end here, so the placement is kept in each case.
void ReportSetupDialog::done(int result) {
    // Unload: the placement, shared by both modes.
    platform::StepRunner runner([this](const platform::RuntimeError& e) {
        return QStringLiteral("Error unloading ") + windowTitle() + QStringLiteral("\r\n") +
               app::RunTimeErrorText(int16_t(e.number()));
    }, platform::StepRunner::Default::Ignore);
    // Only a dialog the user moved or sized writes its placement: an unchanged one leaves QXWIN.INI as it is.
    if (activated_ && QRect(pos(), size()) != placed_)
        runner.step([this] { SaveFormPlacement(kLayoutCaption, this); });
    // Last, because it hides the dialog and ends exec(); the position is read while the dialog is
    // still on screen.
    QDialog::done(result);
}

namespace output {

// Runs the setup mode until the dialog is closed. The flags have to be preset before exec(), since
// OK stores whatever the boxes hold and would otherwise save the unset ones.
void ShowReportSetup(QWidget* parent) {
    ReportSetupDialog dialog(kSetupCaption, parent);
    dialog.PresetReportSetup();
    dialog.exec();
}

// Needs no preset: the flags and fonts are hidden in this mode, and OK leaves them out of what it
// saves.
void ShowReportLayout(QWidget* parent) {
    ReportSetupDialog dialog(kLayoutCaption, parent);
    dialog.exec();
}

}  // namespace output
