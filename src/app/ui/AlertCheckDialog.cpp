/*
 * Turns a request into a laid-out alert and reports the answer with the state of its check box.
 * The constructor builds the controls, sizes the box from the message on the cell grid, lets the
 * load hook place the window and then fixes the size. A click on Yes, No or Cancel passes through
 * answer() of the base class to done(), which runs the save hook before the dialog hides; result()
 * is read after that. The hooks are function-local statics, so one replacement holds for every
 * later use in the program.
 */
#include "app/ui/AlertCheckDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/Help.h"
#include "app/MessageBoxes.h"
#include "app/ui/FormPlacement.h"

namespace {
// The program's own services: the placement kept in QXWIN.INI under the section, centred when none is kept, and
// the help page of the topic.
void LoadPlacement(QWidget* window, const QString& section) { LoadFormSize(section, window, false, true); }
void SavePlacement(QWidget* window, const QString& section) { SaveFormPlacement(section, window); }
void OpenHelp(const QString& topic) { app::ShowHelp(topic); }

// Returned by reference so that setPlacementHooks can assign a new hook; the static is filled with
// the default on first use.
AlertCheckDialog::PlacementHook& LoadHook() {
    static AlertCheckDialog::PlacementHook hook = LoadPlacement;
    return hook;
}
AlertCheckDialog::PlacementHook& SaveHook() {
    static AlertCheckDialog::PlacementHook hook = SavePlacement;
    return hook;
}
std::function<void(const QString&)>& HelpHook() {
    static std::function<void(const QString&)> hook = OpenHelp;
    return hook;
}
// Works on a copy because replace changes the string in place. The request's CR LF pairs become
// the single line feeds a plain-text label breaks at.
QString ShownText(const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// With four buttons the minimum width comes to 240 + 4 * 1095 + 480 = 5100 twips, or 340 pixels.
constexpr int kButtonLeft1 = 240;  // design left edge of button 1 (twips), the base of the minimum width
}  // namespace

// An empty argument puts the default back, so each call sets both hooks: passing one of them alone
// resets the other.
void AlertCheckDialog::setPlacementHooks(PlacementHook load, PlacementHook save) {
    LoadHook() = load ? std::move(load) : PlacementHook(LoadPlacement);
    SaveHook() = save ? std::move(save) : PlacementHook(SavePlacement);
}

void AlertCheckDialog::setHelpHook(std::function<void(const QString&)> help) {
    HelpHook() = help ? std::move(help) : std::function<void(const QString&)>(OpenHelp);
}

AlertCheckDialog::AlertCheckDialog(const platform::AlertCheckRequest& request, QWidget* parent)
    : AlertDialog(parent), section_(request.boxCaption) {
    setObjectName(QStringLiteral("frmAlertChk"));
    // A fixed dialog: its size is laid out for each message, so a saved size never replaces it.
    setProperty("BorderStyle", app::kBorderFixedDialog);
    // Index 0 is the heading and index 1 the message; the object names count from 1.
    for (int i = 0; i < 2; ++i) {
        lblAlertchk[i] = new QLabel(this);
        lblAlertchk[i]->setObjectName(QStringLiteral("lblAlertchk_%1").arg(i + 1));
        lblAlertchk[i]->setFont(LabelFont(font()));
        lblAlertchk[i]->setTextFormat(Qt::PlainText);
        lblAlertchk[i]->setWordWrap(true);
        lblAlertchk[i]->setContentsMargins(Px(120), 0, Px(120), 0);
    }
    lblAlertchk[0]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAlertchk[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    chkAlertchk = new QCheckBox(QStringLiteral("&Don't show in the future"), this);
    chkAlertchk->setObjectName(QStringLiteral("chkAlertchk"));

    static const char* const kCaptions[] = {"&Yes", "&No", "&Cancel", "&Help"};
    for (int i = 0; i < 4; ++i) {
        cmdAlertchk[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmdAlertchk[i]->setObjectName(QStringLiteral("cmdAlertchk_%1").arg(i + 1));
        cmdAlertchk[i]->setFixedSize(Px(kButtonWidth), Px(kButtonHeight));
    }
    cmdAlertchk[0]->setDefault(true);
    connect(cmdAlertchk[0], &QPushButton::clicked, this, [this] { answer(platform::IDYES); });
    connect(cmdAlertchk[1], &QPushButton::clicked, this, [this] { answer(platform::IDNO); });
    connect(cmdAlertchk[2], &QPushButton::clicked, this, [this] { answer(platform::IDCANCEL); });
    // Help does not call answer(), so the dialog stays open and its tag stays unchanged.
    connect(cmdAlertchk[3], &QPushButton::clicked, this, [this] {
        if (HelpHook()) HelpHook()(section_);
    });
    // Letter keys read the captions when a key is pressed, so the check box may still get its real
    // caption further down.
    setControls({cmdAlertchk[0], cmdAlertchk[1], cmdAlertchk[2], cmdAlertchk[3]}, cmdAlertchk[2], chkAlertchk);

    // Never smaller than the buttons need.
    setMinimumSize(Px(kButtonLeft1 + 4 * kButtonWidth + 480), Px(kButtonHeight + 960));

    int top = 0, left = 0, bottom = 0, right = 0;
    app::AlertBoxLayout(request.message, 39, top, left, bottom, right);
    setWindowTitle(request.boxCaption);
    // An empty heading still counts as one line, and "A\r\nB" gives 2. Only CR LF pairs are
    // counted.
    headingLines_ = int(request.heading.count(QStringLiteral("\r\n"))) + 1;
    // Needs the minimum size set above, because placeOnCellGrid raises the box to it.
    placeOnCellGrid(left, top, right, (bottom - top + 10) * 240);

    chkAlertchk->setText(request.checkCaption);
    // Allows 120 twips for each character, a "&" included, and 360 for the box itself: 20
    // characters give 2760 twips, or 184 pixels.
    chkAlertchk->setFixedSize(Px(120 * int(request.checkCaption.size()) + 360), Px(kButtonHeight));
    chkAlertchk->setChecked(request.checked);
    lblAlertchk[0]->setText(ShownText(request.heading));
    lblAlertchk[1]->setText(ShownText(request.message));

    // Runs after the grid placement so that a kept position wins over it, and before the size is
    // fixed.
    if (LoadHook()) LoadHook()(this, section_);
    setFixedSize(size());  // a fixed dialog border
    // A hidden widget gets its resize event when it is shown, so the controls are placed here by a
    // direct call.
    layoutControls();
}

// Any button's answer carries the check box with it: Cancel with the box ticked gives 2 and true.
platform::AlertCheckResult AlertCheckDialog::result() const {
    return {tag(), tag() != 0 && chkAlertchk->isChecked()};
}

// Both accept() and reject() end here, so the placement is saved for a button and for the title
// bar alike, while the window is still on the screen.
void AlertCheckDialog::done(int result) {
    if (SaveHook()) SaveHook()(this, section_);
    AlertDialog::done(result);
}

void AlertCheckDialog::resizeEvent(QResizeEvent* event) {
    AlertDialog::resizeEvent(event);
    layoutControls();
}

// Works upwards from the bottom edge: the button row, the check box above it, and the message in
// what remains below the heading. The row starts 495 twips (33 pixels) above the bottom, and Yes
// sits 320 pixels from the right edge, Help 80.
void AlertCheckDialog::layoutControls() {
    const int w = width();
    const int rowTop = height() - Px(120 + kButtonHeight);
    // Counting from the right: Help, Cancel, No, Yes, each 1,200 twips further left.
    for (int i = 0; i < 4; ++i) cmdAlertchk[i]->move(w - Px(1200 * (4 - i)), rowTop);
    const int checkTop = rowTop - Px(240 + kButtonHeight);
    chkAlertchk->move(Px(240), checkTop);
    const int headingTop = Px(120);
    const int headingHeight = Px(headingLines_ * 240) + 4;
    lblAlertchk[0]->setGeometry(0, headingTop, w, headingHeight);
    const int messageTop = headingTop + headingHeight + Px(120);
    // A box too low for its contents gives the message no height instead of a negative one.
    lblAlertchk[1]->setGeometry(0, messageTop, w, std::max(0, checkTop - messageTop));
}
