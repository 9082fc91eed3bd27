/*
 * Shows a column of prompts and text fields that the caller adds with addPair, and keeps the way
 * the dialog ended in tag_ as "OK" or "Cancel". Editing sets changed_; showing the dialog and ok()
 * clear it. While it is set, cancel() and the window's close button first go through askSave().
 * The event filter on the fields does the per-field work: bold prompt, Esc, arrow keys and the
 * character filter for the field's kind.
 */
#include "app/ui/frmEditBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/MessageBoxes.h"
#include "app/Recurrence.h"
#include "platform/UiService.h"

namespace {
// 15 twips make one pixel at 96 dpi, and the division truncates: 1095 gives 73 and 375 gives 25.
constexpr int Px(int twips) { return twips / 15; }
}  // namespace

frmEditBox::frmEditBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditBox"));
    static const char* const kCaptions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdEditBox[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmdEditBox[i]->setObjectName(QStringLiteral("cmdEditBox_%1").arg(i));
        cmdEditBox[i]->setFixedSize(Px(1095), Px(375));
    }
    cmdEditBox[1]->setDefault(true);
    connect(cmdEditBox[1], &QPushButton::clicked, this, &frmEditBox::ok);
    connect(cmdEditBox[2], &QPushButton::clicked, this, &frmEditBox::cancel);
    connect(cmdEditBox[3], &QPushButton::clicked, this, [this] { cmdEditBox[1]->setFocus(); });
    resize(Px(6000), Px(2400));
}

// Appends a pair below the earlier ones and returns its index, which is also its row: pair 1 sits
// at 240 + 480 = 720 twips, or 48 pixels. The window only grows: two pairs need 2200 twips (146
// pixels) and fit the initial 160, a third needs 2680 (178) and enlarges it.
int frmEditBox::addPair(const QString& prompt, const QString& kind, const QString& text, int maxLength) {
    const int i = static_cast<int>(txtEditField.size());
    auto* label = new QLabel(prompt, this);
    // eventFilter reads this back to choose the key filter; a kind other than "Number" or "Date"
    // gets none.
    label->setProperty("tag", kind);
    auto* field = new QLineEdit(text, this);
    field->setObjectName(QStringLiteral("txtEditField_%1").arg(i));
    // With 0 or less the field keeps QLineEdit's own limit.
    if (maxLength > 0) field->setMaxLength(maxLength);
    label->setBuddy(field);
    label->setGeometry(Px(120), Px(240 + i * 480), Px(2000), Px(300));
    field->setGeometry(Px(2200), Px(240 + i * 480), Px(3000), Px(300));
    field->installEventFilter(this);
    // textChanged also fires when code sets the text, which is why showEvent has to clear the
    // flag.
    connect(field, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    lblPrompt << label;
    txtEditField << field;
    const int needed = Px(240 + (i + 1) * 480 + 1000);
    if (height() < needed) resize(width(), needed);
    return i;
}

void frmEditBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    changed_ = false;  // the caller's starting texts do not count
    // The buttons are placed here because addPair may have changed the height. At a width of 400
    // pixels they start at 160, 240 and 320.
    const int y = height() - Px(120 + 375);
    for (int i = 1; i <= 3; ++i) cmdEditBox[i]->move(width() - Px(1200 * (4 - i)), y);
}

// tag_ is set and changed_ cleared before done(), so a close event arriving afterwards passes
// without a question.
void frmEditBox::ok() {
    tag_ = QStringLiteral("OK");
    changed_ = false;
    hide();
    QDialog::done(Accepted);
}

// True means the caller may go on leaving without saving. Yes finishes the dialog through ok() and
// returns false, so the caller must not cancel on top of it; the remaining answer also returns
// false and keeps the dialog open.
bool frmEditBox::askSave() {
    const int answer = AlertBoxBas::FlaggedBox(QStringLiteral("Save changes before exiting?"), platform::MB_YESNOCANCEL,
                                               GLOBAL.sTitle);
    if (answer == platform::IDYES) {
        ok();
        return false;
    }
    if (answer == platform::IDNO) {
        changed_ = false;
        return true;
    }
    return false;
}

void frmEditBox::cancel() {
    if (!txtEditField.isEmpty() && txtEditField[0]->isVisible() && txtEditField[0]->isEnabled())
        txtEditField[0]->setFocus();
    if (changed_ && !askSave()) return;
    tag_ = QStringLiteral("Cancel");
    hide();
    QDialog::done(Rejected);
}

// An empty tag_ means that neither ok() nor cancel() has ended the dialog, so the close comes from
// the window itself and needs the same question as cancel().
void frmEditBox::closeEvent(QCloseEvent* event) {
    if (tag_.isEmpty()) {
        if (changed_ && !askSave()) {
            event->ignore();
            return;
        }
        if (tag_.isEmpty()) tag_ = QStringLiteral("Cancel");
    }
    QDialog::closeEvent(event);
}

bool frmEditBox::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    const int i = field ? static_cast<int>(txtEditField.indexOf(field)) : -1;
    if (i < 0) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Esc goes back to this text. A first Esc undoes the edit made since the field got the
        // focus; with nothing left to undo, Esc cancels the dialog.
        entryText_ = field->text();
        // Delayed until the current event is finished, because a mouse press that brought the
        // focus would otherwise clear the selection again.
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
        QFont f = lblPrompt[i]->font();
        f.setBold(true);
        lblPrompt[i]->setFont(f);
    } else if (event->type() == QEvent::FocusOut) {
        QFont f = lblPrompt[i]->font();
        f.setBold(false);
        lblPrompt[i]->setFont(f);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            if (field->text() != entryText_) {
                field->setText(entryText_);
                return true;
            }
            cancel();
            return true;
        case Qt::Key_Up:
            (i == 0 ? static_cast<QWidget*>(cmdEditBox[1]) : txtEditField[i - 1])->setFocus();
            return true;
        case Qt::Key_Down:
            (i == txtEditField.size() - 1 ? static_cast<QWidget*>(cmdEditBox[1]) : txtEditField[i + 1])->setFocus();
            return true;
        default: break;
        }
        const QString text = key->text();
        // Only plain single characters are filtered, so Ctrl and Alt combinations keep their usual
        // meaning.
        if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            int code = text[0].unicode();
            const QString kind = lblPrompt[i]->property("tag").toString();
            if (kind == QLatin1String("Number")) HowOften::NumericBoxKeyFilter(code, field, field->maxLength());
            else if (kind == QLatin1String("Date")) MDYMonDYbas::DateBoxKeyFilter(code, field);
            // The filter answers through code: 0 swallows the key, another character is inserted
            // in place of the typed one, and an unchanged code goes on to the field.
            if (code == 0) return true;
            if (code != text[0].unicode()) {
                field->insert(QString(QChar(code)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gets the keys that the focused widget did not use. Esc is taken here because QDialog's own
// handling would reject without the save question.
void frmEditBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: cancel(); return;
    case Qt::Key_F3: ok(); return;
    case Qt::Key_F1: cmdEditBox[1]->setFocus(); return;
    default: QDialog::keyPressEvent(event);
    }
}
