/*
 * Handles keys, bold cues and placement for the alerts built on it. A derived dialog creates its
 * buttons and hands them to setControls, which puts this object's event filter on each of them;
 * the filter then sees their keys, focus changes and mouse moves before they do. A letter key or
 * Escape ends in a click on a button, whose handler calls answer() to store the tag and close.
 */
#include "app/ui/AlertDialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "app/CommonArea.h"
#include "app/KeyHelpers.h"

namespace {
// Leaves the font alone when it already has the wanted weight, since this runs on every mouse
// move.
void SetBold(QWidget* widget, bool bold) {
    QFont font = widget->font();
    if (font.bold() == bold) return;
    font.setBold(bold);
    widget->setFont(font);
}
}  // namespace

AlertDialog::AlertDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    // Without tracking, Qt sends mouse moves only while a button is held, and the hover cue needs
    // them all.
    setMouseTracking(true);
    installEventFilter(this);
}

// "O&K" gives K, and "A&&B &C" gives C because the doubled "&" is skipped as a pair. A "&" at the
// very end names nothing.
int AlertDialog::AccessKeyOfCaption(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {  // "&&" is a literal "&"
            ++i;
            continue;
        }
        return app::KeyAsciiUpper(caption[i + 1].unicode());
    }
    return -1;
}

QFont AlertDialog::LabelFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(9.75);
    return font;
}

// Call it once the controls exist. The filter is installed on each control as well as on the
// dialog, because a focused button receives its keys first.
void AlertDialog::setControls(QList<QPushButton*> buttons, QPushButton* cancelButton, QCheckBox* check) {
    buttons_ = std::move(buttons);
    cancelButton_ = cancelButton;
    check_ = check;
    QList<QWidget*> watched(buttons_.begin(), buttons_.end());
    if (check_) watched << check_;
    for (QWidget* widget : watched) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
}

void AlertDialog::answer(int tag) {
    // The tag is stored before accept(), which runs done(). Every button closes with Accepted,
    // Cancel too, so it is the tag that tells the answers apart.
    tag_ = tag;
    accept();
}

// Cells count from 1 and both edges belong to the box: left 20 and right 60 make 41 cells, 4920
// twips, 328 pixels. The whole grid is 640 x 400 pixels, so an available area of 1920 x 1040 puts
// its corner at (640, 320).
void AlertDialog::placeOnCellGrid(int left, int top, int right, int heightTwips) {
    const int width = Px((right - left + 1) * 120);
    const int height = Px(heightTwips);
    QPoint origin;
    // Without a screen the grid starts at (0, 0); on one smaller than the grid it starts at the
    // corner of the available area.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        origin = area.topLeft() + QPoint(std::max(0, (area.width() - Px(80 * 120)) / 2),
                                         std::max(0, (area.height() - Px(25 * 240)) / 2));
    }
    resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
    move(origin + QPoint(Px((left - 1) * 120), Px((top - 1) * 240)));
}

// Returns true when a control took the letter. The buttons are tried before the check box and the
// first match wins, so a letter shared by both goes to the button.
bool AlertDialog::handleLetter(int keyCode) {
    const int key = app::KeyAsciiUpper(keyCode);
    if (key < 'A' || key > 'Z') return false;
    for (QPushButton* button : buttons_) {
        if (AccessKeyOfCaption(button->text()) == key) {
            button->click();
            return true;
        }
    }
    if (check_ && AccessKeyOfCaption(check_->text()) == key) {
        check_->toggle();
        check_->setFocus();
        return true;
    }
    return false;
}

void AlertDialog::unboldAllButtons() {
    for (QPushButton* button : buttons_) SetBold(button, false);
}

// Returning true ends the event there, so a letter that was used reaches neither the button nor
// the dialog behind it. Everything else goes on to its normal handling.
bool AlertDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool control = widget && widget != this;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Letters without Alt or Ctrl pick the control with that access key; with Alt the shortcut does.
        if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == 0 && key->text().size() == 1 &&
            handleLetter(key->text()[0].unicode()))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (control && GLOBAL.FocusCueOn) SetBold(widget, true);
        break;
    case QEvent::FocusOut:
        if (control && GLOBAL.FocusCueOn) SetBold(widget, false);
        break;
    case QEvent::MouseMove:
        if (control) {
            // All captions are cleared first so that at most one button is bold from the mouse;
            // over the check box they are just cleared.
            unboldAllButtons();
            if (qobject_cast<QPushButton*>(widget)) SetBold(widget, true);
        } else if (!qobject_cast<QPushButton*>(
                       childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))) {
            // A move that a button passed up to the dialog keeps that button's bold caption.
            unboldAllButtons();
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Escape clicks the cancel button so that its own answer is stored; QDialog's handling would
// reject the dialog and leave the tag at 0. Other keys, Enter for the default button among them,
// go on to QDialog.
void AlertDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_) cancelButton_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
