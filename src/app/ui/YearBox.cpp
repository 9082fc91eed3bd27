/*
 * Turns an editable combo box into a four-digit year field with a small scroll bar as its up and
 * down arrows. Typing, the arrows and setOpeningYear all end in the combo's text, which is the
 * value read back; a listed year also becomes the current row. The event filter checks the year
 * when the focus leaves and sifts the keys, and the scroll bar only reports a direction, measured
 * against lastSpin_. CheckYearOrder compares two such boxes as a range.
 */
#include "app/ui/YearBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include "app/CommonArea.h"
#include "app/PeriodRanges.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "platform/UiService.h"

YearBox::YearBox(QComboBox* combo, QDialog* dialog, QWidget* cancelButton, std::function<bool(QKeyEvent*)> dialogKeys)
    : QObject(combo),
      cboYear(combo),
      vsbYear(new QScrollBar(Qt::Vertical, combo->parentWidget())),
      dialog_(dialog),
      cancelButton_(cancelButton),
      dialogKeys_(std::move(dialogKeys)) {
    // Has to come before setCompleter, which works on the line edit created here.
    cboYear->setEditable(true);
    cboYear->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: a typed "2" would become "2049" with "049" selected, and the four-digit limit would then
    // refuse the rest of the year being typed. The year typed is the year taken.
    cboYear->setCompleter(nullptr);
    // A list the caller filled is kept. The built-in one runs downwards, so row 0 is 2049 and 2024
    // is row 25.
    if (cboYear->count() == 0)
        for (int y = 2049; y >= 1950; --y) cboYear->addItem(QString::number(y));
    // Swaps the first seven characters of the combo's name: "cboYearFrom" gives "vsbYearFrom". The
    // combo must be named before it is handed over.
    vsbYear->setObjectName(QStringLiteral("vsbYear") + cboYear->objectName().mid(7));
    vsbYear->setRange(-9999, 9999);
    vsbYear->setValue(0);
    vsbYear->setFixedSize(255 / kTwipsPerPixel, 375 / kTwipsPerPixel);
    // Clicking an arrow must not take the focus from the combo, or the leaving check would run.
    vsbYear->setFocusPolicy(Qt::NoFocus);
    connect(vsbYear, &QScrollBar::valueChanged, this, &YearBox::spinnerChanged);
    // Keeps the current row in step with a fully typed year; a year not in the list leaves the row
    // alone.
    connect(cboYear, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (text.size() != 4) return;
        const int at = cboYear->findText(text, Qt::MatchExactly);
        if (at >= 0 && at != cboYear->currentIndex()) cboYear->setCurrentIndex(at);
    });
    cboYear->installEventFilter(this);
}

void YearBox::setOpeningYear(int year) {
    opening_ = QString::number(year);
    cboYear->setEditText(opening_);
}

QString YearBox::text() const { return cboYear->currentText(); }

// NormalYearText works on a copy, which is written back only if it differs. On failure the box
// keeps what was typed, and the message shows it.
bool YearBox::CheckYearBox() {
    QString text = cboYear->currentText();
    if (app::NormalYearText(text)) {
        if (text != cboYear->currentText()) cboYear->setEditText(text);
        return true;
    }
    app::year_box::PlainBox(QStringLiteral("Invalid year:\r\n") + cboYear->currentText());
    return false;
}

// Makes the bar's present position the base for the next step.
void YearBox::RememberSpinner() { lastSpin_ = vsbYear->value(); }

// However far the bar moved, one signal is one row: from 2024 in row 25, a higher value gives row
// 26, 2023. At either end of the list the year stays, but lastSpin_ still follows the bar.
void YearBox::spinnerChanged(int value) {
    const int at = app::ComboIndexOfText(cboYear);
    if (value > lastSpin_) {
        if (at + 1 < cboYear->count()) cboYear->setCurrentIndex(at + 1);  // down arrow: one year earlier
    } else if (value < lastSpin_) {
        if (at > 0) cboYear->setCurrentIndex(at - 1);  // up arrow: one year later
    }
    lastSpin_ = value;
    cboYear->setFocus(Qt::OtherFocusReason);
}

bool YearBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != cboYear) return QObject::eventFilter(watched, event);
    // A box filled without setOpeningYear remembers the text it first had when the user came to it.
    if (event->type() == QEvent::FocusIn && opening_.isEmpty()) opening_ = cboYear->currentText();
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving for the list, for another window or for Cancel checks nothing.
        if (dialog_->isVisible() && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            QApplication::focusWidget() != cancelButton_ && !CheckYearBox())
            QTimer::singleShot(0, cboYear, [this] { cboYear->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        // The first Escape brings back the opening year, the next one closes the dialog.
        if (!opening_.isEmpty() && cboYear->currentText() != opening_) cboYear->setEditText(opening_);
        else dialog_->reject();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: return false;  // the box's own list
    default: break;
    }
    // The dialog's own keys come before the digit filter; Escape, Up and Down never get here.
    if (dialogKeys_ && dialogKeys_(key)) return true;
    const QString text = key->text();
    // Keys without text, and Ctrl or Alt combinations such as Ctrl+C, go to the combo unfiltered.
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    int code = text.at(0).unicode();
    if (code == 13 || code == 9) return false;  // Enter and Tab keep their meaning in the dialog
    app::NumericComboKeyPress(code, cboYear, 4);
    // A code set to 0 means the key was refused, and returning true keeps it from the combo.
    return code == 0;
}

namespace app::year_box {

void PlainBox(const QString& text) { platform::ui().messageBox({text, GLOBAL.sTitle, platform::MB_OK}); }

bool CheckYearOrder(YearBox& from, YearBox& to) {
    // Equal years are in order. Text that is no number reads as 0, so an empty To Year is refused
    // against 2024.
    if (to.text().toInt() >= from.text().toInt()) return true;
    PlainBox(QStringLiteral("From Year:\r\n") + from.text() + QStringLiteral("\r\nis after To Year:\r\n") + to.text());
    from.cboYear->setFocus(Qt::OtherFocusReason);
    return false;
}

}  // namespace app::year_box
