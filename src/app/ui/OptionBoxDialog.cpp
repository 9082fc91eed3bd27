/*
 * Shows up to 21 radio buttons and answers with the 1-based number of the one checked, or 0. The
 * constructor lays out everything from the request. accept_ and cancel_ record the outcome in tag_
 * before closing, and done() counts a close without a tag as cancelled. result() looks at the tag
 * first and then at the buttons. A request that is not enabled turns the box into a display that
 * can only be closed by cancelling.
 */
#include "app/ui/OptionBoxDialog.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"

namespace {
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;

std::function<void(const QString&)>& HelpHook() {
    // One hook shared by all these boxes, made on the first call; help() falls back on
    // ShowFormHelp while it is empty.
    static std::function<void(const QString&)> hook;
    return hook;
}

// The upper-case access key of a caption (the character after a single "&"), a null character when none.
QChar AccessKey(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        // "&&" stands for a plain ampersand, so both are skipped: "R&&D &Costs" gives C, not &.
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}
}  // namespace

void OptionBoxDialog::setHelpHook(std::function<void(const QString&)> help) { HelpHook() = std::move(help); }

OptionBoxDialog::OptionBoxDialog(const platform::OptionBoxRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptionBox"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(request.caption);
    // A fixed dialog: its size is laid out for each call, so a saved size never replaces it.
    setProperty("BorderStyle", app::kBorderFixedDialog);
    // Options after the 21st are dropped, as there are no more buttons for them.
    count_ = static_cast<int>(std::min<qsizetype>(request.options.size(), 21));

    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 21; ++i) {
        optButton[i] = new QRadioButton(this);
        optButton[i]->setObjectName(QStringLiteral("optButton_%1").arg(i));
        group->addButton(optButton[i], i + 1);
        optButton[i]->installEventFilter(this);
        if (i < count_) {
            optButton[i]->setText(request.options[i]);
            optButton[i]->setGeometry(Px(request.optionColumn * 120), Px(120 + i * 240), Px(request.width * 120),
                                      Px(240));
            optButton[i]->setEnabled(request.enabled);
        } else {
            // A spare button keeps an empty text, so its access key is null and no typed letter or
            // digit selects it.
            optButton[i]->hide();
        }
    }
    static const char* const kCaptions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdOptionBox[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmdOptionBox[i]->setObjectName(QStringLiteral("cmdOptionBox_%1").arg(i));
        cmdOptionBox[i]->setFixedSize(Px(kButtonWidth), Px(kButtonHeight));
        cmdOptionBox[i]->installEventFilter(this);
    }
    cmdOptionBox[1]->setDefault(true);
    cmdOptionBox[1]->setAutoDefault(true);
    connect(cmdOptionBox[1], &QPushButton::clicked, this, &OptionBoxDialog::accept_);
    connect(cmdOptionBox[2], &QPushButton::clicked, this, &OptionBoxDialog::cancel_);
    connect(cmdOptionBox[3], &QPushButton::clicked, this, &OptionBoxDialog::help);

    // The options and buttons show the focus cue (with FocusCueOn) and the buttons the hover cue.
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);

    // selected counts from 1. Anything lower checks the first option; with three options a 5
    // checks none, and result() gives 0 until the user picks one.
    const int selected = std::max(1, request.selected);
    if (selected <= count_) optButton[selected - 1]->setChecked(true);
    if (!request.enabled) cmdOptionBox[1]->setEnabled(false);

    setGeometry(Px(request.left * 120), Px(request.top * 240), Px(request.width * 120 + 240),
                Px(request.height * 240));
    LoadFormSize(request.caption, this, false, true);
    // Fixed last, since the size must first be settled by setGeometry and LoadFormSize.
    setFixedSize(size());
    // The checked option gets the focus, else O&K; when that is greyed it cannot take it, so
    // Cancel does.
    if (selected <= count_ && request.enabled) optButton[selected - 1]->setFocus();
    else if (request.enabled) cmdOptionBox[1]->setFocus();
    else cmdOptionBox[2]->setFocus();
}

int OptionBoxDialog::result() const {
    // A cancelled box can still have a checked option, so the tag has to be asked first.
    if (tag_ == QLatin1String("True")) return 0;
    for (int i = 0; i < count_; ++i)
        if (optButton[i]->isChecked()) return i + 1;
    return 0;
}

void OptionBoxDialog::accept_() {
    // A box that only displays a choice (OK greyed) cannot be confirmed by F3 or a double-click either.
    if (!cmdOptionBox[1]->isEnabled()) return;
    tag_ = QStringLiteral("False");
    done(Accepted);
}

void OptionBoxDialog::cancel_() {
    tag_ = QStringLiteral("True");
    done(Rejected);
}

void OptionBoxDialog::help() {
    if (HelpHook()) HelpHook()(windowTitle());
    else app::ShowFormHelp(windowTitle());
    if (cmdOptionBox[1]->isEnabled()) cmdOptionBox[1]->setFocus();
}

void OptionBoxDialog::done(int result) {
    // Escape and the title bar's close button end here without an answer: both cancel.
    if (tag_.isEmpty()) tag_ = QStringLiteral("True");
    // The title is also the name LoadFormSize was given in the constructor, so both use the same
    // entry.
    SaveFormPlacement(windowTitle(), this);
    QDialog::done(result);
}

bool OptionBoxDialog::setFocusOpt(int index) {
    // With no options, End asks for index -1 and is refused here.
    if (index < 0 || index >= count_ || !optButton[index]->isEnabled()) return false;
    optButton[index]->setFocus();
    optButton[index]->setChecked(true);
    return true;
}

bool OptionBoxDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < count_; ++i)
            if (watched == optButton[i] && optButton[i]->isEnabled()) {
                // Checked first because accept_ closes the box and result() reads the buttons
                // afterwards.
                optButton[i]->setChecked(true);
                accept_();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void OptionBoxDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (key == Qt::Key_Escape) {
        cancel_();
        return;
    }
    if (key == Qt::Key_F3) {
        accept_();
        return;
    }
    if (key == Qt::Key_F1) {
        help();
        return;
    }
    if (key == Qt::Key_Home) {
        setFocusOpt(0);
        return;
    }
    if (key == Qt::Key_End) {
        setFocusOpt(count_ - 1);
        return;
    }
    if (app::KeyDownPrintForm(event, this)) return;
    const QString text = event->text();
    if (plain && text.size() == 1 && text[0].isLetterOrNumber()) {
        const QChar letter = text[0].toUpper();
        for (int i = 0; i < 21; ++i) {
            // Selects without confirming. An option with H as its access key wins over Help below.
            if (AccessKey(optButton[i]->text()) == letter) {
                setFocusOpt(i);
                return;
            }
        }
        if (letter == u'H') help();
        // Plain letters and digits end here, matched or not.
        return;
    }
    QDialog::keyPressEvent(event);
}

void OptionBoxDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width();
    const int y = height() - Px(120 + kButtonHeight);
    // Steps of 1,200 twips with buttons 1,095 wide leave 105 between them and at the right edge.
    cmdOptionBox[3]->move(w - Px(1200), y);
    cmdOptionBox[2]->move(w - Px(2400), y);
    cmdOptionBox[1]->move(w - Px(3600), y);
}
