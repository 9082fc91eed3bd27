/*
 * Builds and runs a small fixed-size box of prompts and one-line fields with OK, Cancel and Help.
 * Pairs are laid out from top to bottom as the caller adds them, so they must be there before the
 * first showing, which fixes the size. Keys on fields and buttons go through eventFilter() first,
 * and what it lets pass can reach keyPressEvent(). ok() and cancel() set the answer tag before
 * they end in done(), because closeEvent() asks about changes only while the tag is empty.
 */
#include "app/ui/EditBoxDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/CommonArea.h"
#include "app/ui/AccessKeysAtOnce.h"
#include "app/DateTexts.h"
#include "app/Help.h"
#include "app/KeyHelpers.h"
#include "app/MessageBoxes.h"
#include "app/ProgramStarter.h"
#include "app/Recurrence.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/CalendarDialog.h"
#include "app/ui/RangeDialogKeys.h"
#include "platform/DateValues.h"
#include "platform/UiService.h"

namespace {
// 15 twips make one pixel, so a button of 1095 x 375 twips is 73 x 25 pixels.
constexpr int Px(int twips) { return twips / 15; }

// The caption before its first " - " (help topic) or "-" (placement section, blanks trimmed).
QString CaptionBefore(const QString& caption, const QString& separator) {
    // With the caption "Year-End - Options", " - " gives "Year-End" and "-" gives "Year". Without
    // the separator the whole caption is used.
    const int at = int(caption.indexOf(separator));
    return (at < 0 ? caption : caption.left(at)).trimmed();
}
}  // namespace

EditBoxDialog::EditBoxDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditBox"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A fixed dialog: the caller's size stands (a saved size is not applied) and the user cannot resize it.
    setProperty("BorderStyle", app::kBorderFixedDialog);
    // Entry 0 is a filler, so that the indices match the names cmdEditBox_1 to cmdEditBox_3.
    static const char* const kCaptions[] = {"", "O&K", "Cancel", "&Help"};
    for (int i = 1; i <= 3; ++i) {
        cmdEditBox[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmdEditBox[i]->setObjectName(QStringLiteral("cmdEditBox_%1").arg(i));
        cmdEditBox[i]->setFixedSize(Px(1095), Px(375));
        // Lets eventFilter() pass letters typed on a button to buttonKey().
        cmdEditBox[i]->installEventFilter(this);
    }
    cmdEditBox[1]->setDefault(true);
    connect(cmdEditBox[1], &QPushButton::clicked, this, &EditBoxDialog::ok);
    connect(cmdEditBox[2], &QPushButton::clicked, this, &EditBoxDialog::cancel);
    connect(cmdEditBox[3], &QPushButton::clicked, this, &EditBoxDialog::Help);
    resize(Px(6000), Px(2400));
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
}

int EditBoxDialog::addPair(const QString& prompt, const QString& kind, const QString& text, int maxLength) {
    const int i = static_cast<int>(txtEditField.size());
    auto* label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("lblPrompt_%1").arg(i));
    // eventFilter() reads this kind back to choose the key filter for the field.
    label->setProperty("tag", kind);
    label->installEventFilter(this);
    auto* field = new QLineEdit(text, this);
    field->setObjectName(QStringLiteral("txtEditField_%1").arg(i));
    // Zero or less leaves Qt's own limit in place.
    if (maxLength > 0) field->setMaxLength(maxLength);
    label->setBuddy(field);
    label->setGeometry(Px(120), Px(240 + i * 480), Px(2000), Px(300));
    field->setGeometry(Px(2200), Px(240 + i * 480), Px(3000), Px(300));
    field->installEventFilter(this);
    // Connected after the field got its starting text, so that text does not set the flag.
    connect(field, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    lblPrompt << label;
    txtEditField << field;
    // Room for the rows so far and 1000 twips for the buttons: two pairs need 146 pixels and fit
    // the initial 160, a third needs 178 and makes the box grow.
    const int needed = Px(240 + (i + 1) * 480 + 1000);
    if (height() < needed) resize(width(), needed);
    return i;
}

bool EditBoxDialog::event(QEvent* e) {
    if (e->type() == QEvent::Show) {
        // The caller's starting texts (set before each showing, also when it shows the box again to have a field
        // put right) do not count as changes. Only the caller's showing clears the flag: the box becomes active
        // again after the question it asked on Cancel, after the calendar or the calculator, after the user was in
        // another window or restored it from the task bar, and an edit made before any of these must still be asked
        // about.
        if (!e->spontaneous()) changed_ = false;
        closing_ = false;
        // Keeps the height that addPair() reached; from here on a plain resize() cannot change it.
        setFixedSize(size());
    }
    return QDialog::event(e);
}

void EditBoxDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The buttons stand 912 twips above the outer bottom edge, 1,200 twips apart from the right.
    const int titleBar = geometry().y() - frameGeometry().y();
    // The window's own coordinates start below the title bar, so its height is taken off the outer
    // height.
    const int y = frameGeometry().height() - titleBar - Px(912);
    // In a box 400 pixels wide the buttons start at 160, 240 and 320. The top is held at 0 when
    // the box is too low for them.
    for (int i = 1; i <= 3; ++i) cmdEditBox[i]->move(width() - Px(1200 * (4 - i)), std::max(0, y));
}

void EditBoxDialog::ok() {
    tag_ = QStringLiteral("OK");
    changed_ = false;
    hide();
    done(Accepted);
}

// Yes closes the box through ok() and still returns false, so that the caller does not close it a
// second time as cancelled. No drops the changes and returns true; any other answer leaves the box
// open with its changes still marked.
bool EditBoxDialog::askSave() {
    const int answer = app::FlaggedBox(QStringLiteral("Save changes before exiting?"), platform::MB_YESNOCANCEL,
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

// The first field takes the focus before the question, so a user who decides to stay goes on from
// there.
void EditBoxDialog::cancel() {
    if (!txtEditField.isEmpty() && txtEditField[0]->isVisible() && txtEditField[0]->isEnabled())
        txtEditField[0]->setFocus();
    if (changed_ && !askSave()) return;
    tag_ = QStringLiteral("Cancel");
    hide();
    done(Rejected);
}

void EditBoxDialog::Help() {
    app::ShowHelp(CaptionBefore(windowTitle(), QStringLiteral(" - ")));
    if (cmdEditBox[1]->isEnabled()) cmdEditBox[1]->setFocus();
}

// One column is 8 pixels and one row 16: row 2, column 10 is the point (80, 32).
void EditBoxDialog::EditBoxLocate(int row, int column) { printAt_ = QPoint(Px(column * 120), Px(row * 240)); }

QLabel* EditBoxDialog::PrintText(const QString& text) {
    auto* line = new QLabel(text, this);
    // Plain text keeps Qt from reading characters such as "<" as markup.
    line->setTextFormat(Qt::PlainText);
    line->adjustSize();
    line->move(printAt_);
    // A child added to a window that is already visible stays hidden until it is shown.
    line->show();
    printAt_.ry() += line->height();
    return line;
}

// The calendar gets the field to work on; the calculator is opened without it.
void EditBoxDialog::FieldPopup(int index) {
    if (index < 0 || index >= txtEditField.size()) return;
    QLineEdit* field = txtEditField[index];
    if (platform::IsDateText(field->text())) app::calendar_dialog::PickDateForTextBox(field);
    else app::OpenCalculator();
}

void EditBoxDialog::done(int result) {
    // done() can be reached more than once while the box closes; the flag, cleared at the next
    // showing, lets the placement be saved once.
    if (!closing_) {
        closing_ = true;
        SaveFormPlacement(CaptionBefore(windowTitle(), QStringLiteral("-")), this);
    }
    QDialog::done(result);
}

void EditBoxDialog::closeEvent(QCloseEvent* event) {
    if (tag_.isEmpty()) {
        if (changed_ && !askSave()) {
            // Either the user stays, or Yes has already closed the box through ok(); in both cases
            // this close request must go no further.
            event->ignore();
            return;
        }
        if (tag_.isEmpty()) tag_ = QStringLiteral("Cancel");
    }
    QDialog::closeEvent(event);
}

// A key typed while a button has the focus: a prompt's access letter focuses its field; else H helps, K is OK.
bool EditBoxDialog::buttonKey(QKeyEvent* event) {
    const QChar c = app::TypedLetter(event);
    if (c.isNull()) return false;
    // A letter typed in between drops a pending F1 or F3, so its release does nothing.
    mark_.clear();
    // Prompts come before the buttons' letters: a prompt with the access key H or K takes that
    // letter from Help or OK. Of two prompts with the same letter the first enabled one wins.
    for (int i = 0; i < lblPrompt.size(); ++i) {
        if (lblPrompt[i]->isEnabled() && app::AccessKey(lblPrompt[i]->text()) == c) {
            app::SetFocusTxt(txtEditField[i]);
            return true;
        }
    }
    if (c == u'H') {
        Help();
        return true;
    }
    if (c == u'K' && cmdEditBox[1]->isEnabled()) {
        ok();
        return true;
    }
    return false;
}

bool EditBoxDialog::eventFilter(QObject* watched, QEvent* event) {
    if (auto* label = qobject_cast<QLabel*>(watched); label && event->type() == QEvent::MouseButtonRelease) {
        const int i = int(lblPrompt.indexOf(label));
        if (i >= 0) {
            FieldPopup(i);
            return true;
        }
    }
    if (qobject_cast<QPushButton*>(watched) && event->type() == QEvent::KeyPress)
        if (buttonKey(static_cast<QKeyEvent*>(event))) return true;
    auto* field = qobject_cast<QLineEdit*>(watched);
    const int i = field ? static_cast<int>(txtEditField.indexOf(field)) : -1;
    if (i < 0) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Kept for Escape, and taken anew whenever the field gets the focus.
        entryText_ = field->text();
        app::SelectAllOnEntry(field, event);
        app::GotFocusLbl(lblPrompt[i]);
    } else if (event->type() == QEvent::FocusOut) {
        app::LostFocusLbl(lblPrompt[i]);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        switch (key->key()) {
        case Qt::Key_Escape:
            // The first Escape undoes the edit, the next one cancels: a field entered with "5" and
            // changed to "57" goes back to "5" and the box stays open.
            if (field->text() != entryText_) {
                field->setText(entryText_);
                return true;
            }
            cancel();
            return true;
        // Up and Down step through the fields, with OK as the stop beyond both the first and the
        // last.
        case Qt::Key_Up:
            (i == 0 ? static_cast<QWidget*>(cmdEditBox[1]) : txtEditField[i - 1])->setFocus();
            return true;
        case Qt::Key_Down:
            if (alt) FieldPopup(i);
            else (i == txtEditField.size() - 1 ? static_cast<QWidget*>(cmdEditBox[1]) : txtEditField[i + 1])->setFocus();
            return true;
        case Qt::Key_L:
            if (alt) {
                FieldPopup(i);
                return true;
            }
            break;
        default: break;
        }
        const QString text = key->text();
        // Only a single printable character is filtered; Backspace and other control characters,
        // and Ctrl or Alt combinations, go on to the field.
        if (text.size() == 1 && text[0].unicode() >= 32 &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            int code = text[0].unicode();
            const QString kind = lblPrompt[i]->property("tag").toString();
            if (kind == QLatin1String("Number")) app::NumericBoxKeyFilter(code, field, field->maxLength());
            else if (kind == QLatin1String("Date")) app::DateBoxKeyFilter(code, field);
            // The filter answers through the code: 0 swallows the key, a different value is
            // inserted in its place, and an unchanged one is left for the field to type itself.
            if (code == 0) return true;
            if (code != text[0].unicode()) {
                field->insert(QString(QChar(code)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditBoxDialog::keyPressEvent(QKeyEvent* event) {
    const int shift = app::ShiftState(event->modifiers());
    switch (event->key()) {
    // QDialog's own Escape would reject the box without the question about changes.
    case Qt::Key_Escape: cancel(); return;
    case Qt::Key_F1:
    case Qt::Key_F3:
        // Only marked here; the release acts, so a key held down acts once.
        if (shift == 0) mark_ = event->key() == Qt::Key_F1 ? QStringLiteral("F1") : QStringLiteral("F3");
        return;
    case Qt::Key_Home:
    case Qt::Key_End: {
        QWidget* active = focusWidget();
        // Without fields, or when the key is not allowed here, it goes on to the print key check
        // and then to QDialog.
        if (txtEditField.isEmpty() ||
            !app::NavKeyAllowed(shift, qobject_cast<QLineEdit*>(active) != nullptr))
            break;
        app::SetFocusTxt(event->key() == Qt::Key_Home ? txtEditField.first() : txtEditField.last());
        return;
    }
    default: break;
    }
    if (app::KeyDownPrintForm(event, this)) return;
    QDialog::keyPressEvent(event);
}

void EditBoxDialog::keyReleaseEvent(QKeyEvent* event) {
    // Without a mark the release is passed on, as when the key was pressed with Shift. The mark is
    // cleared before acting, so one press acts once.
    if ((event->key() == Qt::Key_F1 || event->key() == Qt::Key_F3) && !mark_.isEmpty()) {
        mark_.clear();
        if (event->key() == Qt::Key_F1) Help();
        else ok();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
