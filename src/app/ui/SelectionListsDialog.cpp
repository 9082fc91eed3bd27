/*
 * Lets the user move items from an available list (index 0) to an ordered selection (index 1) and
 * reorder that selection. add(), remove() and move() change the lists directly and then call
 * UpdateSelListButtons, which derives the enabled buttons and the counts in the labels from them.
 * Closing by button or Escape goes through answer(), which records tag_ before done() saves the
 * placement; the caller then reads the outcome from result().
 */
#include "app/ui/SelectionListsDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/Help.h"
#include "app/ui/Clipboard.h"
#include "app/SelectionLists.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"

namespace {
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }
QChar AccessKey(const QString& caption) {
    const int amp = static_cast<int>(caption.indexOf(u'&'));
    return amp >= 0 && amp + 1 < caption.size() ? caption[amp + 1].toUpper() : QChar();
}
// The row where an item goes to keep the list sorted.
int SortedRow(const QListWidget* list, const QString& text) {
    // Expects a list already sorted without regard to case. Equal texts are passed over, so "bee"
    // in Ant, Bee, Cat goes to row 2, behind Bee.
    int row = 0;
    while (row < list->count() && list->item(row)->text().compare(text, Qt::CaseInsensitive) <= 0) ++row;
    return row;
}
}  // namespace

SelectionListsDialog::SelectionListsDialog(const platform::SelectionListsRequest& request, QWidget* parent)
    : QDialog(parent), codes_(request.codes), names_(request.available), maximum_(request.maximum) {
    setObjectName(QStringLiteral("frmSelList"));
    setWindowTitle(request.caption);
    // The part before " - " names the saved placement: "Columns - Report" has the separator at 7
    // and gives "Columns".
    const int dash = static_cast<int>(request.caption.indexOf(QStringLiteral(" - ")));
    section_ = dash >= 0 ? request.caption.left(dash) : request.caption;
    static const char* const kLabels[] = {"A&vailable:", "Current &Selection:", ""};
    for (int i = 0; i < 3; ++i) {
        lblSelList[i] = new QLabel(QString::fromLatin1(kLabels[i]), this);
        lblSelList[i]->setObjectName(QStringLiteral("lblSelList_%1").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        lstSelList[i] = new QListWidget(this);
        lstSelList[i]->setObjectName(QStringLiteral("lstSelList_%1").arg(i));
        lstSelList[i]->installEventFilter(this);
        lblSelList[i]->setBuddy(lstSelList[i]);
        // Connected before the lists are filled, so the first setCurrentRow calls below already
        // fill the code label. The row is -1 once a list has no current item.
        connect(lstSelList[i], &QListWidget::currentRowChanged, this, [this, i](int row) {
            UpdateSelListButtons();
            if (row >= 0) {
                // An item chosen before the dialog opened is not among the available list's codes: its code
                // comes from every name the selection was shown with.
                const QString text = lstSelList[i]->item(row)->text();
                // names_ and codes_ run in parallel and keep the full request, so the index holds
                // even after items have moved between the lists.
                const int at = static_cast<int>(names_.indexOf(text));
                QString code = at >= 0 && at < codes_.size() ? codes_[at] : app::SelListCodeOf(text);
                lblSelList[2]->setText(code.replace(u'&', QStringLiteral("&&")));
            }
        });
    }
    static const char* const kButtons[] = {"&Add ->", "<- &Remove", "Move &Up", "Move &Down",
                                           "O&K",     "Cancel",     "&Help",    "R&eset"};
    static const char* const kTips[] = {"Add Highlighted Available Item to Current Selection (Insert)",
                                        "Remove Highlighted Current Selection (Delete)",
                                        "Move Current Selection Up in the Order.",
                                        "Move Current Selection Down in the Order.",
                                        "", "", "", "Change Current Selection Back to Default Selection"};
    for (int i = 0; i < 8; ++i) {
        cmdSelList[i] = new QPushButton(QString::fromLatin1(kButtons[i]), this);
        cmdSelList[i]->setObjectName(QStringLiteral("cmdSelList_%1").arg(i));
        cmdSelList[i]->setToolTip(QString::fromLatin1(kTips[i]));
        cmdSelList[i]->installEventFilter(this);
    }
    // The buttons show the focus cue (with FocusCueOn) and the hover cue.
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
    cmdSelList[4]->setDefault(true);
    connect(cmdSelList[0], &QPushButton::clicked, this, &SelectionListsDialog::add);
    connect(cmdSelList[1], &QPushButton::clicked, this, &SelectionListsDialog::remove);
    connect(cmdSelList[2], &QPushButton::clicked, this, [this] { move(-1); });
    connect(cmdSelList[3], &QPushButton::clicked, this, [this] { move(1); });
    connect(cmdSelList[4], &QPushButton::clicked, this, [this] { answer(QStringLiteral("OK")); });
    connect(cmdSelList[5], &QPushButton::clicked, this, [this] { answer(QStringLiteral("Cancel")); });
    connect(cmdSelList[6], &QPushButton::clicked, this, [this] {
        const QString caption = windowTitle();
        const int dash = int(caption.indexOf(QStringLiteral(" - ")));
        app::ShowHelp(dash < 0 ? caption : caption.left(dash));
        cmdSelList[4]->setFocus();
    });
    connect(cmdSelList[7], &QPushButton::clicked, this, [this] { answer(QStringLiteral("Default")); });

    lstSelList[0]->addItems(request.available);
    lstSelList[1]->addItems(request.current);
    lstSelList[1]->setProperty("tag", QString::number(request.maximum));
    // The buttons must exist by now, because a row change runs UpdateSelListButtons. The available
    // list comes second, so its first item's code is the one left showing.
    if (lstSelList[1]->count() > 0) lstSelList[1]->setCurrentRow(0);
    if (lstSelList[0]->count() > 0) lstSelList[0]->setCurrentRow(0);
    resize(Px(9000), Px(4800));
    // Never smaller than the middle column with Reset and the row of OK, Cancel and Help below it.
    const int bw = Px(1200), bh = Px(375), gap = Px(120), labelH = Px(240);
    // In twips, Reset ends at 240 + 2 * 495 + 375 = 1605 and the minimum height is 1605 + 750 +
    // 240 = 2595. resizeEvent then puts the lower row at 2595 - 375 - 80 = 2140, clear of Reset
    // and of the code label, which ends at 1965.
    const int resetBottom = labelH + 2 * (bh + gap) + bh;
    setMinimumSize(3 * bw + Px(480), resetBottom + 2 * bh + Px(240));
    LoadFormSize(section_, this, false, true);
    UpdateSelListButtons();
}

// Hides QDialog's own int result(). The selection is filled in whatever the answer, so check
// answer before using current.
platform::SelectionListsResult SelectionListsDialog::result() const {
    platform::SelectionListsResult r;
    r.answer = tag_.isEmpty() ? QStringLiteral("Cancel") : tag_;
    for (int i = 0; i < lstSelList[1]->count(); ++i) r.current << lstSelList[1]->item(i)->text();
    return r;
}

void SelectionListsDialog::UpdateSelListButtons() {
    const int available = lstSelList[0]->count(), chosen = lstSelList[1]->count();
    // A limit of 0 or less means no limit. With a limit of 5, Add goes off at the fifth item and
    // the label reads (5 of 5).
    cmdSelList[0]->setEnabled(available > 0 && (limit() <= 0 || chosen < limit()));
    cmdSelList[1]->setEnabled(chosen > 0);
    const int row = lstSelList[1]->currentRow();
    if (chosen > 1) {
        cmdSelList[2]->setEnabled(row > 0);
        cmdSelList[3]->setEnabled(row < chosen - 1);
    } else {
        cmdSelList[2]->setEnabled(false);
        cmdSelList[3]->setEnabled(false);
    }
    lblSelList[0]->setText(QStringLiteral("A&vailable (%1)").arg(available));
    lblSelList[1]->setText(QStringLiteral("Current &Selection (%1%2)")
                               .arg(chosen)
                               .arg(limit() > 0 ? QStringLiteral(" of %1").arg(limit()) : QString()));
}

void SelectionListsDialog::add() {
    QListWidget* from = lstSelList[0];
    const int row = from->currentRow();
    // The button state carries the limit check, so UpdateSelListButtons must have run after the
    // last change.
    if (row < 0 || !cmdSelList[0]->isEnabled()) return;
    const QString text = from->item(row)->text();
    lstSelList[1]->addItem(text);
    lstSelList[1]->setCurrentRow(lstSelList[1]->count() - 1);
    // takeItem hands over ownership, so the item must be deleted here; its text was copied first.
    delete from->takeItem(row);
    // Keeping the row number lets repeated adds walk down the list; after the last of four rows,
    // min(3, 2) picks the new last row.
    if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
    UpdateSelListButtons();
}

void SelectionListsDialog::remove() {
    QListWidget* from = lstSelList[1];
    const int row = from->currentRow();
    if (row < 0) return;
    const QString text = from->item(row)->text();
    // The item returns to its sorted place, not to where it was taken from, so the available list
    // has to arrive sorted.
    const int at = SortedRow(lstSelList[0], text);
    lstSelList[0]->insertItem(at, text);
    lstSelList[0]->setCurrentRow(at);
    delete from->takeItem(row);
    if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
    UpdateSelListButtons();
}

void SelectionListsDialog::move(int step) {
    QListWidget* list = lstSelList[1];
    const int row = list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= list->count()) return;
    // The same item is put back, so nothing is deleted. In A, B, C, taking A leaves B, C, and
    // inserting it at 1 gives B, A, C.
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(target, item);
    list->setCurrentRow(target);
    UpdateSelListButtons();
}

void SelectionListsDialog::answer(const QString& tag) {
    tag_ = tag;
    // Default is accepted like OK; tag_ tells the two apart. It has to be set first, since done()
    // reads an empty tag as Cancel.
    done(tag == QLatin1String("Cancel") ? Rejected : Accepted);
}

void SelectionListsDialog::done(int result) {
    if (tag_.isEmpty()) tag_ = QStringLiteral("Cancel");
    SaveFormPlacement(section_, this);
    QDialog::done(result);
}

bool SelectionListsDialog::eventFilter(QObject* watched, QEvent* event) {
    // A list shows its focus cue on its label.
    for (int i = 0; i < 2; ++i) {
        if (watched != lstSelList[i]) continue;
        if (event->type() == QEvent::FocusIn) app::GotFocusLbl(lblSelList[i]);
        else if (event->type() == QEvent::FocusOut) app::LostFocusLbl(lblSelList[i]);
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    for (int i = 0; i < 2; ++i) {
        if (watched != lstSelList[i]) continue;
        // Insert and Delete work from either list: they act on the lists' current rows, not on the
        // list that has the focus.
        if (key->key() == Qt::Key_Insert && cmdSelList[0]->isEnabled()) return add(), true;
        if (key->key() == Qt::Key_Delete && cmdSelList[1]->isEnabled()) return remove(), true;
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) return lstSelList[1 - i]->setFocus(), true;
        if (key->matches(QKeySequence::Copy)) {
            if (const QListWidgetItem* item = lstSelList[i]->currentItem()) {
                app::ClipboardClear();
                app::ClipboardSetText(item->text());
            }
            return true;
        }
        // Other keys stay with the list, so typed letters search its rows and do not press
        // buttons.
        return QDialog::eventFilter(watched, event);
    }
    const QString text = key->text().toUpper();
    // Reached with a button focused: a plain letter presses the first usable button with that
    // access key, as Alt and the letter would.
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 && text[0].isLetter()) {
        for (QPushButton* button : cmdSelList)
            if (button->isVisible() && button->isEnabled() && AccessKey(button->text()) == text[0]) {
                button->click();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void SelectionListsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return answer(QStringLiteral("Cancel"));
    if (event->key() == Qt::Key_F1) return cmdSelList[6]->click();
    if (app::KeyDownPrintForm(event, this)) return;
    QDialog::keyPressEvent(event);
}

void SelectionListsDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    const int bw = Px(1200), bh = Px(375), gap = Px(120);
    // Four gaps (480) and two button columns come off the width. In twips, 9000 gives lists of
    // 3060, columns at 3300, 4620 and 7800, and the last buttons end at 9000; at the minimum width
    // of 4080 the lists are 600 wide.
    const int listW = std::max(Px(600), (w - 2 * bw - Px(480)) / 2);
    const int labelH = Px(240);
    // The lists end a gap above the row of OK, Cancel and Help: reaching down to one button height above the
    // bottom, they would run under that row, which stands 80 twips higher.
    const int listH = std::max(Px(600), h - labelH - 2 * bh - gap);
    lblSelList[0]->setGeometry(gap, 0, listW, labelH);
    lstSelList[0]->setGeometry(gap, labelH, listW, listH);
    const int middle = gap + listW + gap;
    for (int i : {0, 1}) cmdSelList[i]->setGeometry(middle, labelH + i * (bh + gap), bw, bh);
    cmdSelList[7]->setGeometry(middle, labelH + 2 * (bh + gap), bw, bh);
    lblSelList[2]->setGeometry(middle, labelH + 3 * (bh + gap), bw, labelH);
    const int second = middle + bw + gap;
    lblSelList[1]->setGeometry(second, 0, listW, labelH);
    lstSelList[1]->setGeometry(second, labelH, listW, listH);
    const int right = second + listW + gap;
    for (int i : {2, 3}) cmdSelList[i]->setGeometry(right, labelH + (i - 2) * (bh + gap), bw, bh);
    const int y = h - bh - Px(80);
    // The row is laid out from the right in steps of 1320 twips: at a width of 9000, Help starts
    // at 7680, Cancel at 6360 and OK at 5040.
    cmdSelList[6]->setGeometry(w - gap - bw, y, bw, bh);
    cmdSelList[5]->setGeometry(w - 2 * (gap + bw), y, bw, bh);
    cmdSelList[4]->setGeometry(w - 3 * (gap + bw), y, bw, bh);
}
