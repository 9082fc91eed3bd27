/*
 * Shows a list to choose from and reduces the outcome to one number. The ways out meet in done(),
 * and tag_ records on the way how the user left: "False" for a choice, "True" for cancel, "-1" for
 * Delete All. result() reads that tag first and the current row only after it. Key presses on the
 * list and buttons pass through eventFilter before keyPressEvent sees what they leave over. The
 * printing works on any list widget, so it stands outside the class.
 */
#include "app/ui/ListBoxDialog.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QFontMetrics>
#include <QPushButton>

#include "app/ErrorTexts.h"
#include "app/Help.h"
#include "app/ui/Clipboard.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/SystemServices.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "platform/ErrorBox.h"
#include "platform/ui/PrintJob.h"

namespace {
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }
constexpr int kButtonHeight = 375;
QChar AccessKey(const QString& caption) {
    const int amp = static_cast<int>(caption.indexOf(u'&'));
    return amp >= 0 && amp + 1 < caption.size() ? caption[amp + 1].toUpper() : QChar();
}
}  // namespace

ListBoxDialog::ListBoxDialog(const platform::ListBoxRequest& request, QWidget* parent)
    : QDialog(parent), section_(request.section) {
    setObjectName(QStringLiteral("frmListbox"));
    setWindowTitle(request.caption);
    lstListBox = new QListWidget(this);
    lstListBox->setObjectName(QStringLiteral("lstListBox"));
    lstListBox->addItems(request.items);
    lstListBox->installEventFilter(this);
    static const char* const kCaptions[] = {"", "O&K", "Cancel", "&Help", "&Print", "Delete &All"};
    // Slot 0 stays null so that the indexes match the button numbers used throughout; loops over
    // the buttons must start at 1.
    for (int i = 1; i <= 5; ++i) {
        cmdListBox[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmdListBox[i]->setObjectName(QStringLiteral("cmdListBox_%1").arg(i));
        cmdListBox[i]->setFixedHeight(Px(kButtonHeight));
        cmdListBox[i]->installEventFilter(this);
    }
    cmdListBox[4]->setToolTip(QStringLiteral("Print All Items in the List"));
    // ok() compares this caption to decide whether to ask before closing, so the two texts must
    // change together.
    if (request.deleteMode) cmdListBox[1]->setText(QStringLiteral("&Delete"));
    cmdListBox[5]->setVisible(request.deleteAll);
    cmdListBox[5]->setEnabled(request.deleteAll);
    cmdListBox[1]->setDefault(true);
    connect(cmdListBox[1], &QPushButton::clicked, this, &ListBoxDialog::ok);
    connect(cmdListBox[2], &QPushButton::clicked, this, [this] {
        tag_ = QStringLiteral("True");
        done(Rejected);
    });
    connect(cmdListBox[3], &QPushButton::clicked, this, &ListBoxDialog::help);
    connect(cmdListBox[4], &QPushButton::clicked, this, [this] {
        PrintListItems();
        refocusOk();
    });
    connect(cmdListBox[5], &QPushButton::clicked, this, &ListBoxDialog::deleteAll);
    // A double-click chooses after a short pause, so that the click's release does not reach the window below.
    connect(lstListBox, &QListWidget::itemDoubleClicked, this, [this] {
        app::WaitSeconds(0.2F);
        ok();
    });
    // The buttons show the focus cue (with FocusCueOn) and the hover cue; the list shows none.
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);

    // Until a client is set, KeyPress hands back each key unused, so typing would not search.
    search.setClient(lstListBox);
    if (request.preselect >= 1) lstListBox->setCurrentRow(request.preselect - 1);

    // Never lower than 1,680 twips, never narrower than the row of buttons with their gaps.
    int buttons = Px(480);
    // The 480 twips are four gaps of 120, one for each of these buttons, as resizeEvent lays them
    // out.
    for (int i : {1, 2, 3, 4}) buttons += buttonWidth(i);
    if (request.deleteAll) buttons += buttonWidth(5) + Px(120);
    setMinimumSize(buttons, Px(1680));
    // Positions come in steps of 120 twips across and 240 down; a width of 40 gives 40 * 120 + 720
    // = 5,520 twips.
    setGeometry(Px(request.left * 120), Px(request.top * 240), Px(request.width * 120 + 720),
                Px(request.height * 240));
    // Runs after setGeometry so that a size it restores is not overwritten by the requested one;
    // done() saves under the same section.
    LoadFormSize(section_, this, false, true);
    lstListBox->setFocus();
}

int ListBoxDialog::buttonWidth(int i) const { return std::max(Px(1095), cmdListBox[i]->sizeHint().width()); }

// The tag comes first because a cancelled box can still have a current row. With no current row,
// -1 + 1 gives 0, the same answer as cancel.
int ListBoxDialog::result() const {
    if (tag_ == QLatin1String("True")) return 0;
    if (tag_ == QLatin1String("-1")) return -1;
    return lstListBox->currentRow() + 1;
}

// In delete mode any answer but Yes returns with the tag untouched and the box still open.
void ListBoxDialog::ok() {
    if (cmdListBox[1]->text() == QLatin1String("&Delete")) {
        const QListWidgetItem* item = lstListBox->currentItem();
        const QString text = QStringLiteral("Delete:\r\n     ") + (item ? item->text() : QString()) + u'?';
        if (app::YesNoCancelBoxDefNo(text) != platform::IDYES) return;
    }
    tag_ = QStringLiteral("False");
    done(Accepted);
}

void ListBoxDialog::deleteAll() {
    if (cmdListBox[5]->text() != QLatin1String("Delete &All")) return;
    if (app::YesNoCancelBoxDefNo(QStringLiteral("Delete All?")) != platform::IDYES) return;
    tag_ = QStringLiteral("-1");
    done(Accepted);
}

void ListBoxDialog::help() {
    const QString caption = windowTitle();
    // The part of the title before the first " - " is the help topic: "Accounts - Delete" asks for
    // "Accounts".
    const int dash = int(caption.indexOf(QStringLiteral(" - ")));
    app::ShowHelp(dash < 0 ? caption : caption.left(dash));
    refocusOk();
}

void ListBoxDialog::refocusOk() {
    if (cmdListBox[1]->isDefault()) cmdListBox[1]->setFocus();
}

namespace app {

int PrintCaptionedList(const QString& caption, const QListWidget* list, const QFont& font) {
    if (list->count() == 0) return 0;
    app::PleaseWaitOn();
    int pages = 0;
    try {
        platform::PrintJob job(caption);
        job.begin();
        QPainter& p = job.painter();
        p.setFont(font);
        const QFontMetrics metrics(p.font(), p.device());
        const int line = metrics.height();  // one text height of "X" in the list's font
        const int bottom = job.pageRect().height();
        int y = 0;
        auto printLine = [&](const QString& text) {
            // y is the top of the line but drawText wants the baseline, hence the ascent.
            p.drawText(0, y + metrics.ascent(), text);
            y += line;
        };
        // The caption and an empty line; every later page starts with the caption, its number at the right.
        printLine(caption);
        y += line;
        for (int i = 0; i < list->count(); ++i) {
            // With lines of 20 on a page 100 high, items go at 40, 60 and 80; the next would end
            // at 120 and starts a new page.
            if (y + line > bottom) {
                job.newPage();
                const QString pageText = QStringLiteral("   Page ") + platform::SignedNumberText(job.pageNumber());
                p.drawText(0, metrics.ascent(), caption);
                p.drawText(job.pageRect().width() - 3 * metrics.horizontalAdvance(pageText), metrics.ascent(),
                           pageText);
                y = 2 * line;
            }
            printLine(list->item(i)->text());
        }
        pages = job.pageNumber();
        job.end();
    } catch (const platform::RuntimeError& error) {
        // The hourglass goes off before the message box waits for the user; pages already printed
        // are not counted.
        app::PleaseWaitOff();
        app::PlainBox(app::RunTimeErrorText(int16_t(error.number())));
        return 0;
    }
    app::PleaseWaitOff();
    return pages;
}

}  // namespace app

int ListBoxDialog::PrintListItems() { return app::PrintCaptionedList(windowTitle(), lstListBox, font()); }

void ListBoxDialog::done(int result) {
    if (tag_.isEmpty()) tag_ = QStringLiteral("True");  // Escape or the title bar: cancelled
    // Saved before the base class hides the window.
    SaveFormPlacement(section_, this);
    QDialog::done(result);
}

bool ListBoxDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == lstListBox) {
        if (key->matches(QKeySequence::Copy)) {
            if (const QListWidgetItem* item = lstListBox->currentItem()) {
                app::ClipboardClear();
                app::ClipboardSetText(item->text());
            }
            return true;
        }
        const QString text = key->text();
        const bool typed = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 &&
                           (text[0].unicode() >= 32 || text[0].unicode() == 8);
        // 0 means the search took the key. Anything else goes on to the list, such as a repeated
        // letter, which steps to the next item beginning with it.
        if (typed && search.KeyPress(text[0].unicode()) == 0) return true;
        return QDialog::eventFilter(watched, event);
    }
    // A letter while a button has the focus clicks the first visible button with that access key.
    const QString text = key->text().toUpper();
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 && text[0].isLetter()) {
        for (int i = 1; i <= 5; ++i) {
            // Hidden buttons are passed over, so A clicks nothing unless Delete All is shown.
            if (cmdListBox[i]->isVisible() && cmdListBox[i]->isEnabled() && AccessKey(cmdListBox[i]->text()) == text[0]) {
                cmdListBox[i]->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ListBoxDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        help();
        return;
    }
    if (app::KeyDownPrintForm(event, this)) return;
    if (event->key() == Qt::Key_Escape) {
        cmdListBox[2]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ListBoxDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    lstListBox->setGeometry(0, 0, w, std::max(0, h - Px(480)));
    // The buttons end 80 twips above the bottom edge; with their height of 375 that is 455 of the
    // 480 kept free below the list.
    const int y = h - Px(80 + kButtonHeight);
    int right = w - Px(120);
    // From the right: Print, Help, Cancel, OK and, when shown, Delete All.
    for (int i : {4, 3, 2, 1, 5}) {
        // isVisible would be false for all of them until the dialog itself is shown; isVisibleTo
        // answers for the button alone.
        if (!cmdListBox[i]->isVisibleTo(this)) continue;
        const int bw = buttonWidth(i);
        cmdListBox[i]->setGeometry(right - bw, y, bw, Px(kButtonHeight));
        right -= bw + Px(120);
    }
}
