/*
 * Gives the pickers' small dialogs their common handling of function keys, letters and Escape. A
 * key-down of F1 or F3 is held in pendingKey_, and the key-up turns it into helpKey or acceptKey,
 * whether the dialog got the key itself or eventFilter took it from a combo box or line edit.
 * Letters from the controls given to watchLetters go to letterKey. Escape in a combo box is
 * handled by a separate filter object, which compares the text with a copy kept in a property of
 * the box.
 */
#include "pickers/ui/PickerKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/ui/FocusCues.h"
#include "output/ui/FindDialog.h"

namespace pickers {
namespace {

const char* const kTextAtFocus = "textAtFocus";

class ComboTextKeeper : public QObject {
public:
    // The box is also the QObject parent, so the filter is deleted along with it.
    explicit ComboTextKeeper(QComboBox* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            box_->setProperty(kTextAtFocus, box_->currentText());
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool dropped = box_->view() && box_->view()->isVisible();
            // While the list is open, Escape is left to the list; the text is put back only when
            // it is closed.
            if (key->key() == Qt::Key_Escape && !dropped && box_->currentText() != TextAtFocus(box_)) {
                box_->setEditText(TextAtFocus(box_));
                if (box_->lineEdit()) box_->lineEdit()->selectAll();
                return true;
            }
        }
        return false;
    }

private:
    QComboBox* box_;
};

}  // namespace

void KeepTextAtFocus(QComboBox* box) {
    box->setProperty(kTextAtFocus, box->currentText());
    box->installEventFilter(new ComboTextKeeper(box));
}

QString TextAtFocus(const QComboBox* box) { return box->property(kTextAtFocus).toString(); }
void SetTextAtFocus(QComboBox* box, const QString& text) { box->setProperty(kTextAtFocus, text); }

void PickerDialog::watchLetters(std::initializer_list<QWidget*> controls) {
    for (QWidget* c : controls)
        if (c) {
            c->installEventFilter(this);
            letterControls_ << c;
        }
}

bool PickerDialog::letterKey(int, QWidget*) { return false; }

void PickerDialog::keyPressEvent(QKeyEvent* event) {
    if (RememberFunctionKey(event, pendingKey_)) return;
    if (app::KeyDownPrintForm(event, this)) return;
    QDialog::keyPressEvent(event);
}

void PickerDialog::keyReleaseEvent(QKeyEvent* event) {
    const QString key = ReleasedFunctionKey(event, pendingKey_);
    if (key == QLatin1String("F1")) helpKey();
    else if (key == QLatin1String("F3")) acceptKey();
    else QDialog::keyReleaseEvent(event);
}

void PickerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The boxes are looked up at the first show because derived constructors create them after
    // this base part has run.
    if (boxesWatched_) return;
    boxesWatched_ = true;
    for (QComboBox* box : findChildren<QComboBox*>()) box->installEventFilter(this);
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
    // An editable combo box keeps every key it is given, F1 and F3 too: the dialog hears them before the box, so
    // that they act in the box as on the buttons (remembered at key-down, acted on at key-up).
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (keyEvent && (qobject_cast<QComboBox*>(watched) || qobject_cast<QLineEdit*>(watched))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 || key->key() == Qt::Key_F3) {
            if (event->type() == QEvent::KeyPress) keyPressEvent(key);
            else keyReleaseEvent(key);
            return true;
        }
        // Typing text after F1 or F3 went down drops the pending key.
        if (event->type() == QEvent::KeyPress && !key->text().isEmpty()) pendingKey_.clear();
    }
    if (event->type() == QEvent::KeyPress && letterControls_.contains(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift is masked out, so c and C both count as C; a key with Ctrl or Alt held is not
        // taken as a letter.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (mods == Qt::NoModifier && key->text().size() == 1 && key->text()[0].isLetter() &&
            letterKey(key->text()[0].toUpper().unicode(), static_cast<QWidget*>(watched)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pickers
